// Driving and self-destruct: the drive step's push with each kind of car's parameters and slow-downs, and how
// long a crippled car survives out of combat.
#include <string>

#include "VehicleTestSupport.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "input/InputManager.h"
#include "vehicles/SimpleRotator.h"
#include "vehicles/Wheels.h"

using namespace vehicletest;

namespace {

// The cars with their drive operations opened up.
class ProbePlayer : public Player {
public:
    using CharacterBase::raycaster;
    using Player::move;
};
// The using-declarations only change access: a test can run one drive step of a Bot by hand, with
// the same code that the Bot itself uses.
class ProbeBot : public Bot {
public:
    using Bot::move;
    using CharacterBase::raycaster;
};

// Fixture for the driving tests. It gives every test the same known speeds and slow-downs and can
// spawn a car whose controller is one of the probe types.
class DriveTest : public VehicleTest {
protected:
    // Runs the base set-up first and then overwrites the car parameters, so the expected
    // velocities below rest on the numbers set here and not on the configuration's defaults.
    void SetUp() override {
        VehicleTest::SetUp();
        // A function-local static is initialised once per process, so the two probe types are
        // registered a single time however many tests use the fixture. They must be registered
        // before SpawnProbe names them in JSON.
        static const bool registered = [] {
            engine::RegisterComponent<ProbePlayer>();
            engine::RegisterComponent<ProbeBot>();
            return true;
        }();
        (void)registered;
        PlayerVariablesEditor& p = Config().Player;
        // Every slow-down in this set-up has its own value, so a car that applied the wrong one,
        // or the other kind's, would miss its expected velocity.
        p.MovementSpeed = 200, p.MovementSpeedMultiplier = 80;
        p.PlayerSlowDownWhenDamaged = 0.5f, p.PlayerSlowOnGivingDamage = 0.6f, p.PlayerSlowDownOnTakingDamage = 0.7f;
        BotParameter& b = Config().GamePlay.BotParamters;
        // SpeedReduction is the share taken away from a bot's push, not the share left: 0.25
        // leaves 0.75, the factor a fresh bot is expected to have.
        b.MovementSpeed = 100, b.MovementSpeedMultiplier = 120, b.SpeedReduction = 0.25f;
        GeneralParameter& g = Config().GamePlay.GeneralParameters;
        g.SpeedReductionWhenDamaged = 0.2f, g.SpeedReductionCasuingDamage = 0.3f, g.SpeedReductionWhenBeingHit = 0.4f;
    }
    // Builds the shared test car with a controller of the named type added on top, then places it.
    // T must be the class registered under i_Type, because the returned pointer comes from looking
    // up T on the new object.
    template <class T> T* SpawnProbe(const char* i_Type, engine::Vector3 i_Position, float i_Yaw) {
        // The tag follows the controller type: "ProbePlayer" gets the player's tag and any other
        // type name the enemy's.
        const std::string json = std::string(R"({"template": "vehicles/TestCar.json", "tag": ")") +
                                 (std::string(i_Type) == "ProbePlayer" ? "Player" : "EnemyBP") +
                                 R"(", "components": [{"type": ")" + i_Type + R"("}]})";
        engine::GameObject* go = engine::InstantiateJson(Scene(), json, i_Type);
        go->GetTransform()->SetPositionAndRotation(i_Position, engine::Quaternion::Euler(0, i_Yaw, 0));
        return go->GetComponent<T>();
    }
};

enum class eState { Fresh, Damaged, Causing, Receiving };

// Brings a car into one of the slow-down states through its own public calls, so the tests
// exercise the same switches as the game. Fresh leaves the car as it was spawned.
void Put(CharacterBase* i_Car, eState i_State) {
    switch (i_State) {
    case eState::Fresh:
        break;
    case eState::Damaged:
        i_Car->SetCarPartState(CarPartType::Front);
        break;
    case eState::Causing:
        i_Car->CausingDamage(true);
        break;
    case eState::Receiving:
        i_Car->ReceivingDamage(1.0f);
        break;
    }
}

