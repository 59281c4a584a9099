/*
 * Init runs from whichever of waking, starting or resetting comes first, so the remembered
 * position is taken before this animator moves the rectangle.
 */
#include "animators/AnchorMover.h"

#include "animators/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void AnchorMover::Init() {
    // Without this guard a later call would store an already moved position as the one to return
    // to.
    if (m_WasInit) return;
    m_rectTransform = engine::EnsureRectTransform(GetGameObject());
    const engine::Vector2 p = m_rectTransform->AnchoredPosition();
    m_InitialPosition = {p.x, p.y, 0.0f};
    m_WasInit = true;
}

void AnchorMover::Awake() {
    AnimatorBase::Awake();
    Init();
}

void AnchorMover::StartAnimation() {
    AnimatorBase::StartAnimation();
    Init();
    Begin(ui::DOAnchorPos(m_rectTransform.Get(), {FinalPosition.x, FinalPosition.y}, Duration));
}

void AnchorMover::ResetValues() {
    AnimatorBase::ResetValues();
    Init();
    if (engine::RectTransform* rect = m_rectTransform.Get())
        rect->SetAnchoredPosition({m_InitialPosition.x, m_InitialPosition.y});
}
