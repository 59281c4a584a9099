// The ad rules against a scripted adapter: initialisation, the rewarded-video answers and close callbacks, and the
// interstitial frequency, minimum level and cool-down rules as the level loop drives them.
#include <memory>
#include <string>
#include <vector>

#include "FakeMediationNetwork.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/GameTestSupport.h"
#include "engine/platform/ApplicationPause.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

using Result = eRewardVideoCallResult;

namespace {

// Fixture that plays the level flow's part: tests set remote values, create the manager with
// Ads(), then report level ends through Win and Fail and count what the fake adapter was asked to
// show. The adapter is a member created with the fixture, so its recorded lists survive a second
// SetUp within one test.
class AdsTest : public gametest::GameTest {
protected:
    // Storage and remote settings are created before any ads manager, and the helpers below
    // dereference their instances without a check. Tests that loop over cases call this again
    // after NewRun to get new managers.
    void SetUp() override {
        GameTest::SetUp();
        m_Managers = Scene().CreateGameObject("Managers");
        Scene().CreateGameObject("Storage", m_Managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", m_Managers->GetTransform())->AddComponent<RemoteSettingsManager>();
    }
    /// The ads manager, with the fake adapter unless `i_WithAdapter` is false; initialised once a frame has run.
    AdsManager& Ads(bool i_WithAdapter = true) {
        // The object stays inactive until its adapter is assigned, so the manager already has one
        // when it is activated.
        engine::GameObject* go = Scene().CreateInactiveGameObject("AdsManager");
        go->GetTransform()->SetParent(m_Managers->GetTransform(), false);
        AdsManager* ads = go->AddComponent<AdsManager>();
        if (i_WithAdapter) ads->MediationNetwork = m_Network;
        go->SetActive(true);
        // The fake answers through the manager's dispatcher, so it must be handed over before the
        // frames that start the mediation and deliver the answer.
        m_Network->Dispatcher = ads->Dispatcher();
        Frames(3);
        return *ads;
    }
    FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
    StorageManager& Store() { return *StorageManager::Instance(); }
    /// A level won: the stored level moves on and the next level loads, as the level flow does it.
    void Win(AdsManager& i_Ads) {
        // The order matters: the attempt is stored before the level end is reported, and the level
        // number moves on between LevelCompleted and LevelLoaded. At the load the stored level is
        // therefore one above the level just won.
        Store().SetGameWonSessionAttempts(Store().GameWonSessionAttempts() + 1);
        i_Ads.LevelCompleted();
        Store().SetCurrentLevel(Store().CurrentLevel() + 1);
        i_Ads.LevelLoaded();
    }
    // Unlike a win, the stored level stays the same, since the same level is loaded again.
    void Fail(AdsManager& i_Ads) {
        Store().SetGameOverSessionAttempts(Store().GameOverSessionAttempts() + 1);
        i_Ads.LevelFailed();
        i_Ads.LevelLoaded();
    }
    // A running total over the whole test, so a looping test has to clear the list before each
    // case.
    size_t Shown() const { return m_Network->InterstitialsShown.size(); }

    engine::GameObject* m_Managers = nullptr;
    std::shared_ptr<FakeMediationNetwork> m_Network = std::make_shared<FakeMediationNetwork>();
};

} // namespace

TEST_F(AdsTest, WithoutAnAdapterNothingInitialisesAndVideosAreRefused) {
    AdsManager& ads = Ads(false);
    // Far more frames than the three an adapter needs, so a late initialisation would show up
    // here.
    Frames(200);
    EXPECT_FALSE(ads.IsInit);
    EXPECT_FALSE(ads.IsRewardVideoLoaded());
    int callbacks = 0;
    EXPECT_EQ(ads.ShowRewardVideo([&] { ++callbacks; }, [&] { ++callbacks; }, "LevelCompleted_ClaimRV"),
              Result::AdsMediationNotInitialized);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AdsTest, TheAdaptersAnswerArrivesOnTheMainThreadOnTheNextFrame) {
    engine::GameObject* go = Scene().CreateInactiveGameObject("AdsManager");
    AdsManager* ads = go->AddComponent<AdsManager>();
    ads->MediationNetwork = m_Network;
    int initialised = 0;
    // Subscribed before activation so that the initialisation event cannot be missed.
    gametest::Listener<> listener(AdsManagerBase::OnAdsMediationInitialized, [&] { ++initialised; });
    go->SetActive(true);
    m_Network->Dispatcher = ads->Dispatcher();
    Frames(1); // the remote-settings time-out starts the mediation; its answer is queued
    EXPECT_EQ(m_Network->InitCalls, 1);
    Frames(2);
    EXPECT_TRUE(ads->IsInit);
    EXPECT_EQ(initialised, 1);
    Frames(5);
    EXPECT_EQ(m_Network->InitCalls, 1) << "the mediation starts once per run";
}

TEST_F(AdsTest, RewardVideoAnswersFollowTheGates) {
    struct Case {
        bool adsEnabled, videosEnabled, available;
        Result result;
    };
    AdsManager& ads = Ads();
    // Each of the first three rows closes exactly one gate, so its answer can only come from that
    // gate. The last row opens all of them.
    for (auto c : {Case{false, true, true, Result::AdsMediationIsDisabledByRemoteSettings},
                   {true, false, true, Result::RewardVideoIsDisabledByRemoteSettings},
                   {true, true, false, Result::RewardVideoIsNotAvailable},
                   {true, true, true, Result::Success}}) {
        Remote().IsAdsEnabled.SetValue(c.adsEnabled);
        Remote().IsRewardVideosEnabled.SetValue(c.videosEnabled);
        m_Network->RewardVideoAvailable = c.available;
        m_Network->RewardVideosShown.clear();
        EXPECT_EQ(ads.ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), c.result)
            << c.adsEnabled << c.videosEnabled << c.available;
        EXPECT_EQ(m_Network->RewardVideosShown.size(), c.result == Result::Success ? 1u : 0u);
    }
}

