/*
 * Loads and shows one interstitial ad unit and turns the network's callbacks into events on the
 * record of the latest show request. Events that follow a callback are posted to the main thread,
 * as are the audio changes, while the load after a close or a display failure is requested
 * straight from the callback. The record is held by pointer and looked up when the posted action
 * runs, so it must still exist then.
 */
#include "ads/MAXInterstitial.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerBase.h"
#include "config/GameSettings.h"

const std::string& MAXInterstitial::AdUnit() const {
    const AdsMediationEditor& ids = GameSettings::Instance()->AdsMediation;
    return PlatformAdUnit(ids.MAXInterstitialAdUnitIdAndroid, ids.MAXInterstitialAdUnitIdIOS);
}

void MAXInterstitial::Initialize() {
    // No load here: the ads manager asks for the first one, the handlers for the rest.
    engine::AdNetwork::FormatCallbacks callbacks;
    callbacks.OnLoaded = [this](const std::string&) { onAdLoaded(); };
    callbacks.OnLoadFailed = [this](const std::string&, int) { onAdLoadFailed(); };
    callbacks.OnDisplayFailed = [this](const std::string&, int i_Code) { onAdDisplayFailed(i_Code); };
    callbacks.OnDisplayed = [this](const std::string&) { onAdDisplayed(); };
    callbacks.OnHidden = [this](const std::string&) { onAdHidden(); };
    Listen(engine::eAdFormat::Interstitial, std::move(callbacks));
}

void MAXInterstitial::LoadInterstitial() { Network().LoadAd(AdUnit()); }

bool MAXInterstitial::IsInterstitialAvailable() { return Network().IsAdReady(AdUnit()); }

void MAXInterstitial::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    m_InterstitialEventsDummy = &i_InterstitialEvents;
    if (i_IsDummyAd) {
        i_InterstitialEvents.OnOpened();
        return;
    }
    // When no ad is ready the request turns into a load: no event is sent, and the ad does not
    // show by itself once loaded.
    if (!Network().IsAdReady(AdUnit())) {
        LoadInterstitial();
        return;
    }
    const std::string& placement =
        i_InterstitialEvents.PlacementId == "None" ? AndroidPlacementId : i_InterstitialEvents.PlacementId;
    Network().ShowAd(AdUnit(), placement);
    i_InterstitialEvents.OnOpened();
}

InterstitialEvents& MAXInterstitial::Record() {
    return m_InterstitialEventsDummy ? *m_InterstitialEventsDummy : m_SimulatedEvents;
}

void MAXInterstitial::PrepareSimulatedRecord() {
    // A record from an earlier request stays in use, so a simulation reports to the same callbacks
    // as a real ad.
    if (m_InterstitialEventsDummy) return;
    m_SimulatedEvents.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, {}, {}, {}, {}, "None");
    m_InterstitialEventsDummy = &m_SimulatedEvents;
}

void MAXInterstitial::SimulateShownSuccessAndClose() {
    Network();
    PrepareSimulatedRecord();
    onAdDisplayed();
    onAdHidden();
}

void MAXInterstitial::SimulateFailedInterstitialLoad() {
    Network();
    PrepareSimulatedRecord();
    onAdLoadFailed();
}

void MAXInterstitial::onAdLoaded() { m_RetryAttempt = 0; }

void MAXInterstitial::onAdLoadFailed() {
    // Increment and read are one atomic step, so each failure gets its own number. The cap works
    // on the exponent: attempt 7 gives min(4, 7) = 4 and so 16 s.
    const int attempt = ++m_RetryAttempt;
    m_RetryDelay = std::pow(2.0, double(std::min(4, attempt)));
    OnMainThread([this] { Network().LoadAd(AdUnit()); }, m_RetryDelay);
}

void MAXInterstitial::onAdDisplayed() {
    OnMainThread([this] {
        // The ads manager counts the interstitial and restarts its cool-down on this event.
        Record().OnShownSuccess();
        m_AudioMute.Mute();
    });
}

void MAXInterstitial::onAdHidden() {
    // The next ad is requested before the close event runs, so it can load while the game carries
    // on.
    Network().LoadAd(AdUnit());
    OnMainThread([this] {
        Record().OnClosed();
        m_AudioMute.Restore();
    });
}

void MAXInterstitial::onAdDisplayFailed(int i_ErrorCode) {
    OnMainThread([this, i_ErrorCode] { Record().OnShownFailed(IAdNetworkError(i_ErrorCode, "interstitial")); });
    Network().LoadAd(AdUnit());
}
