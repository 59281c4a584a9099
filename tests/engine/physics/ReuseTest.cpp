// Objects switched off and on again (pooled effects, cannon balls) keep their Bullet body and shapes while off and
// come back with them: the same Bullet objects, in the state of new ones, so they collide, trigger and sleep as an
// object made afresh does.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Reuse : public PhysicsFixture {
protected:
    /// The Bullet body simulating `i_Body` now, found by its centre of mass and mass; null when it is not in the
    /// world.
    btRigidBody* BulletBodyOf(Rigidbody* i_Body) {
        btDiscreteDynamicsWorld* bullet = world.BulletWorld();
        if (!bullet) return nullptr;
        const Vector3 centre = i_Body->WorldCenterOfMass();
        const btCollisionObjectArray& objects = bullet->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btRigidBody* b = btRigidBody::upcast(objects[i]);
            if (!b || b->getInvMass() == 0.0f) continue;
            const btVector3& o = b->getWorldTransform().getOrigin();
            if (Vector3::Distance({o.x(), o.y(), o.z()}, centre) < 1e-4f &&
                std::fabs(b->getInvMass() * i_Body->Mass() - 1.0f) < 1e-5f)
                return b;
        }
        return nullptr;
    }
    /// Brings switched on and off objects into the world without stepping it (a query flushes the world).
    void Flush() {
        RaycastHit hit;
        world.Raycast({0, 100, 0}, {0, 1, 0}, hit, 1.0f);
    }
    GameObject* Ball(const char* i_Name, Vector3 i_Position, float i_Radius = 0.5f) {
        GameObject* go = Object(i_Name, i_Position);
        Sphere(go, i_Radius);
        Body(go, 2.0f);
        return go;
    }
};

// Bodies sharing a flush are added in order, so the reused one and a twin made after it in the same frame must
// start alike in everything Bullet keeps, except where they are.
TEST_F(Reuse, AKeptBodyComesBackExactlyAsANewOneAndMovesAsOne) {
    Ground();
    GameObject* ball = Ball("Ball", {0, 3, 0});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    Step(30); // fallen, bounced, rolling: Bullet's running state is far from a new body's
    rb->SetAngularVelocity({0, 0, 4});
    Step(5);
    btRigidBody* before = BulletBodyOf(rb);
    ASSERT_NE(before, nullptr);
    const btCollisionShape* shapeBefore = before->getCollisionShape();
    const int colliderId = ball->GetComponent<SphereCollider>()->GetInstanceID(), bodyId = rb->GetInstanceID();
    ball->SetActive(false);
    Step(3);
    rb->SetVelocity({1.5f, 2, 0}); // while off: what it starts with when it is back
    rb->SetAngularVelocity({0, 3, 0});

    ball->GetTransform()->SetPosition({-6, 4, 0});
    ball->SetActive(true);
    EXPECT_TRUE(Near(rb->Velocity(), {1.5f, 2, 0}, 1e-6f)) << "not the kept Bullet body's last velocity";
    EXPECT_TRUE(Near(rb->AngularVelocity(), {0, 3, 0}, 1e-6f));
    GameObject* twin = Ball("Twin", {6, 4, 0});
    Rigidbody* twinBody = twin->GetComponent<Rigidbody>();
    twinBody->SetVelocity(rb->Velocity());
    twinBody->SetAngularVelocity(rb->AngularVelocity());
    Flush();

    btRigidBody* kept = BulletBodyOf(rb);
    btRigidBody* fresh = BulletBodyOf(twinBody);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(kept, before) << "the body is the one it had";
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->GetInstanceID(), colliderId) << "and its collider and body are";
    EXPECT_EQ(rb->GetInstanceID(), bodyId);
    EXPECT_EQ(ball->Name(), "Ball");
    EXPECT_EQ(kept->getCollisionShape(), shapeBefore) << "and so is its shape";
    auto same = [](const btVector3& a, const btVector3& b) { return a == b; };
    EXPECT_TRUE(same(kept->getLinearVelocity(), fresh->getLinearVelocity()));
    EXPECT_TRUE(same(kept->getAngularVelocity(), fresh->getAngularVelocity()));
    EXPECT_TRUE(same(kept->getInterpolationLinearVelocity(), fresh->getInterpolationLinearVelocity()));
    EXPECT_TRUE(same(kept->getInterpolationAngularVelocity(), fresh->getInterpolationAngularVelocity()));
    EXPECT_TRUE(same(kept->getTotalForce(), fresh->getTotalForce()));
    EXPECT_TRUE(same(kept->getTotalTorque(), fresh->getTotalTorque()));
    EXPECT_TRUE(same(kept->getPushVelocity(), fresh->getPushVelocity()));
    EXPECT_TRUE(same(kept->getTurnVelocity(), fresh->getTurnVelocity()));
    EXPECT_TRUE(same(kept->getLocalInertia(), fresh->getLocalInertia()));
    EXPECT_TRUE(same(kept->getInterpolationWorldTransform().getOrigin(), kept->getWorldTransform().getOrigin()));
    EXPECT_EQ(kept->getActivationState(), fresh->getActivationState());
    EXPECT_EQ(kept->getDeactivationTime(), fresh->getDeactivationTime());
    EXPECT_EQ(kept->getIslandTag(), fresh->getIslandTag());
    EXPECT_EQ(kept->getCompanionId(), fresh->getCompanionId());
    EXPECT_EQ(kept->getHitFraction(), fresh->getHitFraction());
    EXPECT_EQ(kept->getFlags(), fresh->getFlags());
    EXPECT_EQ(kept->getCollisionFlags(), fresh->getCollisionFlags());
    EXPECT_EQ(kept->getFriction(), fresh->getFriction());
    EXPECT_EQ(kept->getRestitution(), fresh->getRestitution());
    EXPECT_EQ(kept->getBroadphaseHandle()->m_uniqueId + 1, fresh->getBroadphaseHandle()->m_uniqueId)
        << "added to the broadphase in turn, as two new bodies would be";

    // From mirrored starts, the same flight and landing.
    const Vector3 start = ball->GetTransform()->Position(), twinStart = twin->GetTransform()->Position();
    for (int i = 0; i < 60; ++i) {
        Step();
        const Vector3 moved = ball->GetTransform()->Position() - start;
        const Vector3 twinMoved = twin->GetTransform()->Position() - twinStart;
        ASSERT_TRUE(Near(moved, twinMoved, 2e-3f)) << "step " << i;
    }
}

