// Gradient colour animation of a UI image.
#include "themes/SpriteColorChanger.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

void SpriteColorChanger::Awake() {
    AnimatorBase::Awake();
    m_Image = GetComponent<engine::Image>();
}

void SpriteColorChanger::StartAnimation() {
    ResetValues();
    AnimatorBase::StartAnimation();
    engine::Image* image = m_Image.Get();
    if (!image) return;
    // The tween runs the position along the gradient from 0 to 1; each step colours the image from it.
    engine::TweenHandle tween =
        engine::Tween::To([this] { return m_Phase; }, [this](float i_Phase) { setPhase(i_Phase); }, 1.0f, Duration)
            .SetTarget(image)
            .SetUpdate(UpdateType, UpdateFrameIndependant);
    Begin(tween);
}

void SpriteColorChanger::ResetValues() {
    AnimatorBase::ResetValues();
    setPhase(0.0f);
}

void SpriteColorChanger::setPhase(float i_Phase) {
    m_Phase = i_Phase;
    if (engine::Image* image = m_Image.Get()) image->SetColor(m_Gradient.Evaluate(i_Phase));
}
