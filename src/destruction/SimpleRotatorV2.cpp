/*
 * Turns an object in steps scaled by the frame time, so (0, 90, 0) at Speed 2 gives 180 degrees a
 * second.
 */
#include "destruction/SimpleRotatorV2.h"

#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SimpleRotatorV2::Update() {
    GetTransform()->Rotate(RotationVector * (Speed * engine::Time::DeltaTime()), engine::eSpace::Self);
}

void SimpleRotatorV2::Reflect(engine::FieldList<SimpleRotatorV2>& f) {
    Fields(f)("Speed", &SimpleRotatorV2::Speed)("RotationVector", &SimpleRotatorV2::RotationVector);
}
