/*
 * Works in two phases: waking fills in the services and initialises those that are switched on,
 * and starting registers the ad handlers and schedules the launch event. After that, level hooks,
 * ad outcomes and pauses arrive as calls, and most of them end in one of three senders: LogEvent
 * for design events, LogAppMetricaEvent for named events and LogAppsFlyerEvent for attribution
 * events. Waking has to come first, because the later code uses the service pointers it fills and
 * Start raises an event it subscribes to. The initialisation flags decide what LogEvent and
 * LogAppsFlyerEvent let through: an event that comes too early is dropped, not queued. Level
 * numbers are read from storage at the moment of sending.
 */
#include "analytics/AnalyticsManagerBase.h"

#include <cstdio>

#include "analytics/AnalyticsManager.h"
#include "analytics/FPSManager.h"
#include "analytics/IRateUsPopupService.h"
#include "analytics/LocalAnalyticsServices.h"
#include "config/GameSettings.h"
#include "core/AdOutcomeEvents.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/ApplicationPause.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim {

namespace {

// Sent as the "Network" value of every attribution ad event below, whichever placement it
// concerns.
constexpr const char* kNetwork = "ironSource";
// This game never runs inside an authoring tool, where the design events of LogEvent would be held back.
constexpr bool kIsEditor = false;

// Hands out a reference into the settings object, so each use reads the current identifiers and
// nothing is cached here.
const GeneralEditor& General() { return GameSettings::Instance()->General; }

std::string CodeText(int i_Code) { return std::to_string(i_Code); }

} // namespace

} // namespace QuorvelSDKSlim

// The fields are bound by these strings, not by the member names, so a renamed member should keep
// its string. The members belong to the base class, hence the alias T. The service pointers are
// not listed: they are set by code or filled in at wake.
void AnalyticsManager::Reflect(engine::FieldList<AnalyticsManager>& f) {
    engine::EnumNames<eAnalyticsServices>({{"None", eAnalyticsServices::None},
                                           {"GoogleAnalytics", eAnalyticsServices::GoogleAnalytics},
                                           {"Firebase", eAnalyticsServices::Firebase},
                                           {"GameAnalytics", eAnalyticsServices::GameAnalytics},
                                           {"Facebook", eAnalyticsServices::Facebook},
                                           {"ALL", eAnalyticsServices::ALL}});
    using T = QuorvelSDKSlim::AnalyticsManagerBase;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("SendGameLaunchEvent", &T::SendGameLaunchEvent)(
        "SendGameLaunchEventAppsFlyer", &T::SendGameLaunchEventAppsFlyer)(
        "SendAdsBannersEvents", &T::SendAdsBannersEvents)("SendAdsEventsAppsFlyer", &T::SendAdsEventsAppsFlyer)(
        "AnalyticsServices", &T::AnalyticsServices)("IsCurrentLevelZeroBased", &T::IsCurrentLevelZeroBased);
}

