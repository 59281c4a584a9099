// The MAX adapter against the real local ad network, with a seeded network configuration: the staged start of the
// parts, load retries, the rewarded video's close order and reward flag, display failures, the banner's life,
// consent and the muting of the game's audio while an ad plays. Everything is driven by the scene's clock; the
// network answers from its own thread in lockstep with the frames.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MAXMediation.h"
#include "ads/OtherMediations.h"
#include "core/ConsentEvents.h"
#include "core/GameTestSupport.h"
#include "engine/adnetwork/AdNetwork.h"
#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Synth.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace {

// Frame length at 60 frames a second. StepUntil turns seconds into frame counts with it and the
// tolerances are written in it, so it has to match the step by which Frames advances the clock.
constexpr double kFrame = 1.0 / 60.0;

// The network sees m_Settings only when Configure is called, which Start does. A test therefore
// changes the settings before Start, or calls Configure again to change a running network.
class MAXTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AdsMediationEditor& ids = GameSettings::Instance()->AdsMediation;
        ids.MediationNetworks = eMediationNetworks::MAX;
        ids.MAXSDKKey = "test-account";
        // Both platform fields get the same id, so it does not matter which one the adapter reads.
        // The three ids must equal those in AdUnits below, and LogTimes searches the log by them.
        ids.MAXBannerAdUnitIdAndroid = ids.MAXBannerAdUnitIdIOS = "ban";
        ids.MAXInterstitialAdUnitIdAndroid = ids.MAXInterstitialAdUnitIdIOS = "int";
        ids.MAXRewardVideoAdUnitIdAndroid = ids.MAXRewardVideoAdUnitIdIOS = "rv";
        m_Settings.Seed = 3;
        m_Settings.InitDelaySeconds = 1.0f;
        // Fixed latency, full fill and a three-second ad make each format predictable. A test then
        // lowers just the rate it is about.
        for (engine::AdFormatSettings* f : {&m_Settings.Banner, &m_Settings.Interstitial, &m_Settings.Rewarded}) {
            f->LoadLatencySeconds = 1.0f;
            f->FillRate = 1.0f;
            f->AdSeconds = 3.0f;
        }
        m_Settings.AdUnits = {{"ban", engine::eAdFormat::Banner},
                              {"int", engine::eAdFormat::Interstitial},
                              {"rv", engine::eAdFormat::Rewarded}};
    }

    /// The managers, the ads manager and the MAX adapter with its parts below it, as the shipped scene has them.
    AdsManager& Start() {
        // Storage and remote settings exist and the network is configured before the ads manager
        // is activated. Tests may still write to the storage after Start, because no frame has
        // been stepped yet.
        engine::GameObject* managers = Scene().CreateGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", managers->GetTransform())->AddComponent<RemoteSettingsManager>();
        Network().Configure(m_Settings);
        // Created inactive so that the adapter and its three parts are attached before anything
        // below wakes; SetActive at the end wakes the finished tree.
        engine::GameObject* go = Scene().CreateInactiveGameObject("AdsManager");
        go->GetTransform()->SetParent(managers->GetTransform(), false);
        AdsManager* ads = go->AddComponent<AdsManager>();
        engine::GameObject* adapter = Scene().CreateGameObject("MAXMediation", go->GetTransform());
        m_Max = adapter->AddComponent<MAXMediation>();
        Scene().CreateGameObject("MAXBanner", adapter->GetTransform())->AddComponent<MAXBanner>();
        Scene().CreateGameObject("MAXInterstitial", adapter->GetTransform())->AddComponent<MAXInterstitial>();
        Scene().CreateGameObject("MAXRewardVideo", adapter->GetTransform())->AddComponent<MAXRewardVideo>();
        go->SetActive(true);
        return *ads;
    }
    engine::AdNetwork& Network() { return Scene().Module<engine::AdNetwork>(); }
    // Unscaled time does not change with the game's time scale. Tests subtract the network log's
    // Seconds from it, so both must run on the same clock.
    double Now() const { return m_Scene->Clock().UnscaledTime; }
    /// Steps frames until the condition holds, at most `i_Seconds`; true when it came.
    template <class F> bool StepUntil(F&& i_Condition, double i_Seconds) {
        // The condition is checked before each step and once more after the last, so one that
        // already holds costs no frame. It may run many times, and some callers use it to record
        // times as well. Three seconds are about 180 steps.
        for (int i = 0; i < int(i_Seconds / kFrame); ++i) {
            if (i_Condition()) return true;
            Frames(1);
        }
        return i_Condition();
    }
    /// Clock times of the network's log entries of that kind for that unit.
    std::vector<double> LogTimes(const std::string& i_What, const std::string& i_Unit) {
        // Times come back in log order, and the result is empty when nothing matches. Callers
        // check the size before they index it or take the last one.
        std::vector<double> times;
        for (const auto& entry : Network().RequestLog())
            if (entry.What == i_What && entry.AdUnitId == i_Unit) times.push_back(entry.Seconds);
        return times;
    }
    /// A rewarded video through the ads manager; its events are recorded by name, the close with its time.
    eRewardVideoCallResult ShowVideo(AdsManager& i_Ads) {
        // The returned result only says that the request was accepted. A failure to display
        // arrives later through the last callback, so a test can see Success here and still find
        // "fail" in m_Events. Events pile up over several calls until the test clears them.
        return i_Ads.ShowRewardVideo([this](const std::string&) { m_Events.push_back("success"); },
                                     "LevelCompleted_ClaimRV",
                                     [this](const std::string&) { m_Events.push_back("open"); },
                                     [this](const std::string&, bool i_Reward) {
                                         // The reward flag is written into the event's name, so
                                         // one comparison of m_Events checks the order of the
                                         // callbacks and the reward together.
                                         m_Events.push_back(i_Reward ? "close rewarded" : "close unrewarded");
                                         m_ClosedAt = Now();
                                     },
                                     [this](const std::string&, const IAdNetworkError& i_Error) {
                                         m_Events.push_back("fail " + std::to_string(i_Error.code));
                                     });
    }

    engine::AdNetworkSettings m_Settings;
    MAXMediation* m_Max = nullptr;
    std::vector<std::string> m_Events;
    // Negative means no close has been reported yet. A test that shows a second video must reset
    // it, or its wait for the close ends at once.
    double m_ClosedAt = -1.0;
};

