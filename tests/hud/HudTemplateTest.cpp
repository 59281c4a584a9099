// The HUD as shipped (assets/ui/HUD.json), on a portrait phone and a landscape window: it binds, its top bar and
// hint stay on screen without covering each other or the car in the middle, and a press anywhere reaches the input
// panel, whatever the HUD shows at the time.
#include <gtest/gtest.h>

#include <string>

#include "HudSupport.h"
#include "ads/AdsManagerBase.h"
#include "ads/BannerHelpManager.h"
#include "app/RegisterAdsTypes.h"
#include "app/RegisterHudTypes.h"
#include "app/RegisterInputTypes.h"
#include "app/RegisterUiTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/ui/UiTypes.h"
#include "game/GameManagerBase.h"
#include "storage/StorageManager.h"

using engine::Rect;
using engine::Vector2;

namespace {

// Loads the HUD asset at each screen size and measures it in pixels. The fixture registers the
// component types, sets the asset root and turns the joystick on; Load then builds a fresh scene
// with a camera and the HUD, and the tests read rectangles through ScreenRect or cast rays at the
// result. The helpers reach the HUD through HUDManager::Instance(), so Load has to come first.
// Positions are read after a frame has run, because the arrows are placed per frame.
class HudTemplateTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::RegisterEngineComponents();
        RegisterUiTypes();
        RegisterInputTypes();
        RegisterHudTypes();
        RegisterAdsTypes();
        engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        InputVariablesEditor& input = GameConfig::Instance()->Input;
        // The joystick is made visible so that the press test has it drawn over the input panel as
        // one more possible obstacle.
        input.IsUseJoystick = input.Joystick.IsShowVisuals = true;
        input.Joystick.Radius = 0.4f;
    }
    // The order matters: the screen size is set before the camera and canvas are built from it,
    // and the event system exists before the HUD wakes. The frame at the end lets the HUD settle
    // before anything is measured.
    HUDManager* Load(int i_Width, int i_Height) {
        NewScene();
        engine::Screen::SetSize(i_Width, i_Height);
        Scene().Module<engine::EventSystem>();
        MakeScreenCamera(i_Width, i_Height);
        engine::Instantiate(engine::TemplateRef{"ui/HUD.json"});
        Frames(1);
        return HUDManager::Instance();
    }
    // World units equal pixels on the screen-space canvas. Corner 0 is the lower left and corner 2
    // the upper right, so their difference gives the size of an unrotated rectangle. The name must
    // belong to an object below the HUD that has a RectTransform.
    Rect ScreenRect(const char* i_Name) {
        engine::GameObject* go = HUDManager::Instance()->GetGameObject()->FindDescendant(i_Name);
        EXPECT_NE(go, nullptr) << i_Name;
        engine::Vector3 c[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    // Edges count as inside, so an element flush with the screen border passes.
    static bool Inside(const Rect& i_Inner, const Rect& i_Outer) {
        return i_Inner.x >= i_Outer.x && i_Inner.y >= i_Outer.y &&
               i_Inner.x + i_Inner.width <= i_Outer.x + i_Outer.width &&
               i_Inner.y + i_Inner.height <= i_Outer.y + i_Outer.height;
    }
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x =
    // 100 and one starting there give 100 < 100, which is false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

struct Size {
    int width, height;
};
// The heights also fall on both sides of the banner test's 720 limit, so each banner height is
// covered.
constexpr Size kSizes[] = {{1080, 1920}, {1280, 720}};

} // namespace

TEST_F(HudTemplateTest, TopBarAndHintStayOnScreenAndClearOfEachOther) {
    for (Size s : kSizes) {
        Load(s.width, s.height);
        // The hint opens on the start event only for level 1, so the level is stored before the
        // event is raised.
        StorageManager::Instance()->SetCurrentLevel(1);
        GameManagerBase::OnLevelStarted.Raise();
        Frames(1);
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height);
        const Rect screen{0, 0, float(s.width), float(s.height)};
        const Rect level = ScreenRect("Level ID"), coins = ScreenRect("CoinCounter"), hint = ScreenRect("HowToPlay");
        EXPECT_TRUE(HUDManager::Instance()->HowToPlay()->ActiveSelf()) << what;
        EXPECT_TRUE(Inside(level, screen)) << what;
        EXPECT_TRUE(Inside(coins, screen)) << what;
        EXPECT_TRUE(Inside(hint, screen)) << what;
        EXPECT_FALSE(Overlap(level, coins)) << what;
        EXPECT_FALSE(Overlap(hint, level)) << what;
        // y grows upwards, so this is the hint's top edge: it must stay below 864 pixels on the
        // 1920 screen and below 324 on the 720 one.
        EXPECT_LT(hint.y + hint.height, s.height * 0.45f) << what << ": the hint leaves the car in the middle free";
        EXPECT_GT(level.height, s.height * 0.04f) << what << ": the level number is readable";
        EXPECT_NE(HUDManager::Instance()->DefaultCoinsTarget(), nullptr) << what;

        // Long values still fit their boxes.
        engine::Text* levelText = HUDManager::Instance()->LevelText();
        levelText->SetText("LEVEL 100");
        // PreferredWidth is the width the text asks for, whatever its box. Both widths are in the
        // text's local units, so the canvas scale does not matter.
        EXPECT_LE(levelText->PreferredWidth(), levelText->GetRectTransform()->GetRect().width) << what;
        auto* coinText =
            HUDManager::Instance()->GetGameObject()->FindDescendant("CoinText")->GetComponent<engine::Text>();
        coinText->SetText("99999");
        EXPECT_LE(coinText->PreferredWidth(), coinText->GetRectTransform()->GetRect().width) << what;
    }
}

