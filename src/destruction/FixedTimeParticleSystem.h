// A particle effect stepped with the physics clock instead of the frame clock, so it stays in step with the bodies
// it decorates (and with a slowed fixed step).
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace QuorvelSDKSlim {

class FixedTimeParticleSystem : public engine::Behaviour {
public:
    /// The effect; the object's own when not set.
    engine::Ref<engine::ParticleSystem> ps;
    bool playing = false;

    /// Restarts the effect (children included) from time 0.
    void Play();
    void Stop();
    void FixedUpdate() override;
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<FixedTimeParticleSystem>& f);
};

} // namespace QuorvelSDKSlim
