/*
 * Decides whether an ad may be requested and hands the request to the network adapter found in the
 * scene. Start-up goes in stages: waking finds the adapter and subscribes, a remote settings
 * update or the timeout starts the mediation, its answer sets IsInit, and a delayed step shows the
 * banner and loads an interstitial. A show request passes the switches, fills the reusable event
 * record of its format and gives that to the adapter. Outcomes return through the global records,
 * where this manager updates the watch totals and the interstitial cool-down and triggers the
 * outcome events.
 */
#include "ads/AdsManagerBase.h"

#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "ads/MAXMediation.h"
#include "ads/MainThreadDispatcherBehaviour.h"
#include "ads/OtherMediations.h"
#include "config/AdsMediationVariablesEditor.h"
#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "core/AdOutcomeEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ApplicationPause.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace {

const FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }

} // namespace

// Due times are measured in unscaled time, so slow motion or a stopped time scale does not delay
// the queued actions.
void MainThreadDispatcherBehaviour::Update() { m_Dispatcher.Drain(double(engine::Time::UnscaledTime())); }

// Every subscription made here has its counterpart in OnDestroy; one added here must be removed
// there as well.
void AdsManagerBase::OnAwakeEvent() {
    // This game never runs inside an authoring tool, so the authoring override is always off.
    AdsAlwaysAvailableInEditor = false;
    SetRefs();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Subscribe(this, &AdsManagerBase::OnFirebaseRemotConfigUpdated);
    BannerEventsGlobal.ShownEvent.Subscribe(this, &AdsManagerBase::onBannerShown);
    BannerEventsGlobal.HiddenEvent.Subscribe(this, &AdsManagerBase::onBannerHidden);
    InterstitialEventsGlobal.ShownEvent.Subscribe(this, &AdsManagerBase::onInterstitialShown);
    RewardVideoEventsGlobal.CloseEvent.Subscribe(this, &AdsManagerBase::onRewardVideoClosed);
    SubscribeOutcomeChannels(true);
    if (engine::Scene* scene = engine::Scene::Current())
        scene->Module<engine::ApplicationPause>().OnApplicationPause.Subscribe(this,
                                                                               &AdsManagerBase::OnApplicationPause);
    // If no remote update arrives in time, the mediation starts with the settings at hand. An
    // update that comes first cancels this timer.
    Invoke("RemoteConfigTimeout", float(RemoteConfigTimeoutSeconds), [this] { RemoteConfigTimeout(); });
}

void AdsManagerBase::Start() {
    // No interstitial in the first cool-down after launch. Set once every manager has woken, so that a store or
    // remote registry woken after this manager is not pre-empted by one created on demand.
    StorageManager::Instance()->InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();
}

// The global records are static and outlive the manager, so a subscription left behind would later
// call into a destroyed object.
void AdsManagerBase::OnDestroy() {
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Unsubscribe(this,
                                                                    &AdsManagerBase::OnFirebaseRemotConfigUpdated);
    BannerEventsGlobal.ShownEvent.Unsubscribe(this, &AdsManagerBase::onBannerShown);
    BannerEventsGlobal.HiddenEvent.Unsubscribe(this, &AdsManagerBase::onBannerHidden);
    InterstitialEventsGlobal.ShownEvent.Unsubscribe(this, &AdsManagerBase::onInterstitialShown);
    RewardVideoEventsGlobal.CloseEvent.Unsubscribe(this, &AdsManagerBase::onRewardVideoClosed);
    SubscribeOutcomeChannels(false);
    // The module may be gone with a scene being torn down; it is never created here.
    if (engine::Scene* scene = engine::Scene::Current())
        if (auto* pause = scene->FindModule<engine::ApplicationPause>())
            pause->OnApplicationPause.Unsubscribe(this, &AdsManagerBase::OnApplicationPause);
    // An adapter of the scene may already be gone with it.
    const bool adapterAlive = !m_IsAdapterOfScene || m_AdapterComponent.Get();
    // MediationNetwork does not own an adapter found in the scene, so it may be called only while
    // the component still exists; otherwise the pointer is dropped below without being used.
    if (m_IsLaunchInterstitialSubscribed && MediationNetwork && adapterAlive)
        MediationNetwork->OnInterstitialAdReadyEvent().Unsubscribe(this,
                                                                   &AdsManagerBase::ShowInterstitialOnLaunchHandler);
    m_IsLaunchInterstitialSubscribed = false;
    if (!adapterAlive) MediationNetwork.reset();
}

