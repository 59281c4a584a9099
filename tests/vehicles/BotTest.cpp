// Bot decisions under the scene's seeded random: target searches (itself included), chasing with its time-out,
// wander destinations (too near ones rejected, reached within a unit), obstacles, and random parts on load.
#include <string>

#include "VehicleTestSupport.h"
#include "vehicles/CharacterTarget.h"
#include "vehicles/ItemSelector.h"
#include "vehicles/WeaponPicker.h"

using namespace vehicletest;

namespace {

// Puts bots on flat ground, advances the physics in fixed steps and reads back what each bot has
// decided. SetUp writes the search delay, chase time and arena size into the shared configuration,
// and the tests compute their expected values from those same fields. A test lays the ground and
// spawns its cars before LoadAndStart, and steps only afterwards. Target draws are random, so
// tests that need a particular decision step until it happens, within a limit. Tests that loop
// over cases build a fresh scene and initialise the shared target set again for each one.
class BotTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        BotParameter& b = Config().GamePlay.BotParamters;
        b.ShoutBotMove = true;
        b.MovementSpeed = 200, b.MovementSpeedMultiplier = 60;
        b.FindTargetDelay = 2.0f;
        b.ChaseTargetMaxTime = 1.0f;
        Config().GamePlay.GeneralParameters.ArenaSize = {25, 25};
    }
    // The box is one unit thick and centred at y -0.5, so its top lies at y 0, the height the
    // destination test expects. The size is the full width: 60 reaches 30 units from the centre on
    // each side.
    void GroundOf(float i_Size) {
        engine::InstantiateJson(Scene(),
                                R"({"name": "Ground", "tag": "Ground", "layer": 8, "position": [0, -0.5, 0],
                                    "components": [{"type": "BoxCollider", "Size": [)" +
                                    std::to_string(i_Size) + ", 1, " + std::to_string(i_Size) + "]}]}",
                                "ground");
    }
    /// Steps until the condition holds, at most `i_Limit` steps; the steps taken.
    template <class F> int StepUntil(F&& i_Condition, int i_Limit) {
        // The condition is tested only after a step, so success returns at least 1 and a timeout
        // returns -1. Callers can therefore check for a result above 0, and the scene stays at the
        // step where the condition first held.
        for (int i = 1; i <= i_Limit; ++i) {
            Steps(1);
            if (i_Condition()) return i;
        }
        return -1;
    }
    float Delay() const { return Config().GamePlay.BotParamters.FindTargetDelay; }
};

TEST_F(BotTest, ABotThatDrawsItselfWandersUntilTheNextSearch) {
    GroundOf(60);
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
    LoadAndStart();
    Steps(1);
    EXPECT_FALSE(bot->HasTarget()) << "the only target is itself";
    EXPECT_EQ(bot->ActiveTarget(), nullptr);
    EXPECT_FLOAT_EQ(bot->FindTargetDelay(), Delay()) << "the search step sets the delay and does not count down";
    Steps(10);
    EXPECT_NEAR(bot->FindTargetDelay(), Delay() - 10 * kStep, 1e-4f);
}

TEST_F(BotTest, ABotNeverChasesItselfAndChasesAnotherCarForALimitedTime) {
    GroundOf(60);
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, -8});
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 8});
    LoadAndStart();
    // A search may draw the bot itself, which gives no target. Twenty seconds with a 2 s delay
    // leaves room for about ten searches.
    const int found = StepUntil([&] { return bot->HasTarget(); }, int(20.0f / kStep));
    ASSERT_GT(found, 0) << "some search drew the player";
    EXPECT_EQ(bot->ActiveTarget(), player->Target());
    EXPECT_NE(bot->DirectionToTarget().z, 0.0f) << "steering towards the player";

    const int maxSteps = int(Config().GamePlay.BotParamters.ChaseTargetMaxTime / kStep);
    // Two steps short of the limit keeps the chase inside its time despite the truncation to int;
    // the three steps after it carry the total past the limit.
    Steps(maxSteps - 2);
    EXPECT_TRUE(bot->HasTarget()) << "still within the chase time";
    Steps(3);
    EXPECT_FALSE(bot->HasTarget()) << "the chase timed out";
    EXPECT_EQ(bot->ActiveTarget(), player->Target()) << "the target stays referenced";
    EXPECT_NEAR(bot->FindTargetDelay(), Delay(), 2 * kStep);
    EXPECT_FLOAT_EQ(bot->TargetChaseTimer(), 0.0f);
}

TEST_F(BotTest, ADeadTargetIsDropped) {
    GroundOf(60);
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, -8});
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 8});
    LoadAndStart();
    ASSERT_GT(StepUntil([&] { return bot->HasTarget(); }, int(20.0f / kStep)), 0);
    player->CharacterDeath();
    Steps(1);
    EXPECT_FALSE(bot->HasTarget());
    // Unlike a chase that times out, a death also clears the reference to the target.
    EXPECT_EQ(bot->ActiveTarget(), nullptr);
    EXPECT_FLOAT_EQ(bot->FindTargetDelay(), Delay());
}