// What a reused object must still do on its own terms: land on the ground, enter a trigger, fall asleep when still
// as soon as a new one does, whether it was off for a while or switched off and on within one frame.
TEST_F(Reuse, AReusedObjectCollidesTriggersAndSleepsAsANewOne) {
    for (const bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "off and on in one frame" : "off for a while");
        Scene local(1);
        PhysicsWorld& w = local.Module<PhysicsWorld>();
        (void)w;
        auto make = [&](const char* i_Name, Vector3 i_At, Transform* i_Parent = nullptr) {
            GameObject* go = local.CreateGameObject(i_Name, i_Parent);
            go->GetTransform()->SetPosition(i_At);
            return go;
        };
        GameObject* ground = make("Ground", {0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        GameObject* zone = make("Zone", {0, 2, 0});
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->SetSize({40, 0.5f, 40});
        zoneBox->SetIsTrigger(true);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        auto ball = [&](const char* i_Name, float i_X) {
            GameObject* go = make(i_Name, {i_X, 3, 0});
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
            go->AddComponent<Rigidbody>()->SetMass(2.0f);
            return go;
        };
        GameObject* reused = ball("Reused", -5);
        for (int i = 0; i < 40; ++i) local.Step(kDt);
        reused->SetActive(false);
        if (!sameFrame) local.Step(kDt);
        reused->GetTransform()->SetPosition({-5, 3, 0});
        reused->GetComponent<Rigidbody>()->SetVelocity(Vector3::Zero());
        reused->SetActive(true);
        GameObject* fresh = ball("Fresh", 5);
        zoneLog->Entries.clear();

        int reusedAsleep = -1, freshAsleep = -1;
        for (int i = 0; i < 400 && (reusedAsleep < 0 || freshAsleep < 0); ++i) {
            local.Step(kDt);
            if (reusedAsleep < 0 && reused->GetComponent<Rigidbody>()->IsSleeping()) reusedAsleep = i;
            if (freshAsleep < 0 && fresh->GetComponent<Rigidbody>()->IsSleeping()) freshAsleep = i;
        }
        EXPECT_NEAR(reused->GetTransform()->Position().y, 0.5f, 0.02f) << "resting on the ground";
        EXPECT_NEAR(reused->GetTransform()->Position().y, fresh->GetTransform()->Position().y, 1e-4f);
        EXPECT_GE(reusedAsleep, 0);
        EXPECT_EQ(reusedAsleep, freshAsleep) << "asleep after as many still steps as a new body";
        int enters = 0, exits = 0;
        for (const std::string& e : zoneLog->Entries) {
            enters += e == "TriggerEnter Reused";
            exits += e == "TriggerExit Reused";
        }
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 1);
    }
}

// A kept shape serves only while it is the shape the collider asks for: sizes or scale changed while the object
// was off give it a new one.
TEST_F(Reuse, AKeptShapeIsRebuiltWhenTheColliderChangedWhileOff) {
    struct Case {
        const char* Name;
        float Radius;
        float Scale;
        float RestingHeight;
        bool SameShape;
    };
    const Case cases[] = {
        {"unchanged", 0.5f, 1.0f, 0.5f, true},
        {"radius changed", 0.8f, 1.0f, 0.8f, false},
        {"scale changed", 0.5f, 2.0f, 1.0f, false},
    };
    Ground();
    float x = -12.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* ball = Ball(c.Name, {x, 2, 0});
        x += 6.0f;
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        Step();
        const btCollisionShape* before = BulletBodyOf(rb)->getCollisionShape();
        ball->SetActive(false);
        Step();
        if (c.Radius != 0.5f) ball->GetComponent<SphereCollider>()->SetRadius(c.Radius);
        if (c.Scale != 1.0f) ball->GetTransform()->SetLocalScale(Vector3::One() * c.Scale);
        ball->SetActive(true);
        Flush();
        ASSERT_NE(BulletBodyOf(rb), nullptr);
        EXPECT_EQ(BulletBodyOf(rb)->getCollisionShape() == before, c.SameShape);
        Step(150);
        EXPECT_NEAR(ball->GetTransform()->Position().y, c.RestingHeight, 0.03f);
    }
}

// Destroyed while off, an object lets its kept Bullet objects go; the world goes on with new objects.
TEST_F(Reuse, AnObjectDestroyedWhileOffLeavesTheWorldWhole) {
    Ground();
    GameObject* gone = Ball("Gone", {0, 2, 0});
    GameObject* child = Object("Part", {0, 2, 1}, gone->GetTransform());
    Box(child, {0.5f, 0.5f, 0.5f});
    Step(5);
    gone->SetActive(false);
    Step();
    Destroy(gone);
    Step();
    GameObject* next = Ball("Next", {3, 2, 0});
    Step(120);
    EXPECT_NEAR(next->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_EQ(world.BulletWorld()->getNumCollisionObjects(), 2) << "the ground and the new ball";
}

} // namespace
} // namespace physics_test
