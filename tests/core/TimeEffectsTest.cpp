// Time-scale effects on real time: the kill sequence (freeze frame, then slow motion), easing, infinite requests,
// and the physics step scaled with the time scale.
#include <vector>

#include "GameTestSupport.h"
#include "game/ZellFreezeFrame.h"
#include "game/ZellTimeManager.h"
#include "game/ZellTimeModifier.h"

using namespace gametest;

namespace {

// Frames of 1/64 s, so every duration below is exact in binary.
constexpr float kFrame = 1.0f / 64.0f;

class TimeEffectsTest : public GameTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the next line already puts an object into the
        // scene.
        GameTest::SetUp();
        Scene().CreateGameObject("Time")->AddComponent<ZellTimeManager>();
        Frames(1, kFrame); // Start: remembers the initial steps
    }
    /// The engine time scale after each of `i_Count` frames.
    std::vector<float> Scales(int i_Count) {
        std::vector<float> scales;
        for (int i = 0; i < i_Count; ++i) {
            // The scale is read after the frame has run, so the first entry already shows what a
            // request made before the call did in its first frame.
            Frames(1, kFrame);
            scales.push_back(engine::Time::TimeScale());
        }
        return scales;
    }
};

std::vector<float> Repeat(float i_Value, int i_Count) { return std::vector<float>(size_t(i_Count), i_Value); }
// Takes `a` by value and extends that copy, so calls can be nested without changing the caller's
// lists.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(TimeEffectsTest, AKillFreezesAfterTheSlowMotionAndThenReturnsToNormal) {
    ZellFreezeFrame::Instance()->FreezeFrameDuration = 2 * kFrame;
    // Requests stack up and the newest one rules. The freeze is asked for first, so it waits under
    // the slow motion and gets its turn when that ends.
    ZellFreezeFrame::Instance()->FreezeFrame();
    ZellTimeManager::Instance()->SlowWithDuration(); // 0.5 for 1 real second, no easing
    const int stepsBefore = Scene().Clock().FixedStepCount;
    // 64 frames of 1/64 s are exactly the one real second of slow motion; the next two frames are
    // the freeze of 2/64 s.
    std::vector<float> scales = Scales(64);
    const int slowSteps = Scene().Clock().FixedStepCount - stepsBefore;
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f) << "half the step at half the scale";
    scales = Join(scales, Scales(2));
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f) << "a freeze keeps the last step";
    const int frozenSteps = Scene().Clock().FixedStepCount - stepsBefore - slowSteps;
    scales = Join(scales, Scales(2));

    EXPECT_EQ(scales, Join(Join(Repeat(0.5f, 64), Repeat(0.0f, 2)), Repeat(1.0f, 2)));
    // One real second at scale 0.5 is 0.5 s of game time, and 0.5 / 0.01 gives 50 steps, as many
    // as 1 / 0.02 at full speed. The tolerance of one covers a step that falls on the edge of the
    // measured span.
    EXPECT_NEAR(slowSteps, 50, 1) << "slowed physics keeps its steps per real second";
    EXPECT_LE(frozenSteps, 1) << "only a step already due when the freeze began";
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(ZellTimeManager::Instance()->Requests().empty());
}

TEST_F(TimeEffectsTest, AnEasedRequestApproachesItsScaleAndEasesBack) {
    // With easing on, the scale moves towards its target by a fraction each frame instead of
    // jumping there. The duration of 0.5 s covers the 32 frames sampled first.
    GameConfig::Instance()->GamePlay.GeneralParameters.ShouldLerp = true;
    GameConfig::Instance()->GamePlay.GeneralParameters.TimeScaleDuration = 0.5f;
    ZellTimeManager::Instance()->SlowWithDuration();
    const std::vector<float> going = Scales(32);
    // The way from 1 to 0.5 is 0.5 long and a frame covers 1/64 of it: 1 - 0.5 / 64 = 0.9921875.
    EXPECT_FLOAT_EQ(going[0], 1.0f - 0.5f * kFrame) << "one frame's fraction of the way";
    for (size_t i = 1; i < going.size(); ++i) EXPECT_LT(going[i], going[i - 1]);
    // The request runs out well before the scale reaches 0.5, so the duration limits the time
    // spent easing and does not promise that the target is reached.
    EXPECT_GT(going.back(), 0.6f);
    const std::vector<float> back = Scales(8);
    for (size_t i = 1; i < back.size(); ++i) EXPECT_GT(back[i], back[i - 1]) << "eases back, not a snap";
    EXPECT_LT(back.back(), 1.0f);
}

TEST_F(TimeEffectsTest, InfiniteRequestsStayUntilAReset) {
    // This freeze lies under the endless request made below. It must neither show through during
    // the 300 frames nor come up after the reset.
    ZellFreezeFrame::Instance()->FreezeFrame();
    ZellTimeModifier* modifier = Scene().CreateGameObject("Modifier")->AddComponent<ZellTimeModifier>();
    modifier->TargetTimeScale = 0.25f;
    modifier->SlowMoWithoutDuration();
    // 300 frames are about 4.7 real seconds, far beyond the timed requests used in the other
    // tests.
    EXPECT_EQ(Scales(300), Repeat(0.25f, 300));
    modifier->ResetTimeScale();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "at once";
    EXPECT_TRUE(ZellTimeManager::Instance()->Requests().empty()) << "with everything below it";
    // A freeze left on the stack would show up here as a scale of 0.
    EXPECT_EQ(Scales(3), Repeat(1.0f, 3));
}

TEST_F(TimeEffectsTest, UnfreezeOnAnEmptyStackResetsAtOnceAndTheStepFollowsTheScale) {
    ZellTimeManager& time = *ZellTimeManager::Instance();
    time.SetTimeScale(0.0f);
    // Scaling the step by 0 would give a step of no length, so the step in force is kept instead.
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f) << "scale 0 keeps the step";
    time.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f);
    // The longest allowed frame is scaled as well: 1/3 s at half the scale is about 0.167 s.
    EXPECT_FLOAT_EQ(engine::Time::MaximumDeltaTime(), 0.5f / 3.0f);
    // No request was ever made, since SetTimeScale sets the scale directly. Unfreeze must still
    // bring back the scale and the step remembered at Start.
    time.Unfreeze();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
}