namespace {

// The adapter component of that kind among the manager's descendants, held without owning it: the scene owns it.
template <class T>
std::shared_ptr<IMediationNetwork> FindAdapter(const engine::Component& i_Manager,
                                               engine::Ref<engine::Component>& o_Component) {
    T* adapter = i_Manager.GetComponentInChildren<T>(true);
    if (!adapter) return nullptr;
    o_Component = adapter;
    // Aliasing an empty shared_ptr yields a pointer that is not null but has no owner, so
    // releasing the last copy deletes nothing.
    return std::shared_ptr<IMediationNetwork>(std::shared_ptr<void>(), adapter);
}

} // namespace

// May run more than once: an adapter, preview or dispatcher already in place is kept, while the
// adapter's own SetRefs is called each time.
void AdsManagerBase::SetRefs() {
    // The service settings name the network; its adapter is the first of that kind among the descendants. None
    // named, or none found: the manager stays uninitialised.
    if (!MediationNetwork) {
        const AdsMediationEditor& settings = GameSettings::Instance()->AdsMediation;
        switch (settings.MediationNetworks) {
        case eMediationNetworks::MAX:
            MediationNetwork = FindAdapter<MAXMediation>(*this, m_AdapterComponent);
            break;
        case eMediationNetworks::ironSource:
            MediationNetwork = FindAdapter<IronSourceMediation>(*this, m_AdapterComponent);
            break;
        // With None the second setting, PPNetworks, can still select an adapter.
        case eMediationNetworks::None:
            if (settings.PPNetworks == ePPNetworks::TAVIK)
                MediationNetwork = FindAdapter<TavikMediation>(*this, m_AdapterComponent);
            break;
        // No adapter is attached for this choice, so MediationNetwork stays empty and
        // InitMediation returns at once.
        case eMediationNetworks::OSTREL:
            break;
        }
    }
    // Stays false for a network that was not found as a component; OnDestroy then takes it as
    // alive without asking m_AdapterComponent.
    m_IsAdapterOfScene = m_AdapterComponent.Get() != nullptr;
    if (MediationNetwork) MediationNetwork->SetRefs();
    if (!AdsInterstitialPreview) AdsInterstitialPreview = GetComponentInChildren<::AdsInterstitialPreview>(true);
    // Adapter parts find this dispatcher through their parents or through the manager, and without
    // one their main thread actions would be dropped.
    if (!GetGameObject()->GetComponent<MainThreadDispatcherBehaviour>())
        GetGameObject()->AddComponent<MainThreadDispatcherBehaviour>();
}

MainThreadDispatcherBehaviour* AdsManagerBase::Dispatcher() const {
    return GetGameObject()->GetComponent<MainThreadDispatcherBehaviour>();
}

// Availability is polled, not reported by the adapter. Listeners hear only of a change between two
// checks, so a video that becomes ready and is lost again within one interval goes unnoticed.
void AdsManagerBase::Update() {
    if (!IsInit) return;
    m_RVAvailbilityCounterChecker -= engine::Time::DeltaTime();
    if (m_RVAvailbilityCounterChecker > 0.0f) return;
    m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    const bool loaded = IsRewardVideoLoaded();
    if (loaded == m_RVAvailabilityState) return;
    m_RVAvailabilityState = loaded;
    OnRewardVideoAvailabilityChange.Raise(loaded);
}

// ----- initialisation -----

void AdsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
    CancelInvoke("RemoteConfigTimeout");
    InitMediation();
}

void AdsManagerBase::RemoteConfigTimeout() { InitMediation(); }

