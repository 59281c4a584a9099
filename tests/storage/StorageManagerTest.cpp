// The progress store: launch and attempt counters across runs, the highest level, stored values of the wrong
// type, the vibration switch after every kind of write, the cool-down tick, and the currency operations with their
// events.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameTestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/PersistentBool.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManager.h"

using namespace gametest;
using QuorvelSDKSlim::Collectable::eCollectableType;

namespace {

// Each test wakes its own store, and only after setting the configuration or stored values it
// should start with, because waking already counts a launch.
class StorageTest : public GameTest {
protected:
    /// Wakes a store in the current scene, as a run of the program does.
    StorageManager& Wake() { return *Scene().CreateGameObject("Storage")->AddComponent<StorageManager>(); }
};

} // namespace

TEST_F(StorageTest, LaunchesAreCountedAcrossRuns) {
    StorageManager* store = &Wake();
    EXPECT_EQ(store->GameLaunchCount(), 1);
    EXPECT_TRUE(store->IsFirstLaunch());
    // Ends the run but keeps what was stored, which is what lets the count go from 1 to 2. The
    // store of the old run is gone, so the pointer is taken again.
    NewRun();
    store = &Wake();
    EXPECT_EQ(store->GameLaunchCount(), 2);
    EXPECT_FALSE(store->IsFirstLaunch());
    EXPECT_EQ(ProgressStore::Get().GetInt("GameLaunchCount"), 2) << "on disk under its key";
}

TEST_F(StorageTest, TheHighestLevelOnlyRises) {
    StorageManager& store = Wake();
    EXPECT_EQ(store.HighScoreLevel(), 1) << "a fresh install starts at the first level";
    store.SetCurrentLevel(3);
    store.SetCurrentLevel(4);
    EXPECT_EQ(store.HighScoreLevel(), 4);
    // Going back moves the current level only: the highest stays at 4, the larger of 4 and 2.
    store.SetCurrentLevel(2);
    EXPECT_EQ(store.HighScoreLevel(), 4);
    EXPECT_EQ(store.CurrentLevel(), 2);
}

TEST_F(StorageTest, AttemptsAndWinsUpdateTheTotals) {
    StorageManager& store = Wake();
    store.SetCurrentLevel(3);
    EXPECT_TRUE(store.IsFirstAttempt());
    // The totals grow by the rise of the run's count: 0 to 1 and 1 to 2 add one each, which makes
    // the 2 expected below.
    store.SetGameOverSessionAttempts(1);
    EXPECT_FALSE(store.IsFirstAttempt());
    store.SetGameOverSessionAttempts(2);
    EXPECT_EQ(store.CurrentLevelAttempts(), 2);
    store.SetGameWonSessionAttempts(1);
    // Changing the level clears the attempts of that level, while the totals of 2 attempts and 1
    // win carry on.
    store.SetCurrentLevel(4);
    EXPECT_EQ(store.CurrentLevelAttempts(), 0) << "a new level starts its attempts afresh";
    EXPECT_EQ(store.TotalAttempts(), 2);
    EXPECT_EQ(store.TotalGameWins(), 1);
    store.SetGameOverSessionAttempts(0);
    EXPECT_EQ(store.TotalAttempts(), 2) << "lowering the run's count changes no total";
    store.SetCurrentScore(40);
    store.SetCurrentScore(10);
    EXPECT_EQ(store.HighScore(), 40);
}

TEST_F(StorageTest, TheVibrationSwitchFollowsEveryWayItCanBeStored) {
    StorageManager& store = Wake();
    // The rows share one store and run in order, each starting from what the one before left
    // behind, so moving a row can change what it proves.
    struct Case {
        const char* how;
        std::function<void()> write;
        bool on;
    };
    const Case cases[] = {
        {"switched off", [&] { store.SetIsVibrationOn(false); }, false},
        {"written into the store directly", [] { ProgressStore::Get().SetInt("IsVibrationOn", 1); }, true},
        {"switched off again", [&] { store.SetIsVibrationOn(false); }, false},
        {"every key deleted", [&] { store.ClearAllData(); }, true},
        {"switched off before the store is reopened",
         [&] {
             store.SetIsVibrationOn(false);
             // Closing throws away the open store, and the next Get opens another one. A value
             // remembered from the closed store must not answer for the new one.
             ProgressStore::Close();
             ProgressStore::Get().SetInt("IsVibrationOn", 1);
         },
         true},
        {"switched off, then the key deleted",
         [&] {
             store.SetIsVibrationOn(false);
             ProgressStore::Get().DeleteKey("IsVibrationOn");
         },
         true},
    };
    for (const Case& c : cases) {
        (void)store.IsVibrationOn(); // read first, so the value before the write is the one kept
        c.write();
        EXPECT_EQ(store.IsVibrationOn(), c.on) << c.how;
        // The fallback of 1 matches the switch being on when its key is absent, so the deleted-key
        // rows agree as well.
        EXPECT_EQ(ProgressStore::Get().GetInt("IsVibrationOn", 1) == 1, c.on) << c.how << ": the store agrees";
    }
}

