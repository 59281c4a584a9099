// The developer shortcuts on the shipped scene: keys reach the game manager's developer operations, the counter
// counts real frames and hides on its key, a release build without --dev has none of it, and the positions file
// tells a script outside the game where the cars and the button to press are in the window.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DevTools.h"
#include "app/PositionsFile.h"
#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/platform/Input.h"
#include "game/GameManager.h"

namespace {

class DevToolsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        GameConfig::SetInstance(nullptr);
        GameSettings::SetInstance(nullptr);
        engine::LoadScene(Scene(), "scenes/Main.json");
        Frames(3);
        m_Dev = std::make_unique<DevTools>(Scene());
    }
    void TearDown() override {
        m_Dev.reset();
        GameTest::TearDown();
    }
    /// Presses and releases a key as the window would, stepping a frame for each and letting the tools look.
    void Press(int i_Key) {
        engine::Input::Current().Inject({engine::InputEvent::eType::KeyDown, 0, 0, i_Key, {}});
        Frame();
        engine::Input::Current().Inject({engine::InputEvent::eType::KeyUp, 0, 0, i_Key, {}});
        Frame();
    }
    void Frame(float i_Seconds = 1.0f / 60.0f) {
        Frames(1, i_Seconds);
        m_Dev->AfterFrame();
    }
    std::string LevelName() { return GameManager::Instance()->LevelObject()->Name(); }

    std::unique_ptr<DevTools> m_Dev;
};

TEST_F(DevToolsTest, TheLevelKeysMoveBetweenLevelsAndResetTheGame) {
    ASSERT_EQ(LevelName(), "Level 1");
    Press(engine::kKeyF5);
    Frame();
    EXPECT_EQ(LevelName(), "Level 2");
    Press(engine::kKeyF5);
    Frame();
    EXPECT_EQ(LevelName(), "Level 3");
    Press(engine::kKeyF4);
    Frame();
    EXPECT_EQ(LevelName(), "Level 2");
    Press(engine::kKeyF7);
    Frame();
    EXPECT_EQ(LevelName(), "Level 2") << "a reset game starts again at the level reached";
    EXPECT_EQ(GameManager::Instance()->GameState, eGameState::Idle);
}

TEST_F(DevToolsTest, TheOutcomeKeysEndTheLevelAsTheGameWould) {
    struct Case {
        int key;
        eGameState state;
    };
    for (Case c : {Case{engine::kKeyF1, eGameState::Finished}, Case{engine::kKeyF3, eGameState::GameOver}}) {
        Press(engine::kKeyF6); // a fresh try of the level, playing
        Frame();
        Press(c.key);
        EXPECT_EQ(GameManager::Instance()->GameState, c.state) << "key " << c.key;
    }
}

TEST_F(DevToolsTest, TheCounterCountsRealFramesAndItsKeyHidesIt) {
    EXPECT_EQ(m_Dev->FramesPerSecond(), 0.0f) << "nothing measured yet";
    for (int i = 0; i < 20; ++i) Frame(1.0f / 40.0f);
    EXPECT_NEAR(m_Dev->FramesPerSecond(), 40.0f, 0.5f);
    ASSERT_TRUE(m_Dev->CounterVisible());
    Press(engine::kKeyF8);
    EXPECT_FALSE(m_Dev->CounterVisible());
    Press(engine::kKeyF8);
    EXPECT_TRUE(m_Dev->CounterVisible());
}

// On the welcome screen of level 1 the file names the start button and both cars in window pixels from the top left:
// the player's car, nearer the camera, lower in the window than the bot ahead of it.
TEST_F(DevToolsTest, ThePositionsFileTellsWhereTheCarsAndTheButtonAreInTheWindow) {
    const std::filesystem::path path = m_Data.Path() / "positions.txt";
    PositionsFile positions(path.string());
    for (int frame = 0; frame < 2 * PositionsFile::kEvery; ++frame) {
        Frame();
        positions.AfterFrame(Scene(), frame);
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "the file is written";
    std::map<std::string, std::vector<float>> seen;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        float a = 0.0f, b = 0.0f;
        words >> word >> a >> b;
        seen[word] = {a, b};
    }
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part")) << "the file is replaced whole";
    ASSERT_EQ(seen.count("screen"), 1u);
    const float width = seen["screen"][0], height = seen["screen"][1];
    EXPECT_EQ(seen["level"][0], 1.0f);
    EXPECT_EQ(seen["state"][0], float(int(eGameState::Idle)));
    EXPECT_EQ(seen["held"][0], 0.0f) << "no finger on the welcome screen";
    EXPECT_NEAR(seen["height"][0], 0.0f, 0.2f) << "the player's car stands on the ground";
    ASSERT_EQ(seen.count("tap"), 1u) << "the start button";
    ASSERT_EQ(seen.count("player"), 1u);
    ASSERT_EQ(seen.count("bot"), 1u);
    for (const char* what : {"tap", "player", "bot"}) {
        EXPECT_GE(seen[what][0], 0.0f) << what;
        EXPECT_LT(seen[what][0], width) << what;
        EXPECT_GE(seen[what][1], 0.0f) << what;
        EXPECT_LT(seen[what][1], height) << what;
    }
    EXPECT_GT(seen["player"][1], seen["bot"][1]) << "the player's car sits below the bot in the window";
}

TEST(DevToolsBuildTest, AReleaseBuildHasThemOnlyWithTheFlag) {
    EXPECT_TRUE(DevTools::Enabled(true));
#ifdef NDEBUG
    EXPECT_FALSE(DevTools::Enabled(false));
#else
    EXPECT_TRUE(DevTools::Enabled(false)) << "a debug build always has them";
#endif
}

} // namespace