// The network's answers reach the game only through the dispatcher: they are made on the network's own thread.
class ThreadProbe {
public:
    // Listens on the network directly, beside the adapter and without the dispatcher, so the
    // callback runs on the thread the network calls it from.
    explicit ThreadProbe(engine::AdNetwork& i_Network) : m_Network(i_Network) {
        engine::AdNetwork::FormatCallbacks callbacks;
        callbacks.OnLoaded = [this](const std::string&) { m_LoadedOn = std::this_thread::get_id(); };
        m_Id = m_Network.AddListener(engine::eAdFormat::Rewarded, callbacks);
    }
    // The callback holds a pointer to this probe, so it is removed before the probe goes away. The
    // network must outlive the probe.
    ~ThreadProbe() { m_Network.RemoveListener(m_Id); }
    std::thread::id LoadedOn() const { return m_LoadedOn; }

private:
    engine::AdNetwork& m_Network;
    int m_Id = 0;
    // A default id belongs to no thread, which is how a test can tell that no load was ever
    // reported.
    std::thread::id m_LoadedOn;
};

} // namespace

TEST_F(MAXTest, PartsInitialiseFiveTenAndFourteenSecondsAfterTheNetworkStarts) {
    AdsManager& ads = Start();
    ThreadProbe probe(Network());
    // Negative marks a moment not seen yet, so each time is taken once, on the first frame where
    // its condition holds.
    double initialised = -1.0, banner = -1.0, interstitial = -1.0, video = -1.0;
    // The condition does the recording and stops the run when the last part listens. The 30
    // seconds leave room for the start-up delay of one second plus fourteen.
    StepUntil(
        [&] {
            if (initialised < 0.0 && ads.IsInit) initialised = Now();
            if (banner < 0.0 && m_Max->MAXBanner->IsListening()) banner = Now();
            if (interstitial < 0.0 && m_Max->MAXInterstitial->IsListening()) interstitial = Now();
            if (video < 0.0 && m_Max->MAXRewardVideo->IsListening()) video = Now();
            return video >= 0.0;
        },
        30.0);
    // If initialisation never came, the value is still -1 and the test stops here instead of
    // comparing meaningless differences.
    ASSERT_GE(initialised, 1.0) << "the network's start-up delay comes first";
    // Both times are sampled once per frame, so their difference can be off by about a frame; 1.5
    // frames is 0.025 s.
    EXPECT_NEAR(banner - initialised, 5.0, 1.5 * kFrame);
    EXPECT_NEAR(interstitial - initialised, 10.0, 1.5 * kFrame);
    EXPECT_NEAR(video - initialised, 14.0, 1.5 * kFrame);
    EXPECT_TRUE(m_Max->IsInit());
    // The rewarded part loads at once; the answer comes from the network's thread.
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardVideoLoaded(); }, 3.0));
    // Without this check a probe that was never called would pass the next one, because the
    // default id also differs from the test's thread.
    EXPECT_NE(probe.LoadedOn(), std::thread::id{});
    EXPECT_NE(probe.LoadedOn(), std::this_thread::get_id());
}

