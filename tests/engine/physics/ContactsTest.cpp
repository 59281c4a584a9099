// Contacts: trigger enter, stay and exit; exits when a side is disabled, deactivated or destroyed, also from inside
// a callback; collisions with contact points; layers and ignored pairs.
#include <functional>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Contacts = PhysicsFixture;

/// A trigger volume and a kinematic ball that the test moves through it, both logging their callbacks.
class TriggerScene : public PhysicsFixture {
protected:
    void SetUp() override {
        zone = Object("Zone", {0, 0, 0});
        zoneBox = Box(zone, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<ContactLog>();
        ball = Object("Ball", {-5, 0, 0});
        ballSphere = Sphere(ball, 0.5f);
        ballBody = Body(ball, 1.0f, true);
        ballLog = ball->AddComponent<ContactLog>();
        Step();
    }
    void MoveBall(float i_X) {
        ball->GetTransform()->SetPosition({i_X, 0, 0});
        Step();
    }
    GameObject *zone = nullptr, *ball = nullptr;
    BoxCollider* zoneBox = nullptr;
    SphereCollider* ballSphere = nullptr;
    Rigidbody* ballBody = nullptr;
    ContactLog *zoneLog = nullptr, *ballLog = nullptr;
};

using Triggers = TriggerScene;

TEST_F(Triggers, EnterOnceStayEachStepExitOnce) {
    const char* expected[] = {"", "TriggerEnter", "TriggerStay", "TriggerStay", "TriggerStay", "TriggerExit", ""};
    const float xs[] = {-1.6f, -1.4f, -0.5f, 0.5f, 1.4f, 1.6f, 3.0f};
    for (int i = 0; i < 7; ++i) {
        MoveBall(xs[i]);
        const std::string e = expected[i];
        EXPECT_EQ(zoneLog->Take(), e.empty() ? "" : e + " Ball") << "ball at " << xs[i];
        EXPECT_EQ(ballLog->Take(), e.empty() ? "" : e + " Zone") << "ball at " << xs[i];
    }
}

TEST_F(Triggers, ExitWhenASideIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* how;
        const char* ballHears; // what the ball's own log receives, when the ball is still there to hear it
    };
    for (Case c :
         {Case{"collider disabled", "TriggerExit Zone"}, Case{"body disabled", "TriggerExit Zone"},
          Case{"object deactivated", ""}, Case{"object destroyed", nullptr}, Case{"destroyed at once", nullptr}}) {
        SCOPED_TRACE(c.how);
        MoveBall(0);
        ASSERT_EQ(zoneLog->Take(), "TriggerEnter Ball");
        ballLog->Take();
        const std::string how = c.how;
        Ref<GameObject> ballRef(ball);
        if (how == "collider disabled") ballSphere->SetEnabled(false);
        if (how == "body disabled") ballBody->SetEnabled(false); // its collider is now static: no contact
        if (how == "object deactivated") ball->SetActive(false);
        if (how == "object destroyed") Destroy(ball);
        if (how == "destroyed at once") DestroyImmediate(ball);
        Step(3);
        // Destroy waits for the end of the frame: the step before it still sees the ball.
        EXPECT_EQ(zoneLog->Take(),
                  how == "object destroyed" ? "TriggerStay Ball, TriggerExit Ball" : "TriggerExit Ball");
        if (c.ballHears) {
            EXPECT_EQ(ballLog->Take(), c.ballHears);
        }
        EXPECT_EQ(bool(ballRef), c.ballHears != nullptr);

        // A fresh ball outside the zone for the next case.
        if (ballRef) DestroyImmediate(ball);
        ball = Object("Ball", {-5, 0, 0});
        ballSphere = Sphere(ball, 0.5f);
        ballBody = Body(ball, 1.0f, true);
        ballLog = ball->AddComponent<ContactLog>();
        Step();
        EXPECT_EQ(zoneLog->Take(), "");
    }
}

