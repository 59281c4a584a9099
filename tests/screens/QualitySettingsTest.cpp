// The drawing quality: chosen on the settings screen, remembered across a restart, applied to the renderer at
// start-up; a bad preset file stops the game naming the field.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SceneRenderer.h"
#include "screens/QualitySettings.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManagerBase.h"

namespace {

// Runs the whole game headless against a temporary data folder and compares the renderer's quality
// on its last frame with the loaded presets. One test chains several starts over the same folder,
// so a choice tapped in one run has to come back from storage in the next. The other feeds broken
// preset files straight to QualitySettings and checks the error text. The asset root, the asset
// cache and the loaded presets are shared by the whole process, so each change of root is followed
// by a Reload before the presets are read.
std::string ShippedAssets() {
    const char* assets = std::getenv("GEARSAW_ASSETS");
    return assets ? assets : GEARSAW_SOURCE_ASSETS;
}

/// One headless start of the game in `i_Data`, tapping through `i_Taps`; the renderer's quality at the last frame.
engine::RenderQuality Start(const gametest::TempFolder& i_Data, std::vector<std::string> i_Taps = {}) {
    AppOptions options;
    options.Headless = true;
    options.Frames = 1;
    options.DataDir = i_Data.Path().string();
    options.Assets = ShippedAssets();
    options.Actions.Taps = std::move(i_Taps);
    engine::RenderQuality seen;
    // The hook copies the quality on every frame, so the value left in the local is that of the
    // last one; with Frames at 1 the tapped run must already draw with the new preset.
    const AfterFrameHook watch = [&](engine::Scene& i_Scene, int) {
        seen = i_Scene.Module<engine::SceneRenderer>().Quality;
    };
    EXPECT_EQ(RunGame(options, watch), 0);
    return seen;
}

} // namespace

TEST(QualitySettingsTest, TheChoiceOnTheSettingsScreenIsRememberedAndAppliedAtTheNextStart) {
    gametest::TempFolder data;
    engine::Assets::SetRoot(ShippedAssets());
    QualitySettings::Reload();
    const auto& presets = QualitySettings::Presets();
    ASSERT_GE(presets.size(), 2u);
    const int first = QualitySettings::DefaultIndex();
    // The remainder wraps past the end of the list: with three presets and the default at 2, the
    // next one is (2 + 1) % 3 = 0. At least two presets are required above, so next always differs
    // from first.
    const int next = (first + 1) % int(presets.size());
    EXPECT_EQ(Start(data), presets[size_t(first)].Render) << "a first start draws at the default preset";

    // The quality row steps to the next preset; the next start draws with it without a tap.
    const engine::RenderQuality tapped = Start(data, {"SettingsButton", "Quality Choice"});
    EXPECT_EQ(tapped, presets[size_t(next)].Render) << "applied at once";
    EXPECT_EQ(Start(data), presets[size_t(next)].Render) << "and after a restart";
    // The test now reads the store itself, so the data folder is set to the one the runs wrote to
    // before Get is called.
    ProgressStore::Close();
    engine::DataDir::Set(data.Path());
    EXPECT_EQ(ProgressStore::Get().GetString(StorageManagerBase::kQualityKey), presets[size_t(next)].Name);

    // A stored name the file no longer has falls back to the default.
    ProgressStore::Get().SetString(StorageManagerBase::kQualityKey, "ULTRA");
    ProgressStore::Close();
    EXPECT_EQ(Start(data), presets[size_t(first)].Render);
    ProgressStore::Close();
}

TEST(QualitySettingsTest, ABadPresetFileNamesTheFieldAtFault) {
    struct Case {
        std::string Json;
        const char* Field;
    };
    const char* good = R"({"Name": "LOW", "RenderScale": 0.5, "Shadows": false, "Particles": 0.5, "AntiAliasing": 1})";
    const std::string one = std::string(R"({"Default": "LOW", "Presets": [)") + good + "]}";
    // Each entry breaks one rule, and Field is the path the message must contain. In the second
    // entry LOW appears twice and the later copy, index 1, is the one blamed.
    const Case cases[] = {
        {R"({"Default": "LOW", "Presets": []})", "/Presets"},
        {R"({"Default": "LOW", "Presets": [)" + std::string(good) + "," + good + "]}", "/Presets/1/Name"},
        {R"({"Default": "HIGH", "Presets": [)" + std::string(good) + "]}", "/Default"},
        {R"({"Default": "LOW", "Presets": [{"Name": "LOW", "RenderScale": 0.2, "Shadows": false, "Particles": 1,
            "AntiAliasing": 1}]})",
         "/Presets/0/RenderScale"},
        {R"({"Default": "LOW", "Presets": [{"Name": "LOW", "RenderScale": 1, "Shadows": 1, "Particles": 1,
            "AntiAliasing": 1}]})",
         "/Presets/0/Shadows"},
        {R"({"Default": "LOW", "Presets": [{"Name": "LOW", "RenderScale": 1, "Shadows": true, "Particles": 1}]})",
         "/Presets/0/AntiAliasing"},
    };
    for (const Case& c : cases) {
        gametest::TempFolder assets;
        assets.Write(QualitySettings::kAssetName, c.Json);
        engine::Assets::SetRoot(assets.Path());
        // Every case writes the same asset name under a new root, so text cached from the case
        // before must not answer for this one.
        engine::Assets::ClearCache();
        QualitySettings::Reload();
        try {
            QualitySettings::Presets();
            // Reached only when Presets returned without throwing, which means the broken file was
            // accepted.
            ADD_FAILURE() << "accepted " << c.Json;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(QualitySettings::kAssetName), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Field), std::string::npos) << e.what();
        }
    }
    {
        gametest::TempFolder assets;
        assets.Write(QualitySettings::kAssetName, one);
        engine::Assets::SetRoot(assets.Path());
        engine::Assets::ClearCache();
        QualitySettings::Reload();
        ASSERT_EQ(QualitySettings::Presets().size(), 1u) << "a good file loads";
        EXPECT_FALSE(QualitySettings::Presets()[0].Render.Shadows);
    }
    // Later tests in this process share the root and the presets, and the temporary folders are
    // gone by now, so the shipped assets are put back.
    engine::Assets::SetRoot(ShippedAssets());
    engine::Assets::ClearCache();
    QualitySettings::Reload();
}
