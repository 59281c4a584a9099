// Simulation cost of one frame of an eight-car level, headless and without a window: the level's cars (the
// player standing, seven bots hunting and sawing at each other), their parts, saws, pickups, spikes and effects,
// the physics steps and their contact callbacks. Damage is off so the fight goes on for ever and every frame is
// a steady-state one; allocs_per_frame must stay 0.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "core/GameConfig.h"
#include "core/GameManagerBase.h"
#include "core/RegisterCoreTypes.h"
#include "core/TargetRuntimeSet.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/DataDir.h"
#include "engine/ui/UiTypes.h"
#include "storage/ProgressStore.h"
#include "storage/RegisterStorageTypes.h"
#include "vehicles/Arena.h"
#include "vehicles/Bot.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/RegisterVehiclesTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 900; // every bot has searched, chased, wandered and sawn a few times

void RegisterOnce() {
    static const bool done = [] {
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        RegisterCoreTypes();
        RegisterStorageTypes();
        RegisterVehiclesTypes();
        return true;
    }();
    (void)done;
}

void BM_VehiclesLevelFrame(benchmark::State& state) {
    RegisterOnce();
    const auto data = std::filesystem::temp_directory_path() / "gearsaw-vehicles-bench";
    std::filesystem::create_directories(data);
    engine::DataDir::Set(data);
    ProgressStore::Close();
    GameConfig::SetInstance(GameConfig::LoadAsset());
    GamePlayVariablesEditor& gameplay = GameConfig::Instance()->GamePlay;
    gameplay.GeneralParameters.CarPartDamage = 0.0f;
    gameplay.BotParamters.BotPlayerDamage = 0.0f;
    TargetRuntimeSet::Instance().Initialization();
    {
        engine::Scene scene(3);
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        engine::InstantiateJson(scene, R"({"name": "PoolManager", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": {
              "Spark": {"Template": "prefabs/effects/Spark.json", "InitialQuantity": 4},
              "DeathPoof": {"Template": "prefabs/effects/DeathPoof.json", "InitialQuantity": 8},
              "CarPartExplosion": {"Template": "prefabs/effects/CarPartExplosion.json", "InitialQuantity": 24},
              "InteractableVFX": {"Template": "prefabs/effects/InteractableVFX.json", "InitialQuantity": 4}}}]})",
                                "pools");
        engine::GameObject* level = engine::Instantiate(engine::TemplateRef{"levels/Level15.json"});
        engine::Instantiate(engine::TemplateRef{"prefabs/BotCar.json"}, {6, 0, 6}, engine::Quaternion::Euler(0, 225, 0),
                            level->GetTransform());
        level->GetComponentInChildren<Arena>()->FirstDelay = 1e9f; // the floor stays
        // A car shoved off the edge keeps falling instead of dying, so no frame measured is a death's.
        level->FindDescendant("OutOfBounds")->SetActive(false);
        std::vector<CharacterBase*> cars;
        level->GetComponentsInChildren(cars);
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
        for (int i = 0; i < kWarmUpFrames; ++i) scene.Step(kFrame);

        const uint64_t allocs = engine_bench::AllocCount();
        int64_t frames = 0;
        for (auto _ : state) {
            scene.Step(kFrame);
            ++frames;
        }
        int alive = 0;
        for (CharacterBase* car : cars) alive += car->IsDead() ? 0 : 1;
        state.counters["cars"] = double(cars.size());
        state.counters["cars_alive"] = alive;
        state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    }
    TargetRuntimeSet::Instance().Initialization();
    GameConfig::SetInstance(nullptr);
    ProgressStore::Close();
}
BENCHMARK(BM_VehiclesLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