namespace QuorvelSDKSlim {

// ----- start-up -----

void AnalyticsManagerBase::OnAwakeEvent() {
    // Only empty pointers are filled, so a service set before waking stays in use. All four must
    // be non-null before InitAnalyticServices below, which calls them without a check.
    if (!GameAnalytics) GameAnalytics = std::make_shared<LocalDesignEventService>();
    if (!AppMetrica) AppMetrica = std::make_shared<LocalNamedEventService>();
    if (!AppsFlyer) AppsFlyer = std::make_shared<LocalAttributionService>();
    if (!Facebook) Facebook = std::make_shared<LocalAppActivationService>();
    // The level averages of the events come from the sampler beside the manager.
    if (!GetGameObject()->GetComponent<FPSManager>()) GetGameObject()->AddComponent<FPSManager>();
    // Runs last because it needs the services created above.
    InitAnalyticServices();
}

// Each block needs its service bit set in AnalyticsServices and its own flag still false. The
// three blocks are independent, so switching one service off leaves the others unaffected.
void AnalyticsManagerBase::InitAnalyticServices() {
    if (IsFacebookAnalyticsEnabled() && !m_IsFacebookAnalyticsInitialized) {
        if (Facebook->IsInitialized()) {
            Facebook->ActivateApp();
        } else {
            // When the service is not ready yet, activation waits for its callback. The flag is
            // set before the hook is called, so an override of OnFacebookAnalyticsInitialized
            // already sees the service reported as initialised.
            Facebook->Init([this] {
                m_IsFacebookAnalyticsInitialized = true;
                Facebook->ActivateApp();
                OnFacebookAnalyticsInitialized();
            });
        }
    }
    if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized) {
        // Set before the hook below, so an override of OnGameAnalyticsInitialized can already send
        // through LogEvent, which drops everything while this flag is false.
        m_IsGameAnalyticsInitialized = true;
        const AnalyticsEditor& dimensions = GameSettings::Instance()->Analytics;
        GameAnalytics->Initialize(dimensions.GameAnalyticsCustomDimensions01,
                                  dimensions.GameAnalyticsCustomDimensions02,
                                  dimensions.GameAnalyticsCustomDimensions03);
        // This is the starting limit; LogGAException raises it further with each exception it
        // reports.
        GameAnalytics->SetMaxErrorCount(100);
        OnGameAnalyticsInitialized();
    }
    if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized) {
        // Subscribing during wake puts both handlers in place before Start raises the initialised
        // event. Moved behind that raise, onFirebaseInitialized would miss it and the launch event
        // would not be scheduled.
        OnFirebaseInitializedEvent.Subscribe(this, &AnalyticsManagerBase::onFirebaseInitialized);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Subscribe(
            this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
    }
}

void AnalyticsManagerBase::Start() {
    SubscribeAdOutcomes(true);
    // Deferred through Invoke with no delay instead of being called directly. The launch event is
    // scheduled at 2 seconds, which leaves time for the attribution service to start; otherwise
    // LogAppsFlyerEvent would drop the launch event's attribution copy.
    Invoke("InitAppsFlyer", 0.0f, [this] { InitAppsFlyer(); });
    // The launch event has two routes, and the Firebase bit picks one: with the bit clear it is
    // scheduled here, with it set onFirebaseInitialized schedules it. Scheduling it
    // unconditionally here would send it twice when the bit is set.
    if (!IsFirebaseAnalyticsEnabled()) Invoke("LogAppLaunchEvent", 2.0f, [this] { LogAppLaunchEvent(); });
    // The local remote-configuration and analytics service is ready as soon as the manager starts: announce it
    // once, so that the remote settings fetch and settle and the launch event is scheduled.
    if (!m_IsFirebaseInitialized) {
        // Set before raising, so code that runs inside a handler already finds the service marked
        // as initialised.
        m_IsFirebaseInitialized = true;
        OnFirebaseInitializedEvent.Raise();
    }
}

void AnalyticsManagerBase::onFirebaseInitialized() {
    Invoke("LogAppLaunchEvent", 2.0f, [this] { LogAppLaunchEvent(); });
}

// Without a current scene nothing is subscribed and the flag stays false, so a later enable tries
// again. The flag also keeps a repeated enable from subscribing a second time.
void AnalyticsManagerBase::OnEnable() {
    if (engine::Scene* scene = engine::Scene::Current(); scene && !m_IsPauseSubscribed) {
        scene->Module<engine::ApplicationPause>().OnApplicationPause.Subscribe(
            this, &AnalyticsManagerBase::onApplicationPause);
        m_IsPauseSubscribed = true;
    }
}

void AnalyticsManagerBase::OnDisable() {
    // The module may be gone with a scene being torn down; it is never created here.
    if (engine::Scene* scene = engine::Scene::Current(); scene && m_IsPauseSubscribed)
        if (auto* pause = scene->FindModule<engine::ApplicationPause>())
            pause->OnApplicationPause.Unsubscribe(this, &AnalyticsManagerBase::onApplicationPause);
    // Cleared even when no scene or module was found, so the next enable subscribes afresh with
    // whatever scene is current then.
    m_IsPauseSubscribed = false;
}

