// Shared support for the cannon tests: the vehicle test base, the game's own cannon, ball and effect templates
// copied into the test's asset root, their pools, and a car whose part bodies may be cut.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "vehicles/VehicleTestSupport.h"

namespace cannontest {

class CannonTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override {
        vehicletest::VehicleTest::SetUp();
        const std::filesystem::path game(GEARSAW_SOURCE_ASSETS);
        for (const char* folder : {"prefabs/cannons", "prefabs/arena", "prefabs/effects", "materials", "textures"}) {
            std::filesystem::create_directories(m_Assets.Path() / folder);
            std::filesystem::copy(game / folder, m_Assets.Path() / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        WriteSliceableCars();
        GeneralParameter& g = Config().GamePlay.GeneralParameters;
        g.ExplosionRadius = 2.2f;
        g.ExplosionMask = PhysicsLayers::Instance()->Layers.CarBody;
        g.DebrisDestroyTime = 1.0f;
        g.ArenaSize = {10.0f, 10.0f};
        g.TimeBeforeNextCannonShot = 2.0f;
        g.CannonBaseRotationTime = 5.0f;
        g.CannonTurrentRotationTime = 5.0f;
        AddCannonPools();
    }
    /// A fresh scene (a new run) with the pools and the ground.
    void Fresh() {
        NewRun();
        PrepareScene();
        AddCannonPools();
        TargetRuntimeSet::Instance().Initialization();
    }
    void AddCannonPools() {
        PoolManager* pools = PoolManager::Instance();
        for (auto [type, file] : {std::pair{ePoolType::CannonBall, "prefabs/cannons/CannonBall.json"},
                                  std::pair{ePoolType::RollerCannonBall, "prefabs/cannons/RollerCannonBall.json"},
                                  std::pair{ePoolType::CannonExplode, "prefabs/effects/CannonExplode.json"}}) {
            PoolConfig& config = pools->PoolItemsDefinition[type];
            config.Template = engine::TemplateRef{file};
            config.InitialQuantity = 2;
        }
        pools->Prebake();
    }
    /// The test car with every part body sliceable, as the game's cars have them, and a bot and a player of it.
    void WriteSliceableCars() {
        nlohmann::json car;
        std::ifstream(m_Assets.Path() / "vehicles" / "TestCar.json") >> car;
        MarkSliceable(car);
        m_Assets.Write("cannons/SliceCar.json", car.dump(2));
        m_Assets.Write("cannons/SliceBot.json", R"({"template": "cannons/SliceCar.json", "name": "Bot",
            "tag": "EnemyBP", "components": [{"type": "Bot"}]})");
        m_Assets.Write("cannons/SlicePlayer.json", R"({"template": "cannons/SliceCar.json", "name": "Player",
            "tag": "Player", "components": [{"type": "Player"}]})");
    }
    static void MarkSliceable(nlohmann::json& io_Object) {
        bool caller = false;
        for (auto& c : io_Object.value("components", nlohmann::json::array())) caller |= c["type"] == "PartCaller";
        if (caller) io_Object["components"].push_back({{"type", "SliceableObjectVehicle"}});
        if (io_Object.contains("children"))
            for (auto& child : io_Object["children"]) MarkSliceable(child);
    }
    /// Steps until the condition holds or the seconds run out; whether it held.
    template <class F> bool StepUntil(F&& i_Done, float i_Seconds) {
        for (int i = 0; i < int(i_Seconds / vehicletest::kStep); ++i) {
            if (i_Done()) return true;
            Steps(1);
        }
        return i_Done();
    }
};

} // namespace cannontest
