// Single tweens on the scene's clocks: delays, time scale, loops, relative ends, rotations, punches, callbacks,
// identifiers, kill and complete, destroyed targets, goto, stale handles and callbacks that change the tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// A float tween on a local variable, linear unless set otherwise.
TweenHandle FloatTo(float& i_Value, float i_End, float i_Seconds) {
    // Both lambdas hold a reference to the variable, so it must outlive every step the tween can
    // still take. Linear easing lets the expected values be plain fractions: 0.5 s into a 1 s
    // tween from 0 to 1 gives 0.5.
    return Tween::To([&i_Value] { return i_Value; }, [&i_Value](float v) { i_Value = v; }, i_End, i_Seconds)
        .SetEase(eEase::Linear);
}

// Many small steps instead of one large one, because callbacks, delays and loop ends are counted
// per step.
void Steps(Scene& i_Scene, int i_Count, float i_Delta) {
    for (int i = 0; i < i_Count; ++i) i_Scene.Step(i_Delta);
}

// A stand-in for a UI opacity group, and the shortcut the UI module would write for it.
struct FadeGroup : Behaviour {
    float Alpha = 1.0f;
};

// A null or dead group gives an empty handle, on which later chained calls do nothing. The lambdas
// keep a raw pointer, so SetTarget matters: it lets the tween end with the group, and lets Kill,
// Complete and IsTweening find it by the group.
TweenHandle DOFade(FadeGroup* i_Group, float i_End, float i_Seconds) {
    if (!i_Group || !i_Group->IsAlive()) return {};
    return Tween::To([i_Group] { return i_Group->Alpha; }, [i_Group](float a) { i_Group->Alpha = a; }, i_End, i_Seconds)
        .SetTarget(i_Group);
}

// Records the value a tween on the normal or the late clock has reached when LateUpdate runs.
struct LateReader : Behaviour {
    // Must be set before the first step, since LateUpdate reads through it without a check.
    const float* Value = nullptr;
    // One entry per LateUpdate, so index 0 is the value seen in the first frame.
    std::vector<float> Seen;
    void LateUpdate() override { Seen.push_back(*Value); }
};

} // namespace

