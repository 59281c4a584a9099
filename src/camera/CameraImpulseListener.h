// Moves a camera by the scene's running impulses: each frame, after the rig has moved, its local position is its
// rest position plus the summed impulse displacement (turned into its parent's frame).
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraImpulseListener : public engine::Behaviour {
public:
    /// Multiplies what this camera feels of every impulse.
    float Gain = 1.0f;

    /// After the rig's own movement.
    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// The local position the camera shakes about.
    engine::Vector3 RestPosition() const { return m_RestPosition; }

    static void Reflect(engine::FieldList<CameraImpulseListener>& f);

private:
    engine::Vector3 m_RestPosition;
};
