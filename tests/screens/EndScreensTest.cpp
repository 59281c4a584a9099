// The level end screens as the game ships them, with the ad rules driven by a scripted adapter: the reward dial and
// what a claim pays, the decline that flies the base reward and moves on, the revive countdown around a video, the
// decline of a revive with and without the failed screen, and the tap that restarts.
#include <cstdlib>
#include <memory>

#include "../ads/FakeMediationNetwork.h"
#include "UiTestSupport.h"
#include "ads/AdsManager.h"
#include "collectables/CollectableManager.h"
#include "config/AnimationData.h"
#include "config/GameConfig.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Synth.h"
#include "engine/ui/Text.h"
#include "feedback/SoundManager.h"
#include "game/GameManager.h"
#include "remote/RemoteSettingsManager.h"
#include "screens/Button_ClaimMoney_RV_1.h"
#include "screens/Screen_LevelCompletedReward.h"
#include "screens/Screen_LevelFailed.h"
#include "screens/Screen_LevelFailedwithRevive.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton_RV.h"

using namespace engine;
using QuorvelSDKSlim::Collectable::eCollectableType;

namespace {

const std::string kMenus = uitest::MenusWithCounterJson(
    R"({"template": "ui/Screen_LevelCompletedReward.json"}, {"template": "ui/Screen_LevelCompleted.json"},
 {"template": "ui/Screen_LevelFailedwithRevive.json"}, {"template": "ui/Screen_LevelFailed.json"})");

constexpr const char* kPools = R"({"name": "Pools", "components": [{"type": "PoolManager",
    "PoolItemsDefinition": {"CollectableUI": {"Template": "prefabs/ui/CollectableUI.json", "InitialQuantity": 8}}}]})";

// The level flow as the screens reach it, without levels to load: resets and continues are counted.
class RecordingGame : public GameManager {
public:
    // Neither override calls its base, so a reset or continue leaves the stored level alone; a
    // test that needs a certain level sets it in the StorageManager before opening a screen.
    int Resets = 0;
    int Continues = 0;
    void ResetGame() override { ++Resets; }
    void LevelContinue() override { ++Continues; }
};

