// A roller cannon: fired by its manager, it pushes a ball straight out of its muzzle.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Animation;
class ParticleSystem;
} // namespace engine

class CannonManager;
class CanoonBall2;

class RollerCannon : public engine::Behaviour {
public:
    /// Takes a ball at the muzzle, plays the animation and the effect, and pushes the ball along the fire point's up
    /// axis with the impulse `i_Force`.
    void Fire(float i_Force);
    int CannonIndex() const { return m_CannonIndex; }
    CanoonBall2* LastBall() const { return m_CannonBall.Get(); }
    engine::Transform* FirePoint() const;

    /// Binds "FirePoint", the animation on the cannon, the effect below it and the manager above it.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<RollerCannon>& f);

private:
    engine::Ref<engine::GameObject> m_FirePoint;
    engine::Ref<engine::Animation> m_Animation;
    engine::Ref<engine::ParticleSystem> m_FireVFX;
    engine::Ref<CannonManager> m_CannonManager;
    engine::Ref<CanoonBall2> m_CannonBall;
    int m_CannonIndex = 0;
};
