// The ad placement rules: when the banner, interstitials and rewarded videos may show, by the remote switches,
// the interstitial frequency rules and the level loop. It never talks to a network itself: it drives one mediation
// adapter and hands it a per-request event record through which the adapter reports. Without an adapter the
// manager never initialises: rewarded videos answer AdsMediationNotInitialized and nothing else shows.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/AdEvents.h"
#include "ads/IMediationNetwork.h"
#include "ads/InterstitialHandler.h"
#include "ads/eRewardVideoCallResult.h"
#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class AdsInterstitialPreview;
class AdsManager;
class MainThreadDispatcherBehaviour;

class AdsManagerBase : public Singleton<AdsManager> {
public:
    using Callback = std::function<void()>;

    /// In the authoring tool only: treat ads as enabled and loaded (this game never runs in one).
    bool AdsAlwaysAvailableInEditor = false;
    bool AutoShowBanner = true;
    /// Seconds between initialisation and the delayed start (banner, first interstitial load).
    float BannerDelayStart = 1.0f;
    /// Seconds to wait for the remote settings before initialising anyway.
    int RemoteConfigTimeoutSeconds = 0;
    bool ShowInterstitialPreview = true;
    /// The count-down before a network interstitial: the first one among the manager's descendants; may be absent.
    engine::Ref<::AdsInterstitialPreview> AdsInterstitialPreview;
    /// The adapter: set in code, or else the one the service settings name, among the manager's descendants.
    std::shared_ptr<IMediationNetwork> MediationNetwork;
    bool IsInit = false;
    ::InterstitialHandler InterstitialHandler;

    /// Period of the rewarded-video availability check, seconds.
    static constexpr float k_RVAvailbilityCounterCheckerTimer = 2.0f;