// After one drive step the car moves at forward × speed × step² × factors: the push is an acceleration.
TEST_F(DriveTest, TheDriveStepGivesEachKindOfCarItsOwnVelocity) {
    // One car kind in one state, with the share of the full push that should remain.
    struct Case {
        bool player;
        eState state;
        float factor;
    };
    const float dt = kStep;
    // The player's factors are the configured values themselves. A bot's are multiplied by its
    // standing 0.75 as well, so a damaged bot keeps 0.75 × 0.2 = 0.15 of its push.
    for (auto c : {Case{true, eState::Fresh, 1.0f}, Case{true, eState::Damaged, 0.5f},
                   Case{true, eState::Causing, 0.6f}, Case{true, eState::Receiving, 0.7f},
                   Case{false, eState::Fresh, 0.75f}, Case{false, eState::Damaged, 0.75f * 0.2f},
                   Case{false, eState::Causing, 0.75f * 0.3f}, Case{false, eState::Receiving, 0.75f * 0.4f}}) {
        // Each case gets its own scene, so no car, contact or velocity is carried over from the
        // case before.
        NewScene();
        PrepareScene();
        Ground();
        CharacterBase* car = nullptr;
        // The branches repeat the same steps because move is opened separately in each probe class
        // and cannot be called through CharacterBase. The shared pointer is kept for the checks
        // that follow.
        if (c.player) {
            auto* p = SpawnProbe<ProbePlayer>("ProbePlayer", {0, 0, 0}, 90);
            car = p;
            LoadAndStart();
            // A few steps let the car come to rest on the ground and make contacts before its
            // state is changed and it is driven.
            Steps(3);
            Put(p, c.state);
            // The order matters: raycaster settles whether the car is grounded, and move pushes a
            // grounded car forward but pulls an airborne one down.
            p->raycaster();
            p->move();
        } else {
            auto* b = SpawnProbe<ProbeBot>("ProbeBot", {0, 0, 0}, 90);
            car = b;
            LoadAndStart();
            Steps(3);
            Put(b, c.state);
            b->raycaster();
            b->move();
        }
        // Base speed times multiplier, before any slow-down: 200 × 80 = 16000 for the player and
        // 100 × 120 = 12000 for the bot.
        const float speed = c.player ? 200.0f * 80.0f : 100.0f * 120.0f;
        // The push only turns into velocity when the physics integrates it, so one step has to run
        // before the velocity is read.
        Steps(1);
        const engine::Vector3 v = car->Body()->Velocity();
        const std::string name = std::string(c.player ? "player" : "bot") + " state " + std::to_string(int(c.state));
        // The reported speed is the same in all four states; the slow-down shows only in the
        // velocity.
        EXPECT_FLOAT_EQ(car->CurrentSpeed(), speed) << name;
        // One step length comes from the push itself and the second from integrating it. With a
        // step of 0.02 s, for instance, a fresh player would reach 16000 × 0.0004 = 6.4 and a
        // fresh bot 12000 × 0.0004 × 0.75 = 3.6. The yaw of 90 degrees turns the forward axis to
        // +x.
        EXPECT_NEAR(v.x, speed * dt * dt * c.factor, 0.02f) << name << " (facing +x)";
        EXPECT_NEAR(v.z, 0.0f, 0.02f) << name;
    }
}

// No ground is created here, so the car at height 5 has nothing to stand on. The velocity is read
// straight after move with no step between, which keeps gravity out of the result and shows that
// the pull changes the velocity at once.
TEST_F(DriveTest, AnAirborneCarIsPulledDown) {
    auto* p = SpawnProbe<ProbePlayer>("ProbePlayer", {0, 5, 0}, 0);
    // Set after the car was spawned and still expected to count, so the force has to be read from
    // the configuration when the car moves.
    Config().GamePlay.GeneralParameters.ExtraDownForce = 6;
    p->raycaster();
    ASSERT_FALSE(p->IsGrounded());
    p->move();
    EXPECT_NEAR(p->Body()->Velocity().y, -6.0f, 1e-4f);
}

