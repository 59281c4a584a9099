// The analytics manager through the real managers: a scripted session of level, ad, pause and rate-us outcomes is
// compared line by line with what the local services wrote to the data folder; the level label rule; the switches.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/FakeMediationNetwork.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FPSManager.h"
#include "core/GameTestSupport.h"
#include "engine/platform/ApplicationPause.h"
#include "engine/platform/DataDir.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

using Lines = std::vector<std::string>;

namespace {

// A test wakes the analytics manager, usually adds the ads manager on the scripted network,
// triggers outcomes, and then reads back the files that the services wrote. The helpers rely on
// the storage and remote managers made in SetUp.
class AnalyticsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Managers = Scene().CreateGameObject("Managers");
        Scene().CreateGameObject("Storage", m_Managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", m_Managers->GetTransform())->AddComponent<RemoteSettingsManager>();
    }
    /// The analytics manager woken with its settings set by `i_Setup` (as the scene sets them).
    AnalyticsManager& Analytics(const std::function<void(AnalyticsManager&)>& i_Setup = {}) {
        // Inactive until i_Setup has run, so the manager wakes with the final switches. Without a
        // setup function it keeps the values it was constructed with.
        engine::GameObject* go = Scene().CreateInactiveGameObject("AnalyticsManager");
        go->GetTransform()->SetParent(m_Managers->GetTransform(), false);
        AnalyticsManager* analytics = go->AddComponent<AnalyticsManager>();
        if (i_Setup) i_Setup(*analytics);
        go->SetActive(true);
        return *analytics;
    }
    /// The ads manager with the scripted adapter, every format switched on, initialised.
    AdsManager& Ads() {
        // The switches are set before the ads manager exists, so it finds both formats enabled
        // when it wakes.
        FirebaseRemoteConfig& remote = RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
        remote.IsBannerEnabled.SetValue(true);
        remote.IsInterstitialEnabled.SetValue(true);
        engine::GameObject* go = Scene().CreateInactiveGameObject("AdsManager");
        go->GetTransform()->SetParent(m_Managers->GetTransform(), false);
        AdsManager* ads = go->AddComponent<AdsManager>();
        // The scripted network is put in before activation. The fixture shares ownership, so a
        // test can go on changing its flags while the manager uses it.
        ads->MediationNetwork = m_Network;
        ads->AutoShowBanner = false; // the banner shows when the session asks for it
        go->SetActive(true);
        // The scripted network drops its initialisation answer while it has no dispatcher, so this
        // has to be set before the frames below run. Those frames also let the queued answer
        // arrive.
        m_Network->Dispatcher = ads->Dispatcher();
        Frames(3);
        return *ads;
    }
    StorageManager& Store() { return *StorageManager::Instance(); }
    /// Every line the service wrote, as "event params" (time and session left out, checked to be there).
    Lines Written(const std::string& i_Service) {
        // Reads the whole file each time, so the result covers everything written so far and not
        // just what is new since the last call. A file that does not exist gives an empty list.
        Lines lines;
        std::ifstream file(engine::DataDir::Get() / "analytics" / (i_Service + ".jsonl"));
        std::string text;
        while (std::getline(file, text)) {
            // The ordered form keeps the fields as they stand in the file, so comparing the text
            // checks their order too.
            const nlohmann::ordered_json line = nlohmann::ordered_json::parse(text);
            EXPECT_TRUE(line.contains("time") && line["session"].is_string()) << text;
            // The parameters are printed without spaces, and the expected lines in the tests must
            // be written the same way.
            lines.push_back(line["event"].get<std::string>() + " " + line["params"].dump());
        }
        return lines;
    }
    void ExpectLines(const std::string& i_Service, const Lines& i_Expected) {
        const Lines written = Written(i_Service);
        // Runs to the end of the longer list, so each difference is reported by line number. With
        // five lines written and six expected, the sixth compares "(missing)" with the expected
        // text.
        for (size_t i = 0; i < std::max(written.size(), i_Expected.size()); ++i)
            EXPECT_EQ(i < written.size() ? written[i] : "(missing)", i < i_Expected.size() ? i_Expected[i] : "(extra)")
                << i_Service << " line " << i + 1;
    }

    engine::GameObject* m_Managers = nullptr;
    // Made anew for each test, so the flags and records of one do not reach the next.
    std::shared_ptr<FakeMediationNetwork> m_Network = std::make_shared<FakeMediationNetwork>();
};