// The start value is read when the delay ends, not when the tween is made. Four steps reach 0.4 s,
// still inside the delay of 0.5 s; six more reach 1.0 s, which is 0.5 s of running time.
TEST(Tween, WaitsItsDelayThenReadsItsStartValue) {
    Scene scene;
    float value = 0.0f;
    int starts = 0;
    auto tween = FloatTo(value, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Steps(scene, 4, 0.1f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    value = 2.0f; // changed during the delay: the tween starts from here
    Steps(scene, 6, 0.1f);
    EXPECT_EQ(starts, 1);
    // Half way from the changed start of 2 to 10 is 6. Had the start been read at creation, this
    // would be 5.
    EXPECT_NEAR(value, 2.0f + 8.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-5f);
    Steps(scene, 5, 0.1f);
    // Compared exactly: the final step has to land on the end value itself, not on an
    // interpolation close to it.
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(starts, 1);
}

TEST(Tween, FollowsTheTimeScaleUnlessIndependent) {
    struct Case {
        float scale;
        bool independent;
        float expected; // after 0.5 s of real time on a 1 s linear tween
    };
    // Scaled tweens advance by real time times the scale, so 0.5 s at scale 0.5 gives 0.25, and at
    // scale 0 nothing moves. Independent ones reach 0.5 at either scale.
    for (auto c :
         {Case{1.0f, false, 0.5f}, {0.5f, false, 0.25f}, {0.0f, false, 0.0f}, {0.5f, true, 0.5f}, {0.0f, true, 0.5f}}) {
        // A new scene for each case, so that no tween of the case before is still being stepped.
        Scene scene;
        Time::SetTimeScale(c.scale);
        float value = 0.0f;
        FloatTo(value, 1.0f, 1.0f).SetUpdate(eUpdateType::Normal, c.independent);
        Steps(scene, 5, 0.1f);
        EXPECT_NEAR(value, c.expected, 1e-4f) << "scale " << c.scale << (c.independent ? " independent" : "");
    }
}

TEST(Tween, RunsOnItsClock) {
    Scene scene;
    float normal = 0.0f, late = 0.0f, fixed = 0.0f, manual = 0.0f;
    FloatTo(normal, 1.0f, 1.0f);
    FloatTo(late, 1.0f, 1.0f).SetUpdate(eUpdateType::Late);
    FloatTo(fixed, 1.0f, 1.0f).SetUpdate(eUpdateType::Fixed);
    FloatTo(manual, 1.0f, 1.0f).SetUpdate(eUpdateType::Manual);
    auto* readNormal = scene.CreateGameObject("A")->AddComponent<LateReader>();
    auto* readLate = scene.CreateGameObject("B")->AddComponent<LateReader>();
    readNormal->Value = &normal;
    readLate->Value = &late;
    // Two frames of 0.05 s. The readers keep what each frame's LateUpdate saw, while the variables
    // hold the state after both frames.
    Steps(scene, 2, 0.05f);
    // Normal-clock tweens have moved by LateUpdate; late-clock ones move after it.
    EXPECT_NEAR(readNormal->Seen.at(0), 0.05f, 1e-5f);
    // The late tween still stands at its start during the first LateUpdate, although it has moved
    // in both frames by the time the next line reads it.
    EXPECT_EQ(readLate->Seen.at(0), 0.0f);
    EXPECT_NEAR(late, 0.1f, 1e-5f);
    // Fixed steps of 0.02 s: five of them in 0.1 s; the manual clock has not moved.
    EXPECT_NEAR(fixed, 0.1f, 1e-5f);
    EXPECT_EQ(manual, 0.0f);
    // Only the manual tween answers to this call; the normal one keeps the 0.1 it got from the two
    // frames.
    Tween::ManualUpdate(0.25f, 0.25f);
    EXPECT_NEAR(manual, 0.25f, 1e-5f);
    EXPECT_NEAR(normal, 0.1f, 1e-5f);
}

// Restart begins each loop at the start value, Yoyo runs every second loop backwards, and
// Incremental starts each loop where the last one ended. At 1.25 s these give 0.25, 0.75 and 1.25.
// A loop count of -1 goes on without end.
TEST(Tween, Loops) {
    struct Case {
        eLoopType type;
        int loops;
        float time;
        float expected;
        bool active;
    };
    // The finished cases show where each type comes to rest: two yoyo loops end back at 0, three
    // end at 1. In the endless yoyo at 5.25 s the sixth loop is running, which goes backwards,
    // hence 0.75.
    const Case cases[] = {
        {eLoopType::Restart, 2, 0.5f, 0.5f, true},        {eLoopType::Restart, 2, 1.25f, 0.25f, true},
        {eLoopType::Restart, 2, 2.0f, 1.0f, false},       {eLoopType::Yoyo, 2, 1.25f, 0.75f, true},
        {eLoopType::Yoyo, 2, 2.0f, 0.0f, false},          {eLoopType::Yoyo, 3, 3.0f, 1.0f, false},
        {eLoopType::Incremental, 2, 1.25f, 1.25f, true},  {eLoopType::Incremental, 2, 2.0f, 2.0f, false},
        {eLoopType::Restart, -1, 5.25f, 0.25f, true},     {eLoopType::Yoyo, -1, 5.25f, 0.75f, true},
        {eLoopType::Incremental, -1, 5.25f, 5.25f, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        float value = 0.0f;
        int steps = 0, completes = 0;
        auto tween =
            FloatTo(value, 1.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
                ++completes;
            });
        // A quarter second is exact in binary, so the steps add up to the case's time without
        // drift: 1.25 s is five steps.
        Steps(scene, int(std::lround(c.time / 0.25f)), 0.25f);
        const std::string label = "loop type " + std::to_string(int(c.type)) + " x" + std::to_string(c.loops) + " at " +
                                  std::to_string(c.time);
        EXPECT_NEAR(value, c.expected, 1e-4f) << label;
        EXPECT_EQ(tween.IsActive(), c.active) << label;
        // One step callback for each whole loop passed, the last one included: 1 at 1.25 s, 2 at
        // 2.0 s, 5 at 5.25 s. The small addition keeps floor from dropping a loop through
        // rounding.
        EXPECT_EQ(steps, int(std::floor(c.time + 1e-4f))) << label;
        // Completion is reported once for the whole tween, not per loop, so endless tweens stay at
        // 0.
        EXPECT_EQ(completes, c.active ? 0 : 1) << label;
    }
}

TEST(Tween, RelativeEndsAddToTheStartValue) {
    Scene scene;
    Transform* t = scene.CreateGameObject("Mover")->GetTransform();
    t->SetPosition({1, 2, 3});
    // The end is read as an offset: (1, 2, 3) plus (1, 0, -1) is (2, 2, 2).
    DOMove(t, {1, 0, -1}, 1.0f).SetRelative().SetEase(eEase::Linear);
    float value = 5.0f;
    // Relative and incremental together: each loop adds -2, so the value goes from 5 to 3 after
    // one second and to 1 after two.
    FloatTo(value, -2.0f, 1.0f).SetRelative().SetLoops(2, eLoopType::Incremental);
    Steps(scene, 4, 0.25f);
    EXPECT_EQ(t->Position(), Vector3(2, 2, 2));
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    Steps(scene, 4, 0.25f);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    // The move ended a second earlier, so the further steps must leave the position alone.
    EXPECT_EQ(t->Position(), Vector3(2, 2, 2));
}

TEST(Tween, RotationsTakeTheShortArcOrTurnByRelativeAngles) {
    Scene scene;
    Transform* needle = scene.CreateGameObject("Needle")->GetTransform();
    Transform* table = scene.CreateGameObject("Turntable")->GetTransform();
    Transform* tilted = scene.CreateGameObject("Tilted")->GetTransform();
    Transform* still = scene.CreateGameObject("Still")->GetTransform();
    needle->SetLocalEulerAngles({0, 0, 60});
    tilted->SetRotation(Quaternion::Euler(0, 0, 90));
    DOLocalRotate(needle, {0, 0, -60}, 1.0f).SetEase(eEase::Linear);
    // Relative angles are added as a turn, not as a target orientation, so the loops can build up
    // past 180 degrees: 45 after half a second, 225 after two and a half.
    DORotate(table, {0, 90, 0}, 1.0f).SetRelative().SetEase(eEase::Linear).SetLoops(-1, eLoopType::Incremental);
    DORotate(tilted, {0, 90, 0}, 1.0f).SetRelative();
    // Without SetRelative this is an orientation to reach, and 360 degrees is the one the object
    // already has.
    DORotate(still, {0, 360, 0}, 1.0f);
    Steps(scene, 2, 0.25f);
    EXPECT_EQ(needle->LocalRotation(), Quaternion::Identity()) << "half way from +60 to -60 is 0, not 180";
    EXPECT_EQ(table->Rotation(), Quaternion::Euler(0, 45, 0));
    Steps(scene, 8, 0.25f);
    EXPECT_EQ(needle->LocalRotation(), Quaternion::Euler(0, 0, -60));
    // Two and a half quarter turns: the incremental loops keep turning past each loop's end.
    EXPECT_EQ(table->Rotation(), Quaternion::Euler(0, 225, 0));
    // A relative turn is about the object's own up axis, not the world's.
    EXPECT_EQ(tilted->Rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(still->Rotation(), Quaternion::Identity());
}

TEST(Tween, PunchSwingsAlternateShrinkAndReturnExactly) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // The cases cover a single swing, even and odd counts, full and partial elasticity, and zero
    // elasticity, where the swings to the other side are missing.
    for (auto c : {Case{1, 1.0f}, {4, 0.66f}, {7, 0.66f}, {7, 1.0f}, {5, 0.0f}}) {
        Scene scene;
        Transform* t = scene.CreateGameObject("Button")->GetTransform();
        t->SetLocalScale({1, 1, 1});
        auto punch = DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 1.0f, c.vibrato, c.elasticity);
        std::vector<float> x;
        // 400 steps make up the full second. The fine spacing puts a sample close enough to each
        // peak for the 2e-3 tolerance below.
        for (int i = 0; i < 400; ++i) {
            scene.Step(1.0f / 400.0f);
            x.push_back(t->LocalScale().x - 1.0f);
        }
        const std::string label =
            "vibrato " + std::to_string(c.vibrato) + " elasticity " + std::to_string(c.elasticity);
        EXPECT_EQ(t->LocalScale(), Vector3(1, 1, 1)) << label;
        // Checks the raw float, so even a rounding residue left in the scale would fail.
        EXPECT_EQ(t->LocalScale().x, 1.0f) << label << ": exactly the start value";
        EXPECT_FALSE(punch.IsActive()) << label;
        // Extremes: where the motion turns round, away from the start value.
        std::vector<float> extremes;
        float direction = 0.0f;
        for (size_t i = 1; i < x.size(); ++i) {
            const float d = x[i] - x[i - 1];
            // Flat steps carry no direction. Skipping them keeps the last real one, so a turn
            // across a plateau is still noticed.
            if (d == 0.0f) continue;
            // A turn is a change of sign between neighbouring differences. Turns within 1e-4 of
            // the start value are left out: with zero elasticity the motion also turns there,
            // between two swings.
            if (direction != 0.0f && (d > 0.0f) != (direction > 0.0f) && std::fabs(x[i - 1]) > 1e-4f)
                extremes.push_back(x[i - 1]);
            direction = d;
        }
        // Without elasticity only the outward swings remain, which are every second one: a vibrato
        // of 5 leaves 3.
        const int expected = c.elasticity > 0.0f ? c.vibrato : (c.vibrato + 1) / 2;
        ASSERT_EQ(int(extremes.size()), expected) << label;
        EXPECT_NEAR(extremes[0], 0.2f, 2e-3f) << label << ": the first swing is the full punch";
        // Each swing is opposite to the one before and smaller than the last one on its side.
        const size_t side = c.elasticity > 0.0f ? 2 : 1;
        // With alternating swings the one on the same side is two back; with zero elasticity all
        // are on one side, so it is the one just before.
        for (size_t i = 1; i < extremes.size(); ++i) {
            if (c.elasticity > 0.0f) {
                EXPECT_LT(extremes[i] * extremes[i - 1], 0.0f) << label << " swing " << i;
            }
            if (i >= side) {
                EXPECT_LT(std::fabs(extremes[i]), std::fabs(extremes[i - side])) << label << " swing " << i;
            }
        }
        if (c.elasticity > 0.0f && c.vibrato > 1) {
            // The second swing is reduced by one part in vibrato and then by the elasticity: with
            // 4 and 0.66 it is -0.2 * 0.75 * 0.66, or -0.099.
            EXPECT_NEAR(extremes[1], -0.2f * (1.0f - 1.0f / float(c.vibrato)) * c.elasticity, 2e-3f) << label;
        }
        if (c.elasticity == 0.0f) {
            for (float v : x) EXPECT_GE(v, -1e-6f) << label << ": no swing below the start";
        }
    }
}

TEST(Tween, CallbacksRunInOrder) {
    Scene scene;
    float value = 0.0f;
    std::string log;
    FloatTo(value, 1.0f, 1.0f)
        .SetLoops(2)
        .OnStart([&] { log += 'S'; })
        .OnUpdate([&] { log += 'U'; })
        .OnStepComplete([&] { log += 'T'; })
        .OnComplete([&] { log += 'C'; })
        .OnKill([&] { log += 'K'; });
    // Two loops of four steps use up eight; the ninth must add nothing to the log.
    Steps(scene, 9, 0.25f);
    // The loop callback follows the update that reaches the loop's end, and the last one comes
    // before completion. OnKill also runs after a natural end, as the final callback.
    EXPECT_EQ(log, "SUUUUTUUUUTCK");

    // Killed by hand: OnKill without OnComplete; killed again: nothing more.
    log.clear();
    auto tween = FloatTo(value, 0.0f, 1.0f).OnComplete([&] { log += 'C'; }).OnKill([&] { log += 'K'; });
    Steps(scene, 2, 0.25f);
    tween.Kill();
    tween.Kill();
    EXPECT_EQ(log, "K");
    // Killing leaves the value where it was: half way from 1 back to 0.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST(Tween, KillOrCompleteByIdAndTarget) {
    Scene scene;
    auto* group = scene.CreateGameObject("Group")->AddComponent<FadeGroup>();
    auto* owner = scene.CreateGameObject("Owner")->AddComponent<FadeGroup>();
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    int completes = 0;
    FloatTo(a, 1.0f, 1.0f).SetId(7);
    FloatTo(b, 1.0f, 1.0f).SetId(8).OnComplete([&] { ++completes; });
    FloatTo(c, 1.0f, 1.0f).SetId(owner); // identified by a component, as a toggle does with its own tweens
    // Text identifiers are matched by content, since the Kill below builds a new string.
    FloatTo(d, 1.0f, 1.0f).SetId(std::to_string(group->GetInstanceID()));
    FloatTo(e, 1.0f, 1.0f); // no identifier
    auto fade = DOFade(group, 0.0f, 1.0f).SetEase(eEase::Linear);
    scene.Step(0.25f);

    EXPECT_EQ(Tween::Kill(7), 1);
    // With true, the tween is first brought to its end and reports completion, then it is removed.
    EXPECT_EQ(Tween::Kill(8, true), 1);
    EXPECT_EQ(Tween::Kill(owner), 1);
    EXPECT_EQ(Tween::Kill(std::to_string(group->GetInstanceID())), 1);
    EXPECT_EQ(Tween::Kill(0), 0) << "0 is not the identifier of tweens without one";
    // No identifier was set on the fade; it is found through the target that DOFade gave it.
    EXPECT_EQ(Tween::Complete(group), 1);
    EXPECT_EQ(Tween::Kill(7), 0);
    scene.Step(0.25f);
    EXPECT_NEAR(a, 0.25f, 1e-5f) << "killed where it was";
    EXPECT_EQ(b, 1.0f) << "completed, then killed";
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(c, 0.25f, 1e-5f);
    EXPECT_NEAR(d, 0.25f, 1e-5f);
    EXPECT_NEAR(e, 0.5f, 1e-5f) << "untouched";
    EXPECT_EQ(group->Alpha, 0.0f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(Tween::IsTweening(group));
    EXPECT_FALSE(Tween::IsTweening(8));
    // Only the tween on e is left.
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST(Tween, KillAllSparesTheExcludedIds) {
    Scene scene;
    float v[5] = {};
    int completes = 0;
    const int ids[] = {-90, 1, 0, 5, -100};
    // The tween at index 2 gets 0 as a real identifier, unlike the one on none below, which gets
    // no identifier.
    for (int i = 0; i < 5; ++i) FloatTo(v[i], 1.0f, 1.0f).SetId(ids[i]).OnComplete([&] { ++completes; });
    float none = 0.0f;
    FloatTo(none, 1.0f, 1.0f);
    Steps(scene, 2, 0.25f);
    const std::vector<int> excluded = {-100, -90, 1};
    // The three killed are those with 0 and 5 and the one without an identifier, which no
    // exclusion can spare.
    EXPECT_EQ(Tween::KillAll(false, excluded), 3);
    scene.Step(0.25f);
    EXPECT_NEAR(v[0], 0.75f, 1e-5f);
    EXPECT_NEAR(v[1], 0.75f, 1e-5f);
    EXPECT_NEAR(v[4], 0.75f, 1e-5f);
    EXPECT_NEAR(v[2], 0.5f, 1e-5f) << "identifier 0 is killed";
    EXPECT_NEAR(v[3], 0.5f, 1e-5f);
    EXPECT_NEAR(none, 0.5f, 1e-5f);
    EXPECT_EQ(completes, 0) << "killing does not complete";
    // No exclusions this time, so the three spared tweens jump to their ends and report
    // completion.
    EXPECT_EQ(Tween::KillAll(true), 3);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, DestroyedTargetsEndTheirTweensSilently) {
    Scene scene;
    GameObject* button = scene.CreateGameObject("Button");
    auto* group = scene.CreateGameObject("Group")->AddComponent<FadeGroup>();
    int callbacks = 0;
    auto scale = DOScale(button->GetTransform(), 2.0f, 1.0f).OnKill([&] { ++callbacks; });
    auto fade = DOFade(group, 0.0f, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    scene.Step(0.25f);
    Destroy(button); // freed at the end of this frame; the tween must not touch it afterwards
    scene.Step(0.25f);
    // Ends the fade at once, so its handle is inactive on the next lines without another step.
    DestroyImmediate(group);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fade.IsActive());
    Steps(scene, 4, 0.25f);
    // Neither OnKill nor OnComplete may run for a lost target, as a callback could well use the
    // object that is gone.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // Destroyed by the tween's own start callback: the getter and setter are never called.
    auto* late = scene.CreateGameObject("Late")->AddComponent<FadeGroup>();
    bool touched = false;
    // The comma expression records the call and still returns a start value. It depends on OnStart
    // running before the getter: the target is destroyed in between, and the tween has to notice
    // that before reading or writing.
    Tween::To([&touched] { return touched = true, 0.0f; }, [&touched](float) { touched = true; }, 1.0f, 1.0f)
        .SetTarget(late)
        .OnStart([late] { DestroyImmediate(late); });
    scene.Step(0.25f);
    EXPECT_FALSE(touched);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, GotoPauseAndRestart) {
    Scene scene;
    float value = 0.0f;
    int starts = 0, completes = 0;
    auto tween = FloatTo(value, 10.0f, 2.0f).SetDelay(1.0f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    // Goto counts from the end of the delay, so 1.0 of 2 s is half way, 5. The next two steps go
    // on from there to 7.5.
    tween.Goto(1.0f); // skips the delay
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_NEAR(tween.Elapsed(), 1.0f, 1e-6f);
    Steps(scene, 2, 0.25f);
    EXPECT_NEAR(value, 7.5f, 1e-5f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Steps(scene, 2, 0.25f);
    tween.Goto(0.5f);
    Steps(scene, 2, 0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-5f) << "goto keeps a paused tween paused";
    tween.Play();
    tween.Restart(); // back to the start value, then the delay again
    EXPECT_EQ(value, 0.0f);
    Steps(scene, 2, 0.25f);
    EXPECT_EQ(value, 0.0f);
    // One more second: the first half uses up the rest of the delay, the second half moves the
    // value a quarter of the way.
    Steps(scene, 4, 0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    // Neither the jumps nor the restart run OnStart a second time.
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    // A time past the end is held at the end and finishes the tween as if it had run there.
    tween.Goto(5.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST(Tween, CompleteOfInfiniteLoopsEndsTheCurrentForwardLoop) {
    Scene scene;
    float restart = 0.0f, yoyo = 0.0f;
    FloatTo(restart, 1.0f, 1.0f).SetLoops(-1).SetId(1);
    FloatTo(yoyo, 1.0f, 1.0f).SetLoops(-1, eLoopType::Yoyo).SetId(1);
    Steps(scene, 6, 0.25f); // 1.5 s: the yoyo is on its way back
    EXPECT_EQ(Tween::Kill(1, true), 2);
    EXPECT_EQ(restart, 1.0f);
    // Ending the loop it was in would put the yoyo at 0; completion takes the forward end instead.
    EXPECT_EQ(yoyo, 1.0f);
}

TEST(Tween, VirtualTweensAndDelayedCalls) {
    Scene scene;
    std::vector<float> values;
    Tween::Virtual(0.0f, 100.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(eEase::Linear);
    bool gameCall = false, realCall = false, cancelled = false;
    Tween::DelayedCall(
        0.5f, [&] { gameCall = true; }, false);
    Tween::DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    Tween::DelayedCall(
        0.5f, [&] { cancelled = true; }, true)
        .SetId("412");
    // Game time stops, while 0.6 s of real time pass: enough for the two calls on real time, not
    // for the one on game time.
    Time::SetTimeScale(0.0f);
    Steps(scene, 3, 0.2f);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    // Either is accepted: no call at all at scale 0, or repeated calls with the start value.
    EXPECT_TRUE(values.empty() || values.back() == 0.0f);
    Tween::Kill("412"); // already fired: nothing left to kill
    EXPECT_TRUE(cancelled);

    cancelled = false;
    Tween::DelayedCall(
        0.5f, [&] { cancelled = true; }, true)
        .SetId("412");
    scene.Step(0.2f);
    EXPECT_EQ(Tween::Kill("412"), 1);
    Time::SetTimeScale(1.0f);
    Steps(scene, 5, 0.2f);
    EXPECT_FALSE(cancelled) << "a killed delayed call never runs";
    EXPECT_TRUE(gameCall);
    EXPECT_EQ(values.back(), 100.0f);
    // The five steps give 20, 40, 60, 80 and 100, so the third from the end is 60.
    EXPECT_NEAR(values[values.size() - 3], 60.0f, 1e-3f);
}

TEST(Tween, StaleHandlesNeverReachANewTween) {
    Scene scene;
    float a = 0.0f, b = 0.0f;
    auto first = FloatTo(a, 1.0f, 0.1f);
    scene.Step(0.2f);
    EXPECT_FALSE(first.IsActive());
    // Taken after the first tween has ended, so that an unchanged size below proves its record was
    // used again.
    const int pool = scene.Module<TweenManager>().PoolSize();
    auto second = FloatTo(b, 1.0f, 1.0f); // reuses the first one's record
    EXPECT_EQ(scene.Module<TweenManager>().PoolSize(), pool);
    // These calls go through the old handle while its record belongs to the second tween. Any of
    // them getting through would stop it, pause it or change its loops.
    first.Kill();
    first.Pause();
    first.SetLoops(5);
    Steps(scene, 2, 0.25f);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_FALSE(first == second);
    TweenHandle empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Elapsed(), 0.0f);

    // A handle from another scene does not reach this scene's tweens.
    TweenHandle fromOther;
    {
        Scene other;
        float c = 0.0f;
        fromOther = FloatTo(c, 1.0f, 1.0f);
    }
    // Makes the outer scene current again, so that the foreign handle is used while a live tween
    // is there to be hit by mistake.
    scene.MakeCurrent();
    fromOther.Kill();
    EXPECT_TRUE(second.IsActive());
}

TEST(Tween, CallbacksMayCreateKillAndCompleteTweens) {
    Scene scene;
    float a = 0.0f, b = 0.0f, c = 0.0f, chained = 0.0f;
    std::string log;
    // Completes itself from its own update: the request waits until the update is over.
    FloatTo(a, 1.0f, 1.0f)
        .OnUpdate([&] {
            log += 'u';
            // The extra update that completion causes runs this callback again, and with it this
            // request. That must not start another round, or the log would grow beyond "uuc".
            Tween::Complete(1);
        })
        .SetId(1)
        .OnComplete([&] { log += 'c'; });
    // Kills every tween (itself included) from its update, with a capture too large to be stored in place.
    std::string big(64, 'x');
    // The text is captured by copy and read after KillAll has ended this very tween, so the
    // callback object has to live until the call returns.
    FloatTo(b, 1.0f, 1.0f).SetDelay(0.5f).OnUpdate([&, big] {
        Tween::KillAll();
        log += big.substr(0, 1);
    });
    // Starts another tween when it ends; that one runs from the next update on.
    FloatTo(c, 1.0f, 0.2f).OnComplete([&] { FloatTo(chained, 1.0f, 1.0f).SetId(2); });
    scene.Step(0.2f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, "uuc") << "the deferred completion updates once more, then completes";
    EXPECT_EQ(c, 1.0f);
    // Created during this step, the new tween must not also be advanced by it.
    EXPECT_EQ(chained, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(2));
    scene.Step(0.2f);
    EXPECT_NEAR(chained, 0.2f, 1e-5f);
    EXPECT_EQ(log, "uuc");
    scene.Step(0.2f); // the delayed one starts, updates once and kills everything
    EXPECT_EQ(log, "uucx");
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // At 0.6 s in all, the delay of 0.5 s has been over for 0.1 s. The other tween keeps its 0.2,
    // since it is killed before it moves in this step.
    EXPECT_NEAR(b, 0.1f, 1e-5f);
    EXPECT_NEAR(chained, 0.2f, 1e-5f);

    // Replaces its own update callback while that callback runs, then still reads its own captures.
    log.clear();
    float d = 0.0f;
    auto self = FloatTo(d, 1.0f, 1.0f);
    // The handle is copied into the callback, which then swaps itself out. The running one must
    // survive the swap, because it still reads its text; the new one takes over from the second
    // step, giving "xn".
    self.OnUpdate([&, big, self] {
        self.OnUpdate([&] { log += 'n'; });
        log += big.substr(0, 1);
    });
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(log, "xn");
}
