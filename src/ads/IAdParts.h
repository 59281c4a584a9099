// The three parts of a mediation adapter, one per ad format. An adapter (IMediationNetwork) delegates each format's
// operations to its part; the part talks to the network, turns the network's callbacks into the events of the record
// it was handed (raised on the main thread), retries failed loads and mutes the game's audio while a full-screen ad
// plays. The Simulate operations feed a request's events as if the network had reported them: the dummy ad screens
// and the developer tools use them.
#pragma once

class BannerEvents;
class InterstitialEvents;
class RewardVideoEvents;

class IBanner {
public:
    virtual ~IBanner() = default;
    virtual void Initialize() = 0;
    virtual void ShowBanner(BannerEvents& i_BannerEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void SimulateFailedBannerLoad() = 0;
    virtual void OnApplicationPause(bool i_Pause) = 0;
};

class IInterstitial {
public:
    virtual ~IInterstitial() = default;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedInterstitialLoad() = 0;
};

class IRewardVideo {
public:
    virtual ~IRewardVideo() = default;
    virtual void Initialize() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) = 0;
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedRewardVideoLoad() = 0;
};