// The expected line of a design event without a value of its own, which is written as 0.0.
std::string Design(const std::string& i_Id) { return "design {\"event_id\":\"" + i_Id + "\",\"value\":0.0}"; }

} // namespace

TEST_F(AnalyticsTest, AScriptedSessionIsWrittenToEveryServiceLineByLine) {
    // These three are off unless set. The banner test below runs with them off and finds no banner
    // lines and only three attribution lines.
    AnalyticsManager& analytics = Analytics([](AnalyticsManager& a) {
        a.SendAdsBannersEvents = true;
        a.SendAdsEventsAppsFlyer = true;
        a.SendGameLaunchEventAppsFlyer = true;
    });
    // The three frames stepped in here and the 200 below make about 3.4 s, past both waits, so the
    // launch lines come before those of the first level.
    AdsManager& ads = Ads();
    // Launch (2 s after the service start) and the remote settings' time-out (3 s).
    Frames(200);
    Store().SetCurrentLevel(0); // zero-based: reported as level 1, "01"
    analytics.LevelStarted();
    analytics.LevelCompleted();
    // From here on the stored level is 1, so the ad and rate-us lines further down report level 2.
    Store().SetCurrentLevel(1);
    analytics.LevelStarted();
    analytics.LevelContinued();
    analytics.LevelFailed();
    // The scripted network only opens the video. The test decides the outcome itself by calling
    // the events of the last video shown.
    ASSERT_EQ(ads.ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), eRewardVideoCallResult::Success);
    m_Network->LastRewardVideo->OnSuccess();
    ASSERT_EQ(ads.ShowRewardVideo(nullptr, nullptr, "LevelFailedRevive_ReviveRV"), eRewardVideoCallResult::Success);
    // Code and text must come back unchanged in the attribution log, where the code is written as
    // text: "7".
    m_Network->LastRewardVideo->OnFailed(IAdNetworkError(7, "timeout"));
    ads.ShowInterstitial({}, "None");
    // The interstitial before this succeeded and the next one fails with the network's preset
    // error, -2 "no fill". The banner below follows the same pattern.
    m_Network->FailInterstitial = true;
    ads.ShowInterstitial({}, "None");
    ads.ShowBanner();
    m_Network->FailBanner = true;
    ads.ShowBanner();
    Scene().Module<engine::ApplicationPause>().SetPaused(true);
    Scene().Module<engine::ApplicationPause>().SetPaused(false);
    // Without a number the answer itself is reported. With one, the two services differ: the
    // design event keeps "Yes", while the named event carries 4 in its place.
    analytics.LogRateUsEvent("Later");
    analytics.LogRateUsEvent("Yes", 4);

    // A level start, finish or failure gives a design event followed by a progression line, but a
    // continue gives only the design event. A shown video or interstitial adds a second line with
    // its placement, and a failed one does not. Videos write "True" and "False" with a capital,
    // interstitials and banners in lower case, and the comparison is exact.
    ExpectLines("GameAnalytics",
                {"initialize {\"custom_dimensions_01\":[\"ConfigVersion_0.1\",\"ConfigVersion_0.1.0\","
                 "\"ConfigVersion_0.2\",\"ConfigVersion_0.2.0\",\"ConfigVersion_0.3\",\"ConfigVersion_0.3.0\"],"
                 "\"custom_dimensions_02\":[\"LevelComplete_1\",\"LevelComplete_2\",\"LevelComplete_3\","
                 "\"LevelComplete_4\",\"LevelComplete_5\",\"LevelComplete_10\"],\"custom_dimensions_03\":[]}",
                 Design("LogAppLaunchEvent:GameLaunchCount:1"),
                 "custom_dimension_01 {\"value\":\"ConfigVersion_0.1\"}",
                 Design("ConfigVersion_0.1"),
                 Design("LevelStarted:LevelId:01"),
                 "progression {\"status\":\"Start\",\"level\":\"01\"}",
                 Design("LevelCompleted:LevelId:01"),
                 "progression {\"status\":\"Complete\",\"level\":\"01\"}",
                 Design("LevelStarted:LevelId:02"),
                 "progression {\"status\":\"Start\",\"level\":\"02\"}",
                 Design("LevelContinued:LevelId:02"),
                 Design("LevelFailed:LevelId:02"),
                 "progression {\"status\":\"Fail\",\"level\":\"02\"}",
                 Design("ad_show:rewardVideo:True"),
                 Design("ad_show:rewardVideo:LevelCompleted_ClaimRV"),
                 Design("ad_show:rewardVideo:False"),
                 Design("ad_show:interstitial:true"),
                 Design("ad_show:interstitial:None"),
                 Design("ad_show:interstitial:false"),
                 Design("ad_show:banner:true"),
                 Design("ad_show:banner:false"),
                 Design("OnApplicationPause:True:None"),
                 Design("OnApplicationPause:False:None"),
                 Design("RateUs:Later:None"),
                 Design("RateUs:Yes:None")});
    // The frame rates are read from the same statics the manager reported. That works because no
    // frame is stepped after the levels start, so the values have not moved since. Finish lines
    // carry zeros. Banners do not appear in this service at all.
    ExpectLines("AppMetrica",
                {"level_start {\"level\":1,\"fps\":" + std::to_string(FPSManager::FPSAverageLastUpdate) +
                     ",\"fps_ticks\":" + std::to_string(FPSManager::FPSTicksLastUpdate) + "}",
                 "level_finish {\"level\":1,\"result\":\"win\",\"fps\":0,\"fps_ticks\":0}",
                 "level_start {\"level\":2,\"fps\":" + std::to_string(FPSManager::FPSAverageLastUpdate) +
                     ",\"fps_ticks\":" + std::to_string(FPSManager::FPSTicksLastUpdate) + "}",
                 "level_finish {\"level\":2,\"result\":\"lose\",\"fps\":0,\"fps_ticks\":0}",
                 "video_ads_watch {\"level\":2,\"ad_type\":\"rewarded\",\"placement\":\"LevelCompleted_ClaimRV\","
                 "\"result\":\"watched\"}",
                 "video_ads_watch {\"level\":2,\"ad_type\":\"rewarded\",\"placement\":\"LevelFailedRevive_ReviveRV\","
                 "\"result\":\"failed\"}",
                 "video_ads_watch {\"level\":2,\"ad_type\":\"interstitial\",\"placement\":\"None\","
                 "\"result\":\"watched\"}",
                 "video_ads_watch {\"level\":2,\"ad_type\":\"interstitial\",\"placement\":\"None\","
                 "\"result\":\"failed\"}",
                 "rate_us {\"level\":2,\"rate_result\":\"Later\"}", "rate_us {\"level\":2,\"rate_result\":4}"});
    // Parameters are text here, numbers and switches included. A rewarded video writes its reward
    // line before its show line, and a failed one writes only the show line with the error. The
    // conversion message is JSON inside a JSON string, hence the doubled escapes.
    ExpectLines("AppsFlyer",
                {"init {}", "start {}",
                 "log {\"tag\":\"didReceiveConversionData\",\"message\":\"{\\\"af_status\\\":\\\"Organic\\\"}\"}",
                 "app_launch {\"GameLaunchCount\":\"1\"}",
                 "ad_reward {\"Network\":\"ironSource\",\"Placement\":\"LevelCompleted_ClaimRV\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Type\":\"reward\",\"Placement\":\"LevelCompleted_ClaimRV\","
                 "\"Success\":\"true\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Type\":\"reward\",\"Placement\":\"LevelFailedRevive_ReviveRV\","
                 "\"Success\":\"false\",\"ErrCode\":\"7\",\"ErrDesc\":\"timeout\"}",
                 "ad_intersititial {\"Network\":\"ironSource\",\"Placement\":\"None\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Placement\":\"None\",\"Success\":\"true\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Placement\":\"None\",\"Success\":\"false\",\"ErrCode\":\"-2\","
                 "\"ErrDesc\":\"no fill\"}",
                 "ad_banner {\"Network\":\"ironSource\",\"Placement\":\"None\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Type\":\"banner\",\"Placement\":\"None\",\"Success\":\"true\"}",
                 "ad_show {\"Network\":\"ironSource\",\"Type\":\"banner\",\"Placement\":\"None\",\"Success\":\"false\","
                 "\"ErrCode\":\"-2\",\"ErrDesc\":\"no fill\"}"});
    ExpectLines("Facebook", {"init {}", "activate_app {}", "activate_app {}"});
}

