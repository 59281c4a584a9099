// The MAX adapter: starts the ad network with the account key from the service settings, settles the player's
// consent once the network is up, and initialises its banner, interstitial and rewarded-video parts in stages
// (m_DelayInit, +5 and +9 seconds of game time later). Every network callback reaches the game through the ads
// manager's main-thread dispatcher.
#pragma once
#include <functional>

#include "ads/AdNetworkPart.h"
#include "ads/IMediationNetwork.h"
#include "ads/MAXBanner.h"
#include "ads/MAXInterstitial.h"
#include "ads/MAXRewardVideo.h"
#include "engine/core/Event.h"

class MAXMediation : public AdNetworkPart, public IMediationNetwork {
public:
    /// Filled by SetRefs when not set: the first such component among the adapter's descendants.
    engine::Ref<::MAXBanner> MAXBanner;
    engine::Ref<::MAXInterstitial> MAXInterstitial;
    engine::Ref<::MAXRewardVideo> MAXRewardVideo;
    /// Seconds of game time from the network's start to the banner part's initialisation; the interstitial part
    /// follows 5 s later, the rewarded-video part 9 s later.
    float m_DelayInit = 5.0f;

    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
    void Init(std::function<void()> i_InitializedCallback) override;
    void OnValidate() override { SetRefs(); }
    using AdNetworkPart::SetRefs;
    void SetRefs() override;
    bool IsInterstitialAvailable() override;
    bool IsRewardVideoAvailable() override;
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowMediationDebugger() override;
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    IBanner* Banner() override { return MAXBanner.Get(); }
    IInterstitial* Interstitial() override { return MAXInterstitial.Get(); }
    IRewardVideo* RewardVideo() override { return MAXRewardVideo.Get(); }

    void Awake() override;
    void OnDestroy() override;

    /// The network is up (main thread): consent, the staged part initialisation, then the initialised callback.
    void onSdkInitializedEvent(const engine::AdNetwork::SdkConfiguration& i_Configuration);
    /// Whether the player must still be asked for consent before ads may be personalised.
    static bool IsConsentPending(int i_ConsentDialogState);

    static void Reflect(engine::FieldList<MAXMediation>& f);

private:
    void onConsentAccepted();

    bool m_IsInit = false;
    bool m_IsWaitingForConsent = false;
    engine::Event<> m_OnInterstitialAdReadyEvent;
    engine::Event<> m_OnInitializedCallback;
};
