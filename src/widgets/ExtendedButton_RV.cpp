/*
 * Ties a button to the rewarded video: it is usable while a video is loaded, a click shows the
 * video, and the close handlers run the success or fail callback. Interactivity follows the ads
 * manager's availability event, with m_IsAutoInteractivityEventSetup recording whether the button
 * is subscribed. With fade data, that tracking starts only when the delay has passed.
 * m_IsShowingAd and DisableVisualOnClick decide when the normal look is kept on an unusable
 * button.
 */
#include "widgets/ExtendedButton_RV.h"

#include "ads/AdsManager.h"

namespace {

bool IsVideoLoaded() { return AdsManager::Instance()->IsRewardVideoLoaded(); }

} // namespace

void ExtendedButton_RV::Setup(ResultCallback i_RewardVideoCallResult, std::function<void()> i_CloseWithSuccessCallback,
                              std::function<void()> i_CloseWithFailCallback, const std::string& i_PlacementID,
                              InteractivityCallback i_OnInteractivityChanged) {
    if (IsSetup) return;
    CommonSetup(true, std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), i_PlacementID, std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::Setup(const TweenData& i_TweenData, ResultCallback i_RewardVideoCallResult,
                              std::function<void()> i_CloseWithSuccessCallback,
                              std::function<void()> i_CloseWithFailCallback, const std::string& i_PlacementID,
                              InteractivityCallback i_OnInteractivityChanged) {
    if (IsSetup) return;
    // Passes no click handler, as CommonSetup adds the video click itself. It must run before
    // CommonSetup, which sets IsSetup and would turn this call into a no-op.
    ExtendedButton_FadeAnim::Setup(i_TweenData, nullptr);
    CommonSetup(false, std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), i_PlacementID, std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::CommonSetup(bool i_TrackAvailability, ResultCallback i_RewardVideoCallResult,
                                    std::function<void()> i_CloseWithSuccessCallback,
                                    std::function<void()> i_CloseWithFailCallback, const std::string& i_PlacementID,
                                    InteractivityCallback i_OnInteractivityChanged) {
    IsSetup = true;
    firstTimeSetup();
    m_IsShowingAd = false;
    m_PlacementID = i_PlacementID;
    m_ResultCallback = std::move(i_RewardVideoCallResult);
    m_SuccessCallback = std::move(i_CloseWithSuccessCallback);
    m_FailCallback = std::move(i_CloseWithFailCallback);
    if (i_TrackAvailability) {
        setAutoInteractivityEvent(true);
        onRewardVideoAvailabilityChange(IsVideoLoaded());
    }
    OnClick.Subscribe(this, [this] { OnRVClick(); });
    // Subscribed after the first availability update above, so the listener hears later changes
    // but not the starting state.
    if (i_OnInteractivityChanged) OnInteractivityChanged.Subscribe(this, std::move(i_OnInteractivityChanged));
}

// GCC 12 reports the handle's reference count, shared by the two close handlers, as used after free once both
// copies are inlined into this function; the count is released only when the last copy goes.
// Clang has no such warning and would report the unknown name, so the pragma is GCC's alone.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
void ExtendedButton_RV::OnRVClick() {
    // The handlers are held by the button itself, so a reset in between (the screen closed) silences them.
    const engine::Ref<ExtendedButton_RV> self(this);
    const std::function<void()> onReward = [self] {
        if (ExtendedButton_RV* button = self.Get()) button->OnClosedWithReward();
    };
    const std::function<void()> onNoReward = [self] {
        if (ExtendedButton_RV* button = self.Get()) button->OnClosedWithoutReward();
    };
    const eRewardVideoCallResult result = AdsManager::Instance()->ShowRewardVideo(onReward, onNoReward, m_PlacementID);
    m_IsShowingAd = result == eRewardVideoCallResult::Success;
    if (m_ResultCallback) m_ResultCallback(result);
    // Unusable until availability is reported again; the button keeps following it.
    ExtendedButton::SetInteractable(false, eButtonInteractivityChangeReason::Manual);
    // The call above applied the disabled look; this puts the normal one back unless
    // DisableVisualOnClick is set. That call names the base version because this class's own
    // SetInteractable(false) would also end the availability subscription.
    KeepLookWhileShowing(true);
}
#pragma GCC diagnostic pop

void ExtendedButton_RV::OnClosedWithReward() {
    if (!IsSetup) return;
    m_IsShowingAd = false;
    if (m_SuccessCallback) {
        // Runs from a copy because the callback may reset the button, and ResetState empties
        // m_SuccessCallback, which would destroy the function while it is executing. The fail
        // callback is handled the same way.
        std::function<void()> callback = m_SuccessCallback;
        callback();
    }
    if (DisableButtonAfterAdShown) {
        setAutoInteractivityEvent(false);
        ExtendedButton::SetInteractable(false, eButtonInteractivityChangeReason::Manual);
        KeepLookWhileShowing(true);
    }
}

void ExtendedButton_RV::OnClosedWithoutReward() {
    if (!IsSetup) return;
    m_IsShowingAd = false;
    if (m_FailCallback) {
        std::function<void()> callback = m_FailCallback;
        callback();
    }
    // Availability is read at once, so the button can be used again without waiting for the next
    // event.
    ExtendedButton::SetInteractable(IsVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::setAutoInteractivityEvent(bool i_Value) {
    // The flag keeps the subscription single: repeated calls with the same value do nothing.
    if (i_Value == m_IsAutoInteractivityEventSetup) return;
    m_IsAutoInteractivityEventSetup = i_Value;
    if (i_Value)
        AdsManagerBase::OnRewardVideoAvailabilityChange.Subscribe(this,
                                                                  &ExtendedButton_RV::onRewardVideoAvailabilityChange);
    else
        AdsManagerBase::OnRewardVideoAvailabilityChange.Unsubscribe(
            this, &ExtendedButton_RV::onRewardVideoAvailabilityChange);
}

void ExtendedButton_RV::onRewardVideoAvailabilityChange(bool i_Value) {
    ExtendedButton::SetInteractable(i_Value, eButtonInteractivityChangeReason::RV_Availability);
    // If availability drops to false while a video is showing, the line above greys the button and
    // this restores the normal look; with no video showing, the grey stays.
    KeepLookWhileShowing(false);
}

void ExtendedButton_RV::OnFadeAnimDelayCallback() {
    // Replaces the base's unconditional SetInteractable(true). Subscribing only now keeps an early
    // availability event from enabling the button before the delay is over.
    setAutoInteractivityEvent(true);
    onRewardVideoAvailabilityChange(IsVideoLoaded());
}

void ExtendedButton_RV::KeepLookWhileShowing(bool i_Force) {
    if (DisableVisualOnClick) return;
    if (i_Force || m_IsShowingAd) SetAssetsState(eButtonState::Normal);
}

void ExtendedButton_RV::SetInteractable(bool i_Value) {
    SetInteractable(i_Value, eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) {
    // True means "follow availability": with no video loaded the flag stays false, but the
    // subscription remains and a later event can turn it on. False stops following, and the
    // short-circuit below then skips the ads manager.
    setAutoInteractivityEvent(i_Value);
    ExtendedButton::SetInteractable(i_Value && IsVideoLoaded(), i_Reason);
    if (!DisableVisualOnClick && (i_Reason == eButtonInteractivityChangeReason::Manual || m_IsShowingAd))
        SetAssetsState(eButtonState::Normal);
}

void ExtendedButton_RV::ResetState() {
    setAutoInteractivityEvent(false);
    // Cleared before the base reset, which calls this class's SetInteractable(false, Reset); with
    // the flag still set, that call could reapply the normal look, though a reset is meant to
    // leave the look alone.
    m_IsShowingAd = false;
    m_ResultCallback = nullptr;
    m_SuccessCallback = nullptr;
    m_FailCallback = nullptr;
    ExtendedButton_FadeAnim::ResetState();
}

ExtendedButton_RV::~ExtendedButton_RV() {
    // Unsubscribes without consulting the flag, since the event must not keep a pointer to a
    // destroyed button.
    AdsManagerBase::OnRewardVideoAvailabilityChange.Unsubscribe(this,
                                                                &ExtendedButton_RV::onRewardVideoAvailabilityChange);
}

void ExtendedButton_RV::OnDestroy() {
    ExtendedButton_FadeAnim::OnDestroy();
    setAutoInteractivityEvent(false);
}
