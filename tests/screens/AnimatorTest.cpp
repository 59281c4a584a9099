// The tween animators: starting, restarting, pausing, the start-time jump, enable and disable, and the return to
// the initial values on a game reset except for the identifiers a reset leaves alone.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "animators/AnchorMover.h"
#include "animators/Mover.h"
#include "animators/Rotator.h"
#include "animators/Scaler.h"
#include "animators/TextBlinker.h"
#include "game/GameManagerBase.h"

using namespace engine;

namespace {

// Activation is when an animator records the values it later returns to and, with PlayOnEnable
// set, starts its tween. Tests therefore create it asleep through Make, set its fields, and call
// Wake after that.
class AnimatorTest : public gametest::GameTest {
protected:
    /// An inactive object carrying a new animator, to be configured before it wakes.
    template <class A> A* Make(Vector3 i_Position = {}) {
        GameObject* go = Scene().CreateInactiveGameObject("Animated");
        go->GetTransform()->SetLocalPosition(i_Position);
        return go->AddComponent<A>();
    }
    static void Wake(Component* i_Animator) { i_Animator->GetGameObject()->SetActive(true); }
    static float X(Component* c) { return c->GetTransform()->LocalPosition().x; }
};

} // namespace

TEST_F(AnimatorTest, StartingAgainCompletesTheRunningTweenFirst) {
    auto* mover = Make<Mover>();
    mover->IsLocal = true;
    mover->IsRelative = true;
    mover->FinalPosition = {10, 0, 0};
    Wake(mover);
    mover->StartAnimation();
    // Frames steps at sixty a second and the tween lasts one second, so 30 frames are half way: 5
    // of 10. One frame moves about 0.17, which the 0.2 tolerance covers.
    Frames(30);
    EXPECT_NEAR(X(mover), 5.0f, 0.2f);
    mover->StartAnimation();
    EXPECT_FLOAT_EQ(X(mover), 10.0f) << "the first tween jumped to its end";
    // The second relative tween adds its 10 to the completed 10 and ends at 20; had the first been
    // dropped at 5, it would end at 15. The 61st frame is a margin for rounding.
    Frames(61);
    EXPECT_FLOAT_EQ(X(mover), 20.0f);

    // The restart undoes both runs, from 20 back to 0, so the relative end is 10 again and not 30.
    mover->RestartAnimation();
    EXPECT_FLOAT_EQ(X(mover), 0.0f) << "a restart puts the value back before starting";
    Frames(30);
    mover->PauseAnimation();
    const float paused = X(mover);
    Frames(30);
    EXPECT_FLOAT_EQ(X(mover), paused);
    mover->ContinueAnimation();
    // Thirty frames ran before the pause and 31 run after it, 61 in all; the 30 paused frames in
    // between must not count towards the tween.
    Frames(31);
    EXPECT_FLOAT_EQ(X(mover), 10.0f);
}

TEST_F(AnimatorTest, StartTimeJumpsIntoTheTweenOnlyStrictlyInsideIt) {
    struct Case {
        float startTime, expectedX;
    };
    // Both ends of the one-second tween leave the mover at 0: a start time of 1.0 does not jump to
    // the end. At 0.25 a quarter of the way to 10 is already covered, hence 2.5.
    for (auto c : {Case{0.0f, 0.0f}, Case{1.0f, 0.0f}, Case{0.25f, 2.5f}}) {
        NewScene();
        auto* mover = Make<Mover>();
        mover->FinalPosition = {10, 0, 0};
        mover->StartTime = c.startTime;
        Wake(mover);
        mover->StartAnimation();
        EXPECT_FLOAT_EQ(X(mover), c.expectedX) << "start time " << c.startTime;
        EXPECT_TRUE(mover->Tween.IsPlaying()) << "it plays on from there";
    }
}

TEST_F(AnimatorTest, AGameResetReturnsToTheStartExceptForTheExcludedIdentifiers) {
    struct Case {
        bool useList;
        int id, listId;
        bool reset;
    };
    // UseTweenListID decides which number counts: TweenListID when true, Id when false. In these
    // rows -100 and -90 survive a reset, while k_NoId, -80 and 1 do not. The fourth row is left
    // alone for its Id of -90, although its unused list number, -80, would be reset.
    for (auto c : {Case{false, AnimatorBase::k_NoId, -80, true}, Case{true, 0, -100, false}, Case{true, 0, -90, false},
                   Case{false, -90, -80, false}, Case{true, 0, -80, true}, Case{false, 1, -80, true}}) {
        NewScene();
        auto* scaler = Make<Scaler>();
        scaler->PlayOnEnable = true;
        scaler->FinalScale = {2, 2, 2};
        scaler->LoopCount = -1;
        scaler->LoopType = eLoopType::Yoyo;
        scaler->UseTweenListID = c.useList;
        scaler->Id = c.id;
        scaler->TweenListID = c.listId;
        Wake(scaler);
        // Half a second moves the scale off one, so after the reset it can equal either one or the
        // earlier value, not both.
        Frames(30);
        const Vector3 before = scaler->GetTransform()->LocalScale();
        GameManagerBase::OnGameReset.Raise();
        const Vector3 after = scaler->GetTransform()->LocalScale();
        EXPECT_EQ(after == Vector3::One(), c.reset) << "id " << scaler->FinalID();
        EXPECT_EQ(after == before, !c.reset) << "id " << scaler->FinalID();
        EXPECT_EQ(scaler->IsPlaying(), !c.reset) << "id " << scaler->FinalID();
    }
}

