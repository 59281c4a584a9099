#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/Autopilot.h"
#include "app/DemoScene.h"
#include "app/DevTools.h"
#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Window.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManagerBase.h"
#include "themes/ColorSchemeScriptableObject.h"

namespace {

/// A temporary data folder removed when the run ends.
class AutoplayDataDir {
public:
    std::filesystem::path Create() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearsaw-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        m_Path = pattern;
        return m_Path;
    }
    ~AutoplayDataDir() {
        std::error_code ec;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
    }

private:
    std::filesystem::path m_Path;
};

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

} // namespace

// The theme of that name, applied by index so that the level loads keep it; false (with the names) when there is none.
static bool ApplyNamedTheme(const std::string& i_Name) {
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

int RunGame(const AppOptions& i_Options) {
    if (!i_Options.Assets.empty()) engine::Assets::SetRoot(i_Options.Assets);
    // The autopilot plays from a fresh install of its own unless told which data folder to use, so a run
    // replays from level 1 and never touches the player's progress.
    AutoplayDataDir autoplayData;
    if (!i_Options.DataDir.empty())
        engine::DataDir::Set(i_Options.DataDir);
    else if (i_Options.Autoplay)
        engine::DataDir::Set(autoplayData.Create());
    CloseStoreAtEnd closeStore;
    // Every log line of the run also goes to gearsaw.log in the data folder.
    engine::Log::SetFile((engine::DataDir::Get() / kLogFileName).string());

    engine::WindowSettings settings;
    if (!ParseSize(i_Options.Size, settings.Width, settings.Height)) {
        std::fprintf(stderr, "gearsaw: --size must look like 1280x720 (16 to 8192 pixels each way)\n");
        return 1;
    }
    const bool wantScreenshot = !i_Options.Screenshot.empty();
    const bool headless = i_Options.Headless || wantScreenshot;
    settings.Headless = headless;

    engine::Scene scene(i_Options.Seed);
    engine::Window* window = nullptr;
    // A headless run without a screenshot simulates without any GL at all.
    if (!headless || wantScreenshot) {
        std::string error;
        window = engine::Window::TryOpen(scene, settings, &error);
        if (!window) {
            std::fprintf(stderr, "gearsaw: cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }

    if (i_Options.Demo) {
        BuildDemoScene(scene);
    } else {
        RegisterGameTypes();
        if (i_Options.StartLevel > 0)
            ProgressStore::Get().SetInt(StorageManagerBase::kHighScoreLevelKey, i_Options.StartLevel);
        engine::LoadScene(scene, i_Options.Scene);
        if (!i_Options.Theme.empty() && !ApplyNamedTheme(i_Options.Theme)) return 2;
    }

    std::unique_ptr<DevTools> dev;
    if (!i_Options.Demo && DevTools::Enabled(i_Options.Dev)) dev = std::make_unique<DevTools>(scene);
    std::unique_ptr<Autopilot> autopilot;
    if (i_Options.Autoplay && !i_Options.Demo) {
        autopilot = std::make_unique<Autopilot>(i_Options.Levels);
        autopilot->TraceCoins(i_Options.TraceCoins);
    }

    int frames = i_Options.Frames;
    if (frames < 0) frames = headless ? 600 : 0;
    // The autopilot runs until its levels are played; the frame count, when given, is a safety limit.
    if (autopilot && i_Options.Frames < 0) frames = 0;
    if (headless && frames < i_Options.Actions.LastFrame()) frames = i_Options.Actions.LastFrame();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        float dt = i_Options.FrameTime;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        i_Options.Actions.Run(scene, frame);
        if (autopilot) {
            if (autopilot->Done() || autopilot->Stuck()) break;
            autopilot->BeforeFrame(scene);
        }
        scene.Step(dt);
        if (dev) dev->AfterFrame();
        if (window && window->QuitRequested()) break;
    }

    if (wantScreenshot && !window->SaveScreenshot(i_Options.Screenshot)) {
        std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.Screenshot.c_str());
        return 1;
    }
    if (autopilot) {
        const auto& results = autopilot->Results();
        int won = 0;
        for (const auto& r : results) won += r.Won ? 1 : 0;
        std::printf("autoplay: %d of %d levels won (seed %u)\n", won, int(results.size()), i_Options.Seed);
        if (!i_Options.Report.empty()) {
            std::ofstream out(i_Options.Report, std::ios::binary | std::ios::trunc);
            out << autopilot->ReportJson(i_Options.Seed);
            if (!out.flush()) {
                std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.Report.c_str());
                return 1;
            }
        }
        if (!autopilot->Done()) {
            std::fprintf(stderr, "gearsaw: the autopilot stopped after %d of %d levels\n", int(results.size()),
                         i_Options.Levels);
            return 1;
        }
    }

    return 0;
}
