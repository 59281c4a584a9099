// Sequences: where Append, Join, Insert, Prepend, callbacks and intervals place things, loops, tweens chained on
// one value, nesting, ownership of the children, destroyed targets, complete, goto and restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Core.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

TweenHandle FloatTo(float& i_Value, float i_End, float i_Seconds) {
    return Tween::To([&i_Value] { return i_Value; }, [&i_Value](float v) { i_Value = v; }, i_End, i_Seconds)
        .SetEase(eEase::Linear);
}

// Linear progress of a 0 -> 1 child placed at `start` for `length` seconds, at sequence time `t`.
float Progress(float t, float start, float length) { return std::clamp((t - start) / length, 0.0f, 1.0f); }

} // namespace

TEST(Sequence, PlacesChildrenWhereEachOperationSays) {
    Scene scene;
    float a = 0, b = 0, c = 0, d = 0, p = 0;
    float calledAt = -1.0f;
    auto seq = Tween::Sequence();
    seq.Append(FloatTo(a, 1.0f, 1.0f))
        .Append(FloatTo(b, 1.0f, 1.0f))
        .Join(FloatTo(c, 1.0f, 0.5f))          // with b
        .Insert(0.25f, FloatTo(d, 1.0f, 0.5f)) // moved on by the prepend below
        .Prepend(FloatTo(p, 1.0f, 0.5f))       // everything else starts 0.5 s later
        .AppendInterval(0.5f)
        .AppendCallback([&] { calledAt = seq.Elapsed(); });
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);
    struct Placed {
        const float* value;
        float start, length;
        const char* name;
    };
    const Placed placed[] = {{&p, 0.0f, 0.5f, "p"},
                             {&a, 0.5f, 1.0f, "a"},
                             {&d, 0.75f, 0.5f, "d"},
                             {&b, 1.5f, 1.0f, "b"},
                             {&c, 1.5f, 0.5f, "c"}};
    for (int frame = 1; frame <= 13; ++frame) {
        scene.Step(0.25f);
        const float t = std::min(3.0f, 0.25f * float(frame));
        for (const Placed& x : placed)
            EXPECT_NEAR(*x.value, Progress(t, x.start, x.length), 1e-4f) << x.name << " at " << t;
        if (frame < 12) {
            EXPECT_EQ(calledAt, -1.0f) << "at " << t;
        }
    }
    EXPECT_FLOAT_EQ(calledAt, 3.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, CallbacksAndIntervalsRepeatWithItsLoops) {
    Scene scene;
    float a = 0.0f;
    std::string log;
    auto seq = Tween::Sequence()
                   .Append(FloatTo(a, 1.0f, 1.0f))
                   .InsertCallback(0.5f, [&] { log += 'a'; })
                   .AppendCallback([&] { log += 'b'; })
                   .PrependInterval(0.5f)
                   .SetLoops(3)
                   .OnStepComplete([&] { log += '|'; })
                   .OnComplete([&] { log += 'C'; });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(seq.Duration(true), 4.5f);
    scene.Step(0.25f);
    EXPECT_EQ(a, 0.0f) << "inside the prepended interval";
    for (int i = 0; i < 3; ++i) scene.Step(0.25f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(log, "a") << "the inserted callback moved with the interval to 1.0";
    for (int i = 0; i < 3; ++i)
        scene.Step(0.25f); // 1.75 s: into the second loop, which starts from the beginning again
    EXPECT_EQ(log, "ab|");
    EXPECT_EQ(a, 0.0f);
    for (int i = 0; i < 12; ++i) scene.Step(0.25f);
    EXPECT_EQ(log, "ab|ab|ab|C");
    EXPECT_EQ(a, 1.0f);
}

TEST(Sequence, ChainsTweensOnOneValueAndPlaysBackOnYoyo) {
    Scene scene;
    float x = 0.0f;
    auto seq = Tween::Sequence().Append(FloatTo(x, 1.0f, 1.0f)).Append(FloatTo(x, 0.5f, 1.0f));
    seq.SetLoops(2, eLoopType::Yoyo);
    // Every 0.5 s: the second tween starts from where the first ended; on the way back the earlier tween wins
    // its half.
    for (float expected : {0.5f, 1.0f, 0.75f, 0.5f, 0.75f, 1.0f, 0.5f, 0.0f}) {
        scene.Step(0.25f);
        scene.Step(0.25f);
        EXPECT_NEAR(x, expected, 1e-5f) << "at " << seq.Elapsed();
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, OwnsItsChildrenAndNests) {
    Scene scene;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    auto inner = Tween::Sequence().Append(FloatTo(b, 1.0f, 0.5f)).Append(FloatTo(c, 1.0f, 0.5f));
    auto child = FloatTo(a, 1.0f, 1.0f).SetLoops(-1); // infinite loops count once inside a sequence
    auto outer = Tween::Sequence().Append(child).Insert(0.5f, inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    EXPECT_EQ(Tween::ActiveCount(), 1) << "children are not tweens of their own any more";
    scene.Step(0.25f);
    scene.Step(0.25f);
    child.Kill(); // ignored: the sequence controls its children
    child.Pause();
    scene.Step(0.25f);
    scene.Step(0.25f);
    EXPECT_NEAR(a, 1.0f, 1e-5f) << "moved by the sequence only, at its pace";
    EXPECT_NEAR(b, 1.0f, 1e-5f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    scene.Step(0.25f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    outer.Kill();
    EXPECT_FALSE(outer.IsActive());
    scene.Step(0.25f);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    EXPECT_FALSE(child.IsActive()) << "killed and released with its sequence";
    EXPECT_FALSE(inner.IsActive());
    // A tween already in a sequence cannot join another.
    float d = 0.0f;
    auto taken = FloatTo(d, 1.0f, 1.0f);
    auto first = Tween::Sequence().Append(taken);
    auto second = Tween::Sequence().Append(taken).AppendInterval(0.25f);
    EXPECT_FLOAT_EQ(second.Duration(), 0.25f);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
}

TEST(Sequence, DiesSilentlyWithAChildsTarget) {
    Scene scene;
    GameObject* item = scene.CreateGameObject("Coin");
    bool called = false, killed = false;
    auto seq = Tween::Sequence()
                   .Append(DOScale(item->GetTransform(), 2.0f, 1.0f))
                   .AppendCallback([&] { called = true; })
                   .OnKill([&] { killed = true; });
    scene.Step(0.25f);
    Destroy(item);
    for (int i = 0; i < 8; ++i) scene.Step(0.25f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(called);
    EXPECT_FALSE(killed);
}

TEST(Sequence, CompleteGotoAndRestart) {
    Scene scene;
    float a = 0.0f, b = 0.0f;
    std::string log;
    auto build = [&] {
        a = b = 0.0f;
        return Tween::Sequence()
            .Append(FloatTo(a, 1.0f, 1.0f))
            .AppendCallback([&] { log += 'x'; })
            .Append(FloatTo(b, 1.0f, 1.0f))
            .OnComplete([&] { log += 'C'; });
    };
    auto seq = build();
    seq.Goto(1.5f); // positions the children; the callback it jumps over does not run
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(log, "");
    seq.Goto(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 0.0f);
    for (int i = 0; i < 3; ++i) scene.Step(0.25f); // plays on from 0.5 across the callback
    EXPECT_EQ(log, "x");
    EXPECT_NEAR(b, 0.25f, 1e-5f);
    seq.Restart();
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    scene.Step(0.25f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, "xxC");
    EXPECT_FALSE(seq.IsActive());

    log.clear();
    seq = build();
    seq.Kill(true); // before it ever played
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, "xC");
}
