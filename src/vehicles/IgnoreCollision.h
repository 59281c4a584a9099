// An extra blocking capsule on a car that never collides with the car's own main capsule.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CapsuleCollider;
}

class IgnoreCollision : public engine::Behaviour {
public:
    void DisableCollider();
    /// Centre (local) and height of the blocking capsule, metres.
    void ColliderResize(engine::Vector3 i_Center, float i_Height);

    /// Tells physics to ignore the pair.
    void Start() override;
    /// Binds the car's main capsule (through the nearest car above) and the capsule on this object.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<engine::CapsuleCollider> m_CharacterCollider;
    engine::Ref<engine::CapsuleCollider> m_BlockingCollider;
};