// Reached from each remote update and from the timeout, but m_WasInitMediationCalled lets it
// through once. The flag is set only after the other conditions hold, so when ads are disabled at
// first, a later update that enables them can still start the mediation.
void AdsManagerBase::InitMediation() {
    if (!MediationNetwork || !IsAdsMediationRemotelyEnabled() || m_WasInitMediationCalled) return;
    m_WasInitMediationCalled = true;
    if (Remote().InterstitalSessionStartEnabled.Value()) {
        // Subscribed before Init, so that an interstitial that becomes ready during initialisation
        // is not missed.
        MediationNetwork->OnInterstitialAdReadyEvent().Subscribe(this,
                                                                 &AdsManagerBase::ShowInterstitialOnLaunchHandler);
        m_IsLaunchInterstitialSubscribed = true;
    }
    // The adapter answers on the main thread, possibly frames later: only a manager still alive takes it.
    MediationNetwork->Init([this] {
        if (s_Instance.Get() == this) onAdsMediationInitialized();
    });
}

void AdsManagerBase::onAdsMediationInitialized() {
    // Set before the event is raised, so a listener of OnAdsMediationInitialized can already
    // request ads.
    IsInit = true;
    if (MediationNetwork) MediationNetwork->SetIsInit(true);
    OnAdsMediationInitialized.Raise();
    Invoke("DelayedStart", BannerDelayStart, [this] { DelayedStart(); });
}

// Loading an interstitial now gives a later ShowInterstitial something to show, since that call
// does not wait for a load.
void AdsManagerBase::DelayedStart() {
    if (IsBannerRemotelyEnabled() && AutoShowBanner) ShowBanner();
    if (IsInterstitialRemotelyEnabled()) LoadInterstitial();
}

// ----- switches and availability -----

bool AdsManagerBase::UseDummyAds() const { return GameConfig::Instance()->AdsMediation.UseDummyAdsOnDevice(); }

// The adapter's answer counts only with ads enabled, the mediation initialised and an adapter
// present. Failing that, dummy ads make the result true, so true does not prove that a network
// video is ready.
bool AdsManagerBase::IsRewardVideoLoaded() const {
    if (IsAdsMediationRemotelyEnabled() && IsInit && MediationNetwork && MediationNetwork->IsRewardVideoAvailable())
        return true;
    return AdsAlwaysAvailableInEditor || UseDummyAds();
}

// Follows the same rule as IsRewardVideoLoaded, including the true result under dummy ads.
bool AdsManagerBase::IsInterstitialLoaded() const {
    if (IsAdsMediationRemotelyEnabled() && IsInit && MediationNetwork && MediationNetwork->IsInterstitialAvailable())
        return true;
    return AdsAlwaysAvailableInEditor || UseDummyAds();
}

// The authoring override wins over the remote value here and in the three format switches below.
// OnAwakeEvent clears it, which leaves the decision to the remote settings.
bool AdsManagerBase::IsAdsMediationRemotelyEnabled() const {
    return AdsAlwaysAvailableInEditor || Remote().IsAdsEnabled.Value();
}
bool AdsManagerBase::IsBannerRemotelyEnabled() const {
    return AdsAlwaysAvailableInEditor || Remote().IsBannerEnabled.Value();
}
bool AdsManagerBase::IsInterstitialRemotelyEnabled() const {
    return AdsAlwaysAvailableInEditor || Remote().IsInterstitialEnabled.Value();
}
bool AdsManagerBase::IsRewardVideoRemotelyEnabled() const {
    return AdsAlwaysAvailableInEditor || Remote().IsRewardVideosEnabled.Value();
}

// ----- banner and interstitial -----

void AdsManagerBase::ShowBanner(BannerEvents::PlacementCallback i_ShownCallback, const std::string& i_PlacementId,
                                BannerEvents::PlacementCallback i_HiddenCallback,
                                BannerEvents::FailCallback i_FailedCallback,
                                BannerEvents::PlacementCallback i_DestroyedCallback) {
    // A refused request ends silently: none of the caller's callbacks runs, not even the failed
    // one.
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsBannerRemotelyEnabled() || !MediationNetwork) return;
    // One record serves all banner requests, so the callbacks of an earlier request are replaced.
    // The global lists are copied at this moment; a handler subscribed to them afterwards is first
    // included by the next request.
    m_BannerEventsDummy.ResetCallbacks(BannerEventsGlobal, std::move(i_ShownCallback), std::move(i_HiddenCallback),
                                       std::move(i_FailedCallback), std::move(i_DestroyedCallback), i_PlacementId);
    MediationNetwork->ShowBanner(m_BannerEventsDummy);
}

