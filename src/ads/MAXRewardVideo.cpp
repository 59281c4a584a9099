#include "ads/MAXRewardVideo.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerBase.h"
#include "config/GameSettings.h"

namespace {
// Error code of a simulated display failure.
constexpr int kSimulatedErrorCode = 100;
} // namespace

const std::string& MAXRewardVideo::AdUnit() const {
    const AdsMediationEditor& ids = GameSettings::Instance()->AdsMediation;
    return PlatformAdUnit(ids.MAXRewardVideoAdUnitIdAndroid, ids.MAXRewardVideoAdUnitIdIOS);
}

void MAXRewardVideo::Initialize() {
    engine::AdNetwork::FormatCallbacks callbacks;
    callbacks.OnLoaded = [this](const std::string&) { onAdLoaded(); };
    callbacks.OnLoadFailed = [this](const std::string&, int) { onAdLoadFailed(); };
    callbacks.OnDisplayFailed = [this](const std::string&, int i_Code) { onAdDisplayFailed(i_Code); };
    callbacks.OnDisplayed = [this](const std::string&) { onAdDisplayed(); };
    callbacks.OnClicked = [](const std::string&) {};
    callbacks.OnHidden = [this](const std::string&) { onAdHidden(); };
    callbacks.OnRewardReceived = [this](const std::string&) { onAdReceivedReward(); };
    Listen(engine::eAdFormat::Rewarded, std::move(callbacks));
    Network().LoadAd(AdUnit());
}

bool MAXRewardVideo::IsRewardVideoAvailable() { return Network().IsAdReady(AdUnit()); }

void MAXRewardVideo::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    m_RewardVideoEventsDummy = &i_RewardVideoEvents;
    if (i_IsDummyAd) {
        // The dummy ad screen takes over from here.
        onAdDisplayed();
        return;
    }
    // A video that is not ready shows nothing and no event follows (the ads manager asks for readiness first).
    if (Network().IsAdReady(AdUnit())) Network().ShowAd(AdUnit(), i_RewardVideoEvents.PlacementId);
}

RewardVideoEvents& MAXRewardVideo::Record() {
    return m_RewardVideoEventsDummy ? *m_RewardVideoEventsDummy : m_SimulatedEvents;
}

void MAXRewardVideo::PrepareSimulatedRecord() {
    if (m_RewardVideoEventsDummy) return;
    m_SimulatedEvents.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, {}, {}, {}, {}, "None");
    m_RewardVideoEventsDummy = &m_SimulatedEvents;
}

void MAXRewardVideo::SimulateShownSuccessAndClose() {
    Network();
    PrepareSimulatedRecord();
    onAdReceivedReward();
    onAdHidden();
}

void MAXRewardVideo::SimulateFailedRewardVideoLoad() {
    Network();
    PrepareSimulatedRecord();
    onAdDisplayFailed(kSimulatedErrorCode);
    onAdHidden();
}

void MAXRewardVideo::onAdLoaded() { m_RetryAttempt = 0; }

void MAXRewardVideo::onAdLoadFailed() {
    // Retries back off to at most 16 s and go on for ever.
    const int attempt = ++m_RetryAttempt;
    m_RetryDelay = std::pow(2.0, double(std::min(4, attempt)));
    OnMainThread([this] { Network().LoadAd(AdUnit()); }, m_RetryDelay);
}

void MAXRewardVideo::onAdDisplayed() {
    OnMainThread([this] {
        m_AudioMute.Mute();
        Record().OnOpened();
    });
}

void MAXRewardVideo::onAdReceivedReward() {
    OnMainThread([this] {
        m_IsRVSuccess = true;
        Record().OnSuccess();
    });
}

void MAXRewardVideo::onAdHidden() {
    Network().LoadAd(AdUnit());
    OnMainThread(
        [this] {
            Record().OnClosed(m_IsRVSuccess);
            m_IsRVSuccess = false;
            m_AudioMute.Restore();
        },
        kCloseDelaySeconds);
}

void MAXRewardVideo::onAdDisplayFailed(int i_ErrorCode) {
    // The description names the format, not the ad unit: the failure reaches the analytics files, and ad unit
    // identifiers are settings that stay out of every log.
    OnMainThread([this, i_ErrorCode] {
        Record().OnFailed(IAdNetworkError(i_ErrorCode, "rewarded video"));
        m_AudioMute.Restore();
    });
    Network().LoadAd(AdUnit());
}
