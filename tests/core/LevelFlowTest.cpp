// The level loop: which template a level number loads, the order in which ads, analytics, listeners and screens
// hear of a win or a failure, continues, resets, and where each run starts.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/assets/Template.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"
#include "game/IMenuManager.h"
#include "game/Managers.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

using namespace gametest;

namespace {

std::vector<std::string> g_Log;

int StoredLevel() { return StorageManager::Instance()->CurrentLevel(); }
// Reads the level when the call arrives, not when the log is compared, so it needs a live
// StorageManager. A win at level 7 logs "ads LevelCompleted 7" although the store says 8
// afterwards.
void Note(const std::string& i_What) { g_Log.push_back(i_What + " " + std::to_string(StoredLevel())); }

// The overrides do not call the base class, so its own handling of these calls is skipped and the
// log entry is their sole effect.
class RecordingAds : public AdsManager {
public:
    void LevelLoaded() override { Note("ads LevelLoaded"); }
    void LevelCompleted() override { Note("ads LevelCompleted"); }
    void LevelFailed() override { Note("ads LevelFailed"); }
};

class RecordingAnalytics : public AnalyticsManager {
public:
    void LevelLoaded() override { Note("analytics LevelLoaded"); }
    void LevelStarted() override { Note("analytics LevelStarted"); }
    void LevelCompleted() override { Note("analytics LevelCompleted"); }
    void LevelFailed() override { Note("analytics LevelFailed"); }
    void LevelContinued() override { Note("analytics LevelContinued"); }
};

// Stands in for the screen manager: records what is opened and keeps it open.
class FakeMenu : public IMenuManager {
public:
    // Nothing in here closes a screen. A test that needs one closed must clear the set itself,
    // since the game manager acts on what IsScreenOpened answers.
    std::set<std::string> Open;
    void OpenMenuScreen(std::string_view i_Name) override {
        Note("screen " + std::string(i_Name));
        Open.insert(std::string(i_Name));
    }
    bool IsScreenOpened(std::string_view i_Name) const override { return Open.count(std::string(i_Name)) > 0; }
};

constexpr const char* kGameScene = R"({"name": "Game", "objects": [
  {"name": "Managers", "components": [{"type": "Managers"}], "children": [
    {"name": "Game", "components": [{"type": "GameManager"}]},
    {"name": "Analytics", "components": [{"type": "RecordingAnalytics"}]},
    {"name": "Ads", "components": [{"type": "RecordingAds"}]},
    {"name": "Remote", "components": [{"type": "RemoteSettingsManager"}]},
    {"name": "Storage", "components": [{"type": "StorageManager"}]}]}]})";

class LevelFlowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The scene file refers to both recorders by type name, so they must be registered before
        // StartRun loads it.
        engine::RegisterComponent<RecordingAds>();
        engine::RegisterComponent<RecordingAnalytics>();
        m_Assets.Write("scenes/Game.json", kGameScene);
        g_Log.clear();
    }
    void TearDown() override {
        // The menu is a member of the fixture and its lifetime object belongs to the scene, so it
        // is unregistered before the base class destroys that scene. This also runs after tests
        // that never registered it.
        IMenuManager::Unregister(&m_Menu);
        GameTest::TearDown();
    }
    /// Starts a run of the game with the listed templates, at the stored highest level; the first frame loads it.
    GameManager& StartRun(int i_Templates = 20) {
        UseLevels(i_Templates);
        engine::LoadScene(Scene(), "scenes/Game.json");
        // The lifetime object must be created in the scene just set up, and the menu is registered
        // before the first frame so that it is there when the level loads.
        m_MenuLifetime = Scene().CreateGameObject("Menu");
        IMenuManager::Register(&m_Menu, m_MenuLifetime);
        Frames(1);
        // Drops what loading the first level logged, so expected logs begin with the test's own
        // actions.
        g_Log.clear();
        return *GameManager::Instance();
    }
    std::string LoadedLevel() { return GameManager::Instance()->LevelObject()->Name(); }

    FakeMenu m_Menu;
    engine::GameObject* m_MenuLifetime = nullptr;
};

