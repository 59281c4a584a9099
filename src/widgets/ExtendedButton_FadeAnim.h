// A button that starts invisible and unusable and fades in after a delay (the decline buttons of the end screens):
// it becomes interactable when the delay has passed on real time, unless it was reset before.
#pragma once
#include <functional>
#include <string>

#include "core/ReflectFwd.h"
#include "core/TweenData.h"
#include "widgets/ExtendedButton.h"

class ExtendedButton_FadeAnim : public ExtendedButton {
public:
    using ExtendedButton::Setup;

    /// Only when not set up: takes the callbacks, hides the button, and after i_TweenData.Delay real seconds makes
    /// it interactable while it fades in over i_TweenData.Duration.
    void Setup(const TweenData& i_TweenData, std::function<void()> i_OnClick, PointerCallback i_OnDownEvent = {},
               PointerCallback i_OnUpEvent = {}, PointerCallback i_OnBeginDragEvent = {},
               PointerCallback i_OnDragEvent = {}, PointerCallback i_OnEndDragEvent = {},
               InteractivityCallback i_OnInteractivityChanged = {});

    /// The delay has passed: the button becomes interactable.
    virtual void OnFadeAnimDelayCallback();
    /// Fades the button's group to 1 (or 0) with the tween data's duration, easing and delay, on real time.
    virtual void FadeButton(bool i_Enable, const TweenData& i_TweenData, std::function<void()> i_OnComplete);
    /// Cancels a pending delay without running it (a fade already running plays out), then the base reset.
    void ResetState() override;

    /// The identifier of the delayed call: the decimal instance id of the button's object.
    const std::string& FadeDelayID();

    static void Reflect(engine::FieldList<ExtendedButton_FadeAnim>& f);

private:
    std::string m_FadeDelayID;
};