// These events are static and outlive the manager, so a handler left behind would be called on a
// destroyed object.
void AnalyticsManagerBase::OnDestroy() {
    SubscribeAdOutcomes(false);
    OnFirebaseInitializedEvent.Unsubscribe(this, &AnalyticsManagerBase::onFirebaseInitialized);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Unsubscribe(
        this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
}

void AnalyticsManagerBase::SubscribeAdOutcomes(bool i_Subscribe) {
    using T = AnalyticsManagerBase;
    // Makes the call repeatable: a second request for the same state changes nothing, so no
    // outcome is reported twice. It also covers a manager destroyed before it started, where the
    // flag is still false and there is nothing to unregister.
    if (i_Subscribe == m_IsAdOutcomesSubscribed) return;
    m_IsAdOutcomesSubscribed = i_Subscribe;
    if (i_Subscribe) {
        // The switch is read only at this moment. Changing SendAdsBannersEvents after registration
        // neither starts nor stops the banner events.
        if (SendAdsBannersEvents) {
            AdBannerShownEvent::Register(this, &T::LogBannerShownSuccess);
            AdBannerFailedEvent::Register(this, &T::LogBannerShownFailed);
        }
        // Interstitial and rewarded outcomes have no switch of their own at registration;
        // SendAdsEventsAppsFlyer later limits only their attribution copies.
        AdInterstitialShownEvent::Register(this, &T::LogInterstitialShownSuccess);
        AdInterstitialFailedEvent::Register(this, &T::LogInterstitialShownFailed);
        AdRewardVideoSuccessEvent::Register(this, &T::LogRewardVideoShownSuccess);
        AdRewardVideoFailedEvent::Register(this, &T::LogRewardVideoShownFailed);
    } else {
        // Unregistering what was never registered does nothing, so the banner switch need not be remembered.
        AdBannerShownEvent::UnRegister(this, &T::LogBannerShownSuccess);
        AdBannerFailedEvent::UnRegister(this, &T::LogBannerShownFailed);
        AdInterstitialShownEvent::UnRegister(this, &T::LogInterstitialShownSuccess);
        AdInterstitialFailedEvent::UnRegister(this, &T::LogInterstitialShownFailed);
        AdRewardVideoSuccessEvent::UnRegister(this, &T::LogRewardVideoShownSuccess);
        AdRewardVideoFailedEvent::UnRegister(this, &T::LogRewardVideoShownFailed);
    }
}

// The manager passes itself as the listener, so the service's answers come back through the four
// onConversionData and onAppOpenAttribution methods. The flag is raised last, and only from then
// on does LogAppsFlyerEvent send anything.
void AnalyticsManagerBase::InitAppsFlyer() {
    AppsFlyer->SetIsDebug(false);
    // A desktop build is not an iOS build: the other stores' identifier applies.
    AppsFlyer->InitSDK(General().AppsFlyerId, General().GooglePlayId, this);
    AppsFlyer->StartSDK();
    m_IsAppsFlyerInitialized = true;
}

// The four attribution answers are only passed on to the service's log, each under its own name;
// none of them changes the manager's state.
void AnalyticsManagerBase::onConversionDataSuccess(const std::string& i_ConversionData) {
    AppsFlyer->Log("didReceiveConversionData", i_ConversionData);
}
void AnalyticsManagerBase::onConversionDataFail(const std::string& i_Error) {
    AppsFlyer->Log("didReceiveConversionDataWithError", i_Error);
}
void AnalyticsManagerBase::onAppOpenAttribution(const std::string& i_AttributionData) {
    AppsFlyer->Log("onAppOpenAttribution", i_AttributionData);
}
void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string& i_Error) {
    AppsFlyer->Log("onAppOpenAttributionFailure", i_Error);
}

// The update result is ignored, so the version in force is reported whether or not the fetch
// brought new values. A ConfigVersion of "7" gives "ConfigVersion_7".
void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
    // Needed here because the calls below go straight to the service and bypass the same check in
    // LogEvent.
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
    const std::string version =
        "ConfigVersion_" + RemoteSettingsManager::Instance()->FirebaseRemoteConfig.ConfigVersion.Value();
    // The dimension is set first, so it is already in place when the design event is added.
    GameAnalytics->SetCustomDimension01(version);
    GameAnalytics->AddDesignEvent(version, 0.0);
}

