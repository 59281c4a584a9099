// The whole game, headless: start-up to the first interactive frame (the welcome screen's start button can be
// tapped), and how fast the autopilot plays (simulated seconds of play per wall-clock second).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "app/Autopilot.h"
#include "app/GameTypes.h"
#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/TempDir.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "shop/ItemPictures.h"
#include "shop/ShopsData.h"
#include "storage/ProgressStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A fresh install for each run: an empty data folder, a closed store and the shipped configuration.
void FreshInstall() {
    static const bool registered = [] {
        RegisterGameTypes();
        engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        return true;
    }();
    (void)registered;
    // Each run's folder replaces the last one's, which goes with everything in it.
    static std::optional<engine::TempDir> data;
    ProgressStore::Close();
    engine::DataDir::Set(data.emplace("gearsaw-game-bench-").Path());
    GameConfig::SetInstance(nullptr);
    GameSettings::SetInstance(nullptr);
}

bool StartButtonReady(engine::Scene& i_Scene) {
    engine::GameObject* button = i_Scene.Find("Tap To Start Button");
    if (!button || !button->ActiveInHierarchy()) return false;
    const engine::Button* b = button->GetComponent<engine::Button>();
    return b && b->IsInteractable();
}

void BM_StartUpToFirstInteractiveFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshInstall();
        state.ResumeTiming();
        {
            engine::Scene scene(1);
            engine::LoadScene(scene, "scenes/Main.json");
            frames = 0;
            while (!StartButtonReady(scene) && frames < 600) {
                scene.Step(kFrame);
                ++frames;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    ProgressStore::Close();
}
BENCHMARK(BM_StartUpToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same start-up as the program makes it with an off-screen window, so every frame is drawn: without the item
// pictures (0), with them drawn and written to an empty cache folder (1, a cold start), and with them read from a
// warm cache (2). The "pictures" counter is the time they took alone.
void BM_StartUpToFirstInteractiveFrameInAWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool pictures = state.range(0) != 0;
    const bool warm = state.range(0) == 2;
    const engine::TempDir cache("gearsaw-bench-cache-");
    const std::filesystem::path cacheFile = cache.Path() / "item-pictures.bin";
    int frames = 0;
    double pictureMs = 0.0;
    bool fromCache = false;
    // One start-up to the first interactive frame (the timing pauses before the scene goes when timed); false
    // without a window.
    const auto startUp = [&](bool i_Timed) {
        engine::Scene scene(1);
        engine::WindowSettings settings;
        settings.Width = 1280, settings.Height = 720, settings.Headless = true;
        if (!engine::Window::TryOpen(scene, settings, nullptr)) return false;
        engine::LoadScene(scene, "scenes/Main.json");
        if (pictures) {
            const auto result = QuorvelSDKSlim::Shop::LoadOrRenderItemPictures(
                QuorvelSDKSlim::Shop::ShopConfig::Instance()->Shops, cacheFile);
            pictureMs = result.Milliseconds;
            fromCache = result.FromCache;
        }
        frames = 0;
        while (!StartButtonReady(scene) && frames < 600) {
            scene.Step(kFrame);
            ++frames;
        }
        if (i_Timed) state.PauseTiming();
        return true;
    };
    bool filled = !warm;
    for (auto _ : state) {
        state.PauseTiming();
        FreshInstall();
        std::error_code ec;
        if (!warm) std::filesystem::remove(cacheFile, ec);
        if (!filled) {
            filled = true;
            if (!startUp(false)) break;
            FreshInstall();
        }
        state.ResumeTiming();
        if (!startUp(true)) {
            state.SkipWithError("no off-screen window");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["pictures_ms"] = pictureMs;
    state.counters["from_cache"] = fromCache ? 1 : 0;
    ProgressStore::Close();
}
BENCHMARK(BM_StartUpToFirstInteractiveFrameInAWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_AutoplaySpeed(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    int levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshInstall();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        {
            engine::Scene scene(1);
            engine::LoadScene(scene, "scenes/Main.json");
            Autopilot autopilot(int(state.range(0)));
            while (!autopilot.Done() && !autopilot.Stuck()) {
                autopilot.BeforeFrame(scene);
                scene.Step(kFrame);
                simulated += kFrame;
            }
            levels += int(autopilot.Results().size());
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["levels"] = levels;
    state.counters["sim_seconds_per_wall_second"] = wall > 0.0 ? simulated / wall : 0.0;
    ProgressStore::Close();
}
BENCHMARK(BM_AutoplaySpeed)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