// SetUp prepares the shared configuration and leaves the scene to Load, which a test calls itself.
// That lets a test script the fake network or take a count before any manager wakes. After Load
// the usual path is: set the level, open a screen, step frames, tap, then read Coins and the
// counters of the recording game.
class EndScreensTest : public uitest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        const char* assets = std::getenv("GEARSAW_ASSETS");
        // An environment variable can point the tests at other assets than the built-in path. The
        // cache is cleared after the root changes, or templates read from an earlier root could be
        // served again.
        Assets::SetRoot(assets ? assets : GEARSAW_SOURCE_ASSETS);
        Assets::ClearCache();
        auto& hud = GameConfig::Instance()->HUD;
        hud.IsUseCollectables = true;
        hud.AnimationData = TemplateRef{"config/AnimationData.json"};
        hud.CollectableData[eCollectableType::Coin] = {};
        // The current AnimationData is static and outlives a scene, so it is dropped before a test
        // and again after it.
        QuorvelSDKSlim::Collectable::AnimationData::ResetCurrent();
    }
    void TearDown() override {
        // Some tests change the time scale and an ASSERT can leave them early, so normal speed is
        // restored here rather than at their end.
        Time::SetTimeScale(1.0f);
        QuorvelSDKSlim::Collectable::AnimationData::ResetCurrent();
        MenuTest::TearDown();
    }
    /// The managers with the scripted adapter (initialised, a video loaded unless told otherwise), the coin
    /// counter, the pools and the four screens.
    void Load() {
        // The managers are built under an inactive parent and wake together in Start, so the ads
        // manager already holds the fake network when it wakes.
        GameObject* managers = Scene().CreateInactiveGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", managers->GetTransform())->AddComponent<RemoteSettingsManager>();
        m_Game = Scene().CreateGameObject("Game", managers->GetTransform())->AddComponent<RecordingGame>();
        Scene().CreateGameObject("Menus", managers->GetTransform())->AddComponent<MenuManager>();
        m_Ads = Scene().CreateGameObject("Ads", managers->GetTransform())->AddComponent<AdsManager>();
        m_Ads->MediationNetwork = m_Network;
        Start({managers});
        // The dispatcher is handed over once the ads manager is awake and before the 150 frames
        // below, in which initialisation and the video check run.
        m_Network->Dispatcher = m_Ads->Dispatcher();
        InstantiateJson(Scene(), kPools, "pools");
        m_Ui = InstantiateJson(Scene(), kMenus, "menus");
        auto* currency =
            Scene().CreateGameObject("Currency")->AddComponent<QuorvelSDKSlim::Collectable::CollectableManager>();
        currency->m_IsOverrideCollectableParent = true;
        currency->SetDefaultCollectableParent(m_Ui->FindDescendant("Counter"));
        currency->WireHud();
        Frames(150); // initialised, and the availability check has run
    }
    template <class T> T* Screen(const char* i_Name) { return m_Ui->FindDescendant(i_Name)->GetComponent<T>(); }
    int Coins() { return StorageManager::Instance()->GetCollectable(eCollectableType::Coin); }
    /// Steps until the condition holds, at most `i_Frames` frames; false when it never did.
    template <class F> bool Until(F i_Condition, int i_Frames = 1200) {
        for (int i = 0; i < i_Frames; ++i) {
            if (i_Condition()) return true;
            Frames(1);
        }
        return i_Condition();
    }
    FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }

    // Created with the fixture rather than in Load, so a test can change what it reports
    // beforehand, as the availability test does.
    std::shared_ptr<FakeMediationNetwork> m_Network = std::make_shared<FakeMediationNetwork>();
    // These three point into the scene and are replaced by the next Load; they are not valid after
    // the scene is cleared or replaced.
    RecordingGame* m_Game = nullptr;
    AdsManager* m_Ads = nullptr;
    GameObject* m_Ui = nullptr;
};

} // namespace

TEST(RewardDial, SegmentsByInclusiveBoundsLowerIndexFirst) {
    // Four descending bounds make three segments, segment i running from bound i down to bound i +
    // 1. A shared bound goes to the lower index: 25 gives 0, -25 gives 1.
    const std::vector<float> dial{75, 25, -25, -75};
    struct Case {
        float degrees;
        int segment;
    };
    // Full turns do not matter: 285 counts as -75 and lands in segment 2, 390 counts as 30 and
    // lands in 0. Anything beyond the outer bounds, such as 90 or -76, gives -1.
    for (auto c : {Case{75, 0},
                   {50, 0},
                   {25, 0},
                   {24.9f, 1},
                   {0, 1},
                   {-25, 1},
                   {-26, 2},
                   {-75, 2},
                   {285, 2},
                   {-76, -1},
                   {90, -1},
                   {180, -1},
                   {360 + 30, 0}})
        EXPECT_EQ(Button_ClaimMoney_RV_1::SegmentOf(dial, c.degrees), c.segment) << c.degrees;
    EXPECT_EQ(Button_ClaimMoney_RV_1::SegmentOf({75}, 10), -1) << "fewer than two bounds: no segment";
}

TEST(RewardSkinFill, ProgressAndItsText) {
    // The percentage is cut off, not rounded, so a bar just short of full does not claim 100%.
    EXPECT_EQ(Screen_LevelCompletedReward::FillText(0.999f), "99%");
    EXPECT_EQ(Screen_LevelCompletedReward::FillText(1.0f), "100%");
    EXPECT_EQ(Screen_LevelCompletedReward::FillText(0.0f), "0%");
    struct Case {
        int r, p, l;
        float progress;
    };
    // The expected values follow (l - 1 - p) / (r - p): 10, 4, 8 gives 3 / 6 = 0.5, and 6, 3, 5
    // gives 1 / 3.
    for (auto c : {Case{10, 4, 11, 1.0f}, {10, 4, 8, 0.5f}, {10, 4, 5, 0.0f}, {6, 3, 5, 1.0f / 3.0f}})
        EXPECT_FLOAT_EQ(Screen_LevelCompletedReward::FillProgression(c.r, c.p, c.l), c.progress)
            << c.r << " " << c.p << " " << c.l;
}