// Records the order in which four class-wide events are raised during the action. The listeners
// write into a local vector and unsubscribe when the function returns, so later events cannot
// reach it.
std::vector<std::string> EventsDuring(const std::function<void()>& i_Action) {
    std::vector<std::string> events;
    Listener<> a(GameManagerBase::OnLevelFailedNoContinue, [&] { events.push_back("OnLevelFailedNoContinue"); });
    Listener<> b(GameManagerBase::OnGameReset, [&] { events.push_back("OnGameReset"); });
    Listener<> c(GameManagerBase::OnLevelLoaded, [&] { events.push_back("OnLevelLoaded"); });
    Listener<> d(GameManagerBase::OnLevelFailed, [&] { events.push_back("OnLevelFailed"); });
    i_Action();
    return events;
}

} // namespace

// Level numbers map to template indices: the list repeats from its second entry and wraps to the fifteenth.
TEST(LevelIndex, WrapsAfterTheList) {
    struct Case {
        int templates, level, index;
    };
    // Within the list a level maps to its number minus one. Beyond it the remainder counts: with
    // 20 templates, level 22 gives 21 % 20 = 1, while levels 21 and 41 give 0 and go to index 14
    // instead. The first template is thus not repeated unless it is the sole one.
    for (auto c : {Case{20, 1, 0},
                   {20, 20, 19},
                   {20, 21, 14},
                   {20, 22, 1},
                   {20, 41, 14},
                   {15, 15, 14},
                   {15, 16, 14},
                   {15, 17, 1},
                   {15, 31, 14},
                   {15, 32, 1},
                   // Shorter lists wrap to their last template; an empty list has none; levels below 1 wrap too.
                   {3, 4, 2},
                   {3, 5, 1},
                   {1, 9, 0},
                   {0, 1, -1},
                   {15, 0, 14},
                   {15, -1, 13}})
        EXPECT_EQ(GameManager::LevelIndexFor(c.level, c.templates), c.index)
            << c.templates << " templates, level " << c.level;
}

TEST_F(LevelFlowTest, AWinIsSeenAtTheLevelWonAndTheNextResetLoadsTheNextLevel) {
    // Written before the run starts, because a run takes its starting level from the highest level
    // stored.
    ProgressStore::Get().SetInt("HighScoreLevel", 7);
    GameManager& game = StartRun();
    EXPECT_EQ(LoadedLevel(), "L7");
    Listener<> won(GameManagerBase::OnLevelCompleted, [] { Note("event OnLevelCompleted"); });

    game.StartGame();
    g_Log.clear();
    game.LevelCompleted();

    // All four entries must carry 7: storage moves to 8 after the last of them, so ads, analytics
    // and listeners report the level that was won.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"analytics LevelCompleted 7", "ads LevelCompleted 7",
                                               "event OnLevelCompleted 7", "screen Screen_LevelCompletedReward 7"}));
    EXPECT_EQ(game.GameState, eGameState::Finished);
    EXPECT_EQ(StoredLevel(), 8);
    EXPECT_EQ(StorageManager::Instance()->HighScoreLevel(), 8);
    EXPECT_EQ(StorageManager::Instance()->TotalGameWins(), 1);
    game.ResetGame();
    EXPECT_EQ(LoadedLevel(), "L8");
    EXPECT_EQ(game.GameState, eGameState::Idle);
}

