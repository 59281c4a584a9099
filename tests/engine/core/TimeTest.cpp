// Delayed calls and routines on game time at several time scales, against real-time waits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Steps scenes by frames of known length and counts frames or calls, so that timing is checked as
// whole numbers. A behaviour owns the delayed calls and routines, which report through variables
// passed by reference; those must stay alive while the work can still run. Due work runs inside
// the scene's step, but a routine's stretch up to its first wait runs as soon as it is started.
// The last tests cover the clock and the random source.
constexpr float kFrame = 0.1f;

// Empty on purpose: delayed calls and routines are started through a Behaviour, and this one adds
// nothing of its own.
struct Host : Behaviour {};

// Frames (of kFrame real seconds) until the flag turns true, at most 200.
int FramesUntil(Scene& scene, const bool& flag) {
    // Counting starts at 1, so the result is the number of steps taken, including the one that set
    // the flag.
    for (int i = 1; i <= 200; ++i) {
        scene.Step(kFrame);
        if (flag) return i;
    }
    // Stands for "did not happen", the expected answer at time scale 0.
    return -1;
}

Routine WaitGame(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

Routine WaitReal(float seconds, bool& done) {
    co_await WaitForSecondsRealtime{seconds};
    done = true;
}

} // namespace

TEST(Invoke, FollowsTheTimeScale) {
    struct Case {
        float scale;
        int frames; // frames of 0.1 s real time until a 1 s invoke fires
    };
    // At scale 0.5 a frame adds 0.05 s of game time, so 1 s takes 20 frames; at 0 it is never
    // reached.
    for (auto c : {Case{1.0f, 10}, {0.5f, 20}, {0.0f, -1}}) {
        Scene scene;
        auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
        Time::SetTimeScale(c.scale);
        bool fired = false;
        host->Invoke("Fire", 1.0f, [&] { fired = true; });
        EXPECT_TRUE(host->IsInvoking("Fire"));
        EXPECT_EQ(FramesUntil(scene, fired), c.frames) << "time scale " << c.scale;
    }
}

TEST(Invoke, CancelByNameAndRepeat) {
    Scene scene;
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    int a = 0, b = 0;
    host->Invoke("A", 0.25f, [&] { ++a; });
    host->InvokeRepeating("B", 0.0f, 0.3f, [&] { ++b; });
    // Cancelled before its 0.25 s are up, and by name, so "B" keeps running.
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking());
    for (int i = 0; i < 10; ++i) scene.Step(kFrame); // 1 s: calls at 0, 0.3, 0.6, 0.9
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    // Without a name every pending call goes; the long step after it would otherwise fire "B"
    // again.
    host->CancelInvoke();
    scene.Step(1.0f);
    EXPECT_EQ(b, 4);
}

TEST(Invoke, DestroyedOwnerCancels) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Host");
    auto* host = go->AddComponent<Host>();
    bool fired = false;
    host->Invoke("Fire", 0.1f, [&] { fired = true; });
    // The owner goes before the call is due, and the step runs well past 0.1 s to show that the
    // call went with it.
    DestroyImmediate(go);
    scene.Step(1.0f);
    EXPECT_FALSE(fired);
}

TEST(Routine, GameSecondsFollowTheScaleAndRealSecondsDoNot) {
    struct Case {
        float scale;
        int game, real; // frames until a 1 s wait ends
    };
    for (auto c : {Case{1.0f, 10, 10}, {0.5f, 20, 10}, {0.0f, -1, 10}}) {
        Scene scene;
        auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
        Time::SetTimeScale(c.scale);
        bool game = false, real = false;
        host->StartRoutine(WaitGame(1.0f, game));
        host->StartRoutine(WaitReal(1.0f, real));
        int realFrames = -1, gameFrames = -1;
        for (int i = 1; i <= 200 && (realFrames < 0 || gameFrames < 0); ++i) {
            scene.Step(kFrame);
            // Only the first frame on which the flag is seen counts, because the loop goes on
            // until both waits have ended.
            if (real && realFrames < 0) realFrames = i;
            if (game && gameFrames < 0) gameFrames = i;
            // The game wait cannot end at scale 0, so the loop gives up after 51 frames and leaves
            // that count at -1. The real wait has long finished by then.
            if (c.scale == 0.0f && i > 50) break;
        }
        EXPECT_EQ(gameFrames, c.game) << "time scale " << c.scale;
        EXPECT_EQ(realFrames, c.real) << "time scale " << c.scale;
    }
}

TEST(Routine, RunsAtOnceToItsFirstWaitThenFrameByFrame) {
    Scene scene;
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    std::vector<int> frames;
    // The vector is a parameter because parameters are held in the coroutine's own frame, while
    // captures live in the lambda object.
    auto routine = [](std::vector<int>& out) -> Routine {
        out.push_back(Time::FrameCount());
        co_await WaitForNextFrame{};
        out.push_back(Time::FrameCount());
        co_await WaitForNextFrame{};
        out.push_back(Time::FrameCount());
    };
    scene.Step(kFrame); // frame 1
    RoutineHandle h = host->StartRoutine(routine(frames));
    // The first entry was written inside StartRoutine, before another step.
    EXPECT_EQ(frames, std::vector<int>{1});
    EXPECT_TRUE(scene.IsRoutineRunning(h));
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    // The third entry is the routine's last act, so it ends in that same step.
    EXPECT_FALSE(scene.IsRoutineRunning(h));
}