TEST_F(AdsTest, TheCloseCallbacksFollowTheRewardAndAFailedDisplayCallsNeither) {
    AdsManager& ads = Ads();
    std::vector<std::string> calls;
    auto request = [&] {
        return ads.ShowRewardVideo([&] { calls.push_back("reward"); }, [&] { calls.push_back("no reward"); },
                                   "LevelFailedRevive_ReviveRV");
    };
    ASSERT_EQ(request(), Result::Success);
    // LastRewardVideo is the record of the latest request, so each request is finished before the
    // next is made.
    m_Network->LastRewardVideo->OnClosed(true);
    ASSERT_EQ(request(), Result::Success);
    m_Network->LastRewardVideo->OnClosed(false);
    ASSERT_EQ(request(), Result::Success);
    m_Network->LastRewardVideo->OnFailed(IAdNetworkError("-5", "no fill"));
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "no reward"}));
    // Three requests leave a total of 1: only the rewarded close counts as a watched video.
    EXPECT_EQ(Store().TotalVideosWatched(), 1);
    EXPECT_TRUE(ads.IsRewardVideoShownOnThisLevel());
    EXPECT_EQ(IAdNetworkError("-5", "no fill").ToString(), "-5 : no fill");
    // A code that is not a number becomes 0.
    EXPECT_EQ(IAdNetworkError("x5", "bad").code, 0);
}

TEST_F(AdsTest, PlacementNoneKeepsThePreviousPlacement) {
    AdsManager& ads = Ads();
    ads.ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV");
    ads.ShowRewardVideo(nullptr, nullptr, "None");
    EXPECT_EQ(ads.RewardVideoRecord().PlacementId, "LevelCompleted_ClaimRV");
    // The second request still shows a video; only its placement is taken from the first.
    EXPECT_EQ(m_Network->RewardVideosShown,
              (std::vector<std::string>{"LevelCompleted_ClaimRV", "LevelCompleted_ClaimRV"}));
}

TEST_F(AdsTest, AnInterstitialEverySecondWinButNeverOnTheFirstLoad) {
    Remote().IsInterstitialEnabled.SetValue(true);
    Remote().InterstitialLevelCompleteCounter.SetValue(2);
    AdsManager& ads = Ads();
    Store().SetCurrentLevel(1);
    ads.LevelLoaded(); // the first load of the run
    std::vector<size_t> shown;
    for (int i = 0; i < 6; ++i) {
        Win(ads);
        shown.push_back(Shown());
    }
    // With a counter of 2, wins 2, 4 and 6 each add one interstitial, so the running total steps
    // up at every second entry.
    EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(Store().TotalInterstitialsWatched(), 3);
}

