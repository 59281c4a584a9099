// The game as it starts: the main scene wakes the menus, and taps on the shipped screens reach the stored settings.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

TEST(MainSceneTest, TheSettingsReachedFromTheStartScreenChangeTheStoredSettings) {
    gametest::TempFolder data;
    AppOptions options;
    options.Headless = true;
    options.Frames = 1;
    options.DataDir = data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    options.Actions.Taps = {"SettingsButton", "Music Switch", "Vibration Switch", "CloseButton"};
    ASSERT_EQ(RunGame(options), 0);

    ProgressStore::Close();
    engine::DataDir::Set(data.Path());
    engine::KeyValueStore& store = ProgressStore::Get();
    EXPECT_EQ(store.GetInt("IsMusicMuted", -1), 1);
    EXPECT_EQ(store.GetInt("IsSFXMuted", 0), 0);
    EXPECT_EQ(store.GetInt("IsVibrationOn", -1), 0);
    ProgressStore::Close();
}
