// The mortar's cycle with the game's own cannon and ball: a shot lands where it was aimed when the predicted flight
// time runs out, the flat arc is the quicker one, the landing marker grows over the flight, and a ball that has
// exploded stays out of the pool until the mortar fires again.
#include <algorithm>

#include "cannons/CannonBall.h"
#include "cannons/CannonTestSupport.h"
#include "cannons/Canoon.h"
#include "engine/core/Time.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"

using namespace cannontest;
using engine::Vector3;

namespace {

class MortarTest : public CannonTest {
protected:
    /// A mortar on its pillar at the arena's corner, the level started.
    Canoon* PlaceMortar() {
        Ground();
        Canoon* mortar = Spawn("prefabs/cannons/Mortar.json", {-14, 0, 14})->GetComponent<Canoon>();
        LoadAndStart();
        return mortar;
    }
    struct Shot {
        bool Fired = false, Landed = false;
        float Predicted = 0, Flown = 0;
        Vector3 Landing;
        CannonBall* Ball = nullptr;
    };
    /// Aims at the point, waits for the shot and follows the ball until it explodes.
    Shot Fire(Canoon* i_Mortar, Vector3 i_Point, float i_Angle) {
        Shot shot;
        i_Mortar->AimAt(i_Point, i_Angle);
        shot.Fired = StepUntil([&] { return i_Mortar->HasFired(); }, 10.0f);
        if (!shot.Fired) return shot;
        shot.Predicted = i_Mortar->CurrentTimeOfFlight();
        shot.Ball = i_Mortar->LastBall();
        if (!shot.Ball) return shot;
        const double start = engine::Time::CurrentTime();
        shot.Landed = StepUntil([&] { return !shot.Ball->GetGameObject()->ActiveSelf(); }, 10.0f);
        shot.Flown = float(engine::Time::CurrentTime() - start);
        shot.Landing = shot.Ball->GetTransform()->Position();
        return shot;
    }
    static float Planar(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
};

} // namespace

TEST_F(MortarTest, AShotLandsOnItsPointWhenThePredictedFlightTimeRunsOut) {
    struct Case {
        const char* name;
        bool useSpeed, lowAngle;
        float angle;
        Vector3 point;
    };
    const Case cases[] = {{"angle 60, near", false, false, 60, {-8, 0, 9}},
                          {"angle 75, far corner", false, false, 75, {9, 0, -9}},
                          {"angle 68, across", false, false, 68, {6, 0, 10}},
                          {"speed, steep arc", true, false, 0, {0, 0, 0}},
                          {"speed, flat arc", true, true, 0, {0, 0, 0}}};
    float steep = 0, flat = 0;
    for (const Case& c : cases) {
        Fresh();
        GeneralParameter& g = Config().GamePlay.GeneralParameters;
        g.UseCannonSpeed = c.useSpeed;
        g.UseLowAngle = c.lowAngle;
        g.CannonBallSpeed = 16.0f;
        Canoon* mortar = PlaceMortar();
        const Shot shot = Fire(mortar, c.point, c.angle);
        ASSERT_TRUE(shot.Fired) << c.name;
        ASSERT_TRUE(shot.Landed) << c.name;
        EXPECT_LT(Planar(shot.Landing, c.point), 0.6f)
            << c.name << ": landed at " << shot.Landing.x << ", " << shot.Landing.z;
        EXPECT_NEAR(shot.Landing.y, 0.32f, 0.3f) << c.name << ": the ball explodes on the ground";
        EXPECT_NEAR(shot.Flown, shot.Predicted, 0.15f) << c.name;
        if (c.useSpeed) (c.lowAngle ? flat : steep) = shot.Predicted;
    }
    EXPECT_GT(flat, 0.5f);
    EXPECT_LT(flat, steep - 0.5f) << "the flat arc reaches the same point sooner";
}

TEST_F(MortarTest, TheMarkerShowsAtThePointAndGrowsToFiveOverTheFlight) {
    Canoon* mortar = PlaceMortar();
    engine::Projector* marker = mortar->CursorProjector();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(mortar->Cursor()->ActiveSelf()) << "hidden while the mortar aims";
    const float rest = marker->OrthographicSize;
    const Vector3 point{3, 0, -4};
    mortar->AimAt(point, 70);
    ASSERT_TRUE(StepUntil([&] { return mortar->HasFired(); }, 10.0f));
    EXPECT_TRUE(mortar->Cursor()->ActiveSelf());
    EXPECT_LT(Planar(mortar->Cursor()->GetTransform()->Position(), point), 1e-3f);
    const float flight = mortar->CurrentTimeOfFlight();
    Steps(int(0.5f * flight / vehicletest::kStep));
    EXPECT_GT(marker->OrthographicSize, rest + 0.5f);
    EXPECT_LT(marker->OrthographicSize, 4.5f);
    Steps(int(0.5f * flight / vehicletest::kStep) - 2);
    EXPECT_NEAR(marker->OrthographicSize, 5.0f, 0.3f) << "full size as the ball comes down";
    ASSERT_TRUE(StepUntil([&] { return !mortar->HasFired(); }, 1.0f));
    EXPECT_FALSE(mortar->Cursor()->ActiveSelf());
    EXPECT_FLOAT_EQ(marker->OrthographicSize, rest);
}

TEST_F(MortarTest, TheMarkerPaintsTheGroundButNotABedOfSpikes) {
    // The marker shows where the ball lands on the ground: every drawn piece of the shipped spike bed is on a layer
    // it leaves out, the ground's layer is not.
    Canoon* mortar = PlaceMortar();
    const uint32_t ignored = mortar->CursorProjector()->IgnoreLayers;
    const auto leftOut = [&](int i_Layer) { return ((ignored >> (i_Layer & 31)) & 1u) != 0; };
    std::vector<engine::Renderer*> spikes;
    Spawn("prefabs/arena/Spikes.json", {4, 0, 4})->GetComponentsInChildren(spikes);
    ASSERT_GE(spikes.size(), 10u) << "the plate and its nine spikes";
    for (const engine::Renderer* r : spikes)
        EXPECT_TRUE(leftOut(r->GetGameObject()->Layer())) << r->GetGameObject()->Name();
    EXPECT_FALSE(leftOut(PhysicsLayers::Instance()->Layers.Ground));
}

TEST_F(MortarTest, AnExplodedBallStaysOutOfThePoolUntilTheMortarFiresAgain) {
    Canoon* mortar = PlaceMortar();
    PoolManager* pools = PoolManager::Instance();
    const Shot first = Fire(mortar, {0, 0, 0}, 65);
    ASSERT_TRUE(first.Landed);
    engine::GameObject* ball = first.Ball->GetGameObject();
    const auto& reserve = pools->AvailableObjects[ePoolType::CannonBall].List;
    EXPECT_EQ(std::count(reserve.begin(), reserve.end(), ball), 0) << "not back in the pool after exploding";
    // Another user of the pool gets another ball.
    engine::GameObject* other = pools->Dequeue(ePoolType::CannonBall);
    EXPECT_NE(other, ball);
    pools->Queue(ePoolType::CannonBall, other);

    // The next shot gives the old ball back first; the pool hands out the last one returned, so it flies again.
    ASSERT_TRUE(StepUntil([&] { return !mortar->HasFired(); }, 5.0f));
    mortar->AimAt({4, 0, 4}, 65);
    ASSERT_TRUE(StepUntil([&] { return mortar->HasFired(); }, 10.0f));
    EXPECT_EQ(mortar->LastBall()->GetGameObject(), ball);
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_FALSE(mortar->LastBall()->IsTriggered());
}

TEST_F(MortarTest, RandomPointsAreTakenOnlyOnTheGround) {
    // The ground covers only the arena's half with positive x: every chosen point lies on it.
    engine::GameObject* ground = Scene().CreateInactiveGameObject("Half Ground");
    ground->SetTag("Ground");
    ground->SetLayer(PhysicsLayers::Instance()->Layers.Ground);
    ground->GetTransform()->SetPosition({6, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({12, 1, 30});
    ground->SetActive(true);
    Canoon* mortar = Spawn("prefabs/cannons/Mortar.json", {-14, 0, 14})->GetComponent<Canoon>();
    LoadAndStart();
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_TRUE(StepUntil([&] { return mortar->HasHitPoint(); }, 5.0f)) << shot;
        EXPECT_GE(mortar->ShotHitPoint().x, -0.01f) << shot;
        EXPECT_LE(std::abs(mortar->ShotHitPoint().z), 10.0f) << shot;
        ASSERT_TRUE(StepUntil([&] { return mortar->HasFired(); }, 10.0f)) << shot;
        ASSERT_TRUE(StepUntil([&] { return !mortar->HasHitPoint(); }, 10.0f)) << shot;
    }
}
