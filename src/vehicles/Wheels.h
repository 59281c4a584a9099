// A part's wheel set: spins while the car drives and, on the driven back wheels, plays tyre smoke and exhaust.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
}

class Wheels : public engine::Component {
public:
    /// Turns the wheel object about its own X axis by WheelRotationSpeed × 30 degrees per second of fixed step.
    void RotateWheel();
    /// Back wheels only: every tyre smoke trail, then each exhaust that is not playing yet.
    void PlayParticle();
    /// Back wheels only: stops the smoke trails, then each exhaust that is playing.
    void StopPartilce();

    bool IsBackWheel() const { return m_IsBackWheel; }

    /// Binds the effects named "SmokeTrail" and "Exhaust" below the part that carries the wheels.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Wheels>& f);

private:
    bool m_IsBackWheel = false;
    // The step's turn and the degrees it was built from (the same degrees, to the bit, give the same turn).
    float m_TurnDegrees = 0.0f;
    engine::Quaternion m_Turn;
    bool m_HasTurn = false;
    bool m_HasExhuast = false;
    struct SmokeTrail {
        engine::Ref<engine::ParticleSystem> System;
        // Whether it is the only effect on its object and below it, so starting or stopping it alone is the same as
        // with its children (and spares gathering them every frame).
        bool Alone = false;
    };
    std::vector<SmokeTrail> m_SmokeTrail;
    std::vector<engine::Ref<engine::ParticleSystem>> m_ExhuastParticle;
    // The trails were last stopped here and not started here since: a trail that is still looping and not emitting
    // has not been started by anything else either, so stopping it again would change nothing.
    bool m_SmokeStopped = false;
};
