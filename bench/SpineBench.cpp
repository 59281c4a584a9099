// The game's spine at rest: a steady-state frame of the main scene (managers awake, level 1 loaded), and each
// pooled effect taken and returned every frame. All must allocate nothing.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "Instructions.h"
#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/TempDir.h"
#include "game/PoolManager.h"
#include "storage/ProgressStore.h"

namespace {

// A data folder of its own for the run, removed afterwards.
class BenchData {
public:
    BenchData() {
        engine::DataDir::Set(m_Folder.Path());
        ProgressStore::Close();
        engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        static const bool registered = [] {
            RegisterGameTypes();
            return true;
        }();
        (void)registered;
        engine::Log::SetEnabled(false);
    }
    // The store closes before its folder goes.
    ~BenchData() { ProgressStore::Close(); }

private:
    engine::TempDir m_Folder{"gearsaw-spine-"};
};

void BM_MainSceneFrame(benchmark::State& state) {
    BenchData data;
    engine::Scene scene;
    engine::LoadScene(scene, "scenes/Main.json");
    for (int i = 0; i < 120; ++i) scene.Step(1.0f / 60.0f); // warm up: starts, level load, list growth
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_MainSceneFrame);

// One of the game's pooled effects taken from its pool, played for a frame and returned, every frame, as the
// main scene configures the pools: a saw's sparks, a car's poof, a part blown off, a crate's burst, a mortar's
// blast, and a mortar's ball (a body and a collider switched on and off, high above the arena so it meets
// nothing). (A mortar's shell bursts and goes by itself; BM_LevelEvents plays whole shots.)
void BM_PooledEffectPerFrame(benchmark::State& state) {
    BenchData data;
    engine::Scene scene;
    engine::LoadScene(scene, "scenes/Main.json");
    for (int i = 0; i < 120; ++i) scene.Step(1.0f / 60.0f);
    PoolManager* pools = PoolManager::Instance();
    const ePoolType type = ePoolType(state.range(0));
    state.SetLabel(PoolManager::TypeName(type));
    const engine::Vector3 at = type == ePoolType::CannonBall ? engine::Vector3(1, 40, 2) : engine::Vector3(1, 0, 2);
    auto cycle = [&] {
        engine::GameObject* effect = pools->Dequeue(type, at);
        scene.Step(1.0f / 60.0f);
        pools->Queue(type, effect);
    };
    for (int i = 0; i < 120; ++i) cycle();
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : state) {
        cycle();
        ++frames;
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_PooledEffectPerFrame)
    ->Arg(int(ePoolType::Spark))
    ->Arg(int(ePoolType::DeathPoof))
    ->Arg(int(ePoolType::CarPartExplosion))
    ->Arg(int(ePoolType::InteractableVFX))
    ->Arg(int(ePoolType::CannonExplode))
    ->Arg(int(ePoolType::CannonBall))
    ->Iterations(2000); // the same frames every run, so callgrind's counts compare

} // namespace
