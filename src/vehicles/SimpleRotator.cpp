/*
 * Each loop callback passes its own time step to Turn, but only the one chosen by UpdateType does
 * so, so the object turns once per pass of that loop.
 */
#include "vehicles/SimpleRotator.h"

#include <cstring>

#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace QuorvelSDKSlim {

void SimpleRotator::Update() {
    if (UpdateType == eUpdateType::Update) Turn(engine::Time::DeltaTime());
}

void SimpleRotator::FixedUpdate() {
    if (UpdateType == eUpdateType::FixedUpdate) Turn(engine::Time::FixedDeltaTime());
}

void SimpleRotator::LateUpdate() {
    if (UpdateType == eUpdateType::LateUpdate) Turn(engine::Time::DeltaTime());
}

// The angles are RotationVector scaled by Speed and the step: (0, 90, 0) with Speed 2 and a 0.02 s
// step gives 3.6 degrees about Y. A changed step, speed or vector changes the angles and so
// rebuilds the quaternion.
void SimpleRotator::Turn(float i_Seconds) {
    // Turning about the object's own axes is multiplying its local rotation by the turn on the right.
    const engine::Vector3 angles = RotationVector * (Speed * i_Seconds);
    if (!m_HasTurn || std::memcmp(&angles, &m_TurnAngles, sizeof angles) != 0) {
        m_Turn = engine::Quaternion::Euler(angles);
        m_TurnAngles = angles;
        m_HasTurn = true;
    }
    engine::Transform* t = GetTransform();
    t->SetLocalRotation(t->LocalRotation() * m_Turn);
}

void SimpleRotator::Reflect(engine::FieldList<SimpleRotator>& f) {
    using T = SimpleRotator;
    Fields(f)("UpdateType", &T::UpdateType)("Speed", &T::Speed)("RotationVector", &T::RotationVector);
}

} // namespace QuorvelSDKSlim
