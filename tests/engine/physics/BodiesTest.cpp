// Bodies: settling under gravity, force modes, explosions, frozen axes, kinematic followers, re-parenting,
// moves, pushes a kinematic body ignores, sleeping and the world settings.
#include <functional>

#include "PhysicsFixture.h"
#include "engine/DevelopmentBuildScope.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, BoxSettlesOnGroundAndTouchesItOnce) {
    BoxCollider* ground = Ground();
    GameObject* box = Object("Crate", {0, 3, 0});
    Box(box, {1, 1, 1});
    Rigidbody* rb = Body(box, 2.0f);
    auto* log = box->AddComponent<ContactLog>();

    Step(50); // falls 2.5 m in about 0.7 s, then rests
    EXPECT_EQ(log->Take(), "CollisionEnter Ground");
    EXPECT_GT(log->LastEnter.ContactCount, 0);
    EXPECT_TRUE(Near(log->LastEnter.Contacts[0].Normal, Vector3::Up(), 1e-3f));
    // On the bottom face, at most one step of fall (about 0.14 m) into the ground.
    const Vector3 point = log->LastEnter.Contacts[0].Point;
    EXPECT_TRUE(point.y < 0.01f && point.y > -0.15f && std::fabs(point.x) < 0.51f && std::fabs(point.z) < 0.51f)
        << point.x << ", " << point.y << ", " << point.z;
    EXPECT_EQ(log->LastEnter.OtherCollider, ground);
    EXPECT_EQ(log->LastEnter.OtherBody, nullptr);

    Step(150); // resting contact must not flicker between exit and enter
    EXPECT_EQ(log->Take(), "");
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->Velocity().Magnitude(), 0.0f, 0.05f);
    EXPECT_LT(Quaternion::Angle(box->GetTransform()->Rotation(), Quaternion::Identity()), 1.0f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Bodies, ForceModesChangeVelocityAsDefinedForEachMass) {
    struct Case {
        eForceMode mode;
        float mass;
        float expected; // velocity after one step of a push of 10 along x
    };
    const float dt = kDt;
    for (Case c : {Case{eForceMode::Force, 1, 10 * dt}, Case{eForceMode::Force, 4, 10 * dt / 4},
                   Case{eForceMode::Acceleration, 1, 10 * dt}, Case{eForceMode::Acceleration, 4, 10 * dt},
                   Case{eForceMode::Impulse, 1, 10}, Case{eForceMode::Impulse, 4, 2.5f},
                   Case{eForceMode::VelocityChange, 1, 10}, Case{eForceMode::VelocityChange, 4, 10}}) {
        GameObject* go = Object("Ball", {0, 10, 0});
        Sphere(go, 0.5f);
        Rigidbody* rb = Body(go, c.mass, false, false);
        Step();
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-6f) << "the push waits for the step";
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << int(c.mode) << " mass " << c.mass;
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << "applied once: " << int(c.mode) << " mass " << c.mass;
        DestroyImmediate(go);
    }
}

