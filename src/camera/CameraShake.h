// The hit shake: kills, part destructions, cannon-ball explosions and broken objects ask for it, and it raises a
// camera impulse that the camera's listener turns into motion.
#pragma once
#include "camera/CameraImpulseDefinition.h"
#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"

class CameraShake : public Singleton<CameraShake> {
public:
    /// The shape of the shake.
    CameraImpulseDefinition Impulse;
    /// Direction and strength of a shake of strength 1 (world units per second of impulse velocity).
    engine::Vector3 Velocity{0.2f, 0.3f, 0.0f};
    /// Where the impulse starts, world space.
    engine::Vector3 position;

    /// A shake of the configured strength (the gameplay section's CameraShakeIntensity).
    void PlayCamShake();
    /// A shake of the given strength (0: an impulse that moves nothing).
    void PlayCamShake(float i_Itensity);

    static void Reflect(engine::FieldList<CameraShake>& f);
};
