/*
 * Starts the ad network, settles consent and passes requests on to the banner, interstitial and
 * rewarded-video parts. Init subscribes the caller and starts the network; the network's answer is
 * then handled on the main thread, where consent is set, the parts' initialisation is scheduled
 * and the subscribers are told. Being initialised therefore means that the network is up, not that
 * the parts are listening yet. A part that was not found makes its requests do nothing and its ads
 * read as unavailable.
 */
#include "ads/MAXMediation.h"

#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "core/ConsentEvents.h"
#include "engine/core/GameObject.h"
#include "storage/StorageManager.h"

void MAXMediation::Awake() { SetRefs(); }

void MAXMediation::SetRefs() {
    if (!MAXBanner) MAXBanner = GetComponentInChildren<::MAXBanner>(true);
    if (!MAXInterstitial) MAXInterstitial = GetComponentInChildren<::MAXInterstitial>(true);
    if (!MAXRewardVideo) MAXRewardVideo = GetComponentInChildren<::MAXRewardVideo>(true);
}

void MAXMediation::Init(std::function<void()> i_InitializedCallback) {
    // Subscribed before the network starts, so that the callback is in place however soon the
    // answer comes.
    if (i_InitializedCallback) m_OnInitializedCallback.Subscribe(this, std::move(i_InitializedCallback));
    engine::AdNetwork::FormatCallbacks interstitialReady;
    interstitialReady.OnLoaded = [this](const std::string&) {
        OnMainThread([this] { m_OnInterstitialAdReadyEvent.Raise(); });
    };
    Listen(engine::eAdFormat::Interstitial, std::move(interstitialReady));
    engine::AdNetwork& network = Network();
    network.SetSdkKey(GameSettings::Instance()->AdsMediation.MAXSDKKey);
    network.Initialize([this](const engine::AdNetwork::SdkConfiguration& i_Configuration) {
        // The configuration is captured by value because the posted action may run after the
        // callback's reference has gone.
        OnMainThread([this, i_Configuration] { onSdkInitializedEvent(i_Configuration); });
    });
}

bool MAXMediation::IsConsentPending(int i_ConsentDialogState) {
    // With GDPR required and no consent stored, states 0 and 1 are pending and 2 is not; if either
    // of these first two checks returns, the state no longer matters.
    if (!GameConfig::Instance()->Menus.GDPR.IsGDPRRequired) return false;
    if (StorageManager::Instance()->IsGDPRConsentGiven()) return false;
    // 2: the network says consent does not apply where the player is.
    return i_ConsentDialogState == 0 || i_ConsentDialogState == 1;
}

void MAXMediation::onSdkInitializedEvent(const engine::AdNetwork::SdkConfiguration& i_Configuration) {
    // Consent is reported as the player gave it: granted only when none is needed or the player has accepted.
    // While the consent screen waits, the network hears "not granted".
    const bool pending = IsConsentPending(i_Configuration.ConsentDialogState);
    Network().SetHasUserConsent(!pending);
    // The flag keeps a second start from registering twice. Registering before the request means
    // that an answer given during Trigger is not lost.
    if (pending && !m_IsWaitingForConsent) {
        m_IsWaitingForConsent = true;
        ConsentAcceptedEvent::Register(this, &MAXMediation::onConsentAccepted);
        ConsentScreenRequestEvent::Trigger();
    }
    // The stages do not wait for the consent answer; with the default delay of 5 s they run after
    // 5, 10 and 14 s.
    Invoke("InitializeBanner", m_DelayInit, [this] {
        if (MAXBanner) MAXBanner->Initialize();
    });
    Invoke("InitializeInterstitial", m_DelayInit + 5.0f, [this] {
        if (MAXInterstitial) MAXInterstitial->Initialize();
    });
    Invoke("InitializeRewardVideo", m_DelayInit + 9.0f, [this] {
        if (MAXRewardVideo) MAXRewardVideo->Initialize();
    });
    // Set before the event, so that a subscriber asking IsInit gets true.
    m_IsInit = true;
    m_OnInitializedCallback.Raise();
}

void MAXMediation::onConsentAccepted() {
    Network().SetHasUserConsent(true);
    ConsentAcceptedEvent::UnRegister(this, &MAXMediation::onConsentAccepted);
    m_IsWaitingForConsent = false;
}

void MAXMediation::OnDestroy() {
    // Without this, a consent event after destruction would call into an object that no longer
    // exists.
    if (m_IsWaitingForConsent) ConsentAcceptedEvent::UnRegister(this, &MAXMediation::onConsentAccepted);
    m_IsWaitingForConsent = false;
    AdNetworkPart::OnDestroy();
}

bool MAXMediation::IsInterstitialAvailable() { return MAXInterstitial && MAXInterstitial->IsInterstitialAvailable(); }
bool MAXMediation::IsRewardVideoAvailable() { return MAXRewardVideo && MAXRewardVideo->IsRewardVideoAvailable(); }

void MAXMediation::ShowBanner(BannerEvents& i_BannerEvents) {
    if (MAXBanner) MAXBanner->ShowBanner(i_BannerEvents);
}
void MAXMediation::ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) {
    if (MAXInterstitial) MAXInterstitial->ShowInterstitial(i_InterstitialEvents, i_IsDummyAd);
}
void MAXMediation::ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) {
    if (MAXRewardVideo) MAXRewardVideo->ShowRewardVideo(i_RewardVideoEvents, i_IsDummyAd);
}
void MAXMediation::HideBanner() {
    if (MAXBanner) MAXBanner->HideBanner();
}
void MAXMediation::DestroyBanner() {
    if (MAXBanner) MAXBanner->DestroyBanner();
}
void MAXMediation::LoadInterstitial() {
    if (MAXInterstitial) MAXInterstitial->LoadInterstitial();
}
void MAXMediation::ShowMediationDebugger() { Network().ShowMediationDebugger(); }