TEST_F(LevelFlowTest, ContinuesAreOfferedUpToTheRemoteLimit) {
    GameManager& game = StartRun();
    game.StartGame();
    // The limit is not set here, so the test leans on its default. The first failure is offered a
    // continue and the one after a single continue is final, which fits a limit of 1.
    game.GameOver(false);
    EXPECT_EQ(game.GameState, eGameState::GamePreOver);
    EXPECT_TRUE(m_Menu.IsScreenOpened("Screen_LevelFailedwithRevive"));
    EXPECT_EQ(StorageManager::Instance()->TotalAttempts(), 0) << "a failure with a continue offered is not counted";
    EXPECT_EQ(g_Log, (std::vector<std::string>{"analytics LevelStarted 1", "screen Screen_LevelFailedwithRevive 1"}))
        << "neither ads nor analytics hear of a failure with a continue offered";

    // If the screen were left open, the next final failure would take the path that resets at once
    // and end in Idle instead of GameOver.
    m_Menu.Open.clear(); // the revive screen closes on a successful revive
    game.LevelContinue();
    EXPECT_EQ(game.GameState, eGameState::Playing);
    EXPECT_EQ(game.CurrContinueAmount, 1);
    game.GameOver(false);
    EXPECT_EQ(game.GameState, eGameState::GameOver) << "the second failure is final";
    EXPECT_EQ(StorageManager::Instance()->TotalAttempts(), 1);
}

TEST_F(LevelFlowTest, WithNoContinuesOrAForcedFailureEveryFailureIsFinal) {
    GameManager& game = StartRun();
    // With a limit of 0 even the first failure is final, so analytics and ads are told, in that
    // order, before the screen opens.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.SetValue(0);
    game.StartGame();
    game.GameOver(false);
    EXPECT_EQ(game.GameState, eGameState::GameOver);
    EXPECT_TRUE(m_Menu.IsScreenOpened("Screen_LevelFailed"));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"analytics LevelStarted 1", "analytics LevelFailed 1",
                                               "ads LevelFailed 1", "screen Screen_LevelFailed 1"}));

    // A limit of 5 leaves continues to spare, so it is the forced flag alone that makes the next
    // failure final.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.MaxContinueAmount.SetValue(5);
    game.ResetGame();
    game.StartGame();
    game.GameOver(true);
    EXPECT_EQ(game.GameState, eGameState::GameOver) << "forced: final whatever the counter";
    EXPECT_EQ(StoredLevel(), 1) << "a failure keeps the level";
}

TEST_F(LevelFlowTest, AFinalFailureWhileTheReviveScreenIsOpenResetsAtOnce) {
    GameManager& game = StartRun();
    game.StartGame();
    // A failure with a continue offered raises OnLevelFailed; the final one below raises
    // OnLevelFailedNoContinue in its place.
    EXPECT_EQ(EventsDuring([&] { game.GameOver(false); }), (std::vector<std::string>{"OnLevelFailed"}));

    // The revive screen is still open from the first failure, so the player has already seen a
    // failure screen. The game resets and loads the level within this same call.
    EXPECT_EQ(EventsDuring([&] { game.GameOver(true); }),
              (std::vector<std::string>{"OnLevelFailedNoContinue", "OnGameReset", "OnLevelLoaded"}));
    EXPECT_EQ(game.GameState, eGameState::Idle);
    EXPECT_FALSE(m_Menu.IsScreenOpened("Screen_LevelFailed"));

    // The fake menu still lists the revive screen as open, so the setting is the one thing that
    // differs: the failure screen opens and no reset follows.
    GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen = true;
    game.StartGame();
    EXPECT_EQ(EventsDuring([&] { game.GameOver(true); }), (std::vector<std::string>{"OnLevelFailedNoContinue"}));
    EXPECT_TRUE(m_Menu.IsScreenOpened("Screen_LevelFailed"));
    EXPECT_EQ(game.GameState, eGameState::GameOver);
}

TEST_F(LevelFlowTest, EachRunStartsAtTheHighestLevelReached) {
    ProgressStore::Get().SetInt("HighScoreLevel", 5);
    GameManager* game = &StartRun();
    EXPECT_EQ(LoadedLevel(), "L5");
    game->SimulatePrevLevel();
    EXPECT_EQ(LoadedLevel(), "L4");
    EXPECT_EQ(StorageManager::Instance()->HighScoreLevel(), 5) << "stepping back does not lower the highest level";

    // Ends the scene and closes the store, which leaves the old game pointer dangling; it is
    // reassigned below. Loading L5 again proves that the highest level came back from the data
    // folder.
    NewRun();
    game = &StartRun();
    EXPECT_EQ(LoadedLevel(), "L5");
    // Ten steps back from level 5 go well past the start, so the stored level must stop at 1.
    for (int i = 0; i < 10; ++i) game->SimulatePrevLevel();
    EXPECT_EQ(StoredLevel(), 1) << "never below the first level";
}

