// Moves its object to a position (local or world) and back to where it woke on reset.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

class Mover : public AnimatorBase {
public:
    bool IsLocal = false;
    engine::Vector3 FinalPosition;

    void Awake() override;
    void StartAnimation() override;
    void ResetValues() override;

    static void Reflect(engine::FieldList<Mover>& f);

private:
    engine::Vector3 m_InitialPosition;
};
