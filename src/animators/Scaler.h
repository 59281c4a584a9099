// Scales its object to a size (optionally from a given start size) on a chosen clock, and back to its waking
// scale on reset.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

class Scaler : public AnimatorBase {
public:
    engine::Vector3 FinalScale = engine::Vector3::One();
    /// Set the scale to InitialScale before each start.
    bool SetInitialScaleStart = false;
    engine::Vector3 InitialScale = engine::Vector3::One();

    void Awake() override;
    void StartAnimation() override;
    void ResetValues() override;

    static void Reflect(engine::FieldList<Scaler>& f);

private:
    engine::Vector3 m_InitialScale = engine::Vector3::One();
};