TEST_F(MAXTest, FailedLoadsRetryAfterTwoFourEightAndThenSixteenSeconds) {
    m_Settings.Rewarded.FillRate = 0.0f; // every load of the video comes back empty
    Start();
    // Six failures leave five waits to measure, 2 + 4 + 8 + 16 + 16 = 46 s. With about 15 s until
    // the part starts and a second for each load, that comes to roughly 67 s, well inside the
    // limit.
    ASSERT_TRUE(StepUntil([&] { return LogTimes("load failed", "rv").size() >= 6; }, 120.0));
    const std::vector<double> failed = LogTimes("load failed", "rv");
    const std::vector<double> loads = LogTimes("load", "rv");
    ASSERT_GE(loads.size(), 6u);
    // The wait doubles up to 16 s and then stays there.
    const double expected[] = {2.0, 4.0, 8.0, 16.0, 16.0};
    // Load i + 1 is the retry after failure i. Measuring from the failure and not from the load
    // before it keeps the load latency out of the wait.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(loads[i + 1] - failed[i], expected[i], 2.0 * kFrame) << "retry " << i + 1;
    // The count goes on past the cap: the fifth and sixth failures both lead to 16 s, yet the
    // counter reads 6.
    EXPECT_EQ(m_Max->MAXRewardVideo->RetryAttempt(), 6);

    // A fill ends the back-off: the count starts again from nothing.
    m_Settings.Rewarded.FillRate = 1.0f;
    // The new rate is handed to the running network. The retry already pending can take 16 s and
    // its load another second, which fits the 20 s below.
    Network().Configure(m_Settings);
    ASSERT_TRUE(StepUntil([&] { return m_Max->MAXRewardVideo->IsRewardVideoAvailable(); }, 20.0));
    EXPECT_EQ(m_Max->MAXRewardVideo->RetryAttempt(), 0);
}