// A car is grounded on a Ground-tagged collider on the ground layers, from the contacts of the last step or by the
// cast: not on another tag or layer, and not with only its tail on a platform whose edge it has passed.
TEST_F(DriveTest, ACarIsGroundedOnlyOverGroundOnTheGroundLayers) {
    // A platform's tag and layer, the car's place on it, and whether that should count as ground.
    struct Case {
        const char* name;
        const char* tag;
        int layer;
        float x; // the car's origin, facing +x, over a 4 m platform whose edge is at x = 2
        bool grounded;
    };
    const int ground = PhysicsLayers::Instance()->Layers.Ground;
    // The last two cases keep the car in the middle and change one property each, so a refusal can
    // only come from that property. The two near the edge differ only in whether the car's origin
    // is still over the platform: 1.8 is inside the edge at 2, 2.5 is half a metre past it.
    for (Case c :
         {Case{"on the ground", "Ground", ground, 0.0f, true}, Case{"near the edge", "Ground", ground, 1.8f, true},
          Case{"past the edge, tail on the platform", "Ground", ground, 2.5f, false},
          Case{"on another tag", "Untagged", ground, 0.0f, false},
          Case{"on another layer", "Ground", 0, 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        NewScene();
        PrepareScene();
        engine::GameObject* platform = Scene().CreateGameObject("Platform");
        platform->SetTag(c.tag);
        platform->SetLayer(c.layer);
        // The box is 1 high and centred at -0.5, so its top lies at height 0, where the car is
        // spawned.
        platform->GetTransform()->SetPosition({0, -0.5f, 0});
        platform->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
        auto* p = SpawnProbe<ProbePlayer>("ProbePlayer", {c.x, 0, 0}, 90);
        p->Body()->SetConstraints(engine::kFreezeRotation); // level, even with only its tail supported
        Steps(20);
        // Without this check the negative cases could pass simply because the car touched nothing.
        // It shows that there was a contact and that raycaster turned it down.
        ASSERT_FALSE(p->Body()->Contacts().empty()) << "it rests on the platform";
        p->raycaster();
        EXPECT_EQ(p->IsGrounded(), c.grounded);
    }
}

// Each case breaks one part and then watches the car on both sides of the time limit. A bot is
// doomed by the loss of either part, a player only by the loss of the front.
TEST_F(DriveTest, ACrippledCarSelfDestructsAfterTheConfiguredTimeOutOfCombat) {
    struct Case {
        bool player;
        CarPartType lost;
        bool dies;
    };
    const float limit = Config().GamePlay.GeneralParameters.TimeBeforeSelfDealth;
    for (auto c : {Case{false, CarPartType::Back, true}, Case{false, CarPartType::Front, true},
                   Case{true, CarPartType::Front, true}, Case{true, CarPartType::Back, false}}) {
        NewScene();
        PrepareScene();
        // The target set is reached through a shared instance and not through the scene, so it is
        // initialised again for each case.
        TargetRuntimeSet::Instance().Initialization();
        Ground();
        // The two calls return pointers to different classes, so one side is cast to the common
        // base to give the conditional a single type.
        CharacterBase* car = c.player ? static_cast<CharacterBase*>(SpawnCar("vehicles/TestPlayer.json", {0, 0, 0}))
                                      : SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
        LoadAndStart();
        CarParts* part = c.lost == CarPartType::Front ? Front(car) : Back(car);
        // Damage equal to the part's whole health takes the part off in one hit, which also marks
        // the moment the timer starts from.
        part->TakeDamage({0, 0.5f, 0}, {0, 0, 1}, false, part->GetPartHealth());
        const std::string name = std::string(c.player ? "player" : "bot") + " without its " +
                                 (c.lost == CarPartType::Front ? "front" : "back");
        // The checks sit two steps either side of the limit to absorb the truncation and rounding
        // in the timer. If the limit were 5 s and the step 0.02 s, the car would have to be alive
        // after 248 steps and dead after 252.
        const int steps = int(limit / kStep);
        Steps(steps - 2);
        EXPECT_FALSE(car->IsDead()) << name << " just before the limit";
        Steps(4);
        EXPECT_EQ(car->IsDead(), c.dies) << name << " just after the limit";
        // Tells a self-destruct apart from a death with another cause, which IsDead alone would
        // not.
        EXPECT_EQ(car->HasSelfKilled(), c.dies) << name;
    }
}

TEST_F(DriveTest, ABotWithBothPartsNeverSelfDestructs) {
    Ground();
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
    LoadAndStart();
    // Three times the limit leaves ample room for a timer that wrongly runs on an intact car to
    // show itself.
    Steps(int(3 * Config().GamePlay.GeneralParameters.TimeBeforeSelfDealth / kStep));
    EXPECT_FALSE(bot->IsDead());
}

// The waits add up to far more than the limit, but no stretch between two restarts reaches it:
// 0.75, then 0.75, then 0.75 of the limit. The last 0.5 brings the final stretch to 1.25, so the
// bot dies only then.
TEST_F(DriveTest, DamageDealtOrTakenRestartsTheSelfDestructTimer) {
    Ground();
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
    LoadAndStart();
    Back(bot)->TakeDamage({0, 0.5f, 0}, {0, 0, 1}, false, Back(bot)->GetPartHealth());
    const float limit = Config().GamePlay.GeneralParameters.TimeBeforeSelfDealth;
    Steps(int(0.75f * limit / kStep));
    // A light hit on the part that is left; it has to restart the timer without being the
    // full-health blow used above.
    Front(bot)->TakeDamage({0, 0.5f, 0}, {0, 0, 1}, false, 1.0f);
    EXPECT_FLOAT_EQ(bot->SelfSuicideTimer(), 0.0f);
    Steps(int(0.75f * limit / kStep));
    // Damage is switched on and off again at once, so this is a brief moment of dealing damage and
    // the countdown can run afterwards.
    bot->CausingDamage(true);
    bot->CausingDamage(false);
    Steps(int(0.75f * limit / kStep));
    EXPECT_FALSE(bot->IsDead()) << "each restart gave it the full time again";
    Steps(int(0.5f * limit / kStep));
    EXPECT_TRUE(bot->IsDead());
}

// A touch made between loading and start must be dropped, not remembered: the player is still
// undriven once the level has started, and only a new touch takes hold.
TEST_F(DriveTest, ATouchBeforeTheLevelStartsDoesNotDrive) {
    Ground();
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    GameManagerBase::OnLevelLoaded.Raise();
    InputManager::OnInputDown.Raise({100, 100});
    GameManagerBase::OnLevelStarted.Raise();
    EXPECT_FALSE(player->IsMouseDown());
    InputManager::OnInputDown.Raise({100, 100});
    EXPECT_TRUE(player->IsMouseDown());
    InputManager::OnInputUp.Raise();
    EXPECT_FALSE(player->IsMouseDown());
}

} // namespace

TEST_F(DriveTest, TyreSmokeStartsAndStopsWithTheEffectsBelowIt) {
    // One trail alone on its object, one with a puff below it: both trails and the puff follow the wheels.
    engine::GameObject* axle = engine::InstantiateJson(Scene(), R"({"name": "Axle",
        "components": [{"type": "Wheels", "m_IsBackWheel": true}],
        "children": [
          {"name": "SmokeTrail", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Looping": true}]},
          {"name": "SmokeTrail", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Looping": true}],
           "children": [{"name": "Puff",
                         "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Looping": true}]}]}]})",
                                                       "axle");
    std::vector<engine::ParticleSystem*> effects;
    axle->GetComponentsInChildren(effects, true);
    // Two trails and the puff. The checks below loop over this list, so a missing effect would
    // otherwise go unnoticed.
    ASSERT_EQ(effects.size(), 3u);
    Wheels* wheels = axle->GetComponent<Wheels>();
    // The second round shows that effects which were stopped once can be started again.
    for (int round = 0; round < 2; ++round) {
        wheels->PlayParticle();
        for (engine::ParticleSystem* effect : effects) EXPECT_TRUE(effect->IsEmitting()) << effect->Name();
        wheels->StopPartilce();
        for (engine::ParticleSystem* effect : effects) EXPECT_FALSE(effect->IsEmitting()) << effect->Name();
    }
}