TEST(ReviveCountdown, ShowsTheSecondsLeftRoundedUp) {
    struct Case {
        float left;
        const char* text;
    };
    // Rounding up keeps the last second on show as 1 until the time is really gone; 0 appears at
    // exactly zero.
    for (auto c : {Case{10.0f, "10"}, {9.99f, "10"}, {9.0f, "9"}, {3.2f, "4"}, {0.01f, "1"}, {0.0f, "0"}})
        EXPECT_EQ(Screen_LevelFailedwithRevive::ReviveTimeText(c.left), c.text) << c.left;
    EXPECT_EQ(Screen_LevelFailedwithRevive::SecondsText(7.5f), "7.5");
}

TEST_F(EndScreensTest, NoThanksAppearsLateFliesTheBaseRewardAndMovesOnHalfASecondAfterTheCoinsLand) {
    Load();
    StorageManager::Instance()->SetCurrentLevel(8); // on the way to a skin, not at it
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    Frames(2);
    EXPECT_EQ(screen->LevelNumber()->GetText(), "LEVEL 8");
    EXPECT_FALSE(screen->NoThanks()->Interactable());
    // With the two frames above this makes 62, about one second, and the button is still off.
    // Seventy more, 132 in all or 2.2 seconds, must have turned it on.
    Frames(60);
    EXPECT_FALSE(screen->NoThanks()->Interactable()) << "not before TimeToShowNoThanks";
    Frames(70);
    ASSERT_TRUE(screen->NoThanks()->Interactable());
    Tap(screen->NoThanks());
    // The decline pays the plain 90, without the dial's multiplier, and the coins are stored
    // before the game is reset.
    ASSERT_TRUE(Until([&] { return Coins() == 90; }));
    EXPECT_EQ(m_Game->Resets, 0);
    // The close waits 0.5 s of real time even in slow motion, then fades out and resets into the next level.
    Time::SetTimeScale(0.25f);
    Frames(24);
    EXPECT_EQ(m_Game->Resets, 0);
    Time::SetTimeScale(1.0f);
    ASSERT_TRUE(Until([&] { return m_Game->Resets == 1; }, 120));
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Coins(), 90);
}

TEST_F(EndScreensTest, TheClaimPaysByTheNeedleWhereTheVideoStarted) {
    Load();
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    Button_ClaimMoney_RV_1* claim = screen->ClaimRV();
    ASSERT_TRUE(claim->ClaimRV()->Interactable()) << "a video is loaded";
    EXPECT_EQ(claim->m_MoneyMultiplier, 2);
    // Waiting for 4 moves the needle off the 2 it opened with, so the payout cannot pass on the
    // opening value.
    ASSERT_TRUE(Until([&] { return claim->m_MoneyMultiplier == 4; })) << "the needle swings over the dial";
    Tap(claim->ClaimRV());
    ASSERT_EQ(m_Network->RewardVideosShown, (std::vector<std::string>{"LevelCompleted_ClaimRV"}));
    // Taken once the video has started; this is the factor the payout is checked against, so 4
    // pays 90 * 4 = 360.
    const int multiplier = claim->m_MoneyMultiplier;
    EXPECT_FALSE(screen->NoThanks()->Interactable()) << "the screen's buttons are blocked while the video plays";
    // Whatever the needle does while the video plays, the reward is the one under it when the video started.
    claim->RewardArrow()->SetLocalEulerAngles({0, 0, 70});
    Frames(30);
    // True means the video was watched through to its reward; false, as in the countdown test,
    // means it was closed without one.
    m_Network->LastRewardVideo->OnClosed(true);
    EXPECT_EQ(claim->m_MoneyMultiplier, multiplier);
    ASSERT_TRUE(Until([&] { return Coins() == 90 * multiplier; }));
    ASSERT_TRUE(Until([&] { return m_Game->Resets == 1; }, 120));
}