TEST_F(Bodies, TorqueModesChangeSpinAsDefinedForEachMass) {
    // A sphere of radius 0.5 has inertia 0.4 m r^2 = 0.1 m.
    struct Case {
        eForceMode mode;
        float mass;
        float expected;
    };
    const float dt = kDt;
    for (Case c : {Case{eForceMode::Force, 1, 2 * dt / 0.1f}, Case{eForceMode::Force, 4, 2 * dt / 0.4f},
                   Case{eForceMode::Acceleration, 4, 2 * dt}, Case{eForceMode::Impulse, 4, 2 / 0.4f},
                   Case{eForceMode::VelocityChange, 4, 2}}) {
        GameObject* go = Object("Ball", {0, 10, 0});
        Sphere(go, 0.5f);
        Rigidbody* rb = Body(go, c.mass, false, false);
        Step();
        rb->AddTorque({0, 2, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->AngularVelocity().y, c.expected, 1e-3f) << int(c.mode) << " mass " << c.mass;
        DestroyImmediate(go);
    }
}

TEST_F(Bodies, ExplosionFallsOffWithDistanceAndLiftsWithTheUpwardModifier) {
    struct Case {
        Vector3 position; // of the body; the explosion is at the origin, radius 10
        float upwards;    // modifier
        Vector3 velocity; // after an impulse of 20 on a mass of 2
    };
    for (Case c : {Case{{0, 0, 5}, 0, {0, 0, 5}}, Case{{0, 0, 2.5f}, 0, {0, 0, 7.5f}}, Case{{0, 0, 10.5f}, 0, {}},
                   Case{{3, 0, 4}, 0, {3, 0, 4}}, Case{{0, 0, 5}, 5, Vector3{0, 5, 5}.Normalized() * 5.0f}}) {
        GameObject* go = Object("Barrel", c.position);
        Sphere(go, 0.5f);
        Rigidbody* rb = Body(go, 2.0f, false, false);
        Step();
        rb->AddExplosionForce(20, Vector3::Zero(), 10, c.upwards, eForceMode::Impulse);
        Step();
        EXPECT_TRUE(Near(rb->Velocity(), c.velocity, 1e-3f))
            << "body at z " << c.position.z << " modifier " << c.upwards;
        DestroyImmediate(go);
    }
}

TEST_F(Bodies, FrozenAxesHold) {
    Ground();
    struct Case {
        unsigned constraints;
        bool movesX, fallsY, turnsY, tipsXZ;
    };
    for (Case c : {Case{kFreezePositionX, false, true, true, true}, Case{kFreezePositionY, true, false, true, true},
                   Case{kFreezeRotationX | kFreezeRotationZ, true, true, true, false},
                   Case{kFreezeAll, false, false, false, false}}) {
        GameObject* go = Object("Crate", {0, 5, 0});
        Box(go, {1, 1, 1});
        Rigidbody* rb = Body(go);
        rb->SetConstraints(c.constraints);
        Step();
        rb->AddForce({3, 0, 0}, eForceMode::VelocityChange);
        rb->AddTorque({2, 2, 2}, eForceMode::VelocityChange);
        Step(10);
        const Vector3 p = go->GetTransform()->Position();
        const Vector3 up = go->GetTransform()->Up(), forward = go->GetTransform()->Forward();
        EXPECT_EQ(std::fabs(p.x) > 0.1f, c.movesX) << c.constraints;
        EXPECT_EQ(p.y < 4.9f, c.fallsY) << c.constraints;
        EXPECT_EQ(Vector3::Angle(Vector3::ProjectOnPlane(forward, Vector3::Up()), Vector3::Forward()) > 1.0f, c.turnsY)
            << c.constraints;
        EXPECT_EQ(Vector3::Angle(up, Vector3::Up()) > 0.5f, c.tipsXZ) << c.constraints;
        if (c.constraints & kFreezePositionX) {
            EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        }
        if (c.constraints & kFreezePositionY) {
            EXPECT_NEAR(p.y, 5.0f, 1e-5f);
        }
        DestroyImmediate(go);
    }
}

TEST_F(Bodies, KinematicChildFollowsItsMovingDynamicParentAndPushes) {
    Ground();
    GameObject* car = Object("Car", {0, 0.5f, 0});
    auto* capsule = car->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.0f);
    capsule->SetRadius(0.5f);
    capsule->SetDirection(eCapsuleDirection::Z);
    Rigidbody* carBody = Body(car, 10.0f);
    carBody->SetConstraints(kFreezeRotation);
    GameObject* part = Object("Front", {0, 0.5f, 1.5f}, car->GetTransform());
    Box(part, {1, 1, 1});
    Body(part, 1.0f, true);
    GameObject* crate = Object("Crate", {0, 0.5f, 4.0f});
    Box(crate, {1, 1, 1});
    Rigidbody* crateBody = Body(crate, 0.5f);

    Step(10);
    for (int i = 0; i < 60; ++i) {
        carBody->SetVelocity({0, carBody->Velocity().y, 3});
        Step();
    }
    const Vector3 carAt = car->GetTransform()->Position();
    EXPECT_GT(carAt.z, 2.5f);
    EXPECT_TRUE(Near(part->GetTransform()->Position(), carAt + Vector3{0, 0, 1.5f}, 1e-4f));
    // The part met the crate and pushed it ahead of the car.
    EXPECT_GT(crate->GetTransform()->Position().z, 4.2f);
    EXPECT_GT(crateBody->Velocity().z, 0.5f);
}

