// The level goal and the arena: a win 0.4 s after the last enemy's death against a failure 0.9 s after the
// player's, whichever comes first; the platform drop schedule; death by the out-of-bounds volume; and templates
// that break the scene contract refused with the template and the missing name.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "VehicleTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "vehicles/Arena.h"
#include "vehicles/Level.h"
#include "vehicles/Zell_MaterialFlicker.h"

using namespace vehicletest;

namespace {

// Fixture for the level tests. PlayDuel goes the full way through the game manager and fills
// m_Player and m_Bot, while the tests that do not call it leave them null.
class LevelTest : public VehicleTest {
protected:
    /// A level with the ground, the player and one bot, loaded and started by the game manager.
    void PlayDuel() {
        m_Assets.Write("levels/Duel.json", R"({"name": "Duel", "components": [{"type": "Level"}], "children": [
            {"template": "vehicles/Ground.json"},
            {"template": "vehicles/TestPlayer.json", "position": [0, 0, -6]},
            {"template": "vehicles/TestBot.json", "position": [0, 0, 6]}]})");
        // The written level becomes the only one in the list, so it is the one the game manager
        // loads. This has to be set before the step in which the manager starts.
        Config().Levels.Levels = {engine::TemplateRef{"levels/Duel.json"}};
        GameManager* game = GameManager::Instance();
        Steps(1); // its Start loads the level
        game->StartGame();
        Steps(1);
        Level* level = game->CurrentLevel.Get();
        // A fatal assertion only leaves the function it stands in and needs one that returns void,
        // which is why the cars are handed over in members and not as a result.
        ASSERT_NE(level, nullptr);
        m_Player = level->GetComponentInChildren<Player>();
        m_Bot = level->GetComponentInChildren<Bot>();
    }
    // Steps until the game clock reaches the given time, overshooting by less than one step; a
    // time already past runs nothing. The cap on the number of steps ends the loop should the
    // clock stand still.
    void RunUntil(double i_GameTime) {
        for (int i = 0; i < 10000 && engine::Time::CurrentTime() < i_GameTime; ++i) Steps(1);
    }
    static double Now() { return engine::Time::CurrentTime(); }
    Player* m_Player = nullptr;
    Bot* m_Bot = nullptr;
};

// Offsets in game seconds from the first death; a negative time means the car is not killed.
TEST_F(LevelTest, TheWinComesPointFourSecondsAfterTheLastEnemyAndTheFailurePointNineAfterThePlayer) {
    struct Case {
        const char* name;
        double player, bot;
        bool won;
        double at; // when the outcome arrives, after the first death
    };
    // The earlier deadline wins. With the enemy dying 0.3 s after the player, the win is due at
    // 0.3 + 0.4 = 0.7, before the failure at 0.9; at 0.6 s it would be due at 1.0, too late. In
    // the last case the win at 0.4 beats a failure due at 0.2 + 0.9 = 1.1.
    for (auto c : {Case{"enemy dies", -1, 0, true, 0.4}, Case{"player dies", 0, -1, false, 0.9},
                   Case{"player dies, enemy 0.3 s later", 0, 0.3, true, 0.7},
                   Case{"player dies, enemy 0.6 s later", 0, 0.6, false, 0.9},
                   Case{"enemy dies, player 0.2 s later", 0.2, 0, true, 0.4}}) {
        NewRun();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        PlayDuel();
        // Stays at -1 unless the event arrives, which is how the checks below recognise an outcome
        // that did not happen.
        double completedAt = -1, failedAt = -1;
        gametest::Listener<> completed(GameManagerBase::OnLevelCompleted, [&] { completedAt = Now(); });
        gametest::Listener<> failed(GameManagerBase::OnLevelFailedNoContinue, [&] { failedAt = Now(); });
        const double t0 = Now();
        struct Death {
            double at;
            CharacterBase* car;
        } deaths[] = {{c.player, m_Player}, {c.bot, m_Bot}};
        // Time can only be run forward, so the earlier death has to come first. A car that is not
        // killed has the time -1, sorts to the front and is skipped.
        if (deaths[0].at > deaths[1].at) std::swap(deaths[0], deaths[1]);
        for (const Death& d : deaths) {
            if (d.at < 0) continue;
            RunUntil(t0 + d.at);
            d.car->CharacterDeath();
        }
        // Well past the latest deadline of any case, so a second outcome arriving after the first
        // would also be caught.
        RunUntil(t0 + 3.0);
        if (c.won) {
            EXPECT_NEAR(completedAt - t0, c.at, 0.03) << c.name;
            EXPECT_LT(failedAt, 0) << c.name << ": the failure report is suppressed";
        } else {
            EXPECT_NEAR(failedAt - t0, c.at, 0.03) << c.name;
            EXPECT_LT(completedAt, 0) << c.name << ": the win is cancelled";
        }
    }
}