TEST(Routine, NestedRoutinesResumeTheirCaller) {
    Scene scene;
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    std::vector<int> order;
    auto inner = [](std::vector<int>& out) -> Routine {
        out.push_back(2);
        co_await WaitForSeconds{0.3f};
        out.push_back(3);
    };
    // This one does capture, so both lambda objects must outlive the routine; as locals of the
    // test they last through the steps below.
    auto outer = [&inner](std::vector<int>& out) -> Routine {
        out.push_back(1);
        co_await inner(out);
        out.push_back(4);
    };
    host->StartRoutine(outer(order));
    // Awaiting the inner routine runs it at once to its own wait, so 2 is logged without a step.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The inner wait needs about three frames; five leave room for rounding.
    for (int i = 0; i < 5; ++i) scene.Step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(Routine, DeactivationAndStopEndIt) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Host");
    auto* host = go->AddComponent<Host>();
    int ticks = 0;
    auto ticker = [](int& n) -> Routine {
        // Never returns by itself, so only stopping or deactivation can end it.
        for (;;) {
            ++n;
            co_await WaitForNextFrame{};
        }
    };
    host->StartRoutine(ticker(ticks));
    scene.Step(kFrame);
    // One tick came from StartRoutine and one from the step.
    EXPECT_EQ(ticks, 2);
    go->SetActive(false);
    go->SetActive(true);
    scene.Step(kFrame);
    EXPECT_EQ(ticks, 2) << "deactivation stops routines; reactivation does not restart them";

    RoutineHandle h = host->StartRoutine(ticker(ticks));
    host->StopRoutine(h);
    scene.Step(kFrame);
    // Starting added the third tick; stopping before the step prevented a fourth.
    EXPECT_EQ(ticks, 3);

    go->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(ticker(ticks)).IsValid()) << "an inactive object starts nothing";
}

TEST(Routine, StoppingItselfFromInsideIsSafe) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Host");
    auto* host = go->AddComponent<Host>();
    int after = 0;
    auto selfStop = [](GameObject* g, int& n) -> Routine {
        co_await WaitForNextFrame{};
        // Stopping does not cut the running stretch short: the next increment still happens, and
        // the routine is not resumed after its following wait. Hence 1 and not 2.
        g->SetActive(false); // stops this very routine
        ++n;
        co_await WaitForNextFrame{};
        ++n;
    };
    host->StartRoutine(selfStop(go, after));
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST(Routine, FixedStepWaitResumesAfterAFixedStep) {
    Scene scene;
    auto* host = scene.CreateGameObject("Host")->AddComponent<Host>();
    std::vector<bool> inFixed;
    auto r = [](std::vector<bool>& out) -> Routine {
        co_await WaitForFixedUpdate{};
        // Read on resumption, this shows that the routine continues within the fixed step and not
        // in the later update.
        out.push_back(Time::InFixedTimeStep());
    };
    host->StartRoutine(r(inFixed));
    scene.Step(0.01f); // no fixed step yet
    EXPECT_TRUE(inFixed.empty());
    // Two frames of 0.01 s add up to one fixed step of 0.02 s.
    scene.Step(0.01f);
    EXPECT_EQ(inFixed, std::vector<bool>{true});
}

TEST(Clock, DeltaIsCappedThenScaled) {
    Scene scene;
    Time::SetTimeScale(0.5f);
    Time::SetMaximumDeltaTime(0.1f);
    scene.Step(0.4f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.4f);
    // 0.4 is capped to 0.1, then halved to 0.05. The unscaled values keep the full 0.4.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::CurrentTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.4f);
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST(Clock, FiftyFramesOfTheStepMakeFiftySteps) {
    struct Counter : Behaviour {
        int Steps = 0;
        void FixedUpdate() override { ++Steps; }
    };
    Scene scene;
    auto* c = scene.CreateGameObject("C")->AddComponent<Counter>();
    for (int i = 0; i < 50; ++i) scene.Step(0.02f);
    // The count must be exact: a remainder that drifted just below the step would drop one.
    EXPECT_EQ(c->Steps, 50);
}

TEST(Random, RangesAndSeeds) {
    RandomSource a(42), b(42), c(43);
    bool sameSeedSame = true, otherSeedDiffers = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt(), y = b.NextUInt(), z = c.NextUInt();
        sameSeedSame &= x == y;
        // One difference in 100 draws is enough, since two sequences may agree at single places.
        otherSeedDiffers |= x != z;
    }
    EXPECT_TRUE(sameSeedSame);
    EXPECT_TRUE(otherSeedDiffers);

    bool sawMin = false, sawMaxMinusOne = false;
    // With 2000 draws over four values, missing 0 or 3 by chance is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the integer maximum is excluded";
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 3;
        float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The float range may reach its maximum, unlike the integer range and Value.
        ASSERT_LE(f, 1.0f);
        float u = a.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_LE(a.InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range returns its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}