TEST_F(MAXTest, AWatchedVideoClosesAMomentAfterItsRewardAndAnEarlyCloseEarnsNothing) {
    AdsManager& ads = Start();
    // The first video is ready after about 1 + 14 + 1 = 16 s: start-up delay, the part's own delay
    // and the load.
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardVideoLoaded(); }, 30.0));
    ASSERT_EQ(ShowVideo(ads), eRewardVideoCallResult::Success);
    ASSERT_TRUE(StepUntil([&] { return m_ClosedAt >= 0.0; }, 10.0));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"open", "success", "close rewarded"}));
    // The network finished the video (nobody draws it here) at this clock time; the close waits 0.05 s after.
    const std::vector<double> hidden = LogTimes("watched", "rv");
    ASSERT_EQ(hidden.size(), 1u);
    // The close may not come early, apart from rounding, and may come at most one frame late
    // because it is noticed on a frame. With a 0.05 s delay the accepted span ends near 0.068 s.
    EXPECT_GE(m_ClosedAt - hidden[0], MAXRewardVideo::kCloseDelaySeconds - 1e-6);
    EXPECT_LT(m_ClosedAt - hidden[0], MAXRewardVideo::kCloseDelaySeconds + kFrame + 1e-3);
    EXPECT_FALSE(m_Max->MAXRewardVideo->IsRVSuccess()) << "the flag is cleared for the next video";
    EXPECT_EQ(StorageManager::Instance()->TotalVideosWatched(), 1);

    // The next video is closed as soon as it opens: no reward, and the flag of the last one does not carry over.
    m_Events.clear();
    // Without this reset the wait for the second close would end on the first one's time.
    m_ClosedAt = -1.0;
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardVideoLoaded(); }, 10.0)) << "a new load follows the close";
    ASSERT_EQ(ShowVideo(ads), eRewardVideoCallResult::Success);
    // Being accepted is not the same as being open, so the test waits for the open event before it
    // dismisses the ad.
    ASSERT_TRUE(StepUntil([&] { return !m_Events.empty(); }, 2.0));
    Network().DismissFullScreenAd(false);
    ASSERT_TRUE(StepUntil([&] { return m_ClosedAt >= 0.0; }, 10.0));
    // There is no "success" before the close, and the total below stays at 1, so a video closed
    // early is neither rewarded nor counted.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"open", "close unrewarded"}));
    EXPECT_EQ(StorageManager::Instance()->TotalVideosWatched(), 1);
}

TEST_F(MAXTest, AVideoThatFailsToDisplayReportsTheFailureAndNoCloseAndLoadsAgain) {
    // The fill rate stays at 1, so the video loads and reports ready, and the failure comes only
    // when it is shown.
    m_Settings.Rewarded.DisplayFailureRate = 1.0f;
    AdsManager& ads = Start();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardVideoLoaded(); }, 30.0));
    ASSERT_EQ(ShowVideo(ads), eRewardVideoCallResult::Success);
    // Five seconds outlast the three-second ad, so a stray close would have been recorded by now.
    // They also give the next load its second to finish.
    Frames(int(5.0 / kFrame));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"fail " + std::to_string(engine::kAdErrorDisplay)}));
    EXPECT_LT(m_ClosedAt, 0.0);
    const std::vector<double> failed = LogTimes("display failed", "rv");
    ASSERT_EQ(failed.size(), 1u);
    // The times are compared exactly: a new load asked for even one frame later would fail.
    EXPECT_EQ(LogTimes("load", "rv").back(), failed[0]) << "the next load is asked for at once";
    EXPECT_TRUE(ads.IsRewardVideoLoaded());
}

