/*
 * Rebuilds the camera's local position each frame from the rest position stored in Awake, so
 * offsets never pile up and other changes to that local position are overwritten.
 */
#include "camera/CameraImpulseListener.h"

#include "camera/CameraImpulses.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void CameraImpulseListener::Awake() { m_RestPosition = GetTransform()->LocalPosition(); }

void CameraImpulseListener::LateUpdate() {
    engine::Vector3 offset = GetGameObject()->GetScene()->Module<CameraImpulses>().Displacement() * Gain;
    engine::Transform* t = GetTransform();
    // The displacement is along world axes but a local position is along the parent's; without a
    // parent the two agree.
    if (const engine::Transform* parent = t->Parent()) offset = parent->InverseTransformDirection(offset);
    t->SetLocalPosition(m_RestPosition + offset);
}

// A disabled listener leaves the camera at rest rather than wherever the last shake left it.
void CameraImpulseListener::OnDisable() { GetTransform()->SetLocalPosition(m_RestPosition); }

void CameraImpulseListener::Reflect(engine::FieldList<CameraImpulseListener>& f) {
    f.Field("Gain", &CameraImpulseListener::Gain);
}
