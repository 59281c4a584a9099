// The whole game played headless by the autopilot through the shipped scene: the start tap, the drive by finger
// drags, the level's own goal. A run is a function of its seed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "menus/MenuManager.h"

namespace {

/// Plays `i_Levels` levels from a fresh data folder and returns the autopilot's JSON report.
nlohmann::json AutoplayInto(const gametest::TempFolder& data, int i_Levels, uint32_t i_Seed, int i_StartLevel = 0);

nlohmann::json Autoplay(int i_Levels, uint32_t i_Seed) {
    gametest::TempFolder data;
    return AutoplayInto(data, i_Levels, i_Seed);
}

/// As Autoplay, in the given data folder, which keeps what the run wrote.
nlohmann::json AutoplayInto(const gametest::TempFolder& data, int i_Levels, uint32_t i_Seed, int i_StartLevel) {
    AppOptions options;
    options.StartLevel = i_StartLevel;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = i_Levels;
    options.Seed = i_Seed;
    options.DataDir = data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    options.Report = (data.Path() / "report.json").string();
    EXPECT_EQ(RunGame(options), 0);
    std::ifstream in(options.Report);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST(AutopilotTest, TheAutopilotWinsTheFirstLevelByKillingItsEnemy) {
    const nlohmann::json report = Autoplay(1, 1);
    ASSERT_FALSE(report.is_discarded()) << "the report is JSON";
    ASSERT_EQ(report["levels"].size(), 1u);
    const nlohmann::json& level = report["levels"][0];
    EXPECT_EQ(level["level"], 1);
    EXPECT_EQ(level["result"], "won");
    EXPECT_FALSE(level["timedOut"].get<bool>());
    EXPECT_GE(level["enemies"].get<int>(), 1);
    EXPECT_EQ(level["enemiesKilled"], level["enemies"]);
    EXPECT_GT(level["seconds"].get<double>(), 1.0) << "a fight, not an instant result";
    EXPECT_EQ(report["won"], 1);
    EXPECT_EQ(report["seed"], 1);
}

/// The report without what depends on the process rather than the game (its memory).
nlohmann::json GameOnly(nlohmann::json i_Report) {
    for (nlohmann::json& level : i_Report["levels"]) level.erase("residentKB");
    return i_Report;
}

TEST(AutopilotTest, ASeedReplaysTheSameLevelsExactly) {
    const nlohmann::json first = Autoplay(2, 7);
    const nlohmann::json again = Autoplay(2, 7);
    ASSERT_FALSE(first.is_discarded());
    ASSERT_FALSE(again.is_discarded());
    EXPECT_GT(first["levels"][0]["residentKB"].get<long>(), 0) << "the report carries the memory";
    EXPECT_GT(first["levels"][0]["pooledObjects"].get<int>(), 0) << "and the pools' size";
    EXPECT_EQ(GameOnly(first), GameOnly(again));
    ASSERT_EQ(first["levels"].size(), 2u);
}

// A window run shows on screen when progress cannot be saved (here every write fails as on a full disk), and the
// game plays on.
TEST(AutopilotTest, AWindowRunShowsWhenProgressCannotBeSaved) {
    gametest::TempFolder data;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppOptions options;
    options.Frames = 5;
    options.Size = "320x180";
    options.DataDir = data.Path().string();
    options.Screenshot = (data.Path() / "shot.png").string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    std::string shown;
    engine::KeyValueStore::InjectFault(engine::KeyValueStore::eFaultPoint::Write, SQLITE_FULL);
    const int exitCode = RunGame(options, [&](engine::Scene& scene, int frame) {
        if (frame != 4) return;
        if (engine::GameObject* line = scene.Find("Warning Text"))
            shown = line->GetComponent<engine::Text>()->GetText();
    });
    engine::KeyValueStore::ClearFaults();
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(shown.find("Progress cannot be saved right now"), std::string::npos) << shown;
    EXPECT_NE(shown.find("full"), std::string::npos) << shown;
}

// The picture of an autopilot run shows the end screen of its last level whole: without a picture the run ends
// the moment the level is won, with the reward screen still fading in over the level; with one it goes on until
// the screen has come in, and plays nothing more (the same report: the screen keeps its size either way).
TEST(AutopilotTest, APictureOfARunWaitsForTheLastEndScreenToBeShownWhole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Run {
        nlohmann::json Report;
        float Alpha = -1.0f; // the reward screen's opacity in the last frame, -1 when it was not on show
        int Frames = 0;
    } runs[2];
    for (int shot = 0; shot < 2; ++shot) {
        gametest::TempFolder data;
        AppOptions options;
        options.Headless = true;
        options.Autoplay = true;
        options.Levels = 1;
        options.Seed = 1;
        options.DataDir = data.Path().string();
        options.Report = (data.Path() / "report.json").string();
        if (shot) options.Screenshot = (data.Path() / "shot.png").string();
        const char* assets = std::getenv("GEARSAW_ASSETS");
        options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
        Run& run = runs[shot];
        ASSERT_EQ(RunGame(options,
                          [&](engine::Scene&, int i_Frame) {
                              run.Frames = i_Frame + 1;
                              const MenuScreenBase* screen =
                                  MenuManager::Instance()->FindScreen("Screen_LevelCompletedReward");
                              const bool shown = screen && screen->GetGameObject()->ActiveInHierarchy();
                              run.Alpha = shown ? screen->GetCanvasGroup()->Alpha() : -1.0f;
                          }),
                  0);
        std::ifstream in(options.Report);
        run.Report = GameOnly(nlohmann::json::parse(in, nullptr, false));
        if (shot) {
            EXPECT_TRUE(std::filesystem::exists(options.Screenshot));
        }
    }
    EXPECT_GE(runs[0].Alpha, 0.0f) << "the reward screen opens as the level is won";
    EXPECT_LT(runs[0].Alpha, 1.0f) << "and a run without a picture ends while it fades in";
    EXPECT_EQ(runs[1].Alpha, 1.0f) << "the picture shows it whole";
    EXPECT_LT(runs[1].Frames, runs[0].Frames + 290) << "once it has come in, before the wait would give up";
    EXPECT_EQ(runs[1].Report, runs[0].Report);
}

} // namespace

// The shipped scene's analytics in real play: one level start and one level finish per attempt of the report, each
// with that attempt's level and result, and the rate-us popup of level 6 answered (the autopilot taps "later").
// The run starts at level 5 and lasts until level 6 has been won (or a generous number of attempts).
TEST(AutopilotTest, AnalyticsRecordEveryAttemptOfARun) {
    gametest::TempFolder data;
    const nlohmann::json report = AutoplayInto(data, 12, 1, 5);
    ASSERT_FALSE(report.is_discarded());
    std::vector<std::string> expected, written, rateUs;
    bool wonSix = false;
    for (const nlohmann::json& level : report["levels"]) {
        const int number = level["level"];
        wonSix = wonSix || (number == 6 && level["result"] == "won");
        expected.push_back("level_start " + std::to_string(number));
        expected.push_back("level_finish " + std::to_string(number) + (level["result"] == "won" ? " win" : " lose"));
    }
    std::ifstream in(data.Path() / "analytics" / "AppMetrica.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const std::string name = event["event"];
        const nlohmann::json& params = event["params"];
        if (name == "level_start") written.push_back(name + " " + params["level"].dump());
        if (name == "level_finish")
            written.push_back(name + " " + params["level"].dump() + " " + params["result"].get<std::string>());
        if (name == "rate_us")
            rateUs.push_back(params["level"].dump() + " " + params["rate_result"].get<std::string>());
    }
    EXPECT_EQ(written, expected);
    // Offered on completing level 6 and answered once the stored level has moved on: every named event carries
    // the level at the moment it is sent, here 7.
    ASSERT_TRUE(wonSix) << "the autopilot should win level 6 within the run";
    EXPECT_EQ(rateUs, std::vector<std::string>{"7 Later"});
}