TEST_F(MAXTest, ABannerShownTwiceIsCreatedOnceAndADestroyedOneIsCreatedAgain) {
    // Keeps the latest banner view the network hands over, which is what a player would see at
    // that moment. Full-screen ads are ignored, as this test shows none.
    struct Presenter : engine::IAdPresenter {
        engine::BannerView Last;
        void PresentFullScreenAd(const engine::FullScreenAd&) override {}
        void ShowBannerView(const engine::BannerView& i_View) override { Last = i_View; }
    } presenter;
    Network().SetPresenter(&presenter);
    AdsManager& ads = Start();
    ASSERT_TRUE(StepUntil([&] { return ads.IsInit; }, 5.0));
    BannerEvents record;
    std::vector<std::string> events;
    // The vector's address is the subscriber's key for the three events. All three write to one
    // list, so their order relative to each other is checked too.
    record.ShownEvent.Subscribe(&events, [&](const std::string&) { events.push_back("shown"); });
    record.HiddenEvent.Subscribe(&events, [&](const std::string&) { events.push_back("hidden"); });
    record.DestroyedEvent.Subscribe(&events, [&](const std::string&) { events.push_back("destroyed"); });

    // The calls go straight to the adapter, so the record passed in is the test's own.
    m_Max->ShowBanner(record);
    m_Max->ShowBanner(record);
    // The second call reuses the banner but still reports it as shown, which is why "shown" stands
    // twice at the head of the list below.
    EXPECT_EQ(Network().BannersCreated(), 1);
    // The banner takes a second to load, so two seconds are enough to see it on screen.
    Frames(int(2.0 / kFrame));
    EXPECT_TRUE(presenter.Last.Visible) << "loaded and shown";
    EXPECT_EQ(presenter.Last.Position, engine::eBannerPosition::BottomCenter);

    m_Max->DestroyBanner();
    Frames(2);
    EXPECT_FALSE(presenter.Last.Visible);
    EXPECT_FALSE(Network().HasBanner("ban"));
    m_Max->ShowBanner(record);
    EXPECT_EQ(Network().BannersCreated(), 2);
    // Destroying reports "destroyed" first and "hidden" after it, and the last "shown" belongs to
    // the newly created banner.
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "shown", "destroyed", "hidden", "shown"}));
    // The presenter is a local of this test, and the network keeps a pointer to it until told
    // otherwise.
    Network().SetPresenter(nullptr);
}

// Consent goes to the network as the player gave it: granted when none is needed or it is stored; otherwise not
// granted, the consent screen opens, and it is granted once the player accepts there.
TEST_F(MAXTest, ConsentIsReportedGrantedOnlyWhenNoneIsNeededOrThePlayerAccepted) {
    // One player's situation. ScreenOpens also stands for the consent expected afterwards: granted
    // when it is false, not granted when it is true.
    struct Case {
        bool Required, Stored;
        int DialogState;
        bool ScreenOpens;
    };
    // In the last three cases consent is required and not stored, and only the dialog state
    // differs: 1 and 0 open the screen, while 2 opens none and consent counts as granted.
    for (Case c : {Case{false, false, 1, false}, Case{true, true, 1, false}, Case{true, false, 1, true},
                   Case{true, false, 0, true}, Case{true, false, 2, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "required " << c.Required << ", stored " << c.Stored << ", dialog " << c.DialogState);
        // A fresh run per case, so consent given in one does not leak into the next.
        NewRun();
        GameConfig::Instance()->Menus.GDPR.IsGDPRRequired = c.Required;
        m_Settings.ConsentDialogState = c.DialogState;
        int requests = 0;
        // Starts as true, so the check for "not granted" below can only pass if the handler ran
        // and read the network's value at the moment of the request.
        bool consentWhenAsked = true;
        // Only the address matters: it is the key under which the handler is registered and later
        // removed.
        const int owner = 0;
        ConsentScreenRequestEvent::Register(&owner, [&] {
            ++requests;
            consentWhenAsked = Network().HasUserConsent();
        });
        AdsManager& ads = Start();
        // The storage manager exists only after Start, so the stored answer is written here,
        // before any frame is stepped and about a second before the network reports that it is
        // ready.
        StorageManager::Instance()->SetIsGDPRConsentGiven(c.Stored);
        ASSERT_TRUE(StepUntil([&] { return ads.IsInit; }, 5.0));
        // The handler refers to locals of this loop pass, so it is removed before they go out of
        // scope.
        ConsentScreenRequestEvent::UnRegister(&owner);
        EXPECT_EQ(requests, c.ScreenOpens ? 1 : 0);
        EXPECT_EQ(Network().HasUserConsent(), !c.ScreenOpens);
        if (!c.ScreenOpens) continue;
        EXPECT_FALSE(consentWhenAsked) << "not granted while the screen waits";
        // No frame is stepped after this, so acceptance has to reach the network within the call
        // itself.
        ConsentAcceptedEvent::Trigger(); // the consent screen's accept
        EXPECT_TRUE(Network().HasUserConsent());
    }
}

TEST_F(MAXTest, AnAdMutesOnlyTheSourcesThatWerePlayingAndRestoresThem) {
    AdsManager& ads = Start();
    // The source loops, so it is still playing when the ad opens some 16 s later.
    auto source = [&](const char* i_Name, bool i_Play, bool i_Muted) {
        auto* s = Scene().CreateGameObject(i_Name)->AddComponent<engine::AudioSource>();
        s->SetClip(engine::SynthClips::Get(engine::eSynthClip::SawGrind));
        s->SetLoop(true);
        s->SetMute(i_Muted);
        if (i_Play) s->Play();
        return s;
    };
    // The three sources cover the cases: playing and audible, playing but already muted, and not
    // playing.
    engine::AudioSource* music = source("Music", true, false);
    engine::AudioSource* mutedByPlayer = source("Effects", true, true);
    engine::AudioSource* silent = source("UI", false, false);
    ASSERT_TRUE(music->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardVideoLoaded(); }, 30.0));
    ASSERT_EQ(ShowVideo(ads), eRewardVideoCallResult::Success);
    // The first event is the open one, so from here on the ad is on screen and its muting is in
    // force.
    ASSERT_TRUE(StepUntil([&] { return !m_Events.empty(); }, 2.0));
    EXPECT_TRUE(music->Mute());
    EXPECT_TRUE(mutedByPlayer->Mute());
    EXPECT_FALSE(silent->Mute());
    silent->Play(); // starts during the ad: not the ad's to restore
    ASSERT_TRUE(StepUntil([&] { return m_ClosedAt >= 0.0; }, 10.0));
    // Only this source was muted by the ad, so only this one is switched back. The one the player
    // muted keeps its mute.
    EXPECT_FALSE(music->Mute());
    EXPECT_TRUE(mutedByPlayer->Mute()) << "the player's own mute stays";
    EXPECT_FALSE(silent->Mute());
}

