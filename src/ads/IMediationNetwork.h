// The interface the ads manager drives an ad mediation adapter through. The adapter raises the events of the
// record it is handed, always on the main thread (it posts network callbacks through the main-thread dispatcher).
#pragma once
#include <functional>

#include "engine/core/Event.h"

class BannerEvents;
class IBanner;
class IInterstitial;
class IRewardVideo;
class InterstitialEvents;
class RewardVideoEvents;

class IMediationNetwork {
public:
    virtual ~IMediationNetwork() = default;

    virtual bool IsInit() const = 0;
    virtual void SetIsInit(bool i_Value) = 0;
    /// Starts the network; the callback runs on the main thread once it is ready.
    virtual void Init(std::function<void()> i_InitializedCallback) = 0;
    virtual void OnValidate() {}
    virtual void SetRefs() {}
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowBanner(BannerEvents& i_BannerEvents) = 0;
    /// With `i_IsDummyAd` the adapter shows a dummy ad of its own instead of a network ad.
    virtual void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) = 0;
    virtual void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowMediationDebugger() {}
    virtual void OnApplicationPause(bool i_Pause) { (void)i_Pause; }
    /// Raised when an interstitial has loaded.
    virtual engine::Event<>& OnInterstitialAdReadyEvent() = 0;
    /// Raised once the network has initialised.
    virtual engine::Event<>& OnInitializedCallback() = 0;
    /// The adapter's part per format (null for an adapter without parts).
    virtual IBanner* Banner() { return nullptr; }
    virtual IInterstitial* Interstitial() { return nullptr; }
    virtual IRewardVideo* RewardVideo() { return nullptr; }
};