// Hiding and destroying ignore the remote switches, so a banner already on screen can still be
// removed after ads have been disabled remotely.
void AdsManagerBase::HideBanner() {
    if (IsInit && MediationNetwork) MediationNetwork->HideBanner();
}

void AdsManagerBase::DestroyBanner() {
    if (IsInit && MediationNetwork) MediationNetwork->DestroyBanner();
}

void AdsManagerBase::LoadInterstitial() {
    if (IsInit && MediationNetwork && IsAdsMediationRemotelyEnabled() && IsInterstitialRemotelyEnabled())
        MediationNetwork->LoadInterstitial();
}

void AdsManagerBase::ShowInterstitial(InterstitialEvents::PlacementCallback i_InterstitialShown,
                                      const std::string& i_PlacementId,
                                      InterstitialEvents::PlacementCallback i_InterstitialOpen,
                                      InterstitialEvents::PlacementCallback i_InterstitialClose,
                                      InterstitialEvents::FailCallback i_InterstitialShownFail) {
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled() || !MediationNetwork) return;
    // Filled before the availability check, so even a request that finds nothing loaded replaces
    // the callbacks of the previous one.
    m_InterstitialEventsDummy.ResetCallbacks(InterstitialEventsGlobal, std::move(i_InterstitialShown),
                                             std::move(i_InterstitialOpen), std::move(i_InterstitialClose),
                                             std::move(i_InterstitialShownFail), i_PlacementId);
    // Dummy ads skip both the availability check and the count-down.
    if (UseDummyAds()) {
        MediationNetwork->ShowInterstitial(m_InterstitialEventsDummy, true);
        return;
    }
    // The request is not remembered: this call only starts a load, and the caller has to ask again
    // to see an interstitial.
    if (!IsInterstitialLoaded()) {
        LoadInterstitial();
        return;
    }
    // The count-down asks for the network's interstitial as it leaves 1; without one the interstitial shows at once.
    if (::AdsInterstitialPreview* preview = AdsInterstitialPreview.Get(); preview && ShowInterstitialPreview) {
        preview->Show(
            [this] {
                // Runs when the count leaves 1, not when the request is made, so it uses the
                // adapter and the event record as they are at that later moment.
                if (MediationNetwork) MediationNetwork->ShowInterstitial(m_InterstitialEventsDummy, false);
            },
            {});
        return;
    }
    MediationNetwork->ShowInterstitial(m_InterstitialEventsDummy, false);
}

void AdsManagerBase::onBannerShown(const std::string& i_Placement) {
    OnBannerShown.Raise();
    AdBannerShownEvent::Trigger(i_Placement);
}
void AdsManagerBase::onBannerHidden(const std::string&) { OnBannerHidden.Raise(); }

// Tied to the shown event, so a request that ends in ShownFailEvent neither raises the total nor
// restarts the cool-down.
void AdsManagerBase::onInterstitialShown(const std::string& i_Placement) {
    AdInterstitialShownEvent::Trigger(i_Placement);
    StorageManager* store = StorageManager::Instance();
    store->SetTotalInterstitialsWatched(store->TotalInterstitialsWatched() + 1);
    store->InterstitialCoolDownCounter = Remote().InterstitialCoolDown.Value();
}

// ----- outcomes for the listeners below the ads -----

void AdsManagerBase::SubscribeOutcomeChannels(bool i_Subscribe) {
    // Both branches must list the same channels; a handler missing from the second one would stay
    // subscribed after the manager is destroyed.
    if (i_Subscribe) {
        BannerEventsGlobal.FailedEvent.Subscribe(this, &AdsManagerBase::onBannerFailed);
        InterstitialEventsGlobal.ShownFailEvent.Subscribe(this, &AdsManagerBase::onInterstitialShownFailed);
        RewardVideoEventsGlobal.SuccessEvent.Subscribe(this, &AdsManagerBase::onRewardVideoSuccess);
        RewardVideoEventsGlobal.FailEvent.Subscribe(this, &AdsManagerBase::onRewardVideoFailed);
    } else {
        BannerEventsGlobal.FailedEvent.Unsubscribe(this, &AdsManagerBase::onBannerFailed);
        InterstitialEventsGlobal.ShownFailEvent.Unsubscribe(this, &AdsManagerBase::onInterstitialShownFailed);
        RewardVideoEventsGlobal.SuccessEvent.Unsubscribe(this, &AdsManagerBase::onRewardVideoSuccess);
        RewardVideoEventsGlobal.FailEvent.Unsubscribe(this, &AdsManagerBase::onRewardVideoFailed);
    }
}

