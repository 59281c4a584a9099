// The cost of the engine's frame itself: a scene of idle components stepping at 60 frames a second.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Core.h"

namespace {

// An idle game component: it has an Update and a FixedUpdate that do next to nothing.
class Idle : public engine::Behaviour {
public:
    int Ticks = 0;
    void Update() override { ++Ticks; }
    void FixedUpdate() override { ++Ticks; }
};

void BM_SceneFrame_IdleComponents(benchmark::State& state) {
    engine::Scene scene;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = scene.CreateGameObject("Idle");
        go->AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f); // warm up: Start and list growth
    uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_SceneFrame_IdleComponents)->Arg(1000);

} // namespace