TEST_F(Triggers, AReceiverAddedDisabledOrDestroyedMidContactHearsOnlyWhileItIsThere) {
    MoveBall(0);
    ASSERT_EQ(ballLog->Take(), "TriggerEnter Zone");
    Ref<ContactLog> late(ball->AddComponent<ContactLog>());
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* lateHears;
    };
    const Case cases[] = {
        {"added while touching", [] {}, "TriggerStay Zone"},
        {"disabled", [&] { late->SetEnabled(false); }, ""},
        {"enabled again", [&] { late->SetEnabled(true); }, "TriggerStay Zone"},
        {"another one added before it is destroyed",
         [&] {
             ball->AddComponent<ContactLog>();
             DestroyImmediate(late.Get());
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        MoveBall(0.1f);
        EXPECT_EQ(late ? late->Take() : "", c.lateHears);
        EXPECT_EQ(ballLog->Take(), "TriggerStay Zone") << "the first receiver hears every step";
    }
    std::vector<ContactLog*> logs;
    ball->GetComponents(logs);
    ASSERT_EQ(logs.size(), 2u) << "the destroyed one is gone";
    MoveBall(5);
    EXPECT_EQ(logs[1]->Take(), "TriggerStay Zone, TriggerExit Zone") << "the newest heard its steps and the exit";
}

TEST_F(Triggers, ReenablingEntersAgain) {
    MoveBall(0);
    zoneLog->Take();
    zoneBox->SetEnabled(false);
    Step();
    EXPECT_EQ(zoneLog->Take(), "TriggerExit Ball");
    EXPECT_EQ(ballLog->Take(), "TriggerEnter Zone, TriggerExit Zone");
    zoneBox->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneLog->Take(), "TriggerEnter Ball");
    Step();
    EXPECT_EQ(zoneLog->Take(), "TriggerStay Ball");
}

/// Destroys or disables the other side, or itself, from inside a callback.
class Spoiler : public ContactLog {
public:
    enum class eAct { DestroyOther, DestroySelf, DisableOther, DeactivateSelf };
    eAct Act = eAct::DestroyOther;
    const char* When = "TriggerEnter";
    bool Done = false;
    void OnTriggerEnter(Collider* i_Other) override {
        ContactLog::OnTriggerEnter(i_Other);
        Spoil("TriggerEnter", i_Other);
    }
    void OnTriggerStay(Collider* i_Other) override {
        ContactLog::OnTriggerStay(i_Other);
        Spoil("TriggerStay", i_Other);
    }

private:
    void Spoil(const char* i_When, Collider* i_Other) {
        if (Done || std::string(i_When) != When) return;
        Done = true;
        switch (Act) {
        case eAct::DestroyOther:
            DestroyImmediate(i_Other->GetGameObject());
            break;
        case eAct::DestroySelf:
            DestroyImmediate(GetGameObject());
            break;
        case eAct::DisableOther:
            i_Other->SetEnabled(false);
            break;
        case eAct::DeactivateSelf:
            GetGameObject()->SetActive(false);
            break;
        }
    }
};