TEST_F(AnalyticsTest, WithoutTheBannerSwitchBannerOutcomesWriteNothingWhileOtherAdsStillDo) {
    Analytics(); // banners and the attribution copies off, as constructed
    AdsManager& ads = Ads();
    Frames(200);
    // The start-up lines are counted first, so that only what the ads add is compared.
    const size_t before = Written("GameAnalytics").size();
    ads.ShowBanner();
    m_Network->FailBanner = true;
    ads.ShowBanner();
    ads.ShowInterstitial({}, "None");
    const Lines after = Written("GameAnalytics");
    // The slice below starts at the old count and would begin past the end if the file had become
    // shorter.
    ASSERT_GE(after.size(), before);
    // The two banner calls, one shown and one failed, leave no trace, and the interstitial's two
    // lines are all that was added.
    EXPECT_EQ(Lines(after.begin() + long(before), after.end()),
              (Lines{Design("ad_show:interstitial:true"), Design("ad_show:interstitial:None")}));
    EXPECT_EQ(Written("AppsFlyer").size(), 3u) << "init, start and the conversion log only";
}

TEST_F(AnalyticsTest, TheLevelLabelFollowsTheStoredLevelAndTheZeroBasedSwitch) {
    struct Case {
        bool zeroBased;
        int stored;
        const char* label;
    };
    // With the zero-based switch one is added to the stored level: 11 gives "12". Without it the
    // level is taken as it is: 7 gives "07". Labels are padded to two digits, and longer ones such
    // as "123" stay whole.
    for (auto c : {Case{true, 0, "01"}, {false, 0, "00"}, {false, 7, "07"}, {true, 11, "12"}, {false, 123, "123"}}) {
        SetUp(); // a new scene and managers for each case
        AnalyticsManager& analytics = Analytics([&](AnalyticsManager& a) { a.IsCurrentLevelZeroBased = c.zeroBased; });
        Store().SetCurrentLevel(c.stored);
        analytics.LevelStarted();
        const Lines lines = Written("GameAnalytics");
        ASSERT_FALSE(lines.empty());
        // The progression line is written after the design event, so it is the last one. It is
        // there without stepping a frame.
        EXPECT_EQ(lines.back(), std::string("progression {\"status\":\"Start\",\"level\":\"") + c.label + "\"}")
            << "zero-based " << c.zeroBased << ", stored " << c.stored;
    }
}

