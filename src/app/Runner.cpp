// Runs one game (or demo) session for the command line's options: folders, window, content, frames, results.
#include "app/Runner.h"

#include "shop/ItemPictures.h"
#include "shop/ShopsData.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/Autopilot.h"
#include "app/DevTools.h"
#include "app/GameTypes.h"
#include "app/PositionsFile.h"
#include "app/StoreWarning.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/ErrorBox.h"
#include "engine/platform/FileOut.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Termination.h"
#include "engine/platform/Window.h"
#include "engine/ui/Font.h"
#include "screens/QualitySettings.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManagerBase.h"
#include "themes/ColorSchemeScriptableObject.h"

namespace {

bool ParseSize(const std::string& i_Text, int& o_Width, int& o_Height) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(i_Text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    o_Width = w, o_Height = h;
    return true;
}

constexpr const char* kLogFileName = "gearsaw.log";

/// Closes the progress store when a run ends, before its data folder may go, so the next run in the same process
/// opens the store of its own data folder.
struct CloseStoreAtEnd {
    ~CloseStoreAtEnd() { ProgressStore::Close(); }
};

/// Screenshots need a frame, so they run headless with an off-screen window.
bool IsHeadless(const AppOptions& i_Options) { return i_Options.Headless || !i_Options.Screenshot.empty(); }

// The theme of that name, applied by index so that the level loads keep it; false (with the names) when there is none.
bool ApplyNamedTheme(const std::string& i_Name) {
    using QuorvelSDKSlim::ColorSchemes::ColorSchemeScriptableObject;
    ColorSchemeScriptableObject* scheme = ColorSchemeScriptableObject::Instance();
    std::string names;
    for (size_t i = 0; i < scheme->Themes.size(); ++i) {
        if (scheme->Themes[i].Name == i_Name) {
            scheme->ApplyTheme(int(i));
            return true;
        }
        names += (names.empty() ? "\"" : ", \"") + scheme->Themes[i].Name + "\"";
    }
    std::fprintf(stderr, "gearsaw: --theme: no theme \"%s\" in %s (themes: %s)\n", i_Name.c_str(),
                 ColorSchemeScriptableObject::kAssetName, names.c_str());
    return false;
}

/// Applies --quality's preset (stored for the next runs) or the stored one; false, with the names, when there is no
/// preset of that name.
bool ChooseQuality(const AppOptions& i_Options) {
    if (i_Options.Quality.empty()) {
        QualitySettings::ApplyStored();
        return true;
    }
    const auto& presets = QualitySettings::Presets();
    std::string names;
    for (size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].Name == i_Options.Quality) {
            QualitySettings::Choose(int(i));
            return true;
        }
        names += (names.empty() ? "" : ", ") + presets[i].Name;
    }
    std::fprintf(stderr, "gearsaw: --quality: no preset \"%s\" in %s (presets: %s)\n", i_Options.Quality.c_str(),
                 QualitySettings::kAssetName, names.c_str());
    return false;
}

/// Sets the asset root and the data folder the run uses.
void ChooseFolders(const AppOptions& i_Options, AutoplayDataDir& io_AutoplayData) {
    if (!i_Options.Assets.empty()) engine::Assets::SetRoot(i_Options.Assets);
    // The autopilot plays from a fresh install of its own unless told which data folder to use, so a run
    // replays from level 1 and never touches the player's progress.
    if (!i_Options.DataDir.empty())
        engine::DataDir::Set(i_Options.DataDir);
    else if (i_Options.Autoplay)
        engine::DataDir::Set(io_AutoplayData.Create());
}

/// False, with a message, when --size cannot be read.
bool ReadWindowSettings(const AppOptions& i_Options, engine::WindowSettings& o_Settings) {
    if (!ParseSize(i_Options.Size, o_Settings.Width, o_Settings.Height)) {
        std::fprintf(stderr, "gearsaw: --size must look like 1280x720 (16 to 8192 pixels each way)\n");
        return false;
    }
    o_Settings.Headless = IsHeadless(i_Options);
    return true;
}

/// A headless run without a screenshot simulates without any GL at all.
bool NeedsWindow(const AppOptions& i_Options) { return !IsHeadless(i_Options) || !i_Options.Screenshot.empty(); }

/// The scene's window; null, with a message, when it cannot be opened.
engine::Window* OpenWindow(engine::Scene& i_Scene, const engine::WindowSettings& i_Settings,
                           const AppOptions& i_Options) {
    std::string error;
    engine::Window* window = engine::Window::TryOpen(i_Scene, i_Settings, &error);
    if (!window) ReportFatalError(i_Options, "cannot open a window: " + error, 1);
    return window;
}

constexpr const char* kWindowIcon = "textures/WindowIcon.png";