// SendGameLaunchEvent governs both copies: with it off, nothing goes to the attribution service
// either, whatever SendGameLaunchEventAppsFlyer says. LogEvent fills in the launch count itself,
// so only the category is passed.
void AnalyticsManagerBase::LogAppLaunchEvent() {
    if (!SendGameLaunchEvent) return;
    LogEvent("LogAppLaunchEvent");
    if (SendGameLaunchEventAppsFlyer)
        LogAppsFlyerEvent(k_AF_AppLaunch, {{"GameLaunchCount", std::to_string(StorageData()->GameLaunchCount())}});
}

// ----- level numbers -----

StorageManager* AnalyticsManagerBase::StorageData() const { return StorageManager::Instance(); }

// Read from storage on every call. A level hook therefore has to run before the stored level
// advances if its events are to name the level just played. A stored 6 is reported as 7 with
// zero-based storage, and as 6 otherwise.
int AnalyticsManagerBase::CurrentLevel() const {
    return StorageData()->CurrentLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

int AnalyticsManagerBase::HighScoreLevel() const {
    return StorageData()->HighScoreLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

std::string AnalyticsManagerBase::LevelLabel() const {
    // Sixteen characters hold any 32-bit number: the longest, -2147483648, takes 11 plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", CurrentLevel());
    return text;
}

bool AnalyticsManagerBase::IsAppsFlyerEnabled() const { return !General().AppsFlyerId.empty(); }
bool AnalyticsManagerBase::IsAdjustEnabled() const { return !General().AdjustId.empty(); }
bool AnalyticsManagerBase::IsAppMetricaEnabled() const { return !General().AppMetricaId.empty(); }

// ----- level hooks -----

void AnalyticsManagerBase::TryShowRateUs(ePopupMode i_Mode) {
    // Without a popup service the request is simply skipped. The service receives the reported
    // level number, not the stored one, so its level rules count from 1 when storage counts from
    // 0.
    if (IRateUsPopupService* popup = IRateUsPopupService::Current())
        popup->TryShowRateUsOnSpecificLevel(CurrentLevel(), i_Mode);
}

void AnalyticsManagerBase::LevelLoaded() { TryShowRateUs(ePopupMode::LevelLoad); }

// For stored level 6, counted from zero, the label is "07", the design event is
// "LevelStarted:LevelId:07" and the progression event carries the same "07".
void AnalyticsManagerBase::LevelStarted() {
    const std::string label = LevelLabel();
    LogEvent("LevelStarted", "LevelId", label);
    GameAnalytics->AddProgressionEvent(eProgressionStatus::Start, label);
    LogAppMetricaEvent(k_AM_LevelStart,
                       {kv("fps", FPSManager::FPSAverageLastUpdate), kv("fps_ticks", FPSManager::FPSTicksLastUpdate)});
    // Comes last because the named event above must read the sampler's latest values before they
    // are reset for the new level.
    FPSManager::ResetLevel();
}

// Shared by completion and final failure, which differ only in category, status and result text.
// The fps values are those of the previous level, unlike the last-update values sent at level
// start.
void AnalyticsManagerBase::LogLevelEnd(const char* i_Category, eProgressionStatus i_Status, const char* i_Result) {
    const std::string label = LevelLabel();
    LogEvent(i_Category, "LevelId", label);
    GameAnalytics->AddProgressionEvent(i_Status, label);
    LogAppMetricaEvent(k_AM_LevelFinish, {kv("result", i_Result), kv("fps", FPSManager::FPSAveragePreviousLevel),
                                          kv("fps_ticks", FPSManager::FPSTickPreviousLevel)});
}

// The result is sent before the popup is offered, so the completion is recorded ahead of any
// rating answer. Failure and continuation offer no popup.
void AnalyticsManagerBase::LevelCompleted() {
    LogLevelEnd("LevelCompleted", eProgressionStatus::Complete, "win");
    TryShowRateUs(ePopupMode::LevelComplete);
}

void AnalyticsManagerBase::LevelFailed() { LogLevelEnd("LevelFailed", eProgressionStatus::Fail, "lose"); }

void AnalyticsManagerBase::LevelContinued() { LogEvent("LevelContinued", "LevelId", LevelLabel()); }

// ----- other events -----

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) {
    LogEvent("RateUs", i_RateUsResult, "None");
    LogAppMetricaEvent(k_AM_RateUs, {kv("rate_result", i_NumberOfStars)});
}

// Without stars, the answer text itself becomes rate_result, so that key holds a number in one
// overload and text in the other.
void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult) {
    LogEvent("RateUs", i_RateUsResult, "None");
    LogAppMetricaEvent(k_AM_RateUs, {kv("rate_result", i_RateUsResult)});
}

