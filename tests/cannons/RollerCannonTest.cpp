// Roller cannons: their manager fires every cannon together at each interval and points the direction markers;
// a roller ball explodes on cars and on the out-of-bounds volume and rolls on past everything else.
#include "cannons/RollerCannon.h"
#include "cannons/CannonManager.h"
#include "cannons/CannonTestSupport.h"
#include "cannons/CanoonBall2.h"

using namespace cannontest;
using engine::Vector3;

namespace {

class RollerCannonTest : public CannonTest {
protected:
    // Takes a roller ball from the pool at the given position, without a cannon or manager.
    // Returns null when the pool hands out nothing, so callers assert the result before using it.
    CanoonBall2* Ball(Vector3 i_At) {
        engine::GameObject* go = PoolManager::Instance()->Dequeue(ePoolType::RollerCannonBall, i_At);
        return go ? go->GetComponent<CanoonBall2>() : nullptr;
    }
};

} // namespace

// Outcomes are read from the ball's active flag: a ball that explodes is switched off, while one
// that rolls on stays active. The ball starts at z = -6 and is fired along +z, so whatever a case
// puts ahead lies on its line at x = 0.
TEST_F(RollerCannonTest, ABallExplodesOnCarsAndOutOfBoundsAndRollsOnPastAnythingElse) {
    enum class Ahead { Bot, Player, Gap, Wall };
    struct Case {
        const char* name;
        Ahead ahead;
        bool explodes;
    };
    for (const Case& c : {Case{"a bot", Ahead::Bot, true}, Case{"the player", Ahead::Player, true},
                          Case{"the edge of the arena", Ahead::Gap, true}, Case{"a wall", Ahead::Wall, false}}) {
        // A new run for each case, so a dead car, a wall or a used ball from the case before
        // cannot affect this one.
        Fresh();
        // Ground from z = -10 to 10; the volume lies below.
        engine::GameObject* ground = Spawn("vehicles/Ground.json");
        ground->GetComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        Spawn("vehicles/OutOfBounds.json");
        CharacterBase* car = nullptr;
        if (c.ahead == Ahead::Bot) car = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 4});
        if (c.ahead == Ahead::Player) car = SpawnCar<Player>("vehicles/TestPlayer.json", {0, 0, 4});
        if (c.ahead == Ahead::Wall) {
            engine::GameObject* wall = Scene().CreateInactiveGameObject("Wall");
            wall->GetTransform()->SetPosition({0, 1, 5});
            wall->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 0.5f});
            wall->SetActive(true);
        }
        LoadAndStart();
        CanoonBall2* ball = Ball({0, 0.4f, -6});
        ASSERT_NE(ball, nullptr) << c.name;
        ball->Fire({0, 0, 1}, 24.0f);
        Steps(int(4.0f / vehicletest::kStep));
        EXPECT_EQ(!ball->GetGameObject()->ActiveSelf(), c.explodes) << c.name;
        // Only the bot and player cases set car; for the gap and the wall it stays null.
        if (car) {
            EXPECT_TRUE(car->IsDead()) << c.name;
        }
        if (c.ahead == Ahead::Wall) {
            // The wall is 0.5 thick and centred on z = 5, so its near face is at 4.75. A ball that
            // tunnelled through would end beyond 5 and fail here, though it is still active.
            EXPECT_LT(ball->GetTransform()->Position().z, 5.0f) << "bounced back off the wall";
        }
    }
}

TEST_F(RollerCannonTest, TheManagerFiresEveryCannonAtEachIntervalAndPointsTheMarkers) {
    // The interval is set before the level starts, and the step counts below are built around it:
    // silence at 1.9 s, the first volley by 2.1 s, the second by 4.1 s.
    Config().GamePlay.GeneralParameters.RollerBallTimeBeforeShot = 2.0f;
    Config().GamePlay.GeneralParameters.RollerBallForce = 15.0f;
    // The cannons stand on opposite sides, at z = -12 and z = 12, and Roller B is turned by 180
    // degrees so that both face the middle. The manager names its markers by their child names, so
    // the strings in m_SpriteHolder must match the names below.
    m_Assets.Write("cannons/Rollers.json", R"({"name": "Rollers",
        "components": [{"type": "CannonManager", "m_SpriteHolder": ["Marker A", "Marker B"]}],
        "children": [
          {"template": "prefabs/cannons/RollerCannon.json", "name": "Roller A", "position": [-4, 0, -12]},
          {"template": "prefabs/cannons/RollerCannon.json", "name": "Roller B", "position": [4, 0, 12],
           "rotation": [0, 180, 0]},
          {"template": "prefabs/cannons/DirectionMarker.json", "name": "Marker A"},
          {"template": "prefabs/cannons/DirectionMarker.json", "name": "Marker B"}]})");
    Ground();
    CannonManager* manager = Spawn("cannons/Rollers.json")->GetComponent<CannonManager>();
    ASSERT_EQ(manager->CannonCount(), 2);
    // Three seconds is longer than the 2 s interval, so a timer that ran before the start would
    // already have fired.
    Steps(int(3.0f / vehicletest::kStep));
    EXPECT_EQ(manager->GetCannon(0)->LastBall(), nullptr) << "nothing fires before the level starts";
    LoadAndStart();
    Steps(int(1.9f / vehicletest::kStep));
    EXPECT_EQ(manager->GetCannon(0)->LastBall(), nullptr);
    EXPECT_FALSE(manager->GetMarker(0)->ActiveSelf());
    Steps(int(0.2f / vehicletest::kStep));
    for (int i = 0; i < 2; ++i) {
        RollerCannon* cannon = manager->GetCannon(i);
        CanoonBall2* ball = cannon->LastBall();
        ASSERT_NE(ball, nullptr) << i;
        // Each ball leaves along its cannon's muzzle, towards the arena.
        const Vector3 v = ball->Body()->Velocity();
        EXPECT_GT(Vector3::Dot(v, cannon->FirePoint()->Up()), 2.0f) << i;
        engine::GameObject* marker = manager->GetMarker(i);
        EXPECT_TRUE(marker->ActiveSelf()) << i;
        // The marker must point from the manager towards its cannon, that is, to where the ball
        // comes from. Height is dropped so only the heading counts; a dot product above 0.99
        // allows about 8 degrees of error.
        Vector3 towards = cannon->GetTransform()->Position() - manager->GetTransform()->Position();
        towards.y = 0;
        EXPECT_GT(Vector3::Dot(marker->GetTransform()->Forward(), towards.Normalized()), 0.99f) << i;
    }
    CanoonBall2* first = manager->GetCannon(0)->LastBall();
    Steps(int(2.0f / vehicletest::kStep));
    EXPECT_NE(manager->GetCannon(0)->LastBall(), first) << "a second volley";
}