TEST_F(HudTemplateTest, PressAnywhereReachesTheInputPanel) {
    for (Size s : kSizes) {
        HUDManager* hud = Load(s.width, s.height);
        // Everything shown at once: the hint, the arrows at the edges, the joystick under a held finger.
        hud->OpenTutorial();
        // The enemies are far off to the left, above and to the right, at 1080x1920 for instance
        // (-500, 0), (540, 5760) and (3240, 0), so that arrows show at several edges.
        auto enemies = MakeEnemies({{-500, 0}, {float(s.width) * 0.5f, float(s.height) * 3}, {float(s.width) * 3, 0}});
        hud->SetIndicator(enemies);
        // SetIndicator has just filled Given; activating before it would have no arrow to work on.
        for (auto* e : enemies) e->Given->ActivateIndicator();
        // Starts the input directly, so the joystick shows without a pointer being held in the
        // event system.
        InputManager::Instance()->InputDown();
        Frames(1);
        engine::EventSystem& events = Scene().Module<engine::EventSystem>();
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height);
        // Without a visible arrow the grid below could pass simply because nothing covers the
        // panel.
        ASSERT_TRUE(enemies[0]->Given->GetGameObject()->ActiveSelf()) << what;
        // Runs from 0.02 to 0.98 in steps of 0.08, which is 13 values per axis and 169 points per
        // screen, close to the edges but never on them.
        for (float fx = 0.02f; fx < 1.0f; fx += 0.08f)
            for (float fy = 0.02f; fy < 1.0f; fy += 0.08f) {
                const Vector2 point{fx * float(s.width), fy * float(s.height)};
                // The ray returns the object that would receive the press, so an element that
                // wrongly catches pointers shows up by name in the failure.
                engine::GameObject* hit = events.Raycast(point);
                ASSERT_NE(hit, nullptr) << what << " at " << point.x << ", " << point.y;
                EXPECT_EQ(hit->Name(), "Input") << what << " at " << point.x << ", " << point.y;
            }
    }
}

// While a banner shows, the hint keeps its margin above the banner's strip and the arrow of an enemy below the
// screen stops above it; when the banner goes they are back where they were.
TEST_F(HudTemplateTest, TheBottomElementsKeepAboveAShownBanner) {
    for (Size s : kSizes) {
        HUDManager* hud = Load(s.width, s.height);
        Scene().CreateGameObject("Banner")->AddComponent<BannerHelpManager>();
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height);
        const float banner = s.height > 720 ? 90.0f : 50.0f; // pixels, at the base density
        hud->OpenTutorial();
        // The enemy is straight below the centre, so its arrow sits on the bottom border, the one
        // the banner pushes up.
        auto enemies = MakeEnemies({{float(s.width) * 0.5f, -800.0f}});
        hud->SetIndicator(enemies);
        enemies[0]->Given->ActivateIndicator();
        Frames(1);
        auto arrowY = [&] { return enemies[0]->Given->GetTransform()->Position().y; };
        // Both positions are taken before any banner event and serve twice: for the shift while
        // the banner shows and for the full return after it goes.
        const float hintBefore = ScreenRect("HowToPlay").y, arrowBefore = arrowY();

        AdsManagerBase::OnBannerShown.Raise(); // as the ads manager passes a shown banner on
        Frames(1);
        // The hint must rise by the whole strip, 90 pixels on the tall screen and 50 on the low
        // one, not just far enough to clear it.
        EXPECT_NEAR(ScreenRect("HowToPlay").y, hintBefore + banner, 0.5f) << what;
        EXPECT_NEAR(arrowY(), arrowBefore + banner, 0.5f) << what;

        AdsManagerBase::OnBannerHidden.Raise();
        Frames(1);
        EXPECT_NEAR(ScreenRect("HowToPlay").y, hintBefore, 0.5f) << what;
        EXPECT_NEAR(arrowY(), arrowBefore, 0.5f) << what;
    }
}
