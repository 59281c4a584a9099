/*
 * Computes a shake's displacement purely from velocity and elapsed time, so whoever runs an
 * impulse stores no more than its start.
 */
#include "camera/CameraImpulseDefinition.h"

#include <cmath>

#include "engine/assets/ComponentTypes.h"

engine::Vector3 CameraImpulseDefinition::Signal(engine::Vector3 i_Velocity, float i_Seconds) const {
    if (Duration <= 0.0f || i_Seconds < 0.0f || i_Seconds >= Duration) return engine::Vector3::Zero();
    // Starts at rest (the sine is 0), swings hardest early and fades out quadratically.
    const float fade = 1.0f - i_Seconds / Duration;
    const float swing = std::sin(2.0f * engine::Mathf::PI * Frequency * i_Seconds);
    // With the defaults, 1/56 s is a quarter swing: the sine is 1, fade about 0.949, and the
    // result about 0.90 of the velocity.
    return i_Velocity * (AmplitudeGain * fade * fade * swing);
}

void CameraImpulseDefinition::Reflect(engine::FieldList<CameraImpulseDefinition>& f) {
    using T = CameraImpulseDefinition;
    f.Field("Duration", &T::Duration)
        .Field("Frequency", &T::Frequency)
        .Field("AmplitudeGain", &T::AmplitudeGain)
        .Field("IgnoreTimeScale", &T::IgnoreTimeScale);
}