TEST_F(StorageTest, StoredValuesOfAnotherTypeReadAsTheirDefaults) {
    engine::KeyValueStore& kv = ProgressStore::Get();
    StorageManager& store = Wake();
    struct Case {
        const char* key;
        std::function<void()> store;
        bool vibration;
    };
    // Only a stored 1 means on: 0 and 2 both read as off. An absent key, a string or a float is no
    // integer at all and gives the default, which is on.
    for (const auto& c : {Case{"absent", [] {}, true}, Case{"0", [&] { kv.SetInt("IsVibrationOn", 0); }, false},
                          Case{"2", [&] { kv.SetInt("IsVibrationOn", 2); }, false},
                          Case{"string", [&] { kv.SetString("IsVibrationOn", "yes"); }, true},
                          Case{"float", [&] { kv.SetFloat("IsVibrationOn", 1.0f); }, true}}) {
        // Starts each row from an absent key, so no value or type from the previous row remains.
        kv.DeleteKey("IsVibrationOn");
        c.store();
        EXPECT_EQ(store.IsVibrationOn(), c.vibration) << c.key;
    }
    // The text is not parsed: "12" gives the default level 1, just as the float 3.0 below gives 0
    // wins.
    kv.SetString("HighScoreLevel", "12");
    EXPECT_EQ(store.HighScoreLevel(), 1);
    kv.SetFloat("TotalGameWins", 3.0f);
    EXPECT_EQ(store.TotalGameWins(), 0);

    EXPECT_TRUE(PersistentBool::GetBool("Missing", true));
    kv.SetInt("Five", 5);
    // 5 is a stored integer, so the default of true does not apply, and since it is not 1 it reads
    // as false.
    EXPECT_FALSE(PersistentBool::GetBool("Five", true));
    PersistentBool::SetBool("Flag", true);
    EXPECT_EQ(kv.GetInt("Flag"), 1);
}

TEST_F(StorageTest, TheInterstitialCoolDownCountsGameSeconds) {
    StorageManager& store = Wake();
    store.InterstitialCoolDownCounter = 3;
    // At half speed two real seconds make one game second, which separates a count of game time
    // from one of real time.
    engine::Time::SetTimeScale(0.5f);
    // 5.9 real seconds are 2.95 game seconds, so two whole seconds have passed and 3 becomes 1.
    // The 12 frames after it bring 3.05 and the last step.
    Frames(354); // 5.9 real seconds
    EXPECT_EQ(store.InterstitialCoolDownCounter, 1);
    Frames(12); // 6.1
    EXPECT_EQ(store.InterstitialCoolDownCounter, 0);
    // Another full game second, which would show as -1 if the count went on.
    Frames(120);
    EXPECT_EQ(store.InterstitialCoolDownCounter, 0) << "stops at zero";
}

TEST_F(StorageTest, CoinsAsACollectableRaiseBothEvents) {
    // Both settings are made before the store wakes, so it treats coins as a collectable from the
    // start.
    GameConfig::Instance()->HUD.IsUseCollectables = true;
    GameConfig::Instance()->HUD.CollectableData[eCollectableType::Coin].InitialValue = 30;
    StorageManager& store = Wake();
    EXPECT_EQ(store.CoinsAmount(), 30) << "nothing stored: the configured initial value";
    std::vector<std::string> events;
    Listener<eCollectableType, int, int> a(
        StorageManagerBase::OnCollectableAmountChanged, [&](eCollectableType, int earned, int result) {
            events.push_back("collectable " + std::to_string(earned) + " " + std::to_string(result));
        });
    Listener<int> b(StorageManager::OnCoinsAmountChanged,
                    [&](int v) { events.push_back("coins " + std::to_string(v)); });
    Listener<int> c(StorageManagerBase::OnCoinsAmountChanged, [&](int) { events.push_back("legacy"); });
    // From the initial 30 to 250 is a gain of 220. The spend of 300 that follows takes just the
    // 250 there are, so its event reports -250 and not -300.
    store.SetCoinsAmount(250);
    store.SubtractCollectable(eCollectableType::Coin, 300);
    // The exact list also fixes the order, the collectable event before the coin event for each
    // change, and shows that the legacy event stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"collectable 220 250", "coins 250", "collectable -250 0", "coins 0"}));
    EXPECT_EQ(ProgressStore::Get().GetInt("Coin"), 0) << "a spend beyond the amount stops at 0";
    EXPECT_FALSE(ProgressStore::Get().HasKey("CoinsAmount"));
}

