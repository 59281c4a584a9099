// Easing curves: the standard named eases, evaluated on normalised time, and their names as data files spell them.
#pragma once
#include <string_view>

namespace engine {

/// The standard easing curves. In starts slowly, Out ends slowly, InOut does both; Back overshoots, Elastic
/// oscillates past the ends, Bounce bounces against them.
enum class eEase {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of curves in eEase.
inline constexpr int kEaseCount = int(eEase::InOutBounce) + 1;

/// The eased progress for normalised time `i_T` (clamped to [0, 1]). Every curve gives exactly 0 at 0 and 1 at 1;
/// Back and Elastic leave [0, 1] in between.
float Evaluate(eEase i_Ease, float i_T);
/// The curve's name as written in data files ("OutBack").
const char* EaseName(eEase i_Ease);
/// Reads a curve by its exact name; false (and `o_Ease` untouched) for an unknown name.
bool TryParseEase(std::string_view i_Name, eEase& o_Ease);

} // namespace engine