void AdsManagerBase::onBannerFailed(const std::string& i_Placement, const IAdNetworkError& i_Error) {
    // The error is passed on as a plain code and text, so listeners of the outcome event do not
    // depend on the ad record types.
    AdBannerFailedEvent::Trigger(i_Placement, i_Error.code, i_Error.description);
}

void AdsManagerBase::onInterstitialShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error) {
    AdInterstitialFailedEvent::Trigger(i_Placement, i_Error.code, i_Error.description);
}

void AdsManagerBase::onRewardVideoSuccess(const std::string& i_Placement) {
    AdRewardVideoSuccessEvent::Trigger(i_Placement);
}

void AdsManagerBase::onRewardVideoFailed(const std::string& i_Placement, const IAdNetworkError& i_Error) {
    AdRewardVideoFailedEvent::Trigger(i_Placement, i_Error.code, i_Error.description);
}

// ----- rewarded video -----

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(Callback i_CloseWithSuccessCallback,
                                                       Callback i_CloseWithFailCallback,
                                                       const std::string& i_PlacementName) {
    // Folds the two callbacks into one close handler, and the flag given at closing picks which of
    // them runs. Neither runs when the request is refused or the network raises only FailEvent, so
    // the caller must also look at the returned result.
    auto onClose = [success = std::move(i_CloseWithSuccessCallback),
                    fail = std::move(i_CloseWithFailCallback)](const std::string&, bool i_IsRVSuccess) {
        if (i_IsRVSuccess) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    };
    return ShowRewardVideo({}, i_PlacementName, {}, std::move(onClose), {});
}

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(RewardVideoEvents::PlacementCallback i_SuccessCallback,
                                                       const std::string& i_PlacementName,
                                                       RewardVideoEvents::PlacementCallback i_OpenCallback,
                                                       RewardVideoEvents::CloseCallback i_CloseCallback,
                                                       RewardVideoEvents::FailCallback i_FailCallback) {
    // The checks run in a fixed order and the first that fails names the result: before
    // initialisation the answer is AdsMediationNotInitialized, even if the remote settings disable
    // videos too.
    if (!IsInit || !MediationNetwork) return eRewardVideoCallResult::AdsMediationNotInitialized;
    if (!IsAdsMediationRemotelyEnabled()) {
        engine::Log::Error("{} : ShowRewardVideo() Ads Mediation is disabled by RemoteSettings",
                           GetGameObject()->Name());
        return eRewardVideoCallResult::AdsMediationIsDisabledByRemoteSettings;
    }
    if (!IsRewardVideoRemotelyEnabled()) {
        engine::Log::Error("{} : ShowRewardVideo() RewardVideo is disabled by RemoteSettings", GetGameObject()->Name());
        return eRewardVideoCallResult::RewardVideoIsDisabledByRemoteSettings;
    }
    m_RewardVideoCallbacksDummy.ResetCallbacks(RewardVideoEventsGlobal, std::move(i_SuccessCallback),
                                               std::move(i_OpenCallback), std::move(i_CloseCallback),
                                               std::move(i_FailCallback), i_PlacementName);
    if (UseDummyAds()) {
        MediationNetwork->ShowRewardVideo(m_RewardVideoCallbacksDummy, true);
        return eRewardVideoCallResult::Success;
    }
    // By now the record already holds the new callbacks, but without a video they are not called;
    // the result is the only answer.
    if (!IsRewardVideoLoaded()) return eRewardVideoCallResult::RewardVideoIsNotAvailable;
    MediationNetwork->ShowRewardVideo(m_RewardVideoCallbacksDummy, false);
    // Success means that the request was handed to the adapter. Whether the video was watched to
    // its reward comes later through CloseEvent.
    return eRewardVideoCallResult::Success;
}

