// Particle effects play the same way however they are stepped, and honour bursts, rates, capacity and gravity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Builds seeded effects and moves them in two ways: Simulate jumps an effect to a time directly
// and leaves it paused, while Play and scene.Step run it on the game clock. Simulate restarts the
// effect unless its third argument is false, so repeated plain calls are independent of each
// other. Make returns an awake effect that is not playing, and the tests change its settings
// before they start it. Effects made with the same seed and settings are twins, which lets one
// serve as the reference for another.
struct ParticleFixture : ::testing::Test {
    Scene scene{7};
    ParticleSystem* Make(uint32_t i_Seed = 42) {
        // Configured before it wakes, so PlayOnAwake is seen as set here.
        GameObject* go = scene.CreateInactiveGameObject("Effect");
        go->GetTransform()->SetPosition({1, 2, 3});
        auto* ps = go->AddComponent<ParticleSystem>();
        // Keeps the effect still when SetActive wakes it, so each test decides when time starts to
        // run.
        ps->PlayOnAwake = false;
        ps->AutoRandomSeed = false;
        ps->RandomSeed = i_Seed;
        ps->Looping = true;
        ps->Duration = 0.5f;
        ps->RateOverTime = 40;
        ps->Bursts = {{0.0f, 10, 2, 0.1f}};
        ps->StartLifetime = {0.3f, 0.9f};
        ps->StartSpeed = {1, 4};
        ps->StartSize = {0.1f, 0.4f};
        ps->GravityModifier = 0.5f;
        ps->ColorOverLifetime = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
        go->SetActive(true);
        return ps;
    }
};

// Compares by index, so both systems must hold their particles in the same order. A count mismatch
// leaves this helper at once, before an index can run past the shorter list, but the calling test
// goes on.
void ExpectSameParticles(const ParticleSystem& a, const ParticleSystem& b, float tol) {
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i) {
        const Vector3 pa = a.ParticlePosition(i), pb = b.ParticlePosition(i);
        EXPECT_NEAR(pa.x, pb.x, tol) << "particle " << i;
        EXPECT_NEAR(pa.y, pb.y, tol) << "particle " << i;
        EXPECT_NEAR(pa.z, pb.z, tol) << "particle " << i;
        EXPECT_NEAR(a.ParticleSize(i), b.ParticleSize(i), tol) << "particle " << i;
        // Alpha is enough here: the gradient set in Make stays white and fades from 1 to 0.
        EXPECT_NEAR(a.ParticleColor(i).a, b.ParticleColor(i).a, tol) << "particle " << i;
    }
}

} // namespace

TEST_F(ParticleFixture, SimulateIsTheSameInOneStepOrManyAndRepeatable) {
    ParticleSystem* once = Make();
    ParticleSystem* stepped = Make();
    once->Simulate(1.3f);
    // Restarts at time zero. The 65 calls below pass false to carry on from there, and 65 x 0.02 s
    // = 1.3 s, the time the other effect reached in one call.
    stepped->Simulate(0.0f);
    for (int i = 0; i < 65; ++i) stepped->Simulate(0.02f, true, false);
    // Guards against a comparison of two empty effects, which would pass without proving anything.
    EXPECT_GT(once->ParticleCount(), 20);
    ExpectSameParticles(*once, *stepped, 1e-3f);

    ParticleSystem* again = Make();
    again->Simulate(0.4f);
    again->Simulate(1.3f); // restarting replays the same seed
    // Both took one call to the same time, so the tolerance is far tighter than for the 65 summed
    // steps.
    ExpectSameParticles(*once, *again, 1e-6f);
    EXPECT_TRUE(once->IsPaused());
    EXPECT_FALSE(once->IsPlaying());
}

TEST_F(ParticleFixture, BurstsAndRatesEmitOnSchedule) {
    ParticleSystem* ps = Make();
    ps->Looping = false;
    ps->Duration = 1.0f;
    ps->RateOverTime = 10;
    ps->Bursts = {{0.0f, 30, 1, 0.0f}};
    // Longer than the latest time sampled, so no death lowers the counts below.
    ps->StartLifetime = 5.0f;
    struct Case {
        float time;
        int count;
    };
    // Rate particles are born at 0, 0.1, 0.2 ... s; nothing after the duration of a non-looping effect.
    for (auto c : {Case{0.01f, 31}, Case{0.55f, 36}, Case{0.95f, 40}, Case{3.0f, 40}}) {
        // Starts over for each case. At 0.55 s the burst's 30 and the births at 0, 0.1 ... 0.5 s
        // make 36; at 0.95 s ten births make 40; at 3 s it is still 40, since emission ended at 1
        // s.
        ps->Simulate(c.time);
        EXPECT_EQ(ps->ParticleCount(), c.count) << "at " << c.time << " s";
    }
    // The burst of 30 alone would exceed this limit.
    ps->MaxParticles = 12;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 12) << "the buffer's capacity bounds the count";
}