// The enemy is not killed directly here: it dies by falling or by its own timer, and both ways
// must still count towards the level goal.
TEST_F(LevelTest, ALevelWhoseLastEnemyFallsOrSelfDestructsIsStillWon) {
    struct Case {
        const char* name;
        bool fall;
    };
    for (auto c : {Case{"fall", true}, Case{"self-destruct", false}}) {
        NewRun();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        PlayDuel();
        bool won = false;
        gametest::Listener<> completed(GameManagerBase::OnLevelCompleted, [&] { won = true; });
        if (c.fall) {
            Spawn("vehicles/OutOfBounds.json");
            // With no ground beneath it the bot drops into the volume that was spawned just
            // before.
            m_Bot->Body()->SetPosition({40, 2, 40}); // beyond the ground's edge
        } else {
            // Losing the back part starts the self-destruct timer; nothing else touches the bot
            // after that.
            Back(m_Bot)->TakeDamage({}, {0, 0, 1}, false, Back(m_Bot)->GetPartHealth());
        }
        // The full self-destruct time plus 2 s leaves room for the 0.4 s between the last death
        // and the win. The fall gets the same wait.
        Steps(int((Config().GamePlay.GeneralParameters.TimeBeforeSelfDealth + 2.0f) / kStep));
        EXPECT_TRUE(m_Bot->IsDead()) << c.name;
        EXPECT_TRUE(won) << c.name;
    }
}

TEST_F(LevelTest, ACarDiesOnItsFirstContactWithTheOutOfBoundsVolume) {
    Spawn("vehicles/OutOfBounds.json");
    // No ground is spawned, so the bot falls freely from height 2 into the volume.
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 2, 0});
    LoadAndStart();
    int deaths = 0;
    gametest::Listener<> died(Bot::onBotDealth, [&] { ++deaths; });
    // Stops on the step in which the bot dies, so the height checked next is the height of its
    // death; the cap ends the wait if it does not die.
    for (int i = 0; i < 200 && !bot->IsDead(); ++i) Steps(1);
    ASSERT_TRUE(bot->IsDead());
    EXPECT_LT(bot->GetTransform()->Position().y, -4.0f) << "it died where the volume begins";
    // The bot goes on for a while after its death; further contact with the volume must not report
    // a second one.
    Steps(30);
    EXPECT_EQ(deaths, 1);
}

// Platforms flicker and vanish in list order after FirstDelay + one interval, one per interval; the last one stays.
TEST_F(LevelTest, PlatformsDropInOrderAfterTheQuietStartAndTheLastOneStays) {
    struct Case {
        const char* arena;
        double endAt; // when the level is won, or never
        int dropped;
    };
    // Three platforms lose two and a single one loses none, because the last is kept. With the
    // first drop at 2 + 3 = 5 s and the next due at 8 s, a win at 6 s leaves exactly one dropped.
    for (auto c : {Case{"vehicles/Arena3.json", -1, 2}, Case{"vehicles/Arena1.json", -1, 0},
                   Case{"vehicles/Arena3.json", 6.0, 1}}) {
        NewScene();
        PrepareScene();
        engine::GameObject* root = Spawn(c.arena);
        auto* arena = root->GetComponent<Arena>();
        // Taken right before the start event, because the schedule counts from that event and not
        // from the spawning of the arena.
        const double t0 = Now();
        GameManagerBase::OnLevelStarted.Raise();
        engine::GameObject* first = root->FindDescendant("P0");
        auto* flicker = first->GetComponent<Zell_MaterialFlicker>();
        const std::string name = std::string(c.arena) + (c.endAt > 0 ? " won at 6 s" : "");
        // An arena with one platform has no drop to time, so only the final counts are checked for
        // it.
        if (arena->PlatformCount() > 1) {
            // FirstDelay 2 s, then an interval of 3 s.
            RunUntil(t0 + 4.9);
            EXPECT_FALSE(flicker->IsFlickering()) << name;
            RunUntil(t0 + 5.1);
            EXPECT_TRUE(flicker->IsFlickering()) << name;
            RunUntil(t0 + 5.7);
            EXPECT_FALSE(first->ActiveSelf()) << name << ": gone after its flicker";
        }
        if (c.endAt > 0) {
            RunUntil(t0 + c.endAt);
            GameManagerBase::OnLevelCompleted.Raise();
        }
        // Long after every scheduled drop, so a drop too many, or one after the win, would show in
        // the counts.
        RunUntil(t0 + 30);
        // Platforms go in list order from index 0, so the index of the next one is also the number
        // already dropped.
        EXPECT_EQ(arena->NextPlatformIndex(), c.dropped) << name;
        int active = 0;
        for (const char* p : {"P0", "P1", "P2"})
            if (engine::GameObject* g = root->FindDescendant(p)) active += g->ActiveSelf() ? 1 : 0;
        // The count ties the index to what is really in the scene: with two of three dropped, one
        // platform must still be active. Names that an arena does not have are passed over.
        EXPECT_EQ(active, arena->PlatformCount() - c.dropped) << name;
        EXPECT_TRUE(root->FindDescendant(arena->PlatformCount() > 1 ? "P2" : "P0")->ActiveSelf())
            << name << ": the last platform never drops";
    }
}