TEST_F(MAXTest, TheSameSeedReplaysTheSameFillsAndFailures) {
    // Middling rates make loads end in different ways, so the log depends on the random draws. The
    // shorter latency fits more loads into the minute.
    m_Settings.Rewarded.FillRate = 0.5f;
    m_Settings.Rewarded.LoadFailureRate = 0.2f;
    m_Settings.Rewarded.LoadLatencySeconds = 0.5f;
    // Each run starts from a new scene and sets the seed before Start passes it on, so nothing but
    // the seed can differ between two runs.
    auto run = [&](int i_Seed) {
        NewRun();
        m_Settings.Seed = i_Seed;
        AdsManager& ads = Start();
        // Watch every video that loads, for a minute of play.
        for (int i = 0; i < int(60.0 / kFrame); ++i) {
            if (ads.IsRewardVideoLoaded()) ShowVideo(ads);
            Frames(1);
        }
        std::vector<std::string> log;
        // The time is part of the text, to six decimals, so a replay must match in timing as well
        // as in outcome.
        for (const auto& e : Network().RequestLog())
            if (e.AdUnitId == "rv") log.push_back(std::to_string(e.Seconds) + " " + e.What);
        return log;
    };
    const std::vector<std::string> first = run(11);
    EXPECT_EQ(run(11), first);
    // Another seed has to give another log; otherwise the equality above would also hold if the
    // seed were ignored.
    EXPECT_NE(run(12), first);
    // Makes sure the replayed log does contain failures, so the comparison covers them as well.
    EXPECT_GT(std::count_if(first.begin(), first.end(),
                            [](const std::string& s) { return s.find("load failed") != std::string::npos; }),
              0);
}

