/*
 * Each start adds the turn to the rotation the object has then, while a reset restores the one
 * recorded on waking, in the same space.
 */
#include "animators/Rotator.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

void Rotator::Awake() {
    AnimatorBase::Awake();
    m_InitialRotation = IsLocal ? GetTransform()->LocalRotation() : GetTransform()->Rotation();
}

void Rotator::StartAnimation() {
    AnimatorBase::StartAnimation();
    engine::Transform* t = GetTransform();
    // A turn added about the object's own axes is the tween library's relative rotation.
    engine::TweenHandle turn = IsLocal ? engine::DOLocalRotate(t, FinalLocalRotation, Duration)
                                       : engine::DORotate(t, FinalLocalRotation, Duration);
    // Passing false stops Begin from replacing this relative setting with IsRelative, which is
    // false by default.
    Begin(turn.SetRelative(true), false);
}

void Rotator::ResetValues() {
    AnimatorBase::ResetValues();
    if (IsLocal)
        GetTransform()->SetLocalRotation(m_InitialRotation);
    else
        GetTransform()->SetRotation(m_InitialRotation);
}