TEST_F(Contacts, CallbacksMayDisableOrDestroyEitherSide) {
    struct Case {
        Spoiler::eAct act;
        const char* when;
        const char* survivorLog; // what the ball, which never acts, hears
    };
    for (Case c :
         {Case{Spoiler::eAct::DestroyOther, "TriggerEnter", ""},
          // The zone goes before the ball hears of it: no enter, so no exit either.
          Case{Spoiler::eAct::DestroySelf, "TriggerEnter", ""}, Case{Spoiler::eAct::DisableOther, "TriggerStay", ""},
          // The ball's stay of that step was still waiting: it hears the exit instead.
          Case{Spoiler::eAct::DeactivateSelf, "TriggerStay", "TriggerEnter Zone, TriggerExit Zone"}}) {
        SCOPED_TRACE(int(c.act));
        GameObject* zone = Object("Zone", {0, 0, 0});
        Box(zone, {2, 2, 2}, true);
        auto* spoiler = zone->AddComponent<Spoiler>();
        spoiler->Act = c.act;
        spoiler->When = c.when;
        // Two balls enter in the same step; the spoiler acts on the first one it hears of.
        GameObject* a = Object("Ball", {0, 0, 0});
        Sphere(a, 0.5f);
        Body(a, 1.0f, true);
        auto* aLog = a->AddComponent<ContactLog>();
        GameObject* b = Object("Ball", {0.2f, 0, 0});
        Sphere(b, 0.5f);
        Body(b, 1.0f, true);
        Ref<GameObject> zoneRef(zone), aRef(a), bRef(b);
        Step(3);
        if (c.act == Spoiler::eAct::DestroyOther || c.act == Spoiler::eAct::DisableOther) {
            // Exactly one ball went; the other still stays inside and is told so each step.
            EXPECT_EQ(int(bool(aRef) && a->GetComponent<SphereCollider>()->Enabled()) +
                          int(bool(bRef) && b->GetComponent<SphereCollider>()->Enabled()),
                      1);
        } else {
            EXPECT_FALSE(zoneRef && zone->ActiveInHierarchy());
            EXPECT_EQ(aLog->Take(), c.survivorLog);
        }
        for (GameObject* g : {zoneRef.Get(), aRef.Get(), bRef.Get()})
            if (g) DestroyImmediate(g);
        Step();
    }
}

TEST_F(Contacts, KinematicChildOfAMovingBodyEntersATrigger) {
    // The target is a static spike, or a saw on another car (a trigger that belongs to a dynamic body).
    for (const bool saw : {false, true}) {
        SCOPED_TRACE(saw ? "saw" : "spike");
        GameObject* target = Object(saw ? "Saw" : "Spike", {6, 0, 2});
        if (saw) {
            GameObject* other = Object("OtherCar", {6, 0, 4});
            Sphere(other, 0.5f);
            Body(other, 5.0f, false, false);
            target->GetTransform()->SetParent(other->GetTransform());
        }
        Box(target, {1, 1, 1}, true);
        auto* targetLog = target->AddComponent<ContactLog>();
        GameObject* car = Object("Car", {0, 0, 0});
        Sphere(car, 0.5f);
        Rigidbody* carBody = Body(car, 5.0f, false, false);
        GameObject* part = Object("Part", {0, 0, 2}, car->GetTransform());
        Box(part, {1, 1, 1}, true);
        Body(part, 1.0f, true);
        auto* partLog = part->AddComponent<ContactLog>();
        carBody->SetVelocity({5, 0, 0});

        int enteredAt = -1;
        for (int i = 0; i < 60 && enteredAt < 0; ++i) {
            Step();
            if (partLog->Take() == std::string("TriggerEnter ") + target->Name()) enteredAt = i;
        }
        // The part's box reaches the target's at x = 5, after 1 s at 5 m/s: step 50 give or take one.
        EXPECT_NEAR(enteredAt, 50, 1);
        EXPECT_EQ(targetLog->Take(), "TriggerEnter Part");
        Step();
        EXPECT_EQ(partLog->Take(), std::string("TriggerStay ") + target->Name());
        scene.Clear();
    }
}

TEST_F(Contacts, CallbacksReachTheCollidersObjectAndItsBodysObject) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    GameObject* car = Object("Car", {0, 5, 0});
    Rigidbody* carBody = Body(car, 1.0f, false, false);
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* bumper = Object("Bumper", {0, 5, 1}, car->GetTransform());
    Sphere(bumper, 0.3f);
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    Step();
    carBody->SetPosition({0, 0, -1}); // the bumper lands inside the zone
    Step();
    EXPECT_EQ(bumperLog->Take(), "TriggerEnter Zone");
    EXPECT_EQ(carLog->Take(), "TriggerEnter Zone");
}

/// A pooled ball: on its first collision it deactivates itself, to be fired again later.
class SelfParkingBall : public ContactLog {
public:
    void OnCollisionEnter(const Collision& i_Collision) override {
        ContactLog::OnCollisionEnter(i_Collision);
        GetGameObject()->SetActive(false);
    }
};

