// Ballistics and geometry helpers, against the closed forms they must agree with.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/ZellStaticFunctions.h"
#include "engine/core/Core.h"

namespace {
// Checks the helpers against hand-worked numbers and against one another. Launch speed, flight
// time and launch angle are chained, the result of one fed to the next, so a wrong sign convention
// shows up even where single values look right. The geometry tests pin edge results such as the
// zero vector, a value that is not in the map and inactive objects. Gravity is passed as a
// positive number.
constexpr float kG = 9.81f;
constexpr float kPi = 3.14159265f;
} // namespace

TEST(Ballistics, LaunchAnglesOnLevelGround) {
    float high = -1, low = -1;
    // On level ground sin(2a) = g * d / v^2 = 9.81 * 10 / 100 = 0.981, so 2a is 1.3756 or pi -
    // 1.3756, which gives 0.6878 and 0.8830. The two always add up to pi / 2.
    ASSERT_TRUE(ZellStaticFunctions::LaunchAngle(10, 10, 0, kG, high, low));
    EXPECT_NEAR(high, 0.8830f, 1e-4f);
    EXPECT_NEAR(low, 0.6878f, 1e-4f);
    EXPECT_NEAR(high + low, kPi / 2, 1e-4f);
    // At speed 5 the same ratio is 98.1 / 25 = 3.92, above 1, so no angle reaches the target. Both
    // outputs must then be zeroed, not left at the angles of the call before.
    EXPECT_FALSE(ZellStaticFunctions::LaunchAngle(5, 10, 0, kG, high, low));
    EXPECT_EQ(high, 0.0f);
    EXPECT_EQ(low, 0.0f);
}

TEST(Ballistics, SpeedAndFlightTimeMatchTheirClosedForms) {
    EXPECT_NEAR(ZellStaticFunctions::LaunchSpeed(10, 0, kG, kPi / 4), 9.905f, 1e-3f);
    EXPECT_NEAR(ZellStaticFunctions::TimeOfFlight(10, kPi / 2, 0, kG), 2.0387f, 1e-4f);
    // A ball launched at the speed for 70 degrees lands where it was aimed, from above the target too.
    const float angle = 70 * engine::Mathf::Deg2Rad, d = 12, drop = 3;
    const float v = ZellStaticFunctions::LaunchSpeed(d, drop, kG, angle);
    const float t = ZellStaticFunctions::TimeOfFlight(v, angle, drop, kG);
    EXPECT_NEAR(v * std::cos(angle) * t, d, 1e-3f);
    float high = 0, low = 0;
    // LaunchSpeed and TimeOfFlight take how far the start lies above the target, LaunchAngle takes
    // the target's height above the start, hence the minus sign.
    ASSERT_TRUE(ZellStaticFunctions::LaunchAngle(v, d, -drop, kG, high, low));
    EXPECT_NEAR(high, angle, 1e-3f) << "the lob angle of that speed is the angle it was computed for";
}

TEST(Geometry, AnglesProjectionsAndLookups) {
    // Angles are in degrees and run from 0 upwards, so straight down is 270 and not -90; z plays
    // no part. DirToAng below answers in radians.
    EXPECT_NEAR(ZellStaticFunctions::GetAngleFromVectorFloat({0, -1, 0}), 270.0f, 1e-4f);
    EXPECT_NEAR(ZellStaticFunctions::GetAngleFromVectorFloat({1, 0, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(ZellStaticFunctions::GetAngleFromVectorFloat({-1, 0, 5}), 180.0f, 1e-4f);
    EXPECT_EQ(ZellStaticFunctions::GetAngleFromVectorFloat({0, 0, 0}), 0.0f);
    EXPECT_NEAR(ZellStaticFunctions::DirToAng({0, 1}), kPi / 2, 1e-6f);
    EXPECT_TRUE(ZellStaticFunctions::ProjectVectorOnPlane({0, 1, 0}, {3, 4, 5}) == engine::Vector3(3, 0, 5));
    const std::map<int, std::string> dict{{2, "saw"}, {5, "spike"}, {7, "saw"}};
    // Two keys hold "saw" and the lowest one wins. A missing value yields 0, which a caller cannot
    // tell from a real key 0.
    EXPECT_EQ(ZellStaticFunctions::GetDictionaryKeyByValue(dict, std::string("saw")), 2);
    EXPECT_EQ(ZellStaticFunctions::GetDictionaryKeyByValue(dict, std::string("cannon")), 0);
}

TEST(Geometry, ChildrenByNameAndRandomVectors) {
    engine::Scene scene(3);
    engine::GameObject* root = scene.CreateGameObject("Wheel");
    engine::GameObject* a = scene.CreateGameObject("Wheel", root->GetTransform());
    engine::GameObject* hidden = scene.CreateGameObject("Axle", root->GetTransform());
    // This one has the right name but sits below an inactive parent, so it must be left out as
    // well.
    scene.CreateGameObject("Wheel", hidden->GetTransform());
    scene.CreateGameObject("wheel", root->GetTransform());
    hidden->SetActive(false);
    const auto found = ZellStaticFunctions::FindChildren(root->GetTransform(), "Wheel");
    ASSERT_EQ(found.size(), 2u) << "itself and active descendants, case-sensitive";
    EXPECT_EQ(found[0], root->GetTransform());
    EXPECT_EQ(found[1], a->GetTransform());
    for (int i = 0; i < 200; ++i) {
        // The z range is a single point, so the result must be exactly 5.
        const engine::Vector3 v = ZellStaticFunctions::RandomVector3({-1, 2, 5}, {1, 3, 5});
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 2 && v.y <= 3 && v.z == 5) << v.x << " " << v.y << " " << v.z;
    }
}
