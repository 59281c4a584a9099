// Off-screen cost of drawing: the demo scene's steady 1280x720 frame (with and without multisampling), the start-up
// from nothing to the first finished frame, and a frame of a real level in the middle of its fight. Uses SDL's
// off-screen driver (Mesa's software GL on CI machines).
//
// BM_LevelFrame1280x720/<level>/<quality> loads the game's scene at that level, draws it at that quality preset of
// config/Quality.json (0 LOW, 1 MEDIUM, 2 HIGH: every switch on), lets the autopilot start it and drive into the
// fight (without drawing), then times whole frames, each finished on the GPU: wall time, main-thread CPU, and as
// counters the world's draw calls and GL state changes of the last frame.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Instructions.h"
#include "app/Autopilot.h"
#include "app/GameTypes.h"
#include "engine/assets/Template.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TempDir.h"
#include "engine/platform/Window.h"
#include "engine/render/SceneRenderer.h"
#include "screens/QualitySettings.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManagerBase.h"

namespace {

engine::Window* OpenHeadless(engine::Scene& i_Scene, int i_Samples) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings s;
    s.Width = 1280, s.Height = 720, s.Headless = true, s.Samples = i_Samples;
    return engine::Window::TryOpen(i_Scene, s);
}

void BM_DemoFrame1280x720(benchmark::State& i_State) {
    engine::Scene scene;
    engine::Window* window = OpenHeadless(scene, int(i_State.range(0)));
    if (!window) {
        i_State.SkipWithError("no off-screen GL context");
        return;
    }
    engine::BuildDemoScene(scene);
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    window->WaitForGpu();
    for (auto _ : i_State) {
        scene.Step(1.0f / 60.0f);
        window->WaitForGpu(); // the frame is only done when the (software) GPU is
    }
    i_State.counters["draws"] = double(scene.Module<engine::SceneRenderer>().DrawCalls());
}
BENCHMARK(BM_DemoFrame1280x720)->ArgName("samples")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& i_State) {
    for (auto _ : i_State) {
        auto scene = std::make_unique<engine::Scene>();
        engine::Window* window = OpenHeadless(*scene, 4);
        if (!window) {
            i_State.SkipWithError("no off-screen GL context");
            return;
        }
        engine::BuildDemoScene(*scene);
        scene->Step(1.0f / 60.0f);
        window->WaitForGpu();
        i_State.PauseTiming();
        scene.reset();
        i_State.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

constexpr float kFrame = 1.0f / 60.0f;

/// The game at one level, started by the autopilot and a few seconds into its fight.
class PlayedLevel {
public:
    PlayedLevel(int i_Level, int i_Quality) {
        engine::DataDir::Set(m_Data.Path());
        ProgressStore::Close();
        m_Scene = std::make_unique<engine::Scene>(1);
        m_Window = OpenHeadless(*m_Scene, 4);
        if (!m_Window) return;
        RegisterGameTypes();
        ProgressStore::Get().SetInt(StorageManagerBase::kHighScoreLevelKey, i_Level);
        engine::LoadScene(*m_Scene, "scenes/Main.json");
        const auto& presets = QualitySettings::Presets();
        Renderer().Quality = presets[size_t(std::min<int>(i_Quality, int(presets.size()) - 1))].Render;
        // Into the fight undrawn: every car is out and moving, none dead yet.
        m_Scene->SetDrawing(false);
        for (int i = 0; i < kIntoTheFight; ++i) Frame();
        m_Scene->SetDrawing(true);
        for (int i = 0; i < 3; ++i) Frame(); // the GL objects of everything on screen are made
        m_Window->WaitForGpu();
    }
    ~PlayedLevel() {
        m_Scene.reset();
        ProgressStore::Close();
    }
    bool Open() const { return m_Window != nullptr; }
    void Frame() {
        m_Autopilot.BeforeFrame(*m_Scene);
        m_Scene->Step(kFrame);
    }
    engine::Window& Window() { return *m_Window; }
    engine::SceneRenderer& Renderer() { return m_Scene->Module<engine::SceneRenderer>(); }

    static constexpr int kIntoTheFight = 240;

private:
    // Declared first, so that the folder goes last.
    engine::TempDir m_Data{"gearsaw-render-bench-"};
    std::unique_ptr<engine::Scene> m_Scene;
    engine::Window* m_Window = nullptr;
    Autopilot m_Autopilot{1000};
};

void BM_LevelFrame1280x720(benchmark::State& i_State) {
    PlayedLevel level(int(i_State.range(0)), int(i_State.range(1)));
    if (!level.Open()) {
        i_State.SkipWithError("no off-screen GL context");
        return;
    }
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : i_State) {
        level.Frame();
        level.Window().WaitForGpu(); // the frame is only done when the (software) GPU is
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    i_State.counters["draws"] = double(level.Renderer().DrawCalls());
    i_State.counters["state_changes"] = double(level.Renderer().StateChanges());
    // Where the vertex work goes: triangles and vertices handed to the GPU in the last frame, per pass.
    const auto& counts = level.Renderer().LastFrameCounts();
    const std::pair<const char*, const engine::SceneRenderer::PassCounts*> passes[] = {
        {"shadow", &counts.Shadow},
        {"opaque", &counts.Opaque},
        {"projectors", &counts.Projectors},
        {"transparent", &counts.Transparent},
        {"particles", &counts.Particles}};
    for (const auto& [name, pass] : passes) {
        i_State.counters[std::string(name) + "_tris"] = double(pass->Triangles);
        i_State.counters[std::string(name) + "_verts"] = double(pass->Vertices);
    }
}
// Level 29 is the busiest of the shipped levels (most cars and pieces on screen); 8 and 15 for comparison.
BENCHMARK(BM_LevelFrame1280x720)
    ->ArgNames({"level", "quality"})
    ->Args({29, 2})
    ->Args({29, 1})
    ->Args({29, 0})
    ->Args({8, 2})
    ->Args({15, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
