// Off-screen cost of the demo scene: a steady 1280x720 frame (with and without multisampling), and the start-up
// from nothing to the first finished frame. Uses SDL's off-screen driver (Mesa's software GL on CI machines).
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/demo/DemoScene.h"
#include "engine/platform/Window.h"
#include "engine/render/SceneRenderer.h"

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

} // namespace