TEST_F(AnimatorTest, DisablingCompletesTheTweenAndEnablingStartsOnlyWithPlayOnEnable) {
    for (bool playOnEnable : {true, false}) {
        NewScene();
        auto* rotator = Make<Rotator>();
        rotator->FinalLocalRotation = {0, 90, 0};
        Wake(rotator);
        rotator->StartAnimation();
        Frames(30);
        // Set after the first wake and before the object is disabled, so the flag decides what the
        // second activation does.
        rotator->PlayOnEnable = playOnEnable;
        rotator->GetGameObject()->SetActive(false);
        EXPECT_EQ(rotator->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0)) << playOnEnable;
        EXPECT_FALSE(rotator->IsPlaying());
        rotator->GetGameObject()->SetActive(true);
        // Activation puts the start rotation back in both cases. With the flag on, the tween then
        // runs to 90 degrees again within 61 frames; without it the rotator stays at identity.
        EXPECT_EQ(rotator->GetTransform()->LocalRotation(), Quaternion::Identity()) << playOnEnable;
        EXPECT_EQ(rotator->IsPlaying(), playOnEnable);
        Frames(61);
        EXPECT_EQ(rotator->GetTransform()->LocalRotation() == Quaternion::Euler(0, 90, 0), playOnEnable);
    }
}

TEST_F(AnimatorTest, EachAnimatorReachesItsEndAndComesBackOnReset) {
    GameObject* canvas = Scene().CreateGameObject("UI");
    canvas->AddComponent<Canvas>();

    auto* mover = Make<Mover>({1, 2, 3});
    mover->FinalPosition = {4, 5, 6};
    auto* rotator = Make<Rotator>();
    rotator->IsLocal = false;
    rotator->FinalLocalRotation = {0, 0, -120};
    auto* scaler = Make<Scaler>();
    scaler->SetInitialScaleStart = true;
    scaler->InitialScale = {0.5f, 0.5f, 0.5f};
    scaler->FinalScale = {1.5f, 1.5f, 1.5f};
    scaler->UpdateFrameIndependant = true;
    auto* anchor = Make<AnchorMover>();
    anchor->GetGameObject()->GetTransform()->SetParent(canvas->GetTransform(), false);
    EnsureRectTransform(anchor->GetGameObject())->SetAnchoredPosition({10, 20});
    anchor->FinalPosition = {100, 50, 0};
    auto* blinker = Make<TextBlinker>();
    blinker->GetGameObject()->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* text = blinker->GetGameObject()->AddComponent<Text>();
    blinker->Initial = Color::White();
    blinker->Final = Color(1, 0, 0, 0.5f);
    SetRefsContext context("test");
    blinker->SetRefs(context);
    for (AnimatorBase* a : std::initializer_list<AnimatorBase*>{mover, rotator, scaler, anchor, blinker}) {
        a->PlayOnEnable = true;
        Wake(a);
    }
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3::One() * 0.5f) << "the scaler starts from its start size";
    Time::SetTimeScale(0.5f);
    // Sixty frames at scale 0.5 are half a second of game time, which puts the mover at (2.5, 3.5,
    // 4.5), but a full second for the scaler with UpdateFrameIndependant. The next 61 bring game
    // time to just over one second.
    Frames(60);
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(1, 2, 3) + (Vector3(4, 5, 6) - Vector3(1, 2, 3)) * 0.5f)
        << "half way on game time";
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3::One() * 1.5f) << "the scaler ignores the time scale";
    Frames(61);
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(4, 5, 6));
    EXPECT_EQ(rotator->GetTransform()->Rotation(), Quaternion::Euler(0, 0, -120));
    EXPECT_EQ(anchor->GetGameObject()->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(100, 50));
    EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 0.5f));

    // Blue is neither end of the blink, so white after the reset shows that Initial was written
    // back.
    text->SetColor(Color::Blue());
    GameManagerBase::OnGameReset.Raise();
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(rotator->GetTransform()->Rotation(), Quaternion::Identity());
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3::One()) << "back to the scale it woke with";
    EXPECT_EQ(anchor->GetGameObject()->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(text->GetColor(), Color::White()) << "the blinker's initial colour";
}
