/*
 * Hides a button at set-up, then starts two timers of equal delay: one makes it interactable, the
 * other fades in its canvas group. Only the first carries FadeDelayID, which is how ResetState
 * finds and cancels it.
 */
#include "widgets/ExtendedButton_FadeAnim.h"

#include "animators/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

const std::string& ExtendedButton_FadeAnim::FadeDelayID() {
    if (m_FadeDelayID.empty()) m_FadeDelayID = std::to_string(GetGameObject()->GetInstanceID());
    return m_FadeDelayID;
}

void ExtendedButton_FadeAnim::Setup(const TweenData& i_TweenData, std::function<void()> i_OnClick,
                                    PointerCallback i_OnDownEvent, PointerCallback i_OnUpEvent,
                                    PointerCallback i_OnBeginDragEvent, PointerCallback i_OnDragEvent,
                                    PointerCallback i_OnEndDragEvent, InteractivityCallback i_OnInteractivityChanged) {
    if (IsSetup) return;
    IsSetup = true;
    firstTimeSetup();
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent), std::move(i_OnBeginDragEvent),
              std::move(i_OnDragEvent), std::move(i_OnEndDragEvent), std::move(i_OnInteractivityChanged));
    // Quietly unusable: neither the callback nor the look hear of it.
    engine::Button::SetInteractable(false);
    // Opacity goes to 0 before the fade is created, so the button stays hidden through the delay.
    SetGraphicsVisibility(false);
    engine::Tween::DelayedCall(
        i_TweenData.Delay, [this] { OnFadeAnimDelayCallback(); }, true)
        .SetId(FadeDelayID())
        .SetTarget(this);
    // Uses the same delay as the call above, so the button is usable from the start of the fade:
    // with a delay of 2 and a duration of 0.5, it responds at 2 seconds and is fully visible at
    // 2.5.
    FadeButton(true, i_TweenData, nullptr);
}

void ExtendedButton_FadeAnim::OnFadeAnimDelayCallback() { SetInteractable(true); }

void ExtendedButton_FadeAnim::FadeButton(bool i_Enable, const TweenData& i_TweenData,
                                         std::function<void()> i_OnComplete) {
    engine::TweenHandle fade = ui::DOFade(m_CanvasGroup.Get(), i_Enable ? 1.0f : 0.0f, i_TweenData.Duration)
                                   .SetEase(i_TweenData.Ease)
                                   .SetDelay(i_TweenData.Delay)
                                   .SetUpdate(true);
    if (i_OnComplete) fade.OnComplete(std::move(i_OnComplete));
}

void ExtendedButton_FadeAnim::ResetState() {
    // Cancelled before the base reset; a call left pending would make the button interactable
    // again after it.
    engine::Tween::Kill(FadeDelayID());
    ExtendedButton::ResetState();
}