/// The game's saw blade as the window's icon; a missing or unreadable icon is an asset error.
void SetWindowIcon(engine::Window& i_Window) {
    if (!engine::Assets::Exists(kWindowIcon)) throw engine::AssetError(kWindowIcon, "", "the window icon is missing");
    std::string error;
    if (!i_Window.SetIcon(engine::Assets::Resolve(kWindowIcon).string(), error))
        throw engine::AssetError(kWindowIcon, "", "cannot be read as the window icon: " + error);
}

/// The engine demo, or the game's scene starting at the level (and theme) asked for; false when the theme asked
/// for does not exist.
bool LoadContent(engine::Scene& i_Scene, const AppOptions& i_Options) {
    if (i_Options.Demo) {
        engine::BuildDemoScene(i_Scene);
        return true;
    }
    RegisterGameTypes();
    if (i_Options.StartLevel > 0)
        ProgressStore::Get().SetInt(StorageManagerBase::kHighScoreLevelKey, i_Options.StartLevel);
    engine::LoadScene(i_Scene, i_Options.Scene);
    // The item pictures are ready before the first frame, so every screen shows them from its first opening: read
    // from the cache folder when it holds this catalogue's, else drawn and kept there.
    const std::filesystem::path cache = engine::CacheDir::Get();
    const QuorvelSDKSlim::Shop::ItemPicturesResult pictures = QuorvelSDKSlim::Shop::LoadOrRenderItemPictures(
        QuorvelSDKSlim::Shop::ShopConfig::Instance()->Shops, cache.empty() ? cache : cache / "item-pictures.bin");
    if (pictures.Pictures > 0)
        engine::Log::Info("shop: {} item pictures {} in {:.1f} ms", pictures.Pictures,
                          pictures.FromCache ? "read from the cache" : "drawn", pictures.Milliseconds);
    return i_Options.Theme.empty() || ApplyNamedTheme(i_Options.Theme);
}

std::unique_ptr<DevTools> MakeDevTools(engine::Scene& i_Scene, const AppOptions& i_Options) {
    if (i_Options.Demo || !DevTools::Enabled(i_Options.Dev)) return nullptr;
    return std::make_unique<DevTools>(i_Scene);
}

std::unique_ptr<Autopilot> MakeAutopilot(const AppOptions& i_Options) {
    if (!i_Options.Autoplay || i_Options.Demo) return nullptr;
    auto autopilot = std::make_unique<Autopilot>(i_Options.Levels);
    autopilot->TraceCoins(i_Options.TraceCoins);
    autopilot->SeedAds(i_Options.Seed);
    autopilot->TraceAds(i_Options.TraceAds);
    if (!i_Options.StopAfterAdEvent.empty())
        autopilot->StopAfterAd(i_Options.StopAfterAdEvent, i_Options.StopAfterAdSeconds);
    return autopilot;
}

/// Frames to run; 0 runs until the window closes or the autopilot is done.
int FrameLimit(const AppOptions& i_Options, bool i_Autopilot) {
    const bool headless = IsHeadless(i_Options);
    int frames = i_Options.Frames;
    if (frames < 0) frames = headless ? 600 : 0;
    // The autopilot runs until its levels are played; the frame count, when given, is a safety limit.
    if (i_Autopilot && i_Options.Frames < 0) frames = 0;
    if (headless && frames < i_Options.Actions.LastFrame()) frames = i_Options.Actions.LastFrame();
    return frames;
}

/// The frame loop: real time in a window, the fixed frame time headless.
void RunFrames(engine::Scene& i_Scene, const AppOptions& i_Options, engine::Window* i_Window, DevTools* i_Dev,
               StoreWarning* i_StoreWarning, Autopilot* i_Autopilot, const AfterFrameHook& i_AfterFrame) {
    const bool headless = IsHeadless(i_Options);
    const int frames = FrameLimit(i_Options, i_Autopilot != nullptr);
    // A headless screenshot keeps only the last frame: the frames before it play without being drawn (software GL
    // would take most of the run drawing pictures nobody sees), and the last one is drawn once the run ends.
    const bool drawLastOnly = headless && i_Window;
    if (drawLastOnly) i_Scene.SetDrawing(false);
    constexpr float kSettleSeconds = 5.0f;
    float settling = 0.0f;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        float dt = i_Options.FrameTime;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        i_Options.Actions.Run(i_Scene, frame);
        if (i_Autopilot) {
            if (i_Autopilot->Stuck()) break;
            // The picture of an autopilot run shows the screen its last level ended on whole: the run goes on,
            // the finger lifted, until that screen has faded in (for a few seconds at most).
            if (i_Autopilot->Done()) {
                if (!drawLastOnly || i_Autopilot->ScreensAtRest() || settling >= kSettleSeconds) break;
                settling += dt;
            }
            i_Autopilot->BeforeFrame(i_Scene);
        }
        i_Scene.Step(dt);
        if (i_Dev) i_Dev->AfterFrame();
        if (i_StoreWarning) i_StoreWarning->AfterFrame();
        if (i_AfterFrame) i_AfterFrame(i_Scene, frame);
        if (i_Window && i_Window->QuitRequested()) break;
        if (engine::Termination::Requested()) break;
    }
    if (drawLastOnly) {
        i_Scene.SetDrawing(true);
        i_Scene.DrawFrame();
    }
}

