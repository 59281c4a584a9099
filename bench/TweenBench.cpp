// Cost of the tween module: one frame's update of 1,000 running float tweens, and creating and finishing tweens
// in steady state (which reuses pooled records), each with its heap allocations counted.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/core/Core.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

void BM_TweenUpdate1000(benchmark::State& state) {
    Scene scene;
    std::vector<float> values(1000, 0.0f);
    for (float& v : values)
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, eLoopType::Yoyo)
            .SetEase(eEase::OutQuad);
    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f); // warm up: every tween started
    TweenManager& tweens = scene.Module<TweenManager>();
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        tweens.OnUpdateTweens(1.0f / 60.0f, 1.0f / 60.0f);
        ++frames;
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    state.counters["running"] = double(tweens.ActiveCount());
}
BENCHMARK(BM_TweenUpdate1000);

// A frame that starts 10 short tweens and finishes the 10 started the frame before, as effects do.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    Scene scene;
    std::vector<float> values(10, 0.0f);
    auto startBatch = [&] {
        for (float& v : values) Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f / 60.0f);
    };
    for (int i = 0; i < 10; ++i) {
        startBatch();
        scene.Step(1.0f / 60.0f);
    }
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        startBatch();
        scene.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    state.counters["pool"] = double(scene.Module<TweenManager>().PoolSize());
}
BENCHMARK(BM_TweenCreateAndFinish);

} // namespace