TEST_F(ParticleFixture, ParticlesFallUnderGravityFromTheEmitter) {
    ParticleSystem* ps = Make();
    ps->RateOverTime = 0;
    ps->Looping = false;
    ps->Duration = 2.0f;
    ps->Bursts = {{0.0f, 1, 1, 0.0f}};
    ps->StartSpeed = 0.0f;
    ps->StartLifetime = 5.0f;
    // With no radius and no speed the particle starts exactly at the emitter, (1, 2, 3), and
    // gravity is all that moves it.
    ps->ShapeRadius = 0;
    ps->GravityModifier = 1.0f;
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Vector3 p = ps->ParticlePosition(0);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    // After 1 s the fall is 0.5 x 9.81 x 1 = 4.905, which puts y at -2.905.
    EXPECT_NEAR(p.y, 2.0f - 0.5f * 9.81f, 1e-3f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

TEST_F(ParticleFixture, PlayStopAndLifetimeFollowTheGameClock) {
    ParticleSystem* ps = Make();
    ps->Looping = true;
    ps->StartLifetime = 0.5f;
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Ends emission but keeps the live particles, unlike StopEmittingAndClear.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    const int left = ps->ParticleCount();
    scene.Step(1.0f / 60.0f);
    EXPECT_LE(ps->ParticleCount(), left) << "no new particles once stopped";
    EXPECT_GT(ps->ParticleCount(), 0) << "live ones finish their lives";
    // 40 frames are about 0.67 s, more than the 0.5 s lifetime, so even the youngest particle is
    // gone.
    for (int i = 0; i < 40; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsEffectAlive());

    ps->Play();
    ps->GetGameObject()->SetActive(false);
    // No frame runs in between: deactivation itself does the clearing.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying()) << "a deactivated effect is cleared and stopped";
}

TEST_F(ParticleFixture, PlayingWithChildrenReachesThemAndAFinishedOneShotStops) {
    ParticleSystem* parent = Make();
    GameObject* child = scene.CreateInactiveGameObject("Child", parent->GetTransform());
    auto* sub = child->AddComponent<ParticleSystem>();
    sub->PlayOnAwake = false;
    child->SetActive(true);
    EXPECT_FALSE(sub->IsPlaying());
    parent->Looping = false;
    parent->Duration = 0.2f;
    parent->StartLifetime = 0.3f;
    parent->Play();
    EXPECT_TRUE(sub->IsPlaying());
    // False keeps the call to this one effect, so the child plays on; the Play(false) below
    // likewise leaves it alone.
    parent->Stop(false);
    EXPECT_TRUE(sub->IsPlaying());
    parent->Play(false);
    // The last birth comes by 0.2 s and lives 0.3 s, so 0.67 s of frames outlasts the whole
    // effect.
    for (int i = 0; i < 40; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsPlaying()) << "a one-shot effect ends when its last particle dies";
}

TEST_F(ParticleFixture, PlayAndStopWithChildrenFollowTheHierarchyAsItChanges) {
    ParticleSystem* parent = Make();
    auto addChild = [&](const char* i_Name) {
        GameObject* child = scene.CreateInactiveGameObject(i_Name, parent->GetTransform());
        auto* ps = child->AddComponent<ParticleSystem>();
        ps->PlayOnAwake = false;
        child->SetActive(true);
        return ps;
    };
    ParticleSystem* first = addChild("First");
    // Plays and stops once before the hierarchy changes, so a list of children kept from this
    // first call would be out of date below and fail the test.
    parent->Play();
    parent->Stop();
    EXPECT_FALSE(first->IsPlaying());

    // A child effect added later is reached; one moved out from under the parent is not.
    ParticleSystem* late = addChild("Late");
    parent->Play();
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_TRUE(first->IsPlaying());
    first->GetTransform()->SetParent(nullptr);
    parent->Stop();
    EXPECT_FALSE(late->IsPlaying());
    EXPECT_TRUE(first->IsPlaying()) << "no longer below the parent";
}

TEST_F(ParticleFixture, AStoppedEmptyEffectKeepsThePlaybackClockOfAPlayingOne) {
    ParticleSystem* stopped = Make();
    ParticleSystem* playing = Make();
    stopped->Play();
    playing->Play();
    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f);
    // Clears after 10 of the 60 frames. The clock has to run on through the other 50 although
    // nothing is left to simulate.
    stopped->Stop(true, eParticleStop::StopEmittingAndClear);
    for (int i = 0; i < 50; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(stopped->ParticleCount(), 0);
    EXPECT_GT(playing->ParticleCount(), 0);
    // Compared exactly, so both clocks must add up the same frame times in the same way.
    EXPECT_EQ(stopped->PlaybackTime(), playing->PlaybackTime());
}

TEST_F(ParticleFixture, ParticlesDyingAnywhereLeaveTheOthersInBirthOrder) {
    ParticleSystem* ps = Make();
    ps->Looping = false;
    ps->RateOverTime = 0;
    ps->Bursts.clear();
    ps->StartLifetime = {0.05f, 0.6f};
    // Restarts with neither rate nor bursts, which leaves an empty effect at time zero; the 40
    // emitted next then share one birth time.
    ps->Simulate(0.0f);
    ps->Emit(40);
    std::vector<float> lifetimes;
    // The random lifetime serves as each particle's identity, and this list records the birth
    // order.
    for (int i = 0; i < ps->ParticleCount(); ++i) lifetimes.push_back(ps->GetParticle(i).Lifetime);
    ASSERT_EQ(lifetimes.size(), 40u);
    float age = 0.0f;
    for (int step = 0; step < 6; ++step) {
        ps->Simulate(0.05f, true, false);
        age += 0.05f;
        std::vector<float> expected;
        for (float l : lifetimes)
            if (l > age + 1e-4f) expected.push_back(l);
        std::vector<float> live;
        for (int i = 0; i < ps->ParticleCount(); ++i) {
            live.push_back(ps->GetParticle(i).Lifetime);
            EXPECT_NEAR(ps->GetParticle(i).Age, age, 1e-5f) << "particle " << i << " after step " << step;
        }
        // Lifetimes within rounding of the age are left out of the comparison.
        std::erase_if(live, [&](float l) { return std::fabs(l - age) <= 1e-4f; });
        // Vector equality checks order as well as membership, so filling a dead particle's slot
        // with the last one would fail here.
        EXPECT_EQ(live, expected) << "after step " << step;
    }
    EXPECT_LT(ps->ParticleCount(), 30) << "some died";
}