TEST_F(Contacts, BodyDeactivatedInItsCollisionCallbackCanBeReused) {
    Ground();
    auto* groundLog = scene.Find("Ground")->AddComponent<ContactLog>();
    GameObject* ball = Object("Ball", {0, 2, 0});
    Sphere(ball, 0.25f);
    Rigidbody* rb = Body(ball);
    auto* ballLog = ball->AddComponent<SelfParkingBall>();
    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        Step(60);
        EXPECT_FALSE(ball->ActiveSelf());
        EXPECT_EQ(ballLog->Take(), "CollisionEnter Ground");
        EXPECT_EQ(groundLog->Take(), "CollisionEnter Ball, CollisionExit Ball");
        ball->GetTransform()->SetPosition({float(shot), 2, 0});
        rb->SetVelocity(Vector3::Zero());
        ball->SetActive(true);
    }
}

TEST_F(Contacts, CollisionsEnterAndExitWithContactPoints) {
    GameObject* wall = Object("Wall", {3, 0, 0});
    Box(wall, {1, 4, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* ball = Object("Ball", {0, 0, 0});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball, 1.0f, false, false);
    auto* ballLog = ball->AddComponent<ContactLog>();
    rb->SetVelocity({4, 0, 0});
    Step(40);
    EXPECT_EQ(ballLog->Take(), "CollisionEnter Wall");
    EXPECT_EQ(wallLog->Take(), "CollisionEnter Ball");
    EXPECT_TRUE(Near(ballLog->LastEnter.Contacts[0].Normal, {-1, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(wallLog->LastEnter.Contacts[0].Normal, {1, 0, 0}, 1e-3f));
    EXPECT_NEAR(ballLog->LastEnter.Contacts[0].Point.x, 2.5f, 0.05f);
    EXPECT_EQ(wallLog->LastEnter.OtherBody, rb);
    EXPECT_LT(ballLog->LastEnter.Impulse.x, 0.0f);
    rb->SetVelocity({-4, 0, 0});
    Step(5);
    EXPECT_EQ(ballLog->Take(), "CollisionExit Wall");
    EXPECT_EQ(wallLog->Take(), "CollisionExit Ball");
}

TEST_F(Contacts, ASideTurningSolidOrBackWhileTouchingSwitchesItsCallbacks) {
    // A trigger pair keeps no contact points; when its trigger turns solid while the pair still touches, the
    // collision that begins carries the points of that step, and the body lists the contact from then on.
    GameObject* pad = Object("Pad", {0, 0, 0});
    BoxCollider* padBox = Box(pad, {2, 2, 2}, true);
    auto* padLog = pad->AddComponent<ContactLog>();
    GameObject* ball = Object("Ball", {0, 1.2f, 0});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball, 1.0f, false, false);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Step(2);
    EXPECT_EQ(ballLog->Take(), "TriggerEnter Pad, TriggerStay Pad");
    EXPECT_EQ(padLog->Take(), "TriggerEnter Ball, TriggerStay Ball");
    EXPECT_TRUE(rb->Contacts().empty()) << "a trigger is not a contact of the body";

    padBox->SetIsTrigger(false);
    Step();
    EXPECT_EQ(ballLog->Take(), "TriggerExit Pad, CollisionEnter Pad");
    EXPECT_EQ(padLog->Take(), "TriggerExit Ball, CollisionEnter Ball");
    ASSERT_GT(ballLog->LastEnter.ContactCount, 0);
    EXPECT_TRUE(Near(ballLog->LastEnter.Contacts[0].Normal, {0, 1, 0}, 1e-3f));
    EXPECT_NEAR(ballLog->LastEnter.Contacts[0].Point.y, 0.85f, 0.05f) << "midway between the top and the ball's bottom";
    ASSERT_EQ(rb->Contacts().size(), 1u);
    EXPECT_GT(rb->Contacts()[0].PointCount, 0);

    rb->SetVelocity({0, 0, 0});
    ball->GetTransform()->SetPosition({0, 1.2f, 0});
    padBox->SetIsTrigger(true);
    Step();
    EXPECT_EQ(ballLog->Take(), "CollisionExit Pad, TriggerEnter Pad");
    EXPECT_EQ(padLog->Take(), "CollisionExit Ball, TriggerEnter Ball");
    EXPECT_TRUE(rb->Contacts().empty());
}

TEST_F(Contacts, RollingAndSlidingBodiesKeepOneContactWithTheGround) {
    // Resting contacts hover around zero distance; they must not flicker between exit and enter.
    Ground();
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "rolling sphere" : "sliding capsule");
        GameObject* go = Object("Thing", {0, 0.6f, 0});
        Rigidbody* rb = Body(go, 3.0f);
        if (kind == 0) {
            Sphere(go, 0.5f);
        } else {
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->SetDirection(eCapsuleDirection::Z);
            rb->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
        }
        auto* log = go->AddComponent<ContactLog>();
        Step(20);
        EXPECT_EQ(log->Take(), "CollisionEnter Ground");
        for (int i = 0; i < 300; ++i) {
            const float a = float(i) * 0.05f;
            rb->AddForce(Vector3{std::sin(a), 0, std::cos(a)} * 8.0f, eForceMode::Acceleration);
            rb->AddTorque({0, 3, 0}, eForceMode::Acceleration);
            Step();
        }
        EXPECT_GT(go->GetTransform()->Position().Magnitude(), 1.0f) << "it moved";
        EXPECT_EQ(log->Take(), "");
        DestroyImmediate(go);
    }
}

