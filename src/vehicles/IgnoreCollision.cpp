/*
 * SetRefs finds the two capsules and Start registers them with physics as an ignored pair, while
 * the remaining methods change only the blocking capsule.
 */
#include "vehicles/IgnoreCollision.h"

#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "vehicles/CharacterBase.h"

void IgnoreCollision::DisableCollider() {
    if (engine::CapsuleCollider* blocking = m_BlockingCollider.Get()) blocking->SetEnabled(false);
}

void IgnoreCollision::ColliderResize(engine::Vector3 i_Center, float i_Height) {
    if (engine::CapsuleCollider* blocking = m_BlockingCollider.Get()) {
        blocking->SetCenter(i_Center);
        blocking->SetHeight(i_Height);
    }
}

void IgnoreCollision::Start() {
    // Both capsules are needed to form a pair, so with either one missing nothing is registered.
    if (m_CharacterCollider && m_BlockingCollider)
        engine::Physics::IgnoreCollision(m_CharacterCollider.Get(), m_BlockingCollider.Get());
}

void IgnoreCollision::SetRefs(engine::SetRefsContext& i_Context) {
    const CharacterBase* car = GetComponentInParent<CharacterBase>(true);
    m_CharacterCollider = car ? car->GetComponent<engine::CapsuleCollider>() : nullptr;
    m_BlockingCollider = GetComponent<engine::CapsuleCollider>();
    // Covers both having no car above and a car without a capsule, since either leaves the
    // reference null.
    if (!m_CharacterCollider) i_Context.AddError("\"" + Name() + "\" (IgnoreCollision) is not inside a car");
    if (!m_BlockingCollider) i_Context.AddError("\"" + Name() + "\" (IgnoreCollision) has no CapsuleCollider");
}