// "None" is ordinary text, not an empty value, so both parts stay in the identifier:
// "OpenUrlAppPage:None:None".
void AnalyticsManagerBase::LogOpenUrlEvent() { LogEvent("OpenUrlAppPage", "None", "None"); }

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) {
    LogEvent("LogOpenFromNotification", i_Name, "None");
}

void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Params) {
    LogEvent("LogLevelProgress", "LevelId", LevelLabel(), 0, i_Params);
}

void AnalyticsManagerBase::OnApplicationPause(bool i_Pause) {
    LogEvent("OnApplicationPause", i_Pause ? "True" : "False", "None");
    // Each return to the foreground counts as a new activation, but only once the service is
    // initialised; before that, the callback in InitAnalyticServices does the activating.
    if (!i_Pause && Facebook && Facebook->IsInitialized()) Facebook->ActivateApp();
}

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, int64_t i_Value,
                                    const std::vector<kv>& i_FirebaseEventTypes) {
    if (kIsEditor || !IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
    // For this category the caller's action, label and value are replaced by stored numbers. With
    // 3 launches and 17 attempts the event is "LogAppLaunchEvent:GameLaunchCount:3" with the value
    // 17.
    if (i_EventCategory == "LogAppLaunchEvent") {
        StorageManager* store = StorageData();
        LogGameAnalyticsEvent(i_EventCategory, "GameLaunchCount", std::to_string(store->GameLaunchCount()),
                              double(store->TotalAttempts()), i_FirebaseEventTypes);
        return;
    }
    LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel, double(i_Value), i_FirebaseEventTypes);
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                                 const std::string& i_EventLabel, double i_Value,
                                                 const std::vector<kv>&) {
    // Parts are joined by colons and empty ones are left out. The label is looked at only when
    // there is an action, so a label without an action is dropped and never takes the action's
    // place.
    std::string id = i_EventCategory;
    if (!i_EventAction.empty()) {
        id += ":" + i_EventAction;
        if (!i_EventLabel.empty()) id += ":" + i_EventLabel;
    }
    GameAnalytics->AddDesignEvent(id, i_Value);
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                          const std::string& i_StackTrace) {
    if (!IsGameAnalyticsEnabled()) return;
    // The limit grows by 5 before each error is added: from the initial 100, the first exception
    // makes it 105 and the second 110.
    GameAnalytics->SetMaxErrorCount(GameAnalytics->MaxErrorCount() + 5);
    GameAnalytics->AddErrorEvent(i_FuctionName + " Error: " + i_ExMessage + "\n" + i_StackTrace);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_EventName, const std::vector<kv>& i_KeyPairs) {
    // The list is a member reused by every named event, so it must be emptied first or the
    // previous event's pairs would be sent again.
    m_AppMetricaParams.clear();
    m_AppMetricaParams.emplace_back("level", CurrentLevel());
    for (const kv& pair : i_KeyPairs) {
        // The map already holds the level; a second "level" would replace the one every event must carry.
        if (pair.key == "level") continue;
        m_AppMetricaParams.push_back(pair);
    }
    AppMetrica->ReportEvent(i_EventName, m_AppMetricaParams);
    // Flushed after every event, so none waits in the buffer for a later one.
    AppMetrica->SendEventsBuffer();
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName, const StringPairs& i_EventValue) {
    // Events that arrive before InitAppsFlyer has run are lost, not kept for later.
    if (!m_IsAppsFlyerInitialized) return;
    AppsFlyer->SendEvent(i_EventName, i_EventValue);
}

