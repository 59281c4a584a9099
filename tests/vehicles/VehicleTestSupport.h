// Shared support for the vehicle tests: the game test base plus the engine, physics and vehicle types, the
// vehicle fixtures copied into the test's asset root, the physics layers applied, pools for the effects the cars
// take, and helpers to spawn cars and step the clock in physics steps.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/RegisterVehiclesTypes.h"
#include "core/GameTestSupport.h"
#include "core/TargetRuntimeSet.h"
#include "engine/assets/Template.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/UiTypes.h"
#include "game/GameManagerBase.h"
#include "game/PoolManager.h"
#include "vehicles/Bot.h"
#include "vehicles/CarPartPicker.h"
#include "vehicles/CarParts.h"
#include "vehicles/PartsManager.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/Player.h"

namespace vehicletest {

/// One physics step per frame.
inline constexpr float kStep = 0.02f;

class VehicleTest : public gametest::GameTest {
protected:
    void SetUp() override {
        gametest::GameTest::SetUp();
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            engine::RegisterPhysicsComponents();
            RegisterVehiclesTypes();
            return true;
        }();
        (void)registered;
        std::filesystem::copy(std::filesystem::path(GEARSAW_TEST_FIXTURES) / "assets" / "vehicles",
                              m_Assets.Path() / "vehicles", std::filesystem::copy_options::recursive);
        PhysicsLayers::SetInstance(std::make_unique<PhysicsLayers>());
        TargetRuntimeSet::Instance().Initialization();
        GeneralParameter& g = Config().GamePlay.GeneralParameters;
        g.StartOffset = -0.5f;
        g.RayLength = 0.7f;
        g.radius = 0.3f;
        g.Mask = 1u << PhysicsLayers::Instance()->Layers.Ground;
        g.TimeBeforeSelfDealth = 3.0f;
        PrepareScene();
    }
    void TearDown() override {
        TargetRuntimeSet::Instance().Initialization();
        gametest::GameTest::TearDown();
        PhysicsLayers::SetInstance(nullptr);
    }
    /// The physics layers and the effect pools of a fresh scene.
    void PrepareScene() {
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        engine::GameObject* go = Scene().CreateInactiveGameObject("PoolManager");
        auto* pools = go->AddComponent<PoolManager>();
        for (ePoolType type :
             {ePoolType::Spark, ePoolType::DeathPoof, ePoolType::CarPartExplosion, ePoolType::InteractableVFX}) {
            PoolConfig& config = pools->PoolItemsDefinition[type];
            config.Template = engine::TemplateRef{"vehicles/Effect.json"};
            config.InitialQuantity = 2;
        }
        go->SetActive(true);
    }
    static GameConfig& Config() { return *GameConfig::Instance(); }

    /// At the template's own pose.
    engine::GameObject* Spawn(const std::string& i_Template) {
        return engine::Instantiate(engine::TemplateRef{i_Template});
    }
    engine::GameObject* Spawn(const std::string& i_Template, engine::Vector3 i_Position, float i_Yaw = 0.0f) {
        return engine::Instantiate(engine::TemplateRef{i_Template}, i_Position, engine::Quaternion::Euler(0, i_Yaw, 0));
    }
    template <class T = Player>
    T* SpawnCar(const std::string& i_Template, engine::Vector3 i_Position, float i_Yaw = 0.0f) {
        return Spawn(i_Template, i_Position, i_Yaw)->GetComponent<T>();
    }
    void Ground() { Spawn("vehicles/Ground.json"); }
    /// Loads and starts the level for every car in the scene, as the game manager's events do.
    static void LoadAndStart() {
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
    }
    void Steps(int i_Count) {
        for (int i = 0; i < i_Count; ++i) Scene().Step(kStep);
    }
    static CarParts* Front(CharacterBase* i_Car) { return i_Car->Parts()->FrontPicker()->GetActiveCarPart(); }
    static CarParts* Back(CharacterBase* i_Car) { return i_Car->Parts()->BackPicker()->GetActiveCarPart(); }
    static CarParts* Center(CharacterBase* i_Car) { return i_Car->Parts()->Center(); }
};

} // namespace vehicletest
