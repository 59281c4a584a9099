// The rewarded-video button: a click asks the ads manager for a video with its placement, tells its owner the
// immediate answer and, after a Success, whether the video closed with or without its reward. Its interactivity
// follows rewarded-video availability, so it is usable only while a video can be shown.
#pragma once
#include <functional>
#include <string>

#include "ads/eRewardVideoCallResult.h"
#include "core/ReflectFwd.h"
#include "widgets/ExtendedButton_FadeAnim.h"

class ExtendedButton_RV : public ExtendedButton_FadeAnim {
public:
    using ResultCallback = std::function<void(eRewardVideoCallResult)>;
    using ExtendedButton_FadeAnim::Setup;

    /// After a video closed with its reward the button stays unusable.
    bool DisableButtonAfterAdShown = true;
    /// A click greys the button out; when false its look stays normal while the video plays.
    bool DisableVisualOnClick = true;

    /// Only when not set up: follows availability at once.
    void Setup(ResultCallback i_RewardVideoCallResult, std::function<void()> i_CloseWithSuccessCallback,
               std::function<void()> i_CloseWithFailCallback, const std::string& i_PlacementID,
               InteractivityCallback i_OnInteractivityChanged = {});
    /// Only when not set up: fades in as a fade-anim button and follows availability once its delay has passed.
    void Setup(const TweenData& i_TweenData, ResultCallback i_RewardVideoCallResult,
               std::function<void()> i_CloseWithSuccessCallback, std::function<void()> i_CloseWithFailCallback,
               const std::string& i_PlacementID, InteractivityCallback i_OnInteractivityChanged = {});

    virtual void onRewardVideoAvailabilityChange(bool i_Value);
    void OnFadeAnimDelayCallback() override;
    void ResetState() override;
    /// A button destroyed while following availability stops hearing of it.
    void OnDestroy() override;
    /// A scene torn down can still set the button up again after its OnDestroy (a screen resetting its buttons as
    /// it goes), so the availability subscription is dropped here too, and never outlives the button.
    ~ExtendedButton_RV() override;
    /// SetInteractable(i_Value, RV_Availability).
    void SetInteractable(bool i_Value) override;
    /// True follows availability (usable only while a video is loaded), false stops following it.
    void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) override;

    bool IsShowingAd() const { return m_IsShowingAd; }
    bool IsFollowingAvailability() const { return m_IsAutoInteractivityEventSetup; }
    const std::string& PlacementID() const { return m_PlacementID; }

    static void Reflect(engine::FieldList<ExtendedButton_RV>& f);

private:
    void CommonSetup(bool i_TrackAvailability, ResultCallback i_RewardVideoCallResult,
                     std::function<void()> i_CloseWithSuccessCallback, std::function<void()> i_CloseWithFailCallback,
                     const std::string& i_PlacementID, InteractivityCallback i_OnInteractivityChanged);
    void OnRVClick();
    void OnClosedWithReward();
    void OnClosedWithoutReward();
    void setAutoInteractivityEvent(bool i_Value);
    /// While a video plays and the click leaves the look alone, the look stays normal.
    void KeepLookWhileShowing(bool i_Force);

    bool m_IsShowingAd = false;
    bool m_IsAutoInteractivityEventSetup = false;
    std::string m_PlacementID;
    ResultCallback m_ResultCallback;
    std::function<void()> m_SuccessCallback;
    std::function<void()> m_FailCallback;
};