/// Writes the last frame when a screenshot was asked for; false, with a message, when it cannot be written.
bool SaveScreenshot(engine::Window* i_Window, const AppOptions& i_Options) {
    if (i_Options.Screenshot.empty() || i_Window->SaveScreenshot(i_Options.Screenshot)) return true;
    std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.Screenshot.c_str());
    return false;
}

/// Window runs play through the audio device; a headless run may record instead. False, with a message, when the
/// recording cannot start.
bool StartSound(engine::Scene& i_Scene, const AppOptions& i_Options) {
    engine::Audio& audio = i_Scene.Module<engine::Audio>();
    if (!IsHeadless(i_Options)) {
        audio.OpenDevice(); // without a device the game runs on, silent, after one logged warning
        return true;
    }
    if (i_Options.AudioOut.empty() || audio.StartRecording(i_Options.AudioOut)) return true;
    std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.AudioOut.c_str());
    return false;
}

/// Closes the recording; false, with a message, when it could not be written whole.
bool FinishSound(engine::Scene& i_Scene, const AppOptions& i_Options) {
    engine::Audio& audio = i_Scene.Module<engine::Audio>();
    if (!audio.IsRecording() || audio.StopRecording()) return true;
    std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.AudioOut.c_str());
    return false;
}

/// The fullscreen choice: --fullscreen or --windowed, remembered, else the remembered one.
bool ChooseFullscreen(const AppOptions& i_Options) {
    engine::KeyValueStore& store = ProgressStore::Get();
    if (i_Options.Fullscreen || i_Options.Windowed)
        store.SetInt(StorageManagerBase::kIsFullscreenKey, i_Options.Fullscreen ? 1 : 0);
    return store.GetInt(StorageManagerBase::kIsFullscreenKey, 0) == 1;
}

/// Remembers each change of fullscreen (F11, Alt+Enter) for the next run.
void RememberFullscreen(engine::Window& i_Window) {
    static const char owner = 0;
    i_Window.OnFullscreenChanged.Subscribe(&owner, [](bool i_Fullscreen) {
        ProgressStore::Get().SetInt(StorageManagerBase::kIsFullscreenKey, i_Fullscreen ? 1 : 0);
    });
}

/// A window run needs a display. Without one (and without a video driver chosen through SDL_VIDEODRIVER) SDL would
/// fall back to drawing nowhere and the game would run unseen until killed.
bool HasDisplay(const AppOptions& i_Options) {
    if (IsHeadless(i_Options)) return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    std::fprintf(stderr, "gearsaw: no display to open a window on (run with --headless to play without one)\n");
    return false;
}

/// Headless runs and --seed replay exactly; a player's run draws its seed from the clock so no two play alike.
uint32_t RunSeed(const AppOptions& i_Options) {
    if (IsHeadless(i_Options) || i_Options.SeedGiven || i_Options.Autoplay) return i_Options.Seed;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    const auto seed = uint32_t(ticks ^ (ticks >> 32));
    return seed ? seed : 1u;
}

/// Prints the autopilot's tally and writes its report; the run's exit code. A run that reached the --frames limit
/// given did what was asked; one whose autopilot found nothing to do did not.
int ReportAutoplay(const Autopilot& i_Autopilot, const AppOptions& i_Options) {
    const auto& results = i_Autopilot.Results();
    int won = 0;
    for (const auto& r : results) won += r.Won ? 1 : 0;
    std::printf("autoplay: %d of %d attempts won (seed %u)\n", won, int(results.size()), i_Options.Seed);
    if (!i_Options.Report.empty()) {
        std::string error;
        if (!engine::WriteWholeFile(i_Options.Report, i_Autopilot.ReportJson(i_Options.Seed), error)) {
            std::fprintf(stderr, "gearsaw: could not write %s: %s\n", i_Options.Report.c_str(), error.c_str());
            return 1;
        }
    }
    if (i_Autopilot.Done()) return 0;
    if (i_Autopilot.Stuck()) {
        std::fprintf(stderr, "gearsaw: the autopilot got stuck after %d of %d attempts\n", int(results.size()),
                     i_Options.Levels);
        return 1;
    }
    if (i_Options.Frames > 0) {
        std::printf("autoplay: stopped at the %d frames asked for, after %d of %d attempts\n", i_Options.Frames,
                    int(results.size()), i_Options.Levels);
        return 0;
    }
    std::fprintf(stderr, "gearsaw: the autopilot stopped after %d of %d attempts\n", int(results.size()),
                 i_Options.Levels);
    return 1;
}

} // namespace

