// Evaluating colour gradients.
#include "engine/render/Gradient.h"

namespace engine {

Color Gradient::Evaluate(float i_Time) const {
    if (Keys.empty()) return Color::White();
    const float t = Mathf::Clamp01(i_Time);
    if (t <= Keys.front().Time) return Keys.front().Value;
    for (size_t i = 1; i < Keys.size(); ++i) {
        const GradientKey& a = Keys[i - 1];
        const GradientKey& b = Keys[i];
        // The first key at or after t ends the segment: with keys at 0, 0.5 and 1, t = 0.75 skips
        // 0.5 and blends halfway between the last two.
        if (t > b.Time) continue;
        const float span = b.Time - a.Time;
        return span <= 0.0f ? b.Value : Color::Lerp(a.Value, b.Value, (t - a.Time) / span);
    }
    return Keys.back().Value;
}

} // namespace engine
