/*
 * Turns normalised time into eased progress with a closed formula for each curve, and maps curves
 * to their names and back. Evaluate settles both ends before it picks a curve, so the formulas run
 * with a time strictly between 0 and 1 and rounding cannot spoil the end values. Power, bounce and
 * elastic curves go through helpers, the rest are written out in the switch. Nothing here keeps
 * state between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the Back curves (about 10% past the end for OutBack) and its InOut variant.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each half, so its constant is larger: at about 2.59 a half
// overshoots by about 20% of its own height, which is about 10% of the whole.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // Four parabolic arcs touching 1 at 1/2.75, 2/2.75 and 2.5/2.75, each lower than the one before.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Measures t from the middle of the arc. At either edge it is 0.5/2.75 away, and 7.5625
        // times the square of that is 0.25, so 0.25 + 0.75 meets the neighbouring arcs at 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects n of 1 or more; a smaller n gives t unchanged.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

// In, Out and InOut of t^n.
float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPow(float t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 and t = 0.5 the first formula
    // gives 4 × 0.125 and the second 1 - 1 × 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

float Elastic(eEase e, float t) {
    // The formulas miss the ends slightly, InElastic giving about -0.0005 at 0 and OutElastic
    // about 1.0005 at 1, so the ends are returned directly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // One oscillation lasts 0.3 of the time with c and 0.225 with c2.
    constexpr float c = 2.0f * kPi / 3.0f, c2 = 2.0f * kPi / 4.5f;
    switch (e) {
    case eEase::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    case eEase::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    default:
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c2)) * 0.5f
                        : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c2) * 0.5f + 1.0f;
    }
}

struct NamedEase {
    const char* Name;
    eEase Ease;
};

// Must follow the order of eEase, because EaseName uses the enum value as the index.
constexpr NamedEase kNames[kEaseCount] = {
    {"Linear", eEase::Linear},
    {"InSine", eEase::InSine},
    {"OutSine", eEase::OutSine},
    {"InOutSine", eEase::InOutSine},
    {"InQuad", eEase::InQuad},
    {"OutQuad", eEase::OutQuad},
    {"InOutQuad", eEase::InOutQuad},
    {"InCubic", eEase::InCubic},
    {"OutCubic", eEase::OutCubic},
    {"InOutCubic", eEase::InOutCubic},
    {"InQuart", eEase::InQuart},
    {"OutQuart", eEase::OutQuart},
    {"InOutQuart", eEase::InOutQuart},
    {"InQuint", eEase::InQuint},
    {"OutQuint", eEase::OutQuint},
    {"InOutQuint", eEase::InOutQuint},
    {"InExpo", eEase::InExpo},
    {"OutExpo", eEase::OutExpo},
    {"InOutExpo", eEase::InOutExpo},
    {"InCirc", eEase::InCirc},
    {"OutCirc", eEase::OutCirc},
    {"InOutCirc", eEase::InOutCirc},
    {"InElastic", eEase::InElastic},
    {"OutElastic", eEase::OutElastic},
    {"InOutElastic", eEase::InOutElastic},
    {"InBack", eEase::InBack},
    {"OutBack", eEase::OutBack},
    {"InOutBack", eEase::InOutBack},
    {"InBounce", eEase::InBounce},
    {"OutBounce", eEase::OutBounce},
    {"InOutBounce", eEase::InOutBounce},
};

} // namespace

float Evaluate(eEase i_Ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (i_Ease) {
    case eEase::Linear:
        return t;
    case eEase::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case eEase::OutSine:
        return std::sin(t * kPi * 0.5f);
    case eEase::InOutSine:
        return 0.5f - 0.5f * std::cos(kPi * t);
    case eEase::InQuad:
        return InPow(t, 2);
    case eEase::OutQuad:
        return OutPow(t, 2);
    case eEase::InOutQuad:
        return InOutPow(t, 2);
    case eEase::InCubic:
        return InPow(t, 3);
    case eEase::OutCubic:
        return OutPow(t, 3);
    case eEase::InOutCubic:
        return InOutPow(t, 3);
    case eEase::InQuart:
        return InPow(t, 4);
    case eEase::OutQuart:
        return OutPow(t, 4);
    case eEase::InOutQuart:
        return InOutPow(t, 4);
    case eEase::InQuint:
        return InPow(t, 5);
    case eEase::OutQuint:
        return OutPow(t, 5);
    case eEase::InOutQuint:
        return InOutPow(t, 5);
    case eEase::InExpo:
        // Starts near 2^-10, about 0.001, rather than 0, so the curve makes a tiny step as it
        // leaves the exact 0 returned above.
        return std::exp2(10.0f * t - 10.0f);
    case eEase::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case eEase::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case eEase::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case eEase::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case eEase::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
    case eEase::InElastic:
    case eEase::OutElastic:
    case eEase::InOutElastic:
        return Elastic(i_Ease, t);
    case eEase::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case eEase::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case eEase::InOutBack: {
        const float u = 2.0f * t;
        if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
        const float v = u - 2.0f;
        return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) * 0.5f;
    }
    case eEase::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case eEase::OutBounce:
        return OutBounce(t);
    case eEase::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached by a value outside the enum, as each curve returns above; EaseName likewise answers
    // "Linear" for one.
    return t;
}

const char* EaseName(eEase i_Ease) {
    const int i = int(i_Ease);
    return i >= 0 && i < kEaseCount ? kNames[i].Name : "Linear";
}

bool TryParseEase(std::string_view i_Name, eEase& o_Ease) {
    for (const NamedEase& n : kNames)
        if (i_Name == n.Name) {
            o_Ease = n.Ease;
            return true;
        }
    return false;
}

} // namespace engine