// Destinations come from the arena rectangle, probed down onto the ground; one nearer than 10 units is refused.
TEST_F(BotTest, WanderDestinationsNearerThanTenUnitsAreRefused) {
    struct Case {
        float ground, arena;
        bool found;
    };
    // On the ground of size 8 even a corner is only about 5.7 units from the centre, so no point
    // can satisfy the 10 unit minimum. The second case has room beyond that distance.
    for (auto c : {Case{8, 4, false}, Case{60, 25, true}}) {
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        Config().GamePlay.GeneralParameters.ArenaSize = {c.arena, c.arena};
        GroundOf(c.ground);
        Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
        LoadAndStart();
        Steps(15); // settles on the ground (and draws itself as its target)
        const engine::Vector3 start = bot->Body()->Position();
        // The result stays -1 when no destination turns up, which is what the comparison with
        // c.found relies on.
        const int steps = StepUntil([&] { return bot->HasRandomDestination(); }, 60);
        const std::string name = "arena " + std::to_string(int(c.arena));
        EXPECT_EQ(steps > 0, c.found) << name;
        if (c.found) {
            EXPECT_GE(engine::Vector3::Distance(bot->RandomDestination(), start), 10.0f) << name;
            EXPECT_NEAR(bot->RandomDestination().y, 0.0f, 1e-3f) << name << ": a point on the ground";
        } else {
            // Only x and z are compared, so leftover vertical settling does not count as movement.
            const engine::Vector3 moved = bot->Body()->Position() - start;
            EXPECT_LT(engine::Vector2(moved.x, moved.z).Magnitude(), 0.01f)
                << name << ": looking for a destination does not move the bot";
        }
    }
}

TEST_F(BotTest, ADestinationWithinOneUnitIsReached) {
    struct Case {
        float offset;
        bool reached;
    };
    for (auto c : {Case{0.5f, true}, Case{1.5f, false}}) {
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        GroundOf(60);
        Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
        LoadAndStart();
        ASSERT_GT(StepUntil([&] { return bot->HasRandomDestination(); }, 100), 0);
        const engine::Vector3 destination = bot->RandomDestination();
        // Placing the body relative to the chosen destination avoids waiting for the drive.
        // Offsets 0.5 and 1.5 lie half a unit either side of the limit, leaving margin for
        // movement during the single step.
        bot->Body()->SetPosition(destination + engine::Vector3(c.offset, 0, 0));
        Steps(1);
        // Reaching a destination clears it, hence the negation.
        EXPECT_EQ(!bot->HasRandomDestination(), c.reached) << "offset " << c.offset;
    }
}

TEST_F(BotTest, ABotSwervesFromTheLevelsObstaclesInRange) {
    GroundOf(60);
    // The bot sits inside the level beside the obstacles. Their order matters: Far is index 0 and
    // Rock is index 1, the index expected below.
    engine::GameObject* level = engine::InstantiateJson(Scene(), R"({"name": "Level", "components": [{"type": "Level"}],
        "children": [{"name": "Obstacles", "children": [{"name": "Far", "position": [20, 0, 0]},
                                                        {"name": "Rock", "position": [0, 0, 3]}]},
                     {"template": "vehicles/TestBot.json"}]})",
                                                        "obstacle level");
    Bot* bot = level->GetComponentInChildren<Bot>();
    ASSERT_EQ(bot->ObstacleCount(), 2);
    LoadAndStart();
    Steps(1);
    EXPECT_TRUE(bot->IsNearObstacle());
    EXPECT_EQ(bot->ObstacleIndex(), 1);
    // With Rock moved 30 units out, neither obstacle is in range, and one step is enough for the
    // bot to notice.
    level->FindDescendant("Rock")->GetTransform()->SetPosition({0, 0, 30});
    Steps(1);
    EXPECT_FALSE(bot->IsNearObstacle());
}

TEST_F(BotTest, ARandomBotCarriesTheWeaponOfItsFrontPart) {
    GroundOf(60);
    for (int i = 0; i < 12; ++i) {
        // The twelve cars stand 3 units apart, from x -18 to 15, and each makes its own random
        // draw.
        Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {float(i) * 3.0f - 18.0f, 0, 0});
        bot->Parts()->SetRandomPartsAndSkin();
        EXPECT_EQ(bot->Parts()->GetWeaponPicker()->GetActiveWeaponIndex(),
                  bot->Parts()->FrontPicker()->GetActivePartIndex())
            << "car " << i;
        EXPECT_TRUE(bot->Parts()->GetWeaponPicker()->GetActiveWeapon()->ActiveSelf());
    }
}

} // namespace