TEST(AdNetworkSettings, AnOverrideReplacesOnlyItsFieldsAndABadOneNamesFileAndField) {
    engine::AdNetworkSettings settings;
    // Set apart from anything in the override, so a read that reset the whole block would lose it.
    settings.Rewarded.FillRate = 0.9f;
    settings.AdUnits = {{"rv", engine::eAdFormat::Rewarded}};
    engine::AdNetworkSettings::ReadOver(settings, R"({"Rewarded": {"DisplayFailureRate": 0.5}, "Seed": 9})",
                                        "ad-network.json");
    EXPECT_FLOAT_EQ(settings.Rewarded.DisplayFailureRate, 0.5f);
    EXPECT_FLOAT_EQ(settings.Rewarded.FillRate, 0.9f) << "fields the override leaves out keep their values";
    EXPECT_EQ(settings.Seed, 9);
    // The unit list is missing from the override and must survive too.
    ASSERT_NE(settings.Unit("rv"), nullptr);

    struct Case {
        const char* Text;
        const char* Path;
    };
    // Each text has a single fault: a rate above 1, an empty id, an unknown format name, text
    // where a switch belongs, and an unknown field. The path leads to the exact spot, so
    // "/AdUnits/0/Id" is the id of the first unit.
    for (Case c : {Case{R"({"Rewarded": {"FillRate": 1.5}})", "/Rewarded/FillRate"},
                   Case{R"({"AdUnits": [{"Id": "", "Format": "Banner"}]})", "/AdUnits/0/Id"},
                   Case{R"({"AdUnits": [{"Id": "x", "Format": "Popup"}]})", "/AdUnits/0/Format"},
                   Case{R"({"Lockstep": "yes"})", "/Lockstep"}, Case{R"({"Fill": 1})", "/Fill"}}) {
        try {
            engine::AdNetworkSettings s;
            engine::AdNetworkSettings::ReadOver(s, c.Text, "ad-network.json");
            // Reached only when the text was accepted without an exception.
            ADD_FAILURE() << c.Text << " was taken";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.File, "ad-network.json") << c.Text;
            EXPECT_EQ(e.JsonPath, c.Path) << c.Text;
        }
    }
}

TEST_F(MAXTest, TheAdsManagerDrivesTheAdapterTheSettingsName) {
    struct Case {
        eMediationNetworks Network;
        ePPNetworks PP;
        const char* Adapter; // empty: none
    };
    // The first case names both networks and MAX wins; TAVIK is chosen only when the other setting
    // is None. With both None the manager is left without an adapter.
    for (Case c : {Case{eMediationNetworks::MAX, ePPNetworks::TAVIK, "MAXMediation"},
                   Case{eMediationNetworks::ironSource, ePPNetworks::None, "IronSourceMediation"},
                   Case{eMediationNetworks::None, ePPNetworks::TAVIK, "TavikMediation"},
                   Case{eMediationNetworks::None, ePPNetworks::None, ""}}) {
        NewRun();
        // Set before the manager is activated, since no frame is stepped here and the choice is
        // read right after activation.
        GameSettings::Instance()->AdsMediation.MediationNetworks = c.Network;
        GameSettings::Instance()->AdsMediation.PPNetworks = c.PP;
        engine::GameObject* go = Scene().CreateInactiveGameObject("AdsManager");
        AdsManager* ads = go->AddComponent<AdsManager>();
        // The three adapters are present in each case, so the result depends on the settings and
        // not on which adapter happens to exist.
        Scene().CreateGameObject("MAXMediation", go->GetTransform())->AddComponent<MAXMediation>();
        Scene().CreateGameObject("IronSourceMediation", go->GetTransform())->AddComponent<IronSourceMediation>();
        Scene().CreateGameObject("TavikMediation", go->GetTransform())->AddComponent<TavikMediation>();
        go->SetActive(true);
        // The interface does not expose the game object, so the pointer is cast across to the
        // component. A missing adapter gives null here and an empty name below.
        auto* chosen = dynamic_cast<engine::Component*>(ads->MediationNetwork.get());
        EXPECT_EQ(chosen ? chosen->GetGameObject()->Name() : std::string(), c.Adapter) << int(c.Network);
    }
}
