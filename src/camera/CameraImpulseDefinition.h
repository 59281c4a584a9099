// The shape of a camera impulse: how long a hit shakes the camera, how fast it swings and how far per unit of
// impulse velocity. The signal is a swing along the impulse's velocity that fades out over the duration.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

class CameraImpulseDefinition {
public:
    /// Seconds until the shake has faded out.
    float Duration = 0.35f;
    /// Swings per second.
    float Frequency = 14.0f;
    /// World units of displacement per unit of impulse velocity at full strength.
    float AmplitudeGain = 1.0f;
    /// The shake runs on real time, so it plays on through freeze frames and slow motion.
    bool IgnoreTimeScale = true;

    /// Displacement (world units) `i_Seconds` after the impulse started, for that impulse velocity.
    engine::Vector3 Signal(engine::Vector3 i_Velocity, float i_Seconds) const;

    static void Reflect(engine::FieldList<CameraImpulseDefinition>& f);
};
