// One kind of noise shake for ShakeTransform: what it moves, how strongly and quickly, for how long, and how its
// strength rises and falls over its life.
#pragma once
#include "core/FloatCurve.h"
#include "core/ReflectFwd.h"

class ShakeTransformEventData {
public:
    enum class eTarget { Position = 0, Rotation = 1 };

    eTarget target = eTarget::Position;
    /// Strength: world units for position, degrees for rotation.
    float amplitude = 1.0f;
    /// Speed through the noise field (noise units per second).
    float frequency = 1.0f;
    /// Seconds.
    float duration = 1.0f;
    /// Strength over the event's life, life running from 0 to 1: a quick rise to full strength at 0.2, then a
    /// fade to nothing.
    FloatCurve blendOverLifetime{{0.0f, 0.0f, 0.0f, 12.566371f}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};

    static void Reflect(engine::FieldList<ShakeTransformEventData>& f);
};
