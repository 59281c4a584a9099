// A body's own list of the solid colliders it touched in the last physics step (Rigidbody::Contacts): what an
// entry and its points say, when the list is refreshed, what happens when either side leaves the world, and that
// keeping and reading it costs no heap once warm.
#include <cmath>
#include <string>
#include <vector>

#include "../render/AllocationCounter.h"
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

/// A box body resting on the ground with a ball resting on the box, and a trigger around all three.
class BodyContacts : public PhysicsFixture {
protected:
    void SetUp() override {
        ground = Ground();
        Build();
        zone = Box(Object("Zone", {0, 1, 0}), {4, 4, 4}, true);
        Step(30);
    }
    void Build() {
        box = Object("Box", {0, 0.5f, 0});
        boxShape = Box(box, {1, 1, 1});
        boxBody = Body(box, 4.0f);
        ball = Object("Ball", {0, 1.5f, 0});
        ballShape = Sphere(ball, 0.5f);
        ballBody = Body(ball, 1.0f);
    }
    static const BodyContact* Find(const Rigidbody* i_Body, const Collider* i_Other) {
        for (const BodyContact& c : i_Body->Contacts())
            if (c.OtherCollider == i_Other) return &c;
        return nullptr;
    }
    BoxCollider *ground = nullptr, *zone = nullptr, *boxShape = nullptr;
    SphereCollider* ballShape = nullptr;
    GameObject *box = nullptr, *ball = nullptr;
    Rigidbody *boxBody = nullptr, *ballBody = nullptr;
};

TEST_F(BodyContacts, EachBodyListsTheSolidsItTouchesSeenFromItsOwnSide) {
    // The box touches the ground and the ball; the ball touches the box; the trigger around them is in no list.
    ASSERT_EQ(boxBody->Contacts().size(), 2u);
    ASSERT_EQ(ballBody->Contacts().size(), 1u);
    const BodyContact* boxOnGround = Find(boxBody, ground);
    const BodyContact* boxUnderBall = Find(boxBody, ballShape);
    const BodyContact* ballOnBox = Find(ballBody, boxShape);
    ASSERT_TRUE(boxOnGround && boxUnderBall && ballOnBox);
    EXPECT_EQ(boxOnGround->ThisCollider, boxShape);
    EXPECT_EQ(boxOnGround->OtherBody, nullptr) << "the ground is static";
    EXPECT_EQ(boxUnderBall->OtherBody, ballBody);
    EXPECT_EQ(ballOnBox->ThisCollider, ballShape);
    EXPECT_EQ(ballOnBox->OtherBody, boxBody);

    // The box stands on its face: points at its bottom, normals up from the ground towards the box.
    ASSERT_GE(boxOnGround->PointCount, 1);
    ASSERT_LE(boxOnGround->PointCount, Collision::kMaxContacts);
    for (int k = 0; k < boxOnGround->PointCount; ++k) {
        const BodyContactPoint& p = boxOnGround->Points[k];
        EXPECT_NEAR(p.Point.y, 0.0f, 0.02f);
        EXPECT_LE(std::abs(p.Point.x), 0.51f);
        EXPECT_LE(std::abs(p.Point.z), 0.51f);
        EXPECT_TRUE(Near(p.Normal, {0, 1, 0}, 1e-3f));
        EXPECT_NEAR(p.Separation, 0.0f, 0.02f);
    }
    // One contact between the box and the ball, seen from each side: same point, opposite normals.
    ASSERT_EQ(ballOnBox->PointCount, 1);
    ASSERT_EQ(boxUnderBall->PointCount, 1);
    EXPECT_TRUE(Near(ballOnBox->Points[0].Point, {0, 1, 0}, 0.02f));
    EXPECT_TRUE(Near(boxUnderBall->Points[0].Point, ballOnBox->Points[0].Point, 1e-5f));
    EXPECT_TRUE(Near(ballOnBox->Points[0].Normal, {0, 1, 0}, 1e-3f));
    EXPECT_TRUE(Near(boxUnderBall->Points[0].Normal, {0, -1, 0}, 1e-3f));
}

