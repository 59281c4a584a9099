// Colour gradients: colours keyed along 0..1 and blended linearly between neighbouring keys.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientKey {
    /// Where along the gradient, 0..1.
    float Time = 0.0f;
    engine::Color Value = engine::Color::White();
};

class Gradient {
public:
    /// Keys in rising time order; an empty gradient is white everywhere.
    std::vector<GradientKey> Keys;

    /// The colour at `i_Time` (clamped to 0..1): the first key's colour before it, the last one's after it, a
    /// linear blend between two keys. Allocates nothing.
    engine::Color Evaluate(float i_Time) const;
};

} // namespace engine
