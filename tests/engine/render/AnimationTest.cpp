// Keyframe clips move named children over game time; the animator switches clips on triggers and integers.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"

using namespace engine;

namespace {

// Builds a one-second clip with two tracks: "Barrel" moves from the origin to i_To, and the empty
// path turns the animated object itself from 0 to 90 degrees about y. The expected poses below are
// fractions of these.
std::shared_ptr<AnimationClip> Clip(const char* i_Name, Vector3 i_To, eWrapMode i_Wrap = eWrapMode::Once) {
    auto c = std::make_shared<AnimationClip>();
    c->Name = i_Name;
    c->WrapMode = i_Wrap;
    c->AddPositionKey("Barrel", 0.0f, {0, 0, 0});
    c->AddPositionKey("Barrel", 1.0f, i_To);
    c->AddRotationKey("", 0.0f, Quaternion::Identity());
    c->AddRotationKey("", 1.0f, Quaternion::Euler(0, 90, 0));
    return c;
}

struct AnimationFixture : ::testing::Test {
    // Declared first because root and barrel are initialised from it, in order of declaration.
    Scene scene;
    GameObject* root = scene.CreateGameObject("Cannon");
    Transform* barrel = scene.CreateGameObject("Barrel", root->GetTransform())->GetTransform();
    void Run(float i_Seconds) {
        // Rounded, not truncated: a float quotient can land just under a whole number and would
        // lose a step.
        for (int i = 0, n = int(std::lround(i_Seconds / 0.05f)); i < n; ++i) scene.Step(0.05f);
    }
};

} // namespace

TEST_F(AnimationFixture, PlaysAClipByNameOnItsChildPaths) {
    Animation* a = root->AddComponent<Animation>();
    a->Clips = {Clip("Fire", {0, 0, -2}), Clip("Other", {5, 0, 0})};
    EXPECT_FALSE(a->Play("Missing"));
    ASSERT_TRUE(a->Play("Fire"));
    EXPECT_TRUE(a->IsPlaying("Fire"));
    // Halfway through the clip: half of -2 on z for the barrel, half of 90 degrees for the root.
    Run(0.5f);
    EXPECT_TRUE(barrel->LocalPosition() == Vector3(0, 0, -1));
    EXPECT_NEAR(root->GetTransform()->LocalEulerAngles().y, 45.0f, 1e-2f);
    Run(0.75f);
    EXPECT_FALSE(a->IsPlaying()) << "a clip played once stops at its end";
    EXPECT_TRUE(barrel->LocalPosition() == Vector3(0, 0, -2)) << "and holds its last pose";
}

TEST_F(AnimationFixture, LoopingAndPingPongClipsWrap) {
    Animation* a = root->AddComponent<Animation>();
    a->Clips = {Clip("Loop", {4, 0, 0}, eWrapMode::Loop), Clip("Bounce", {4, 0, 0}, eWrapMode::PingPong)};
    a->Play("Loop");
    // 1.25 seconds into a one-second loop is 0.25 into the second pass, so x is 4 * 0.25 = 1. The
    // ping-pong clip below runs backwards by then, at 0.75, giving 3.
    Run(1.25f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_NEAR(barrel->LocalPosition().x, 1.0f, 1e-3f);
    a->Play("Bounce");
    Run(1.25f);
    EXPECT_NEAR(barrel->LocalPosition().x, 3.0f, 1e-3f);
}

TEST_F(AnimationFixture, AnimatorFollowsTriggersAndIntegerConditions) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", Clip("Idle", {0, 0, 0}, eWrapMode::Loop));
    controller->AddState("Drive", Clip("Drive", {0, 0, 3}, eWrapMode::Loop));
    controller->AddState("Cheer", Clip("Cheer", {0, 2, 0}), false);
    controller->AddTransition("Idle", "Drive").Conditions = {{AnimatorCondition::eMode::Equals, "Speed", 1}};
    // The empty source name lets this transition start from Drive, which has no transition of its
    // own.
    controller->AddTransition("", "Cheer").Conditions = {{AnimatorCondition::eMode::Trigger, "Win", 0}};
    auto& back = controller->AddTransition("Cheer", "Idle");
    back.HasExitTime = true;
    Animator* an = root->AddComponent<Animator>();
    an->Controller = controller;
    Run(0.1f);
    EXPECT_EQ(an->CurrentState(), "Idle");
    an->SetInteger("Speed", 1);
    Run(0.5f);
    EXPECT_EQ(an->CurrentState(), "Drive");
    EXPECT_GT(barrel->LocalPosition().z, 0.5f);
    // Cleared so that Idle, reached again after Cheer, does not meet its condition and go straight
    // back to Drive.
    an->SetInteger("Speed", 0);
    an->SetTrigger("Win");
    Run(0.05f);
    EXPECT_EQ(an->CurrentState(), "Cheer");
    Run(0.5f);
    EXPECT_EQ(an->CurrentState(), "Cheer") << "the trigger was used up by the transition";
    Run(0.7f);
    EXPECT_EQ(an->CurrentState(), "Idle") << "left after the one-shot clip ended";
    // Starts the one-second clip halfway and poses the barrel at once, with no scene step between:
    // y is 2 * 0.5 = 1.
    an->Play("Cheer", 0.5f);
    EXPECT_NEAR(barrel->LocalPosition().y, 1.0f, 1e-3f);
}