TEST_F(Contacts, LayerMatrixDecidesWhichLayersMeet) {
    PhysicsSettings settings;
    settings.LayerCollisionMasks[9] &= ~1u; // layer 9 passes through the default layer
    world.ApplySettings(settings);
    Ground();
    GameObject* solid = Object("Solid", {0, 1, 0});
    Box(solid, {1, 1, 1});
    Body(solid);
    GameObject* ghost = Object("Ghost", {3, 1, 0});
    ghost->SetLayer(9);
    Box(ghost, {1, 1, 1});
    Body(ghost);
    Step(50);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(0, 9));
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 0));
    EXPECT_NEAR(solid->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_LT(ghost->GetTransform()->Position().y, -2.0f);
    // Moving the solid box to layer 9 at run time lets it fall too.
    solid->SetLayer(9);
    Step(50);
    EXPECT_LT(solid->GetTransform()->Position().y, -2.0f);
}

TEST_F(Contacts, IgnoredPairsNeverTouch) {
    BoxCollider* ground = Ground();
    GameObject* crate = Object("Crate", {0, 2, 0});
    BoxCollider* crateBox = Box(crate, {1, 1, 1});
    Body(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    GameObject* other = Object("Other", {3, 2, 0});
    Box(other, {1, 1, 1});
    Body(other);
    GameObject* zone = Object("Zone", {0, -3, 0});
    BoxCollider* zoneBox = Box(zone, {2, 2, 2}, true);
    world.IgnoreCollision(crateBox, ground);
    world.IgnoreCollision(crateBox, zoneBox);
    EXPECT_TRUE(world.IsCollisionIgnored(ground, crateBox));
    Step(60);
    EXPECT_EQ(crateLog->Take(), "");
    EXPECT_LT(crate->GetTransform()->Position().y, -3.0f);
    EXPECT_NEAR(other->GetTransform()->Position().y, 0.5f, 0.02f);

    // Ignoring a pair that touches ends the contact; un-ignoring lets it touch again.
    auto* otherLog = other->AddComponent<ContactLog>();
    world.IgnoreCollision(other->GetComponent<BoxCollider>(), ground);
    Step();
    EXPECT_EQ(otherLog->Take(), "CollisionExit Ground");
    world.IgnoreCollision(other->GetComponent<BoxCollider>(), ground, false);
    Step();
    EXPECT_EQ(otherLog->Take(), "CollisionEnter Ground");
}

} // namespace
} // namespace physics_test
