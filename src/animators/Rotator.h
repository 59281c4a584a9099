// Turns its object by Euler angles about its own axes (local or world rotation) and back to where it woke on
// reset. Runs before the other animators.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ExecutionOrder.h"
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

class Rotator : public AnimatorBase {
public:
    bool IsLocal = true;
    /// The turn, Euler degrees.
    engine::Vector3 FinalLocalRotation;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::Rotator); }
    void Awake() override;
    void StartAnimation() override;
    void ResetValues() override;

    static void Reflect(engine::FieldList<Rotator>& f);

private:
    engine::Quaternion m_InitialRotation = engine::Quaternion::Identity();
};