// The needle clicks each time it passes into another section of the dial, and only then.
TEST_F(EndScreensTest, TheDialTicksAsTheNeedlePassesEachSection) {
    Load();
    GameObject* go = Scene().CreateInactiveGameObject("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    // The source is not assigned by hand: SetRefs fills the SoundManager field of this name, so
    // the child must exist before it runs.
    auto* ui = Scene().CreateGameObject("SFXUIAudioSource", go->GetTransform())->AddComponent<engine::AudioSource>();
    SetRefsContext context("test");
    sound->SetRefs(context);
    sound->DialTickSFX = engine::SynthClips::Get(engine::eSynthClip::DialTick);
    go->SetActive(true);
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    Button_ClaimMoney_RV_1* claim = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward")->ClaimRV();
    // The large start value counts as a long silence, so the quiet check applies from the first
    // frame, before any mark has been passed.
    int passes = 0, sincePass = 1000;
    for (int frame = 0; frame < 240; ++frame) {
        const int before = claim->m_LastMultiplierPick;
        Frames(1);
        sincePass = claim->m_LastMultiplierPick != before ? 0 : sincePass + 1;
        if (sincePass == 0) {
            ++passes;
            EXPECT_TRUE(ui->IsPlaying()) << "the needle passed a mark in frame " << frame;
        }
        // A tick may ring on for up to four frames after a pass; those frames are left unchecked,
        // and silence is demanded from the fifth.
        if (sincePass > 4) {
            EXPECT_FALSE(ui->IsPlaying()) << "no mark passed for a while, frame " << frame;
        }
    }
    // Without this the loop would also pass with a needle that never moved.
    EXPECT_GT(passes, 2) << "the needle swung over several sections";
}

TEST_F(EndScreensTest, ClearingTheSceneLeavesNoRewardVideoButtonListening) {
    // The reward screen's video buttons follow the videos' availability; a scene torn down while they do must take
    // every one of them off the availability list, or the next scene's ads manager calls into freed buttons.
    const size_t before = AdsManagerBase::OnRewardVideoAvailabilityChange.Count();
    Load();
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    Frames(120);
    // Proves that something was added, or the equality after Clear would hold without testing
    // anything.
    ASSERT_GT(AdsManagerBase::OnRewardVideoAvailabilityChange.Count(), before)
        << "the claim button follows availability";
    Scene().Clear();
    EXPECT_EQ(AdsManagerBase::OnRewardVideoAvailabilityChange.Count(), before);
}

TEST_F(EndScreensTest, TheRVButtonFollowsAvailabilityAndARefusalWaitsForTheNextChange) {
    m_Network->RewardVideoAvailable = false;
    Load();
    Menu().OpenMenuScreen("Screen_LevelFailedwithRevive");
    auto* revive = Screen<Screen_LevelFailedwithRevive>("Screen_LevelFailedwithRevive")->ReviveButton();
    Frames(2);
    EXPECT_FALSE(revive->Interactable());
    m_Network->RewardVideoAvailable = true;
    ASSERT_TRUE(Until([&] { return revive->Interactable(); }, 150)) << "follows the availability check";
    Remote().IsRewardVideosEnabled.SetValue(false);
    Tap(revive);
    EXPECT_TRUE(m_Network->RewardVideosShown.empty());
    EXPECT_FALSE(revive->Interactable()) << "a refused request leaves the button unusable";
    Remote().IsRewardVideosEnabled.SetValue(true);
    Frames(150);
    EXPECT_FALSE(revive->Interactable()) << "until the availability changes again";
    // The button reacts to a change, so the missing video must last long enough for a check to
    // notice it. Setting false and true back to back would look like no change at all.
    m_Network->RewardVideoAvailable = false;
    Frames(130);
    m_Network->RewardVideoAvailable = true;
    EXPECT_TRUE(Until([&] { return revive->Interactable(); }, 150));
}

TEST_F(EndScreensTest, TheReviveCountdownStopsWhileTheVideoPlaysAndGoesOnWithoutAReward) {
    Load();
    Menu().OpenMenuScreen("Screen_LevelFailedwithRevive");
    auto* screen = Screen<Screen_LevelFailedwithRevive>("Screen_LevelFailedwithRevive");
    Frames(2);
    EXPECT_EQ(screen->ReviveTime()->GetText(), "10");
    // Frames are a sixtieth of a second, so the first value at or under 3.2 is still above 3 and
    // rounds up to 4.
    ASSERT_TRUE(Until([&] { return screen->m_CurrReviveDuration <= 3.2f; }));
    EXPECT_EQ(screen->ReviveTime()->GetText(), "4") << "the seconds left, rounded up";
    Tap(screen->ReviveButton());
    const float frozen = screen->m_CurrReviveDuration;
    // Two seconds of video would take the count from 3.2 to 1.2 if it kept running.
    Frames(120);
    EXPECT_FLOAT_EQ(screen->m_CurrReviveDuration, frozen);
    m_Network->LastRewardVideo->OnClosed(false);
    EXPECT_TRUE(screen->NoThanks()->Interactable()) << "the buttons come back at once";
    Frames(30);
    EXPECT_LT(screen->m_CurrReviveDuration, frozen);
    EXPECT_EQ(m_Game->Continues, 0);
    ASSERT_TRUE(Until([&] { return !screen->GetGameObject()->ActiveSelf(); }, 400)) << "the countdown ran out";
}

TEST_F(EndScreensTest, ARevivedVideoContinuesTheLevel) {
    Load();
    Menu().OpenMenuScreen("Screen_LevelFailedwithRevive");
    auto* screen = Screen<Screen_LevelFailedwithRevive>("Screen_LevelFailedwithRevive");
    Frames(30);
    Tap(screen->ReviveButton());
    m_Network->LastRewardVideo->OnClosed(true);
    // Read with no frame in between: the continue happens inside the close callback itself.
    EXPECT_EQ(m_Game->Continues, 1);
    Frames(30);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
}

TEST_F(EndScreensTest, DecliningTheReviveShowsTheFailedScreenOnlyWhenConfigured) {
    for (bool openFailed : {true, false}) {
        Load();
        GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen = openFailed;
        Menu().OpenMenuScreen("Screen_LevelFailedwithRevive");
        auto* screen = Screen<Screen_LevelFailedwithRevive>("Screen_LevelFailedwithRevive");
        ASSERT_TRUE(Until([&] { return screen->NoThanks()->Interactable(); }));
        Tap(screen->NoThanks());
        Frames(30);
        EXPECT_EQ(Screen<Screen_LevelFailed>("Screen_LevelFailed")->GetGameObject()->ActiveSelf(), openFailed)
            << openFailed;
        // With the failed screen opened, the restart waits for the tap on it; without it the
        // decline resets the game itself.
        EXPECT_EQ(m_Game->Resets, openFailed ? 0 : 1) << openFailed;
        EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
        // The next turn loads a new set of managers, so the old set has to go first; the new
        // recording game also starts counting at zero.
        NewScene();
    }
}

TEST_F(EndScreensTest, ATapOnTheFailedScreenRestarts) {
    Load();
    StorageManager::Instance()->SetCurrentLevel(3);
    Menu().OpenMenuScreen("Screen_LevelFailed");
    auto* screen = Screen<Screen_LevelFailed>("Screen_LevelFailed");
    Frames(20);
    EXPECT_EQ(screen->LevelNumber()->GetText(), "LEVEL 3");
    Tap(screen->TapToRestart());
    EXPECT_EQ(m_Game->Resets, 1);
    Frames(20);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
}

TEST_F(EndScreensTest, ACompletedSkinShowsItsLayoutAndLosingItPaysNothing) {
    Load();
    StorageManager::Instance()->SetCurrentLevel(7); // level 6 just won: the skin of level 6 is complete
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    Frames(30);
    // Starts the fill directly with the two skin levels. With level 7 stored, (7 - 1 - 3) / (6 -
    // 3) = 1, a full bar. m_FillProgression holds that target at once, while the text takes
    // m_FillDuration seconds to reach it; both buttons are off when the fill begins.
    screen->StartFill(6, 3);
    EXPECT_FLOAT_EQ(screen->m_FillProgression, 1.0f);
    EXPECT_FALSE(screen->ClaimRVExtendedButton()->Interactable());
    EXPECT_FALSE(screen->NoThanks()->Interactable());
    Frames(int(screen->m_FillDuration * 60.0f) + 5);
    EXPECT_EQ(screen->FillProgressionText()->GetText(), "100%");
    EXPECT_TRUE(m_Ui->FindDescendant("Title New Skin")->ActiveSelf());
    EXPECT_FALSE(m_Ui->FindDescendant("Claim RV Button")->ActiveSelf());
    ASSERT_TRUE(screen->GetSkinButton()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Until([&] { return screen->LoseSkinButton()->Interactable(); }));
    Tap(screen->LoseSkinButton());
    ASSERT_TRUE(Until([&] { return m_Game->Resets == 1; }, 60));
    EXPECT_EQ(Coins(), 0);
}

namespace {
using QuorvelSDKSlim::Shop::eItemType;
using QuorvelSDKSlim::Shop::ItemData;
using QuorvelSDKSlim::Shop::ShopManager;

// Returns a reference into the shop's own list, so its address can be compared with the screen's
// item pointers. A missing name records a failure and yields the first item, because some
// reference must be returned; the list must not be empty.
const ItemData& ShippedItem(eItemType i_Type, const char* i_Name) {
    for (const ItemData& item : ShopManager::Instance()->GetItems(i_Type))
        if (item.Name == i_Name) return item;
    ADD_FAILURE() << "no item " << i_Name;
    return ShopManager::Instance()->GetItems(i_Type).front();
}
} // namespace

// The shipped catalogue has Bolt at level 6 and Rogue at level 8: winning level 7 is half way from one to the other.
TEST_F(EndScreensTest, TheRewardFillsTowardsTheNextLevelSkinAndLeavesTheCashOffer) {
    Load();
    StorageManager::Instance()->SetCurrentLevel(8);
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    // The wait covers 0.25 s plus the fill itself, with ten frames to spare. The bar then stands
    // at (8 - 1 - 6) / (8 - 6) = 0.5.
    Frames(int((0.25f + screen->m_FillDuration) * 60.0f) + 10);
    ASSERT_NE(screen->m_CurrentItemToFill, nullptr);
    EXPECT_EQ(screen->m_CurrentItemToFill->Name, "Rogue");
    ASSERT_NE(screen->m_PreviousItemToFill, nullptr);
    EXPECT_EQ(screen->m_PreviousItemToFill->Name, "Bolt");
    EXPECT_FLOAT_EQ(screen->RewardSkinFill()->FillAmount, 0.5f);
    EXPECT_EQ(screen->FillProgressionText()->GetText(), "50%");
    EXPECT_TRUE(m_Ui->FindDescendant("Skin Fill Progress Root")->ActiveSelf());
    EXPECT_FALSE(m_Ui->FindDescendant("Skin Fill Complete Root")->ActiveSelf());
    EXPECT_FALSE(m_Ui->FindDescendant("Cash Root")->ActiveSelf());
    EXPECT_TRUE(screen->ClaimRVExtendedButton()->Interactable()) << "the claim stays on offer below a full skin";
    EXPECT_FALSE(ShippedItem(eItemType::Skin, "Rogue").IsUnlocked());
}

// Winning level 1 completes Blaze (level 1); its video unlocks and selects it and pays the doubled reward.
TEST_F(EndScreensTest, AClaimedSkinIsUnlockedSelectedAndPaid) {
    Load();
    StorageManager::Instance()->SetCurrentLevel(2);
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    // ActiveInHierarchy also needs the parents shown, so this waits for the layout around the
    // button and not just for the button's own flag.
    ASSERT_TRUE(Until([&] { return screen->GetSkinButton()->GetGameObject()->ActiveInHierarchy(); }, 120));
    const ItemData& blaze = ShippedItem(eItemType::Skin, "Blaze");
    EXPECT_EQ(screen->m_CurrentItemToFill, &blaze);
    EXPECT_FALSE(blaze.IsUnlocked());
    ASSERT_TRUE(screen->GetSkinButton()->Interactable());
    Tap(screen->GetSkinButton());
    ASSERT_EQ(m_Network->RewardVideosShown, (std::vector<std::string>{"LevelCompleted_ClaimRV"}));
    EXPECT_FALSE(blaze.IsUnlocked()) << "nothing is given before the video has been watched";
    m_Network->LastRewardVideo->OnClosed(true);
    EXPECT_TRUE(blaze.IsUnlocked());
    EXPECT_EQ(ShopManager::Instance()->GetSelectedItem(eItemType::Skin).Name, "Blaze");
    ASSERT_TRUE(Until([&] { return Coins() == 180; }));
    ASSERT_TRUE(Until([&] { return m_Game->Resets == 1; }, 120));
}

// A skin bought in the shop before its level came is no reward: the screen offers the cash instead of letting the
// player decline the coins for something already owned.
TEST_F(EndScreensTest, AnAlreadyOwnedRewardSkinShowsTheCashOffer) {
    Load();
    ShopManager::Instance()->UnlockItem(ShippedItem(eItemType::Skin, "Blaze"));
    StorageManager::Instance()->SetCurrentLevel(2);
    Menu().OpenMenuScreen("Screen_LevelCompletedReward");
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    // Waits as long as a fill would have taken, so the missing skin is a decision and not just a
    // fill that has yet to start.
    Frames(int((0.25f + screen->m_FillDuration) * 60.0f) + 10);
    EXPECT_EQ(screen->m_CurrentItemToFill, nullptr);
    EXPECT_TRUE(m_Ui->FindDescendant("Cash Root")->ActiveSelf());
    EXPECT_FALSE(m_Ui->FindDescendant("Skin Fill Complete Root")->ActiveSelf());
    EXPECT_TRUE(screen->NoThanks()->GetGameObject()->ActiveInHierarchy());
}

// Levels 1 and 2 both complete a skin: the second opening hides and shows again the buttons the first one left shown,
// and "Lose Skin" still appears and works.
TEST_F(EndScreensTest, TwoCompletedSkinsInARowCanBothBeLetGo) {
    Load();
    // One pointer serves both rounds, since closing hides the screen and keeps the object.
    auto* screen = Screen<Screen_LevelCompletedReward>("Screen_LevelCompletedReward");
    for (int level : {2, 3}) {
        StorageManager::Instance()->SetCurrentLevel(level);
        Menu().OpenMenuScreen("Screen_LevelCompletedReward");
        ASSERT_TRUE(Until([&] { return screen->LoseSkinButton()->Interactable(); }, 240)) << "level " << level - 1;
        EXPECT_TRUE(m_Ui->FindDescendant("Skin Fill Complete Root")->ActiveSelf());
        Tap(screen->LoseSkinButton());
        // Resets add up over both rounds: one after level 2, two after level 3, which is level -
        // 1.
        ASSERT_TRUE(Until([&] { return m_Game->Resets == level - 1; }, 60));
    }
    EXPECT_EQ(Coins(), 0);
}