void AdsManagerBase::onRewardVideoClosed(const std::string&, bool i_IsRVSuccess) {
    // A video closed without its reward leaves the total, the cool-down and the level flag as they
    // were.
    if (!i_IsRVSuccess) return;
    StorageManager* store = StorageManager::Instance();
    store->SetTotalVideosWatched(store->TotalVideosWatched() + 1);
    // Overwrites whatever remained of the interstitial cool-down with the value meant for rewarded
    // videos.
    store->InterstitialCoolDownCounter = Remote().RewardVideoCoolDown.Value();
    m_IsRewardVideoShownOnThisLevel = true;
}

// ----- level hooks -----

void AdsManagerBase::LevelCompleted() { m_IsLevelCompleted = true; }

// Like LevelCompleted, this only records the result; the interstitial is decided when the next
// level loads.
void AdsManagerBase::LevelFailed() { m_IsLevelCompleted = false; }

void AdsManagerBase::LevelLoaded() {
    StorageManager* store = StorageManager::Instance();
    // No interstitial on a first attempt, nor when a rewarded video has earned its reward since
    // the previous load.
    if (!store->IsFirstAttempt() && !m_IsRewardVideoShownOnThisLevel) {
        if (m_IsLevelCompleted) {
            // The rules see the number of the level just won; the stored value ends where it was.
            store->SetCurrentLevel(store->CurrentLevel() - 1);
            // After a win at level 7 the stored number is already 8, so it is lowered to 7 for
            // this call and raised to 8 again after it. Nothing may leave the function between the
            // two changes, or the player's stored level would stay one too low.
            TryShowInterstitial(true);
            store->SetCurrentLevel(store->CurrentLevel() + 1);
        } else {
            TryShowInterstitial(false);
        }
    }
    // Cleared whichever path was taken, so one rewarded video holds back the interstitial of a
    // single level load.
    m_IsRewardVideoShownOnThisLevel = false;
}

void AdsManagerBase::TryShowInterstitial(bool i_IsLevelCompleted) {
    using Type = ::InterstitialHandler::InterstitialType;
    // In time based mode the level's result plays no part; otherwise it selects the rule set the
    // handler applies.
    if (Remote().IsInterstitialTimeBased())
        InterstitialHandler.TryShowInterstitial(Type::TimeBased);
    else
        InterstitialHandler.TryShowInterstitial(i_IsLevelCompleted ? Type::LevelCompleted : Type::LevelFailed);
}

void AdsManagerBase::ShowInterstitialOnLaunch() {
    // The setting is read again because a remote update may have changed it since InitMediation
    // subscribed.
    if (Remote().InterstitalSessionStartEnabled.Value()) ShowInterstitial();
    if (m_IsLaunchInterstitialSubscribed && MediationNetwork) {
        // Ends the launch subscription even when the setting is now off, so interstitials that
        // become ready later in the session do not open by themselves.
        MediationNetwork->OnInterstitialAdReadyEvent().Unsubscribe(this,
                                                                   &AdsManagerBase::ShowInterstitialOnLaunchHandler);
        m_IsLaunchInterstitialSubscribed = false;
    }
}

void AdsManagerBase::ShowMediationDebugPanel() {
    if (MediationNetwork) MediationNetwork->ShowMediationDebugger();
}

// Fixes the type regardless of the remote mode, but still goes through InterstitialHandler, whose
// own conditions apply. The same holds for the level variant below.
void AdsManagerBase::ShowInterstitialTimedBased_Debug() {
    InterstitialHandler.TryShowInterstitial(::InterstitialHandler::InterstitialType::TimeBased);
}

void AdsManagerBase::ShowInterstitialNormal_Debug() {
    InterstitialHandler.TryShowInterstitial(::InterstitialHandler::InterstitialType::LevelCompleted);
}

void AdsManagerBase::OnApplicationPause(bool i_Pause) {
    // Needs only an adapter, not IsInit, so a pause during initialisation is passed on too.
    if (MediationNetwork) MediationNetwork->OnApplicationPause(i_Pause);
}
