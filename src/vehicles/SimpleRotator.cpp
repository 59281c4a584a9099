#include "vehicles/SimpleRotator.h"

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

void SimpleRotator::Turn(float i_Seconds) {
    GetTransform()->Rotate(RotationVector * (Speed * i_Seconds), engine::eSpace::Self);
}

void SimpleRotator::Reflect(engine::FieldList<SimpleRotator>& f) {
    using T = SimpleRotator;
    Fields(f)("UpdateType", &T::UpdateType)("Speed", &T::Speed)("RotationVector", &T::RotationVector);
}

} // namespace QuorvelSDKSlim
