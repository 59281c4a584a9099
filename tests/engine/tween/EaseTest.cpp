// Easing curves: their ends, known midpoints, the In/Out mirror relation, overshoots and bounces, and the names
// data files use.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265358979323846f;

eEase EaseAt(int i) { return eEase(i); }
} // namespace

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsTime) {
    for (int i = 0; i < kEaseCount; ++i) {
        const eEase e = EaseAt(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
    }
}

TEST(Ease, KnownValuesAtHalfTime) {
    struct Case {
        eEase ease;
        float expected;
    };
    const Case cases[] = {
        {eEase::Linear, 0.5f},
        {eEase::InSine, 1.0f - std::cos(kPi / 4.0f)},
        {eEase::OutSine, std::sin(kPi / 4.0f)},
        {eEase::InQuad, 0.25f},
        {eEase::OutQuad, 0.75f},
        {eEase::InCubic, 0.125f},
        {eEase::OutCubic, 0.875f},
        {eEase::InQuart, 0.0625f},
        {eEase::OutQuart, 0.9375f},
        {eEase::InQuint, 0.03125f},
        {eEase::OutQuint, 0.96875f},
        {eEase::InExpo, 0.03125f},
        {eEase::OutExpo, 0.96875f},
        {eEase::InCirc, 1.0f - std::sqrt(0.75f)},
        {eEase::OutCirc, std::sqrt(0.75f)},
        {eEase::OutBounce, 0.765625f},
        {eEase::InBounce, 0.234375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.expected, 1e-5f) << EaseName(c.ease);
    // Every InOut curve is half way at half time.
    for (int i = 0; i < kEaseCount; ++i)
        if (std::string_view(EaseName(EaseAt(i))).starts_with("InOut")) {
            EXPECT_NEAR(Evaluate(EaseAt(i), 0.5f), 0.5f, 1e-5f) << EaseName(EaseAt(i));
        }
}

// In(t) = 1 - Out(1 - t) for every family; InOut is In on the first half and Out on the second, each squeezed.
TEST(Ease, InAndOutMirrorEachOther) {
    for (int family = 1; family + 2 < kEaseCount; family += 3) {
        const eEase in = EaseAt(family), out = EaseAt(family + 1), inOut = EaseAt(family + 2);
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-4f) << EaseName(in) << " at " << t;
            const float expected =
                t < 0.5f ? 0.5f * Evaluate(in, 2.0f * t) : 0.5f + 0.5f * Evaluate(out, 2.0f * t - 1.0f);
            // InOutBack and InOutElastic use their own constants for the halves.
            if (inOut != eEase::InOutBack && inOut != eEase::InOutElastic) {
                EXPECT_NEAR(Evaluate(inOut, t), expected, 1e-4f) << EaseName(inOut) << " at " << t;
            }
        }
    }
}

TEST(Ease, BackOvershootsByTenPercentAndBounceTouchesTheEnd) {
    float peak = 0.0f, peakAt = 0.0f, dip = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = float(i) / 1000.0f;
        if (Evaluate(eEase::OutBack, t) > peak) peak = Evaluate(eEase::OutBack, t), peakAt = t;
        dip = std::min(dip, Evaluate(eEase::InBack, t));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_NEAR(peakAt, 0.58f, 0.01f);
    EXPECT_NEAR(dip, -0.1f, 1e-3f);
    // OutBounce lands on 1 at the end of its first and second arcs, and never passes it.
    EXPECT_NEAR(Evaluate(eEase::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(eEase::OutBounce, 2.0f / 2.75f), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(eEase::OutBounce, 2.5f / 2.75f), 1.0f, 1e-5f);
    float highest = 0.0f, elasticHigh = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        highest = std::max(highest, Evaluate(eEase::OutBounce, float(i) / 1000.0f));
        elasticHigh = std::max(elasticHigh, Evaluate(eEase::OutElastic, float(i) / 1000.0f));
    }
    EXPECT_LE(highest, 1.0f + 1e-5f);
    EXPECT_GT(elasticHigh, 1.2f); // elastic rings past the end
}

TEST(Ease, NamesRoundTripAndUnknownNamesFail) {
    for (int i = 0; i < kEaseCount; ++i) {
        eEase parsed = eEase::Linear;
        ASSERT_TRUE(TryParseEase(EaseName(EaseAt(i)), parsed)) << EaseName(EaseAt(i));
        EXPECT_EQ(parsed, EaseAt(i));
    }
    eEase e = eEase::OutBack;
    EXPECT_TRUE(TryParseEase("InOutQuad", e));
    EXPECT_EQ(e, eEase::InOutQuad);
    for (const char* bad : {"outback", "OutBack ", "", "Punch", "InOutBounces"}) {
        e = eEase::InSine;
        EXPECT_FALSE(TryParseEase(bad, e)) << '"' << bad << '"';
        EXPECT_EQ(e, eEase::InSine);
    }
}