    static inline BannerEvents BannerEventsGlobal;
    static inline InterstitialEvents InterstitialEventsGlobal;
    static inline RewardVideoEvents RewardVideoEventsGlobal;
    static inline engine::Event<> OnAdsMediationInitialized;
    static inline engine::Event<> OnBannerShown;
    static inline engine::Event<> OnBannerHidden;
    /// Raised with the new availability when it changes (checked every two seconds once initialised).
    static inline engine::Event<bool> OnRewardVideoAvailabilityChange;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::AdsManagerBase); }
    void OnAwakeEvent() override;
    /// Starts the interstitial cool-down of the launch.
    void Start() override;
    void OnDestroy() override;
    /// The availability check.
    void Update() override;

    /// The authoring step's binding stays reachable beside the run-time one below.
    using Singleton<AdsManager>::SetRefs;
    /// Takes an adapter among the descendants when none is set, the interstitial preview among them when none is
    /// set, and makes sure a main-thread dispatcher is there.
    void SetRefs();
    MainThreadDispatcherBehaviour* Dispatcher() const;

    // The rewarded-video contract.
    /// Runs `i_CloseWithSuccessCallback` when the video closes with its reward, `i_CloseWithFailCallback` when it
    /// closes without; neither runs unless the answer is Success, nor when the video fails to display.
    eRewardVideoCallResult ShowRewardVideo(Callback i_CloseWithSuccessCallback, Callback i_CloseWithFailCallback,
                                           const std::string& i_PlacementName);
    eRewardVideoCallResult ShowRewardVideo(RewardVideoEvents::PlacementCallback i_SuccessCallback,
                                           const std::string& i_PlacementName,
                                           RewardVideoEvents::PlacementCallback i_OpenCallback,
                                           RewardVideoEvents::CloseCallback i_CloseCallback,
                                           RewardVideoEvents::FailCallback i_FailCallback);

    bool IsRewardVideoLoaded() const;
    bool IsInterstitialLoaded() const;
    bool IsAdsMediationRemotelyEnabled() const;
    bool IsBannerRemotelyEnabled() const;
    bool IsInterstitialRemotelyEnabled() const;
    bool IsRewardVideoRemotelyEnabled() const;
    /// True when dummy ads are in use (development builds with the configuration's flag).
    bool UseDummyAds() const;

    void ShowBanner(BannerEvents::PlacementCallback i_ShownCallback = {}, const std::string& i_PlacementId = "None",
                    BannerEvents::PlacementCallback i_HiddenCallback = {},
                    BannerEvents::FailCallback i_FailedCallback = {},
                    BannerEvents::PlacementCallback i_DestroyedCallback = {});
    void HideBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial(InterstitialEvents::PlacementCallback i_InterstitialShown = {},
                          const std::string& i_PlacementId = "None",
                          InterstitialEvents::PlacementCallback i_InterstitialOpen = {},
                          InterstitialEvents::PlacementCallback i_InterstitialClose = {},
                          InterstitialEvents::FailCallback i_InterstitialShownFail = {});

    // Level hooks, called by the level flow.
    virtual void LevelLoaded();
    virtual void LevelCompleted();
    /// The final failure only.
    virtual void LevelFailed();
    virtual void TryShowInterstitial(bool i_IsLevelCompleted);
    virtual void ShowInterstitialOnLaunch();

    void ShowMediationDebugPanel();
    /// A developer shortcut drove the level flow.
    void SetShortcutKeyPress() { m_IsShortcutKeyPressed = true; }
    void ShowInterstitialTimedBased_Debug();
    void ShowInterstitialNormal_Debug();
    void InvokeInterstitialShown() { ShowInterstitial(); }
    void InvokeBannerShown() { ShowBanner(); }
    void InvokeBannerHidden() { HideBanner(); }
    void InvokeDestroyBanner() { DestroyBanner(); }
    /// Developer operation: a rewarded video with placement "Debug" and no callbacks.
    eRewardVideoCallResult ShowRewardVideo_Debug() { return ShowRewardVideo(Callback{}, Callback{}, "Debug"); }
    /// The application was paused or resumed: passed on to the adapter.
    void OnApplicationPause(bool i_Pause);

    /// The remote settings arrived: the time-out is cancelled and the mediation starts.
    void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
    void RemoteConfigTimeout();
    void InitMediation();

    bool IsLevelCompleted() const { return m_IsLevelCompleted; }
    bool IsRewardVideoShownOnThisLevel() const { return m_IsRewardVideoShownOnThisLevel; }
    bool WasInitMediationCalled() const { return m_WasInitMediationCalled; }
    bool IsShortcutKeyPressed() const { return m_IsShortcutKeyPressed; }
    const RewardVideoEvents& RewardVideoRecord() const { return m_RewardVideoCallbacksDummy; }
    const InterstitialEvents& InterstitialRecord() const { return m_InterstitialEventsDummy; }
    const BannerEvents& BannerRecord() const { return m_BannerEventsDummy; }

protected:
    void onAdsMediationInitialized();
    void DelayedStart();
    void onBannerShown(const std::string& i_Placement);
    void onBannerHidden(const std::string& i_Placement);
    void onInterstitialShown(const std::string& i_Placement);
    void onRewardVideoClosed(const std::string& i_PlacementName, bool i_IsRVSuccess);
    /// Passes every outcome of the global records on to the outcome channels of the bottom folder.
    void SubscribeOutcomeChannels(bool i_Subscribe);
    void onBannerFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onInterstitialShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onRewardVideoSuccess(const std::string& i_Placement);
    void onRewardVideoFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void ShowInterstitialOnLaunchHandler() { ShowInterstitialOnLaunch(); }

    BannerEvents m_BannerEventsDummy;
    InterstitialEvents m_InterstitialEventsDummy;
    RewardVideoEvents m_RewardVideoCallbacksDummy;
    float m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    bool m_RVAvailabilityState = false;
    bool m_WasInitMediationCalled = false;
    bool m_IsLevelCompleted = false;
    bool m_IsRewardVideoShownOnThisLevel = false;
    bool m_IsShortcutKeyPressed = false;
    bool m_IsLaunchInterstitialSubscribed = false;
    /// The adapter's component when the adapter is one of the scene's (empty for an adapter set in code).
    engine::Ref<engine::Component> m_AdapterComponent;
    bool m_IsAdapterOfScene = false;
};