// Each block first puts the wheels in a known state, then changes an effect directly, then repeats
// the same request. The repeated call must look at the effect's real state and not only at what
// was last asked for.
TEST_F(DriveTest, TyreSmokeAndExhaustFollowTheWheelsAfterOthersTouchedThem) {
    // The wheels pass over effects already as asked; one started, paused or run out behind their back is still
    // brought to the asked-for state.
    engine::GameObject* axle = engine::InstantiateJson(Scene(), R"({"name": "Axle",
        "components": [{"type": "Wheels", "m_IsBackWheel": true, "m_HasExhuast": true}],
        "children": [
          {"name": "SmokeTrail", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Looping": true}]},
          {"name": "Exhaust", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Looping": false,
                                              "Duration": 0.05, "StartLifetime": [0.05, 0.05], "RateOverTime": 100}]}]})",
                                                       "axle");
    Wheels* wheels = axle->GetComponent<Wheels>();
    auto* smoke = axle->GetTransform()->Find("SmokeTrail")->GetGameObject()->GetComponent<engine::ParticleSystem>();
    auto* exhaust = axle->GetTransform()->Find("Exhaust")->GetGameObject()->GetComponent<engine::ParticleSystem>();

    wheels->StopPartilce();
    smoke->Play(); // started by something else while the wheels had it stopped
    // The same request as before, so wheels that compared it only with their own last request
    // would leave the smoke running.
    wheels->StopPartilce();
    EXPECT_FALSE(smoke->IsEmitting());

    wheels->PlayParticle();
    smoke->Pause();
    wheels->PlayParticle();
    EXPECT_TRUE(smoke->IsPlaying()) << "a paused trail resumes";

    // Shows that the exhaust did start with the wheels, so that finding it finished after the wait
    // means it ran out.
    ASSERT_TRUE(exhaust->IsPlaying());
    // Emission lasts 0.05 s and each puff lives 0.05 s, so about 0.1 s after the start nothing of
    // it is left.
    Steps(30); // the one-shot exhaust runs out and its puffs die
    ASSERT_FALSE(exhaust->IsPlaying());
    wheels->PlayParticle();
    EXPECT_TRUE(exhaust->IsEmitting()) << "an exhaust that ran out starts again";
    wheels->StopPartilce();
    EXPECT_FALSE(exhaust->IsPlaying());
}