TEST_F(BodyContacts, PointsAreWhereTheStepStartedAndTheListIsRefreshedByEachStep) {
    // The ball slides on the ground: its point is found before the step moves it, so it lags one step behind.
    DestroyImmediate(box);
    Step(60);
    ground->SetFriction(0.0f);
    ballShape->SetFriction(0.0f);
    ballBody->SetVelocity({5, 0, 0});
    Step();
    const float before = ball->GetTransform()->Position().x;
    Step();
    const float after = ball->GetTransform()->Position().x;
    ASSERT_GT(after - before, 0.09f) << "it slid a tenth of a metre in the step";
    const BodyContact* slide = Find(ballBody, ground);
    ASSERT_TRUE(slide);
    ASSERT_EQ(slide->PointCount, 1);
    EXPECT_NEAR(slide->Points[0].Point.x, before, 0.005f) << "under where the ball started the step";

    // Lifted clear: the list still says what the last step found until the next step runs.
    ballBody->SetPosition({0, 5, 0});
    scene.Step(kDt * 0.25f);
    EXPECT_EQ(ballBody->Contacts().size(), 1u) << "no step yet";
    Step();
    EXPECT_TRUE(ballBody->Contacts().empty());
    // Falling onto the ground, it is listed again from the step that touches.
    Step(80);
    EXPECT_TRUE(Find(ballBody, ground));
}

TEST_F(BodyContacts, ASideLeavingTheWorldLeavesTheListsAtOnce) {
    struct Case {
        const char* how;
        size_t boxLists; // entries left in the box's list before the next step
        bool ballLists;  // the ball's own list still has its entry
    };
    for (Case c : {Case{"ball's collider disabled", 1, false}, Case{"ball's body disabled", 2, false},
                   Case{"ball deactivated", 1, false}, Case{"ball destroyed", 1, false},
                   Case{"ball's body off and on again", 2, false}, Case{"ground disabled", 1, true}}) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(boxBody->Contacts().size(), 2u);
        ASSERT_EQ(ballBody->Contacts().size(), 1u);
        const std::string how = c.how;
        if (how == "ball's collider disabled") ballShape->SetEnabled(false);
        if (how == "ball's body disabled") ballBody->SetEnabled(false);
        if (how == "ball deactivated") ball->SetActive(false);
        if (how == "ball destroyed") DestroyImmediate(ball);
        if (how == "ball's body off and on again") {
            ballBody->SetEnabled(false);
            ballBody->SetEnabled(true);
        }
        if (how == "ground disabled") ground->SetEnabled(false);

        EXPECT_EQ(boxBody->Contacts().size(), c.boxLists);
        if (how == "ground disabled") {
            EXPECT_FALSE(Find(boxBody, ground));
            EXPECT_TRUE(Find(boxBody, ballShape));
        } else {
            EXPECT_TRUE(Find(boxBody, ground));
        }
        if (how == "ball's body disabled" || how == "ball's body off and on again") {
            // The ball's collider is still there; only the body it belonged to is not named any more.
            const BodyContact* underBall = Find(boxBody, ballShape);
            ASSERT_TRUE(underBall);
            EXPECT_EQ(underBall->OtherBody, nullptr);
        }
        if (how != "ball destroyed") {
            EXPECT_EQ(ballBody->Contacts().size(), c.ballLists ? 1u : 0u);
        }

        // Back to the stack for the next case.
        if (how == "ground disabled") ground->SetEnabled(true);
        if (how != "ball destroyed") DestroyImmediate(ball);
        DestroyImmediate(box);
        Build();
        Step(30);
    }
}

TEST_F(BodyContacts, KeepingAndReadingTheListsAllocatesNothingOnceWarm) {
    std::vector<Rigidbody*> bodies{boxBody, ballBody};
    for (int i = 0; i < 12; ++i) {
        GameObject* go = Object("Roller", {float(i % 4) * 2.0f - 3.0f, 0.5f, float(i / 4) * 2.0f + 2.0f});
        Sphere(go, 0.5f);
        bodies.push_back(Body(go));
        bodies.back()->SetVelocity({float(i % 3) - 1.0f, 0, 1.5f});
    }
    Step(60);
    test::StartCountingAllocations();
    size_t listed = 0;
    for (int s = 0; s < 60; ++s) {
        Step();
        for (const Rigidbody* rb : bodies)
            for (const BodyContact& c : rb->Contacts()) listed += size_t(c.PointCount);
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_GT(listed, 60u * bodies.size()) << "every body touched something in every step";
}

} // namespace
} // namespace physics_test