int ReportFatalError(const AppOptions& i_Options, const std::string& i_Message, int i_ExitCode) {
    std::fprintf(stderr, "gearsaw: %s\n", i_Message.c_str());
    engine::Log::WriteToFile(engine::Log::eLevel::Error, i_Message);
    // Started from a desktop menu, a window run has no terminal to read: the player gets the box.
    if (!IsHeadless(i_Options) && !engine::ShowErrorBox("Gearsaw", i_Message))
        std::fprintf(stderr, "gearsaw: (no error box could be shown)\n");
    return i_ExitCode;
}

int RunGame(const AppOptions& i_Options, const AfterFrameHook& i_AfterFrame) {
    if (IsHeadless(i_Options) && i_Options.Frames == 0) {
        std::fprintf(stderr, "gearsaw: --frames 0 runs until the window closes, which a headless run never does; "
                             "give the number of frames to run\n");
        return 1;
    }
    AutoplayDataDir autoplayData;
    ChooseFolders(i_Options, autoplayData);
    std::string error;
    if (!i_Options.DataDir.empty() && !engine::DataDir::Create(error)) return ReportFatalError(i_Options, error, 1);
    // One game per data folder: a second would overwrite what the first stores, and rotate away its log.
    engine::DataDir::Lock lock;
    if (!lock.Take(engine::DataDir::Get(), error)) return ReportFatalError(i_Options, error, 1);
    CloseStoreAtEnd closeStore;
    // Every log line of the run also goes to gearsaw.log in the data folder.
    engine::Log::SetFile((engine::DataDir::Get() / kLogFileName).string());
    // The UI font from the system (fontconfig), else the one shipped with the assets.
    if (!i_Options.Demo && !engine::Font::FindFaces((engine::Assets::Root() / "fonts").string(), error))
        return ReportFatalError(i_Options, error, engine::kAssetErrorExitCode);

    engine::WindowSettings settings;
    if (!ReadWindowSettings(i_Options, settings)) return 1;
    if (!i_Options.AudioOut.empty() && !IsHeadless(i_Options)) {
        std::fprintf(stderr, "gearsaw: --audio-out records headless runs only (add --headless)\n");
        return 1;
    }
    if (!HasDisplay(i_Options)) return 1;
    const uint32_t seed = RunSeed(i_Options);
    if (seed != i_Options.Seed) engine::Log::Info("Random seed {} (replay it with --seed {})", seed, seed);
    engine::Scene scene(seed);
    engine::Window* window = nullptr;
    if (NeedsWindow(i_Options)) {
        settings.Fullscreen = ChooseFullscreen(i_Options);
        window = OpenWindow(scene, settings, i_Options);
        if (!window) return 1;
        if (!IsHeadless(i_Options)) SetWindowIcon(*window);
        RememberFullscreen(*window);
    }
    if (!LoadContent(scene, i_Options)) return 2;
    // The player's drawing quality: --quality's, else the stored one (or the default of a first start).
    if (!i_Options.Demo && !ChooseQuality(i_Options)) return 2;
    std::unique_ptr<DevTools> dev = MakeDevTools(scene, i_Options);
    std::unique_ptr<Autopilot> autopilot = MakeAutopilot(i_Options);
    std::unique_ptr<PositionsFile> positions =
        dev && !i_Options.Positions.empty() ? std::make_unique<PositionsFile>(i_Options.Positions) : nullptr;
    AfterFrameHook afterFrame = i_AfterFrame;
    if (positions)
        afterFrame = [&positions, i_AfterFrame](engine::Scene& i_Scene, int i_Frame) {
            positions->AfterFrame(i_Scene, i_Frame);
            if (i_AfterFrame) i_AfterFrame(i_Scene, i_Frame);
        };
    // Whoever sees the window sees when progress cannot be saved; the terminal and the log get the warning anyway.
    std::unique_ptr<StoreWarning> storeWarning = window && !i_Options.Demo ? std::make_unique<StoreWarning>() : nullptr;

    if (!StartSound(scene, i_Options)) return 1;
    RunFrames(scene, i_Options, window, dev.get(), storeWarning.get(), autopilot.get(), afterFrame);
    if (!FinishSound(scene, i_Options)) return 1;
    if (!SaveScreenshot(window, i_Options)) return 1;
    return autopilot ? ReportAutoplay(*autopilot, i_Options) : 0;
}