// Takes the fixture car apart: the object named `i_Remove` (or the component `i_Component` on it) is left out.
std::string BrokenCar(const std::string& i_Fixtures, const std::string& i_Remove, const std::string& i_Component) {
    // Reads the good car afresh on each call, so the damage done for one case does not add to the
    // next.
    std::ifstream in(i_Fixtures + "/TestCar.json");
    nlohmann::json car = nlohmann::json::parse(in);
    // Searches depth first and stops at the first match. It is a std::function because it has to
    // call itself by name. Returning right after a change also means that no loop goes on over an
    // array that has just been altered.
    std::function<bool(nlohmann::json&)> prune = [&](nlohmann::json& node) {
        if (!node.contains("children")) return false;
        auto& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            // A child without a name yields an empty string here instead of an exception.
            if (children[i].value("name", "") == i_Remove) {
                if (i_Component.empty()) {
                    children.erase(i);
                } else {
                    auto& components = children[i]["components"];
                    // After an erase the following entry moves into the same slot, so the index
                    // steps back before the loop advances it. At index 0 the unsigned value wraps
                    // round and the increment brings it back to 0.
                    for (size_t k = 0; k < components.size(); ++k)
                        if (components[k]["type"] == i_Component) components.erase(k--);
                }
                return true;
            }
            if (prune(children[i])) return true;
        }
        return false;
    };
    prune(car);
    return car.dump(2);
}

TEST_F(LevelTest, ALevelWhoseCarBreaksTheSceneContractIsRefusedNamingTheTemplateAndTheName) {
    struct Case {
        const char* remove;
        const char* component;
        const char* controller;
        const char* expected;
    };
    const std::string fixtures = (m_Assets.Path() / "vehicles").string();
    // Most cases remove a whole object; the last keeps "Center" but strips its CarParts, and the
    // error must still name the object. The controller varies because it is what the car is built
    // to serve, and the spark effect is expected by description, not by a quoted name.
    for (auto c :
         {Case{"Stopper", "", "Bot", "\"Stopper\""}, Case{"Center", "", "Bot", "\"Center\""},
          Case{"FrontParts", "", "Bot", "\"FrontParts\""}, Case{"DamagedParticle", "", "Player", "\"DamagedParticle\""},
          Case{"PlayerCenter", "", "Player", "\"PlayerCenter\""}, Case{"Sparks", "", "Bot", "spark effect"},
          Case{"Center", "CarParts", "Bot", "\"Center\""}}) {
        m_Assets.Write("vehicles/Broken.json", BrokenCar(fixtures, c.remove, c.component));
        m_Assets.Write("levels/Broken.json", std::string(R"({"name": "Broken", "components": [{"type": "Level"}],
            "children": [{"template": "vehicles/Broken.json", "components": [{"type": ")") +
                                                 c.controller + R"("}]}]})");
        // Both files are rewritten under the same paths for each case, so a cached template would
        // bring back the car of an earlier case.
        engine::Assets::ClearCache();
        const std::string name = std::string(c.remove) + (c.component[0] ? std::string(" without ") + c.component : "");
        try {
            engine::Instantiate(engine::TemplateRef{"levels/Broken.json"});
            // Reached only if no exception was thrown, meaning the broken level was taken as good.
            ADD_FAILURE() << name << ": accepted";
        } catch (const engine::AssetError& e) {
            const std::string what = e.what();
            // The message has to name the level that was asked for, although the fault lies in the
            // car template it includes.
            EXPECT_NE(what.find("levels/Broken.json"), std::string::npos) << name << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << name << ": " << what;
        }
        // The failed load must also clean up after itself, so the search includes inactive objects
        // to find any half-built level.
        EXPECT_EQ(Scene().FindObjectOfType<Level>(true), nullptr) << name << ": nothing of it is left";
    }
}

} // namespace