TEST_F(DriveTest, WheelsAndSpinnersTurnAtTheirCurrentSpeed) {
    // Each turns exactly as a rotation about its own axes would, also after its speed changes.
    engine::GameObject* axle = engine::InstantiateJson(
        Scene(), R"({"name": "Axle", "components": [{"type": "Wheels"}], "children": [{"name": "Blade",
            "components": [{"type": "SimpleRotator", "Speed": 2, "RotationVector": [0, 0, 90]}]}]})",
        "axle");
    engine::Transform* blade = axle->GetTransform()->Find("Blade");
    auto* spinner = blade->GetGameObject()->GetComponent<QuorvelSDKSlim::SimpleRotator>();
    // The twins stand alone in the scene and are turned by plain Rotate calls, which gives the
    // expected rotation step by step.
    engine::Transform* wheelTwin = Scene().CreateGameObject("WheelTwin")->GetTransform();
    engine::Transform* bladeTwin = Scene().CreateGameObject("BladeTwin")->GetTransform();
    // Compares the components exactly, with no tolerance. The twins must therefore take the same
    // turns in the same order, so that rounding builds up alike on both sides.
    const auto same = [](engine::Quaternion a, engine::Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };
    GeneralParameter& g = Config().GamePlay.GeneralParameters;
    // Each of the first two speeds is used twice, which covers both a step with an unchanged speed
    // and one right after a change; the negative speed reverses the turn.
    for (const float speed : {1.0f, 1.0f, 3.5f, 3.5f, -2.0f}) {
        g.WheelRotationSpeed = speed;
        spinner->Speed = speed;
        // The step turns the spinner through its own update, while the wheels are turned by the
        // explicit call that follows.
        Steps(1);
        axle->GetComponent<Wheels>()->RotateWheel();
        // Wheels turn about their x axis by 30 degrees per second for each unit of speed, so 105
        // degrees per second at 3.5.
        wheelTwin->Rotate({speed * 30.0f * engine::Time::FixedDeltaTime(), 0.0f, 0.0f}, engine::eSpace::Self);
        bladeTwin->Rotate(spinner->RotationVector * (speed * engine::Time::DeltaTime()), engine::eSpace::Self);
        EXPECT_TRUE(same(axle->GetTransform()->LocalRotation(), wheelTwin->LocalRotation())) << "speed " << speed;
        // Local rotations are compared because the blade hangs below the turning axle, whose
        // rotation would otherwise be mixed in.
        EXPECT_TRUE(same(blade->LocalRotation(), bladeTwin->LocalRotation())) << "speed " << speed;
    }
}