TEST_F(StorageTest, LegacyCoinsUseTheirOwnKeyAndEvent) {
    StorageManager& store = Wake();
    EXPECT_EQ(store.CoinsAmount(), 0);
    // Starts at a value no amount can have, so an event that never came cannot be mistaken for one
    // that reported 0.
    int legacy = -1;
    Listener<int> c(StorageManagerBase::OnCoinsAmountChanged, [&](int v) { legacy = v; });
    store.SetCoinsAmount(70);
    EXPECT_EQ(legacy, 70);
    EXPECT_EQ(ProgressStore::Get().GetInt("CoinsAmount"), 70);
    EXPECT_FALSE(ProgressStore::Get().HasKey("Coin"));
}

// Counters, levels and coins at or beyond their limits (stored by hand, by an older build or reached in play) read
// back within range and stop at their limit instead of wrapping.
TEST_F(StorageTest, CountersLevelsAndCoinsSaturateInsteadOfWrapping) {
    GameConfig::Instance()->HUD.IsUseCollectables = true;
    // Default data for coins, so no configured initial value mixes with the amounts stored by the
    // rows.
    GameConfig::Instance()->HUD.CollectableData[eCollectableType::Coin] = {};
    const int64_t kMax = StorageManagerBase::kMaxCount;
    // One row stores a raw value, performs an action on the woken store and gives what must be
    // read back. The stored value is 64 bits wide because some rows exceed what an int can hold.
    struct Case {
        const char* key;
        int64_t stored;
        std::function<int(StorageManager&)> act;
        int expected;
    };
    const Case cases[] = {
        {"Coin", kMax,
         [](StorageManager& s) {
             // Already at the limit, so adding 10 must leave the amount where it is.
             s.AddCollectable(eCollectableType::Coin, 10);
             return s.CoinsAmount();
         },
         int(kMax)},
        {"Coin", INT64_MAX,
         [](StorageManager& s) {
             // Here the stored number is the largest 64-bit one: it has to be brought into range
             // before the addition, or the sum would overflow.
             s.AddCoinsAmount(10);
             return s.CoinsAmount();
         },
         int(kMax)},
        {"Coin", -5, [](StorageManager& s) { return s.CoinsAmount(); }, 0},
        {"HighScoreLevel", int64_t(1) << 31, [](StorageManager& s) { return s.HighScoreLevel(); },
         StorageManagerBase::kMaxLevel},
        {"HighScoreLevel", StorageManagerBase::kMaxLevel,
         [](StorageManager& s) {
             // Starts on the highest level allowed and tries to go one further; the current level
             // has to stay at the limit.
             s.SetCurrentLevel(s.HighScoreLevel());
             s.SetCurrentLevel(s.CurrentLevel() + 1);
             return s.CurrentLevel();
         },
         StorageManagerBase::kMaxLevel},
        {"GameLaunchCount", kMax, [](StorageManager& s) { return s.GameLaunchCount(); }, int(kMax)},
        {"TotalGameWins", kMax,
         [](StorageManager& s) {
             s.SetGameWonSessionAttempts(1);
             return s.TotalGameWins();
         },
         int(kMax)},
        {"TotalAttempts", INT64_MAX,
         [](StorageManager& s) {
             s.SetGameOverSessionAttempts(1);
             return s.TotalAttempts();
         },
         int(kMax)},
    };
    for (const Case& c : cases) {
        NewRun();
        // Written before the store wakes, since waking reads and raises the launch count. Values
        // survive a new run, so each row sets its own key afresh.
        ProgressStore::Get().SetInt(c.key, c.stored);
        StorageManager& store = Wake(); // counts a launch: at the limit it stays there
        EXPECT_EQ(c.act(store), c.expected) << c.key << " stored as " << c.stored;
    }
}
