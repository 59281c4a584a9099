// The shipped levels and tuning: the last five levels carry mortars, every level with roller cannons has the two
// cannons and two markers its manager points, and wherever a mortar can aim, its ball flies long enough for a
// player who watches the marker to drive out of the blast.
#include <algorithm>
#include <string>

#include "cannons/CannonManager.h"
#include "cannons/CannonTestSupport.h"
#include "cannons/Canoon.h"
#include <filesystem>

using namespace cannontest;
using engine::Vector3;

namespace {

/// Seconds a player needs to see the marker appear and start turning away.
constexpr float kReaction = 0.6f;

class LevelCannonsTest : public CannonTest {
protected:
    void SetUp() override {
        CannonTest::SetUp();
        // The game's own assets beside the test fixtures.
        std::filesystem::copy(GEARSAW_SOURCE_ASSETS, m_Assets.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        GameConfig::SetInstance(GameConfig::LoadAsset());
        PhysicsLayers::SetInstance(PhysicsLayers::LoadAsset());
    }
    /// The player's top speed on the ground, metres per second: the push of one fixed step per step.
    static float PlayerSpeed() {
        const auto& p = Config().Player;
        return p.MovementSpeed * p.MovementSpeedMultiplier * PhysicsLayers::Instance()->FixedDeltaTime;
    }
};

} // namespace

TEST_F(LevelCannonsTest, EveryMortarShotLeavesTimeToDriveOutOfTheBlast) {
    const auto& levels = Config().Levels.Levels;
    ASSERT_GE(levels.size(), 15u);
    const GeneralParameter& g = Config().GamePlay.GeneralParameters;
    const float escape = kReaction + g.ExplosionRadius / PlayerSpeed();
    int rollerLevels = 0;
    for (size_t index = 0; index < levels.size(); ++index) {
        Fresh();
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        engine::GameObject* level = engine::Instantiate(levels[index]);
        const std::string name = levels[index].Name;
        std::vector<Canoon*> mortars;
        level->GetComponentsInChildren(mortars, true);
        if (index >= levels.size() - 5) {
            EXPECT_FALSE(mortars.empty()) << name << " is among the last five";
        }
        std::vector<CannonManager*> rollers;
        level->GetComponentsInChildren(rollers, true);
        for (CannonManager* manager : rollers) {
            ++rollerLevels;
            EXPECT_GE(manager->CannonCount(), 2) << name;
            EXPECT_NE(manager->GetMarker(1), nullptr) << name;
        }
        if (mortars.empty()) continue;
        LoadAndStart();
        // Every ground point of the area the mortars pick from, at both ends of the angle range.
        float shortest = 1e9f;
        int points = 0;
        for (Canoon* mortar : mortars)
            for (float x = -g.ArenaSize.x; x <= g.ArenaSize.x + 1e-3f; x += g.ArenaSize.x / 4)
                for (float z = -g.ArenaSize.y; z <= g.ArenaSize.y + 1e-3f; z += g.ArenaSize.y / 4) {
                    engine::RaycastHit hit;
                    if (!engine::Physics::Raycast({x, 5, z}, Vector3::Down(), hit, 200) ||
                        !hit.HitCollider->GetGameObject()->CompareTag("Ground"))
                        continue;
                    for (float angle : {g.MinMaxAngle.x, g.MinMaxAngle.y}) {
                        mortar->AimAt(hit.Point, angle);
                        Steps(1);
                        shortest = std::min(shortest, mortar->CurrentTimeOfFlight());
                        ++points;
                    }
                }
        EXPECT_GT(points, 20) << name;
        EXPECT_GT(shortest, escape) << name << ": the quickest shot leaves " << shortest << " s";
    }
    EXPECT_GE(rollerLevels, 2);
}