TEST_F(AnalyticsTest, ServicesSwitchedOffAreSkippedWhileDirectEventsStillGo) {
    // Only one service is named here, and the checks below show which of the others start
    // regardless.
    AnalyticsManager& analytics = Analytics([](AnalyticsManager& a) {
        a.AnalyticsServices = eAnalyticsServices::GoogleAnalytics; // no design events, no Firebase wait
    });
    Frames(60);
    EXPECT_FALSE(analytics.IsGameAnalyticsInitialized());
    EXPECT_FALSE(analytics.IsFacebookAnalyticsInitialized());
    EXPECT_TRUE(analytics.IsAppsFlyerInitialized()) << "the attribution service starts on the first frame";
    // No level was stored, so the label comes from the starting level 0 and reads "01".
    analytics.LevelStarted();
    analytics.LogRateUsEvent("No");
    // With the 60 frames before, this makes three seconds, long enough for the launch event, due
    // after two, to show up if it were not held back.
    Frames(120);
    // The design events through LogEvent are held back; progression events and named events are sent directly.
    ExpectLines("GameAnalytics", {"progression {\"status\":\"Start\",\"level\":\"01\"}"});
    // One line for the level start and one for the rate-us answer.
    EXPECT_EQ(Written("AppMetrica").size(), 2u);
    EXPECT_TRUE(Written("Facebook").empty());
}

TEST_F(AnalyticsTest, APairNamedLevelCannotReplaceTheReportedLevel) {
    AnalyticsManager& analytics = Analytics();
    Store().SetCurrentLevel(4);
    // The manager puts the level in front itself: stored 4 is reported as 5, and the pair with 99
    // is dropped. The other pairs follow in the order given, the switch as the text "True" and the
    // ratio as a number.
    analytics.LogAppMetricaEvent("custom", {kv("level", 99), kv("answer", true), kv("ratio", 0.5)});
    ExpectLines("AppMetrica", {"custom {\"level\":5,\"answer\":\"True\",\"ratio\":0.5}"});
}
