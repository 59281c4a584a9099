// The network banner in the shipped game: served at its size for the display at the bottom centre over its strip,
// with the start screen's content kept above it and taps beside it reaching the game.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ads/BannerSize.h"
#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

// Edges in screen pixels with y growing upwards, so a box resting on the bottom edge of the screen
// has bottom 0.
struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// Corners 0 and 2 are the bottom left and the top right, which together give all four edges. The
// object needs a RectTransform, as the result is used unchecked, and its layout must be up to
// date.
ScreenBox BoxOf(engine::GameObject* i_Object) {
    engine::Vector3 corners[4];
    i_Object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Walks from the object up through its parents and overwrites the result at each canvas, so the
// outermost one decides and the order of a nested canvas is ignored. Without any canvas the result
// is -1.
int SortOrderOf(engine::GameObject* i_Object) {
    engine::Canvas* root = nullptr;
    for (engine::GameObject* go = i_Object; go; go = go->Parent())
        if (auto* canvas = go->GetComponent<engine::Canvas>()) root = canvas;
    return root ? root->SortOrder : -1;
}

} // namespace

TEST(BannerLayoutTest, TheBannerSitsAtTheBottomCentreOverItsStripAndTheStartScreenKeepsAboveIt) {
    struct Case {
        const char* size;
        int width, height;
    };
    // One landscape and one portrait display, because the expected banner size is computed from
    // the screen's width, height and dpi.
    for (Case c : {Case{"1280x720", 1280, 720}, Case{"1080x1920", 1080, 1920}}) {
        gametest::TempFolder data;
        // Written before RunGame, which gets this folder as its data folder.
        data.Write("remote-config.json", R"({"IsBannerEnabled": true})");
        AppOptions options;
        options.Headless = true;
        options.Frames = 600;
        options.Seed = 2;
        options.Size = c.size;
        options.DataDir = data.Path().string();
        const char* assets = std::getenv("GEARSAW_ASSETS");
        options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
        bool seen = false;
        ASSERT_EQ(RunGame(options,
                          [&](engine::Scene& scene, int) {
                              engine::GameObject* banner = scene.Find("Banner Strip");
                              // The checks run once, in the first frame with an active banner. The
                              // flag is set before them because a failed ASSERT leaves only this
                              // callback, and later frames would otherwise repeat the failure.
                              if (seen || !banner || !banner->ActiveInHierarchy()) return;
                              seen = true;
                              engine::EventSystem& events = scene.Module<engine::EventSystem>();
                              // Brings the layouts up to date before any corners are read.
                              events.UpdateLayouts();
                              const ScreenBox b = BoxOf(banner);
                              const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
                              const float dpi = engine::Screen::Dpi();
                              EXPECT_NEAR(b.top - b.bottom, float(ads::BannerHeightPixels(dpi, int(h))), 0.5f);
                              EXPECT_NEAR(b.right - b.left, float(ads::BannerWidthPixels(dpi, int(w), int(h))), 0.5f);
                              EXPECT_LE(b.right - b.left, w);
                              EXPECT_NEAR(b.bottom, 0.0f, 0.5f) << "on the bottom edge";
                              EXPECT_NEAR((b.left + b.right) * 0.5f, w * 0.5f, 0.5f) << "centred";
                              engine::GameObject* strip = scene.Find("BannerBgPanel");
                              ASSERT_NE(strip, nullptr);
                              EXPECT_NEAR(BoxOf(strip).top, b.top, 0.5f) << "the strip is as tall as the banner";
                              EXPECT_GT(SortOrderOf(banner), SortOrderOf(strip)) << "the banner over its strip";
                              for (const char* name : {"Start Prompt", "Title", "OpenShopButton", "OpenCarShop"}) {
                                  engine::GameObject* go = scene.Find(name);
                                  ASSERT_NE(go, nullptr) << name;
                                  EXPECT_GE(BoxOf(go).bottom, b.top - 0.5f) << name << " keeps above the banner";
                              }
                              // A tap on the banner is the banner's; beside it, on the strip, it is the game's.
                              EXPECT_EQ(events.Raycast({w * 0.5f, b.top * 0.5f}), banner);
                              // Skipped when the banner spans nearly the whole width and leaves no
                              // room for a tap. With a 1280 pixel screen and a 728 pixel banner,
                              // left would be 276 and the tap would land at x 138.
                              if (b.left > 4.0f) {
                                  engine::GameObject* beside = events.Raycast({b.left * 0.5f, b.top * 0.5f});
                                  ASSERT_NE(beside, nullptr);
                                  // The strip must let the tap through to the start button.
                                  EXPECT_EQ(beside->Name(), "Tap To Start Button");
                              }
                          }),
                  0)
            << c.size;
        // Without this a run whose banner stayed hidden would pass with none of the layout checks
        // made.
        EXPECT_TRUE(seen) << c.size << ": the banner showed";
    }
}