TEST_F(Bodies, CollidersOfDescendantsWithoutBodiesMoveWithTheBody) {
    GameObject* root = Object("Cart", {0, 10, 0});
    Box(root, {1, 1, 1});
    Rigidbody* rb = Body(root, 1.0f, false, false);
    GameObject* wing = Object("Wing", {3, 10, 0}, root->GetTransform());
    BoxCollider* wingBox = Box(wing, {1, 1, 1});
    Step();
    EXPECT_EQ(wingBox->AttachedRigidbody(), rb);
    // The centre of mass lies between the two equal boxes.
    EXPECT_TRUE(Near(rb->WorldCenterOfMass(), {1.5f, 10, 0}, 1e-4f));
    rb->SetVelocity({0, 0, 2});
    Step(25);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({3, 20, 1}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider, wingBox);
    EXPECT_EQ(hit.HitBody, rb);
    EXPECT_NEAR(hit.Point.y, 10.5f, 1e-4f);
}

TEST_F(Bodies, APartOfABodyIsFoundWhereverItsPathOrTheBodyPutsIt) {
    // A kinematic cart with a box of its own and a 1 m blade on an arm, with a sensor (a trigger) 2 m above the
    // blade; every change below moves both, and the world must find them there after one step, not where their
    // offsets in the cart used to be.
    GameObject* cart = Object("Cart", {0, 0, 0});
    Box(cart, {1, 1, 1});
    Body(cart, 1.0f, true);
    GameObject* arm = Object("Arm", {0, 0, 0}, cart->GetTransform());
    GameObject* blade = Object("Blade", {3, 0, 0}, arm->GetTransform());
    BoxCollider* bladeBox = Box(blade, {1, 1, 1});
    BoxCollider* sensorBox = Box(Object("Sensor", {3, 2, 0}, blade->GetTransform()), {1, 1, 1}, true);
    GameObject* side = Object("Side", {0, 0, -4}, cart->GetTransform());
    Step();

    struct Case {
        const char* name;
        std::function<void()> change;
        Vector3 bladeTop; // the middle of the blade's top face
        float scale = 1;  // the cart's
    };
    Transform* ct = cart->GetTransform();
    const Case cases[] = {
        {"the cart moves",
         [&] {
             ct->SetPosition({0, 0, 5});
         },
         {3, 0.5f, 5}},
        {"the cart turns",
         [&] {
             ct->SetRotation(Quaternion::Euler({0, 90, 0}));
         },
         {0, 0.5f, 2}},
        {"the blade moves on the arm",
         [&] {
             blade->GetTransform()->SetLocalPosition({2, 0, 0});
         },
         {0, 0.5f, 3}},
        {"the arm moves on the cart",
         [&] {
             arm->GetTransform()->SetLocalPosition({0, 1, 0});
         },
         {0, 1.5f, 3}},
        {"the blade goes to the side, keeping its offset",
         [&] { blade->GetTransform()->SetParent(side->GetTransform(), false); },
         {-4, 0.5f, 3}},
        {"the blade goes back to the arm, keeping its place",
         [&] { blade->GetTransform()->SetParent(arm->GetTransform()); },
         {-4, 0.5f, 3}},
        {"the cart grows",
         [&] {
             ct->SetLocalScale({2, 2, 2});
         },
         {-8, 1, 1},
         2},
        {"the cart moves again",
         [&] {
             ct->SetPosition({1, 0, 5});
         },
         {-7, 1, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Step();
        RaycastHit hit;
        const Vector3 above = c.bladeTop + Vector3{0, 10, 0};
        ASSERT_TRUE(world.Raycast(above, Vector3::Down(), hit, 100, kAllLayers, eQueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.HitCollider, bladeBox);
        EXPECT_NEAR(hit.Point.y, c.bladeTop.y, 1e-3f);
        ASSERT_TRUE(world.Raycast(above, Vector3::Down(), hit, 100, kAllLayers, eQueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.HitCollider, sensorBox);
        EXPECT_NEAR(hit.Point.y, c.bladeTop.y + 2 * c.scale, 1e-3f);
    }
}

TEST_F(Bodies, APartOfABodyGrowsWhenWhatCarriesTheBodyGrows) {
    // The cart's scale changes through the rig that carries it: the cart's own transform is untouched, and its
    // sensor and blade must still be found at their new size after a step, each step after the first too.
    GameObject* rig = Object("Rig", {0, 0, 0});
    GameObject* cart = Object("Cart", {0, 0, 0}, rig->GetTransform());
    Box(cart, {1, 1, 1});
    Body(cart, 1.0f, true);
    BoxCollider* blade = Box(Object("Blade", {3, 0, 0}, cart->GetTransform()), {1, 1, 1});
    BoxCollider* sensor = Box(Object("Sensor", {3, 2, 0}, cart->GetTransform()), {1, 1, 1}, true);
    Step();
    for (const float scale : {1.0f, 2.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        rig->GetTransform()->SetLocalScale({scale, scale, scale});
        cart->GetTransform()->SetLocalPosition({0, 0, scale}); // the cart moves too, so its parts are synced
        Step();
        RaycastHit hit;
        const Vector3 above{3 * scale, 20, scale * scale};
        ASSERT_TRUE(world.Raycast(above, Vector3::Down(), hit, 100, kAllLayers, eQueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.HitCollider, sensor);
        EXPECT_NEAR(hit.Point.y, 2.5f * scale, 1e-3f);
        ASSERT_TRUE(world.Raycast(above, Vector3::Down(), hit, 100, kAllLayers, eQueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.HitCollider, blade);
        EXPECT_NEAR(hit.Point.y, 0.5f * scale, 1e-3f);
    }
}

TEST_F(Bodies, ReparentingMovesCollidersBetweenBodies) {
    GameObject* car = Object("Car", {0, 10, 0});
    Box(car, {1, 1, 1});
    Rigidbody* carBody = Body(car, 1.0f, false, false);
    GameObject* part = Object("Part", {0, 10, 2}, car->GetTransform());
    BoxCollider* partBox = Box(part, {1, 1, 1});
    carBody->SetVelocity({2, 0, 0});
    Step(10);
    const Vector3 partBefore = part->GetTransform()->Position();
    EXPECT_NEAR(partBefore.x, 0.4f, 1e-3f);

    // Off the car the collider is static: it stays where it was left while the car drives on.
    part->GetTransform()->SetParent(nullptr);
    Step(10);
    EXPECT_EQ(partBox->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Near(part->GetTransform()->Position(), partBefore, 1e-5f));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(partBefore + Vector3{0, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider, partBox);
    EXPECT_EQ(hit.HitBody, nullptr);

    // A body of its own, then thrown: it flies off with the impulse.
    Rigidbody* partBody = Body(part, 2.0f, false, false);
    partBody->AddForce({0, 4, 0}, eForceMode::Impulse);
    Step();
    EXPECT_NEAR(partBody->Velocity().y, 2.0f, 1e-4f);
    ASSERT_TRUE(world.Raycast(partBefore + Vector3{0, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitBody, partBody);
}

TEST_F(Bodies, ThrownKinematicPartBecomesDynamicAndLeavesTheCar) {
    GameObject* car = Object("Car", {0, 10, 0});
    Box(car, {1, 1, 1});
    Rigidbody* carBody = Body(car, 1.0f, false, false);
    GameObject* part = Object("Part", {0, 10, 2}, car->GetTransform());
    Box(part, {1, 1, 1}, true);
    Rigidbody* partBody = Body(part, 1.0f, true, false);
    carBody->SetVelocity({1, 0, 0});
    Step(5);
    partBody->SetIsKinematic(false);
    part->GetComponent<BoxCollider>()->SetIsTrigger(false);
    partBody->AddForce({0, 0, 5}, eForceMode::Impulse);
    part->GetTransform()->SetParent(nullptr);
    Step(10);
    EXPECT_NEAR(partBody->Velocity().z, 5.0f, 1e-3f);
    EXPECT_GT(part->GetTransform()->Position().z, 2.9f);
    EXPECT_NEAR(car->GetTransform()->Position().z, 0.0f, 1e-4f);
}

TEST_F(Bodies, MovePositionMovesInTheNextStep) {
    GameObject* door = Object("Door", {0, 0, 0});
    Box(door, {1, 1, 1});
    Rigidbody* rb = Body(door, 1.0f, true);
    Step();
    rb->MovePosition({2, 0, 0});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(door->GetTransform()->Position(), Vector3::Zero(), 1e-6f));
    Step();
    EXPECT_TRUE(Near(door->GetTransform()->Position(), {2, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(rb->Position(), {2, 0, 0}, 1e-5f));
    EXPECT_LT(Quaternion::Angle(rb->Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

// A kinematic body ignores forces, torques and new velocities: nothing moves it, nothing waits for it to become
// dynamic, and a development build warns once per call site while a release build stays quiet.
TEST_F(Bodies, PushesOnAKinematicBodyAreIgnoredAndWarnedOncePerCallSite) {
    GameObject* lift = Object("Lift", {0, 1, 0});
    Box(lift, {1, 1, 1});
    Rigidbody* rb = Body(lift, 1.0f, true, false);
    Step();
    struct Case {
        const char* call;
        std::function<void()> push; // each a call site of its own
    };
    const Case cases[] = {
        {"AddForce",
         [&] {
             rb->AddForce({10, 0, 0}, eForceMode::VelocityChange);
         }},
        {"AddRelativeForce",
         [&] {
             rb->AddRelativeForce({10, 0, 0}, eForceMode::Impulse);
         }},
        {"AddTorque",
         [&] {
             rb->AddTorque({0, 10, 0}, eForceMode::VelocityChange);
         }},
        {"AddRelativeTorque",
         [&] {
             rb->AddRelativeTorque({0, 10, 0}, eForceMode::Impulse);
         }},
        {"AddExplosionForce",
         [&] {
             rb->AddExplosionForce(50, {0, 0, 0}, 0, 0, eForceMode::VelocityChange);
         }},
        {"SetVelocity",
         [&] {
             rb->SetVelocity({10, 0, 0});
         }},
        {"SetAngularVelocity",
         [&] {
             rb->SetAngularVelocity({0, 10, 0});
         }},
    };
    {
        DevelopmentBuildScope development(true);
        for (const Case& c : cases) {
            const int warnings = Log::WarningCount();
            c.push();
            c.push();
            EXPECT_EQ(Log::WarningCount(), warnings + 1) << c.call;
        }
    }
    {
        DevelopmentBuildScope release(false);
        const int warnings = Log::WarningCount();
        rb->AddForce({10, 0, 0}, eForceMode::VelocityChange);
        EXPECT_EQ(Log::WarningCount(), warnings) << "a release build stays quiet";
    }
    Step();
    EXPECT_TRUE(Near(lift->GetTransform()->Position(), {0, 1, 0}, 1e-6f));
    rb->SetIsKinematic(false); // without gravity: at rest unless a push was kept
    Step(2);
    EXPECT_TRUE(Near(rb->Velocity(), Vector3::Zero(), 1e-6f));
    EXPECT_TRUE(Near(rb->AngularVelocity(), Vector3::Zero(), 1e-6f));
    EXPECT_TRUE(Near(lift->GetTransform()->Position(), {0, 1, 0}, 1e-6f));
}

TEST_F(Bodies, SleepingBodiesWakeWhenPushedOrWhenTheirGroundGoes) {
    BoxCollider* ground = Ground();
    GameObject* box = Object("Crate", {0, 0.5f, 0});
    Box(box, {1, 1, 1});
    Rigidbody* rb = Body(box);
    Step(200);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({1, 0, 0}, eForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->Velocity().x, 0.5f);
    Step(300);
    ASSERT_TRUE(rb->IsSleeping());
    ground->GetGameObject()->SetActive(false);
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(box->GetTransform()->Position().y, 0.3f);
}

TEST_F(Bodies, DisabledBodyLeavesItsCollidersStatic) {
    GameObject* box = Object("Crate", {0, 5, 0});
    BoxCollider* collider = Box(box, {1, 1, 1});
    Rigidbody* rb = Body(box);
    Step(10);
    const Vector3 stopped = box->GetTransform()->Position();
    EXPECT_LT(stopped.y, 5.0f);
    rb->SetEnabled(false);
    Step(10);
    EXPECT_TRUE(Near(box->GetTransform()->Position(), stopped, 1e-6f));
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    rb->SetEnabled(true); // resumes with the velocity it had
    Step();
    EXPECT_LT(box->GetTransform()->Position().y, stopped.y - 0.01f);
}

TEST_F(Bodies, GravityAndFixedStepComeFromTheSettings) {
    PhysicsSettings settings;
    settings.Gravity = {0, -20, 0};
    settings.FixedDeltaTime = 0.01f;
    world.ApplySettings(settings);
    EXPECT_FLOAT_EQ(scene.Clock().FixedDeltaTime, 0.01f);
    GameObject* go = Object("Ball", {0, 10, 0});
    Sphere(go, 0.5f);
    Rigidbody* rb = Body(go);
    scene.Step(0.02f); // two physics steps
    EXPECT_NEAR(rb->Velocity().y, -0.4f, 1e-4f);
    world.SetGravity({0, 0, 0});
    scene.Step(0.02f);
    EXPECT_NEAR(rb->Velocity().y, -0.4f, 1e-4f);
    rb->SetUseGravity(false);
    world.SetGravity({0, -10, 0});
    scene.Step(0.02f);
    EXPECT_NEAR(rb->Velocity().y, -0.4f, 1e-4f);
}

// A pooled object switched off and on again, and a new object made while it is off, which the world builds from
// the records the first one left: each must behave as its own settings say, with nothing of the other's.
TEST_F(Bodies, ObjectsSwitchedOffAndOnAndObjectsMadeMeanwhileKeepTheirOwnSettings) {
    Ground();
    GameObject* shell = Object("Shell", {0, 5, 0});
    Sphere(shell, 0.5f);
    Box(Object("Fin", {0, 5, 0.8f}, shell->GetTransform()), {0.2f, 0.2f, 0.4f});
    Rigidbody* shellBody = Body(shell, 5.0f, false, false);
    Step();
    shellBody->SetVelocity({3, 0, 0});
    Step();
    shellBody->AddForce({0, 100, 0}, eForceMode::VelocityChange); // pending when it is switched off: dropped
    shell->SetActive(false);
    Step();

    // Made while the shell is off: a ball, and a kinematic trigger that must neither move nor stop it.
    GameObject* ball = Object("Ball", {2, 5, 0});
    Sphere(ball, 0.25f);
    Rigidbody* ballBody = Body(ball, 1.0f, false, false);
    GameObject* gate = Object("Gate", {4, 5, 0});
    Box(gate, {1, 4, 4}, true);
    Rigidbody* gateBody = Body(gate, 1.0f, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    Step();
    ballBody->SetVelocity({5, 0, 0});
    Step(40);
    EXPECT_TRUE(Near(gate->GetTransform()->Position(), {4, 5, 0}, 1e-5f));
    EXPECT_TRUE(Near(gateBody->Velocity(), Vector3::Zero(), 1e-5f));
    EXPECT_EQ(gateLog->Entries.front(), "TriggerEnter Ball");
    EXPECT_EQ(gateLog->Entries.back(), "TriggerExit Ball");
    EXPECT_TRUE(Near(ballBody->Velocity(), {5, 0, 0}, 1e-4f)) << "a trigger stops nothing; no push of the shell's";

    // Back on where it was left, with the velocity it had and its fin still part of it.
    const Vector3 left = shell->GetTransform()->Position();
    shell->SetActive(true);
    Step();
    EXPECT_NEAR(shellBody->Velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(shellBody->Velocity().y, 0.0f, 1e-4f) << "the push pending when it went off is gone";
    EXPECT_NEAR(shell->GetTransform()->Position().x, left.x + 3.0f * kDt, 1e-3f);
}

} // namespace
} // namespace physics_test