TEST_F(AdsTest, AWinWithARewardedVideoSkipsTheNextLoad) {
    Remote().IsInterstitialEnabled.SetValue(true);
    Remote().InterstitialLevelCompleteCounter.SetValue(1);
    AdsManager& ads = Ads();
    Store().SetCurrentLevel(1);
    // A counter of 1 makes every win due, so the rewarded video is what holds back the first one.
    // The second win, with no video before it, shows the ad.
    ads.ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV");
    m_Network->LastRewardVideo->OnClosed(true);
    Win(ads);
    EXPECT_EQ(Shown(), 0u);
    Win(ads);
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(AdsTest, ADueInterstitialNotLoadedWaitsPendingAndTheCounterStartsAgain) {
    Remote().IsInterstitialEnabled.SetValue(true);
    Remote().InterstitialLevelFailedCounter.SetValue(1);
    AdsManager& ads = Ads();
    Store().SetCurrentLevel(3);
    m_Network->InterstitialAvailable = false;
    Fail(ads);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_TRUE(ads.InterstitialHandler.IsInterstitialPendingToShow());
    // The counter is back at 0 although nothing was shown; the pending flag alone carries the
    // missed ad over to the next level end.
    EXPECT_EQ(ads.InterstitialHandler.InterstitialLevelFailedCounter(), 0);
    m_Network->InterstitialAvailable = true;
    Win(ads); // a level end of the other type shows the pending one
    EXPECT_EQ(Shown(), 1u);
    EXPECT_FALSE(ads.InterstitialHandler.IsInterstitialPendingToShow());
    Fail(ads); // reloads the counter and counts nothing
    EXPECT_EQ(Shown(), 1u);
    Fail(ads);
    EXPECT_EQ(Shown(), 2u);
}

TEST_F(AdsTest, TheMinimumLevelSeesTheLevelJustWon) {
    struct Case {
        int minLevel;
        size_t shown;
    };
    // Level 5 is won while storage already says 6 at the load. A minimum of 5 passes and 6 does
    // not, which proves that the won level is compared and not the stored one.
    for (auto c : {Case{5, 1}, {6, 0}}) {
        Remote().IsInterstitialEnabled.SetValue(true);
        Remote().InterstitialLevelCompleteCounter.SetValue(1);
        Remote().InterstitialMinLevel.SetValue(c.minLevel);
        m_Network->InterstitialsShown.clear();
        AdsManager& ads = Ads();
        Store().SetCurrentLevel(5);
        Win(ads); // level 5 won, the stored level is 6 at the load
        EXPECT_EQ(Shown(), c.shown) << "min level " << c.minLevel;
        EXPECT_EQ(Store().CurrentLevel(), 6);
        // Each case gets a new run and new managers, so counters and the stored level do not leak
        // into the next one.
        NewRun();
        SetUp();
    }
}

// The minimum level is compared with the level number analytics reports: with stored levels counted from 0 a
// stored 4 is level 5, so a win there passes a minimum of 5 only when analytics adds the 1.
TEST_F(AdsTest, TheMinimumLevelIsTheAnalyticsLevelNumber) {
    struct Case {
        bool withAnalytics, zeroBased;
        size_t shown;
    };
    // A stored 4 counts as 5 only in the first row. With one-based analytics, or with none, it
    // stays 4 and misses the minimum of 5.
    for (auto c : {Case{true, true, 1}, {true, false, 0}, {false, false, 0}}) {
        Remote().IsInterstitialEnabled.SetValue(true);
        Remote().InterstitialLevelCompleteCounter.SetValue(1);
        Remote().InterstitialMinLevel.SetValue(5);
        m_Network->InterstitialsShown.clear();
        // Analytics is set up before the ads manager, and its zero-based flag is assigned while
        // its object is still inactive.
        if (c.withAnalytics) {
            engine::GameObject* go = Scene().CreateInactiveGameObject("AnalyticsManager");
            go->GetTransform()->SetParent(m_Managers->GetTransform(), false);
            go->AddComponent<AnalyticsManager>()->IsCurrentLevelZeroBased = c.zeroBased;
            go->SetActive(true);
        }
        AdsManager& ads = Ads();
        Store().SetCurrentLevel(4);
        Win(ads);
        EXPECT_EQ(Shown(), c.shown) << "analytics " << c.withAnalytics << ", zero-based " << c.zeroBased;
        NewRun();
        SetUp();
    }
}

TEST_F(AdsTest, TimeBasedInterstitialsWaitForTheCoolDown) {
    Remote().IsInterstitialEnabled.SetValue(true);
    // Set before Ads(), because the manager starts the counter from this value as it initialises.
    Remote().InterstitialCoolDown.SetValue(30);
    AdsManager& ads = Ads();
    EXPECT_EQ(Store().InterstitialCoolDownCounter, 30) << "no interstitial in the first cool-down after launch";
    Store().SetCurrentLevel(1);
    Fail(ads);
    Frames(400, 0.05f); // 20 s of play
    // About 10 of the 30 seconds are left, so this level end comes too early.
    Win(ads);
    EXPECT_EQ(Shown(), 0u) << "cool-down left: " << Store().InterstitialCoolDownCounter;
    // Runs until the cool-down is over. The guard stops after 2000 frames, or 100 s of play, so a
    // counter that never falls fails the test and does not hang it.
    for (int guard = 0; Store().InterstitialCoolDownCounter > 0 && guard < 2000; ++guard) Frames(1, 0.05f);
    Fail(ads);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(Store().InterstitialCoolDownCounter, 30);
    // The ad just shown put the counter back to 30, so a level end right after it shows nothing.
    Win(ads);
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(AdsTest, TheApplicationsPauseAndResumeReachTheAdapter) {
    // The returned manager is not needed, but it must exist to pass the pause on to the adapter.
    Ads();
    auto& pause = Scene().Module<engine::ApplicationPause>();
    pause.SetPaused(true);
    pause.SetPaused(true); // the window reports a minimise and a lost focus: one pause
    pause.SetPaused(false);
    EXPECT_EQ(m_Network->Pauses, (std::vector<bool>{true, false}));
}