TEST_F(LevelFlowTest, AResetKillsEveryTweenButTheExcludedOnes) {
    GameManager& game = StartRun();
    float kept = 0, killed = 0;
    // The id -90 is on the exclusion list checked at the end of the test. The second tween has no
    // id, so the reset may kill it.
    engine::Tween::To([&] { return kept; }, [&](float v) { kept = v; }, 1.0f, 10.0f).SetId(-90);
    engine::Tween::To([&] { return killed; }, [&](float v) { killed = v; }, 1.0f, 10.0f);
    Frames(2);
    game.ResetGame();
    EXPECT_TRUE(engine::Tween::IsTweening(-90));
    // Counts all running tweens, so nothing else may be left over from loading the level either.
    EXPECT_EQ(engine::Tween::ActiveCount(), 1);
    const float killedAt = killed;
    Frames(2);
    EXPECT_GT(kept, 0.0f);
    EXPECT_EQ(killed, killedAt) << "a killed tween stops where it is";
    EXPECT_EQ(GameManagerBase::IdsToExcludeFromGameReset(), (std::vector<int>{-100, -90, 1}));
}

TEST_F(LevelFlowTest, TurningTheScreenRaisesOneChangeWithTheNewSize) {
    StartRun();
    std::vector<std::pair<int, int>> changes;
    Listener<int, int> listen(GameManagerBase::OnScreenChanged, [&](int w, int h) { changes.emplace_back(w, h); });
    engine::Screen::SetSize(720, 1280);
    Frames(3);
    // Sets the size back without stepping a frame afterwards, so the listener hears nothing of it
    // and the list keeps its single entry.
    engine::Screen::SetSize(1280, 720);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{720, 1280}}));
}

TEST_F(LevelFlowTest, TheLevelObjectIsReplacedOnReset) {
    GameManager& game = StartRun(15);
    // A Ref turns false once its object is destroyed, which the last checks rely on; a raw pointer
    // would dangle after the frame.
    engine::Ref<engine::GameObject> first = game.LevelObject();
    ASSERT_TRUE(first);
    EXPECT_TRUE(game.CurrentLevel);
    game.ResetGame();
    EXPECT_FALSE(first->ActiveSelf()) << "the old level is deactivated at once";
    Frames(1);
    EXPECT_FALSE(first) << "and destroyed at the frame's end";
    EXPECT_TRUE(game.LevelObject()->ActiveInHierarchy());
}

TEST_F(LevelFlowTest, TheMainSceneWakesTheManagersAndLoadsLevelOne) {
    engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
    // Removes the default instances made by the fixture, so the next access loads the shipped
    // files from the root set above. The data folder is still the empty one of the test, hence
    // launch count 1 and level 1.
    GameConfig::SetInstance(nullptr);
    GameSettings::SetInstance(nullptr);
    engine::LoadScene(Scene(), "scenes/Main.json");
    Frames(3);
    Managers* managers = Managers::Instance();
    ASSERT_TRUE(managers->GameManager && managers->Storage && managers->RemoteSettings);
    EXPECT_EQ(managers->GameManager->LevelObject()->Name(), "Level 1");
    EXPECT_EQ(managers->GameManager->GameState, eGameState::Idle);
    EXPECT_EQ(managers->Storage->GameLaunchCount(), 1);
    EXPECT_EQ(ProgressStore::Get().GetString("FlushDeviceConfig"), "1");
    EXPECT_GE(GameConfig::Instance()->Levels.Levels.size(), 15u);
}
