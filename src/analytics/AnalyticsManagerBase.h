// The analytics manager: turns the level loop, the rate-us answers, the application's pauses and the ads'
// outcomes into events for the four analytics services (design and progression events, named events, attribution
// events, app activation), computes the level number that analytics and the ad rules report, and offers the
// rate-us popup at level load and level completion. Without services set before it wakes, it uses the local ones,
// which write each event to the data folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsServiceClients.h"
#include "analytics/eAnalyticsServices.h"
#include "analytics/kv.h"
#include "config/RateUsEditor.h"
#include "core/ExecutionOrder.h"
#include "core/FirebaseEvents.h"
#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"

class AnalyticsManager;
class StorageManager;

namespace QuorvelSDKSlim {

class AnalyticsManagerBase : public Singleton<::AnalyticsManager>, public IAttributionListener {
public:
    using StringPairs = std::vector<std::pair<std::string, std::string>>;

    /// Send the app-launch event.
    bool SendGameLaunchEvent = true;
    /// Also send the app-launch event to the attribution service.
    bool SendGameLaunchEventAppsFlyer = false;
    /// Report banner outcomes at all.
    bool SendAdsBannersEvents = false;
    /// Also report ad outcomes to the attribution service.
    bool SendAdsEventsAppsFlyer = false;
    eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
    /// Stored level numbers start at 0, so 1 is added for reporting.
    bool IsCurrentLevelZeroBased = true;

    /// The services; the local ones are made at wake for any left empty.
    std::shared_ptr<IDesignEventService> GameAnalytics;
    std::shared_ptr<INamedEventService> AppMetrica;
    std::shared_ptr<IAttributionService> AppsFlyer;
    std::shared_ptr<IAppActivationService> Facebook;

    /// Raised when the remote-configuration and analytics service has initialised.
    static inline engine::Event<>& OnFirebaseInitializedEvent = FirebaseEvents::OnInitialized;

    static constexpr const char* k_AM_LevelStart = "level_start";
    static constexpr const char* k_AM_LevelFinish = "level_finish";
    static constexpr const char* k_AM_RateUs = "rate_us";
    static constexpr const char* k_AM_AdsWatched = "video_ads_watch";
    static constexpr const char* k_AF_AppLaunch = "app_launch";
    static constexpr const char* k_AdShow = "ad_show";
    static constexpr const char* k_AF_AdRewardVideo = "ad_reward";
    static constexpr const char* k_AF_AdInterstitial = "ad_intersititial";
    static constexpr const char* k_AF_AdBanner = "ad_banner";
    static constexpr const char* k_Type = "Type";
    static constexpr const char* k_Placement = "Placement";
    static constexpr const char* k_Success = "Success";

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::AnalyticsManagerBase); }
    /// Initialises the services.
    void OnAwakeEvent() override;
    /// Subscribes to the ad outcomes, schedules the attribution start and the launch event, and announces the
    /// remote-configuration service ready once per run.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Answers of the attribution service.
    void onConversionDataSuccess(const std::string& i_ConversionData) override;
    void onConversionDataFail(const std::string& i_Error) override;
    void onAppOpenAttribution(const std::string& i_AttributionData) override;
    void onAppOpenAttributionFailure(const std::string& i_Error) override;

    virtual void InitAppsFlyer();
    virtual void InitAnalyticServices();
    /// The remote settings are settled: the configuration version becomes custom dimension 01.
    virtual void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}
    virtual void LogAppLaunchEvent();

    // Level hooks, called by the level flow.
    virtual void LevelLoaded();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    /// The final failure only.
    virtual void LevelFailed();
    virtual void LevelContinued();

    /// "Yes" with the number of stars chosen.
    virtual void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars);
    /// "Later" or "No".
    virtual void LogRateUsEvent(const std::string& i_RateUsResult);
    virtual void LogOpenUrlEvent();
    /// A design event, sent only with the design-event service enabled and initialised; the parameters are not
    /// transmitted (the service takes none).
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction = "",
                          const std::string& i_EventLabel = "", int64_t i_Value = 0,
                          const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                       const std::string& i_EventLabel, double i_Value,
                                       const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                const std::string& i_StackTrace);
    /// A named event with "level" first, then the pairs in order; a pair named "level" is left out.
    virtual void LogAppMetricaEvent(const std::string& i_EventName, const std::vector<kv>& i_KeyPairs);
    virtual void LogBannerShownSuccess(const std::string& i_Placement);
    virtual void LogBannerShownFailed(const std::string& i_Placement, int i_Code, const std::string& i_Description);
    virtual void LogInterstitialShownSuccess(const std::string& i_Placement);
    virtual void LogInterstitialShownFailed(const std::string& i_Placement, int i_Code,
                                            const std::string& i_Description);
    virtual void LogRewardVideoShownSuccess(const std::string& i_Placement);
    virtual void LogRewardVideoShownFailed(const std::string& i_Placement, int i_Code,
                                           const std::string& i_Description);

    /// An attribution event, sent only once the attribution service is initialised.
    void LogAppsFlyerEvent(const std::string& i_EventName, const StringPairs& i_EventValue);
    void LogOpenFromNotification(const std::string& i_Name);
    void LogLevelProgress(const std::vector<kv>& i_Params = {});
    /// The application was paused (true) or resumed (false).
    void OnApplicationPause(bool i_Pause);

    // Hooks with no effect in this game.
    void LogScreen(const std::string&) {}
    void LogEventCritical(const std::string&, const std::string&, int64_t) {}
    void SetProperty(const std::string&, const std::string&) {}
    void InitFirebase() {}

    bool IsGoogleAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::GoogleAnalytics); }
    bool IsFirebaseAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::Firebase); }
    bool IsGameAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::GameAnalytics); }
    bool IsFacebookAnalyticsEnabled() const { return HasService(AnalyticsServices, eAnalyticsServices::Facebook); }
    /// The matching identifier of the service settings is set.
    bool IsAppsFlyerEnabled() const;
    bool IsAdjustEnabled() const;
    bool IsAppMetricaEnabled() const;
    StorageManager* StorageData() const;
    /// The stored current level, plus 1 when stored levels start at 0.
    int CurrentLevel() const;
    /// The stored highest level, plus 1 when stored levels start at 0.
    int HighScoreLevel() const;
    /// CurrentLevel with at least two digits: "01", "12", "123".
    std::string LevelLabel() const;

    bool IsGameAnalyticsInitialized() const { return m_IsGameAnalyticsInitialized; }
    bool IsFacebookAnalyticsInitialized() const { return m_IsFacebookAnalyticsInitialized; }
    bool IsAppsFlyerInitialized() const { return m_IsAppsFlyerInitialized; }

protected:
    void onFirebaseInitialized();
    void SubscribeAdOutcomes(bool i_Subscribe);
    void onApplicationPause(bool i_Pause) { OnApplicationPause(i_Pause); }
    /// Level events of the loop: the design event, the progression event and the named event's fps values.
    void LogLevelEnd(const char* i_Category, eProgressionStatus i_Status, const char* i_Result);
    void TryShowRateUs(ePopupMode i_Mode);

    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;
    bool m_IsFacebookAnalyticsInitialized = false;
    bool m_IsAppsFlyerInitialized = false;
    bool m_IsAdOutcomesSubscribed = false;
    bool m_IsPauseSubscribed = false;
    std::vector<kv> m_AppMetricaParams;
};

} // namespace QuorvelSDKSlim
