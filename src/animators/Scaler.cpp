/*
 * Scales towards FinalScale; a reset restores the scale found on waking, not InitialScale.
 */
#include "animators/Scaler.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

void Scaler::Awake() {
    AnimatorBase::Awake();
    m_InitialScale = GetTransform()->LocalScale();
}

void Scaler::StartAnimation() {
    AnimatorBase::StartAnimation();
    engine::Transform* t = GetTransform();
    // Set before the tween is created, so that it grows from InitialScale.
    if (SetInitialScaleStart) t->SetLocalScale(InitialScale);
    Begin(engine::DOScale(t, FinalScale, Duration).SetUpdate(UpdateType, UpdateFrameIndependant));
}

void Scaler::ResetValues() {
    AnimatorBase::ResetValues();
    GetTransform()->SetLocalScale(m_InitialScale);
}
