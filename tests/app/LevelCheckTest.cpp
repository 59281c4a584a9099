// Every level of the configuration's list, as shipped: loaded with several seeds and held on the welcome screen,
// nothing dies, breaks, pays or fires, every car and pickup starts on ground and apart from the others, and the
// autopilot wins it within a few seeds. One test per level, so ctest runs the levels side by side.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/LevelCheck.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"

namespace {

// Seeds a level is loaded with (the bots' random parts change their size), and game seconds the welcome screen is
// held for each (the spikes tick and the saws touch within the first physics steps).
constexpr uint32_t kHoldSeeds[] = {1, 2, 3, 5};
constexpr int kHoldFrames = 180;
// Seeds the autopilot may take to win a level once.
constexpr uint32_t kWinSeeds = 6;

std::string ShippedAssets() {
    const char* assets = std::getenv("GEARSAW_ASSETS");
    return assets && *assets ? assets : GEARSAW_SOURCE_ASSETS;
}

/// The level list of the shipped configuration.
std::vector<std::string> ShippedLevels() {
    std::ifstream in(std::filesystem::path(ShippedAssets()) / "config" / "GameConfig.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false, true);
    if (config.is_discarded()) return {};
    return config["Levels"]["Levels"].get<std::vector<std::string>>();
}

/// The faults of level `i_Level` loaded from `i_Assets` with the seed and held on the welcome screen.
std::vector<std::string> HoldOnWelcomeScreen(const std::string& i_Assets, int i_Level, uint32_t i_Seed) {
    gametest::TempFolder data;
    AppOptions options;
    options.Headless = true;
    options.Frames = kHoldFrames;
    options.Seed = i_Seed;
    options.StartLevel = i_Level;
    options.DataDir = data.Path().string();
    options.Assets = i_Assets;
    LevelCheck check;
    const int code = RunGame(options, [&](engine::Scene& i_Scene, int i_Frame) {
        if (i_Frame == 0) check.CheckPlacements(i_Scene);
        if (i_Frame == kHoldFrames - 1) check.CheckWelcomeHold(i_Scene);
    });
    EXPECT_EQ(code, 0);
    return check.Faults();
}

/// The autopilot's result of one attempt at the level: "won", "lost" or what went wrong.
std::string AutopilotResult(int i_Level, uint32_t i_Seed) {
    gametest::TempFolder data;
    AppOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = 1;
    options.StartLevel = i_Level;
    options.Seed = i_Seed;
    options.DataDir = data.Path().string();
    options.Assets = ShippedAssets();
    options.Report = (data.Path() / "report.json").string();
    if (RunGame(options) != 0) return "the run failed";
    std::ifstream in(options.Report);
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || report["levels"].empty()) return "no report";
    return report["levels"][0]["result"].get<std::string>();
}

std::string Lines(const std::vector<std::string>& i_Lines) {
    std::string text;
    for (const std::string& line : i_Lines) text += "\n  " + line;
    return text;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, StartsCleanAndIsWonByTheAutopilot) {
    const int level = GetParam();
    const std::string file = ShippedLevels().at(size_t(level - 1));
    for (uint32_t seed : kHoldSeeds) {
        const std::vector<std::string> faults = HoldOnWelcomeScreen(ShippedAssets(), level, seed);
        EXPECT_TRUE(faults.empty()) << file << ", seed " << seed << ":" << Lines(faults);
    }
    std::vector<std::string> attempts;
    for (uint32_t seed = 1; seed <= kWinSeeds; ++seed) {
        attempts.push_back("seed " + std::to_string(seed) + ": " + AutopilotResult(level, seed));
        if (attempts.back().ends_with(": won")) return;
    }
    ADD_FAILURE() << file << ": the autopilot won none of " << kWinSeeds << " seeds:" << Lines(attempts);
}

INSTANTIATE_TEST_SUITE_P(LevelCheck, ShippedLevel, ::testing::Range(1, int(ShippedLevels().size()) + 1),
                         [](const ::testing::TestParamInfo<int>& i_Info) {
                             return "Level" + std::to_string(i_Info.param);
                         });

// A level as it shipped before its placements were mended (bots on spikes, a bot's saw in a crate), in the shipped
// game: the check names the level, the rule and the objects.
TEST(LevelCheckTest, AFaultyPlacementIsNamedWithItsLevelAndObject) {
    gametest::TempFolder assets;
    std::filesystem::copy(ShippedAssets(), assets.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(
        std::filesystem::path(GEARSAW_TEST_FIXTURES) / "assets" / "levels" / "Level13-SpikesAndCrateUnderBots.json",
        assets.Path() / "levels" / "Level13.json", std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> faults = HoldOnWelcomeScreen(assets.Path().string(), 13, 5);
    const auto has = [&](const std::string& i_Text) {
        for (const std::string& f : faults)
            if (f.find(i_Text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Level 13: a car starts touching spikes: Bot ")) << Lines(faults);
    EXPECT_TRUE(has("Level 13: a car starts touching a pickup: Bot 4 and Crate 1")) << Lines(faults);
    // The mended damage gate keeps the welcome screen quiet even on this level.
    EXPECT_FALSE(has("died on the welcome screen")) << Lines(faults);
    EXPECT_FALSE(has("coins were paid")) << Lines(faults);
}

} // namespace