// ----- ad outcomes -----

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_Placement) {
    // Gives "ad_show:banner:true". Banners send no named event, so returning early below skips
    // only the attribution events.
    LogEvent(k_AdShow, "banner", "true");
    if (!SendAdsEventsAppsFlyer) return;
    LogAppsFlyerEvent(k_AF_AdBanner, {{"Network", kNetwork}, {k_Placement, i_Placement}});
    LogAppsFlyerEvent(k_AdShow,
                      {{"Network", kNetwork}, {k_Type, "banner"}, {k_Placement, i_Placement}, {k_Success, "true"}});
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_Placement, int i_Code,
                                                const std::string& i_Description) {
    LogEvent(k_AdShow, "banner", "false");
    if (!SendAdsEventsAppsFlyer) return;
    // A failure sends the general "ad_show" alone, with the code and description; "ad_banner" is
    // reserved for banners that were shown.
    LogAppsFlyerEvent(k_AdShow, {{"Network", kNetwork},
                                 {k_Type, "banner"},
                                 {k_Placement, i_Placement},
                                 {k_Success, "false"},
                                 {"ErrCode", CodeText(i_Code)},
                                 {"ErrDesc", i_Description}});
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_Placement) {
    LogEvent(k_AdShow, "interstitial", "true");
    // A second design event names the placement, which the first leaves out: the placement "Debug"
    // gives "ad_show:interstitial:Debug". Failures do not send it.
    GameAnalytics->AddDesignEvent(std::string(k_AdShow) + ":interstitial:" + i_Placement, 0.0);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdInterstitial, {{"Network", kNetwork}, {k_Placement, i_Placement}});
        // Unlike the banner and rewarded ones, the interstitial's "ad_show" carries no "Type".
        LogAppsFlyerEvent(k_AdShow, {{"Network", kNetwork}, {k_Placement, i_Placement}, {k_Success, "true"}});
    }
    // Stands outside the attribution switch, so the named event goes out either way; an early
    // return as in the banner handlers would lose it.
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {kv("ad_type", "interstitial"), kv("placement", i_Placement), kv("result", "watched")});
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_Placement, int i_Code,
                                                      const std::string& i_Description) {
    LogEvent(k_AdShow, "interstitial", "false");
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent(k_AdShow, {{"Network", kNetwork},
                                     {k_Placement, i_Placement},
                                     {k_Success, "false"},
                                     {"ErrCode", CodeText(i_Code)},
                                     {"ErrDesc", i_Description}});
    // Uses the same event name as a success and differs only in "result". The error code and
    // description are not included; they go to the attribution service alone.
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {kv("ad_type", "interstitial"), kv("placement", i_Placement), kv("result", "failed")});
}

// Each destination has its own word for this ad kind: "rewardVideo" in design events, "reward" as
// the attribution type and "rewarded" in the named event. Reports that match on these texts depend
// on them staying as they are.
void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_Placement) {
    LogEvent(k_AdShow, "rewardVideo", "True");
    GameAnalytics->AddDesignEvent(std::string(k_AdShow) + ":rewardVideo:" + i_Placement, 0.0);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdRewardVideo, {{"Network", kNetwork}, {k_Placement, i_Placement}});
        LogAppsFlyerEvent(k_AdShow,
                          {{"Network", kNetwork}, {k_Type, "reward"}, {k_Placement, i_Placement}, {k_Success, "true"}});
    }
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "watched")});
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_Placement, int i_Code,
                                                     const std::string& i_Description) {
    // The outcome is capitalised here as in the success handler, while the attribution event uses
    // lower case "false".
    LogEvent(k_AdShow, "rewardVideo", "False");
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent(k_AdShow, {{"Network", kNetwork},
                                     {k_Type, "reward"},
                                     {k_Placement, i_Placement},
                                     {k_Success, "false"},
                                     {"ErrCode", CodeText(i_Code)},
                                     {"ErrDesc", i_Description}});
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "failed")});
}

} // namespace QuorvelSDKSlim
