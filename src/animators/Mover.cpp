/*
 * Awake records the position in the space IsLocal selects, and starting and resetting use the same
 * space, so IsLocal must not change after waking.
 */
#include "animators/Mover.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

void Mover::Awake() {
    AnimatorBase::Awake();
    m_InitialPosition = IsLocal ? GetTransform()->LocalPosition() : GetTransform()->Position();
}

void Mover::StartAnimation() {
    AnimatorBase::StartAnimation();
    engine::Transform* t = GetTransform();
    Begin(IsLocal ? engine::DOLocalMove(t, FinalPosition, Duration) : engine::DOMove(t, FinalPosition, Duration));
}

void Mover::ResetValues() {
    // Stopping completes the tween at its end position, so the restore follows it.
    AnimatorBase::ResetValues();
    if (IsLocal)
        GetTransform()->SetLocalPosition(m_InitialPosition);
    else
        GetTransform()->SetPosition(m_InitialPosition);
}
