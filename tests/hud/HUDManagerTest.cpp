// The HUD over the level loop: the input starts only from a press on its input panel, the level number shows from
// a reset to the end of the level, the first-level hint shows at the start of level 1 until the next press, the
// whole HUD fades in and out, and a HUD template without its named parts is refused.
#include <gtest/gtest.h>

#include <string>

#include "HudSupport.h"
#include "app/RegisterHudTypes.h"
#include "app/RegisterUiTypes.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "game/GameManagerBase.h"
#include "game/IHUDManager.h"
#include "storage/StorageManager.h"

using engine::Vector2;

namespace {

// Builds the HUD through MakeHud, drives it with simulated pointer presses and the static game
// events, and reads the result from the HUD's parts and the InputManager singleton. Pointer and
// fade checks run frames between cause and effect, while the level text is read straight after
// Raise, so it has to change inside the event. The stored level has to be set before MakeHud,
// because enabling the HUD already reads it. The last test goes through the JSON loader instead,
// to reach its error path.
class HUDManagerTest : public hudtest::HudTest {
protected:
    // The tests' pixel coordinates rely on this size: y = 1500 lies in the upper half of 1920 and
    // y = 400 in the lower.
    void SetUp() override {
        HudTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
    }
    // Looked up on each call, since a test may replace the scene with NewScene.
    engine::EventSystem& Events() { return Scene().Module<engine::EventSystem>(); }
    bool InputDown() { return InputManager::Instance()->IsInputDown(); }
};

} // namespace

TEST_F(HUDManagerTest, InputStartsOnlyFromThePanelsPress) {
    MakeHud();
    // A popup over the top half of the screen, on a canvas above the HUD.
    engine::GameObject* overlay = Scene().CreateGameObject("Popup");
    overlay->AddComponent<engine::Canvas>()->SortOrder = 10;
    engine::GameObject* panel = Scene().CreateGameObject("Panel", overlay->GetTransform());
    auto* rect = engine::EnsureRectTransform(panel);
    // With a zero size delta the rectangle fills its anchors exactly, here y from 960 to 1920, so
    // 1500 is on the popup and 400 is not.
    rect->SetAnchors({0, 0.5f}, {1, 1});
    rect->SetSizeDelta({0, 0});
    panel->AddComponent<engine::Image>();
    Frames(1);

    Events().Press({540, 1500});
    Frames(2);
    EXPECT_FALSE(InputDown()) << "a press on the popup is not an input";
    // Ends the first press, so the one at y = 400 counts as a new press and not as a held pointer.
    Events().Release({540, 1500});
    Frames(2);

    std::vector<Vector2> downs;
    // Attached after the popup press, so the list holds just the press on the panel.
    gametest::Listener<Vector2> onDown(InputManager::OnInputDown, [&](Vector2 p) { downs.push_back(p); });
    Events().Press({540, 400});
    Frames(1);
    EXPECT_TRUE(InputDown()) << "a press on the panel starts the input";
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (Vector2{540, 400}));
    Events().Move({700, 1500}); // dragging over the popup keeps the input
    Frames(2);
    EXPECT_TRUE(InputDown());
    // The pointer went from y = 400 up to 1500, so y is positive. Only the sign is checked, as the
    // size depends on density and sensitivity.
    EXPECT_GT(InputManager::Instance()->Drag().y, 0.0f);
    Events().Release({700, 1500});
    Frames(1);
    EXPECT_FALSE(InputDown()) << "the release ends it, wherever it happens";
}

TEST_F(HUDManagerTest, LevelNumberShowsFromResetToTheEndOfTheLevel) {
    StorageManager::Instance()->SetCurrentLevel(3);
    HUDManager* hud = MakeHud();
    engine::Text* text = hud->LevelText();
    EXPECT_EQ(text->GetText(), "LEVEL 3") << "set when the HUD is enabled";
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
    for (auto* end : {&GameManagerBase::OnLevelCompleted, &GameManagerBase::OnLevelFailed,
                      &GameManagerBase::OnLevelFailedNoContinue}) {
        end->Raise();
        EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
        StorageManager::Instance()->SetCurrentLevel(4);
        EXPECT_EQ(text->GetText(), "LEVEL 3") << "unchanged until the reset";
        GameManagerBase::OnGameReset.Raise();
        EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
        EXPECT_EQ(text->GetText(), "LEVEL 4");
        // Returns to level 3 so the next end event starts from the same text. OnLevelReset has to
        // refresh the number too, here while the text is already showing.
        StorageManager::Instance()->SetCurrentLevel(3);
        GameManagerBase::OnLevelReset.Raise();
        EXPECT_EQ(text->GetText(), "LEVEL 3");
    }
}

TEST_F(HUDManagerTest, HintShowsAtTheStartOfLevelOneUntilThePress) {
    // Level 2 is the negative case: the same start event must leave the hint and the tutorial flag
    // off.
    for (int level : {2, 1}) {
        NewScene();
        StorageManager::Instance()->SetCurrentLevel(level);
        HUDManager* hud = MakeHud();
        Frames(1);
        GameManagerBase::OnLevelStarted.Raise();
        EXPECT_EQ(hud->HowToPlay()->ActiveSelf(), level == 1) << "level " << level;
        EXPECT_EQ(hud->TutorialActive(), level == 1) << "level " << level;
        Events().Press({540, 900});
        Frames(1);
        // The press is what closes the hint, so if it never reached the panel the next check would
        // prove nothing.
        ASSERT_TRUE(InputDown());
        EXPECT_FALSE(hud->HowToPlay()->ActiveSelf()) << "level " << level;
    }
}

TEST_F(HUDManagerTest, OpenAndCloseFadeTheWholeHud) {
    HUDManager* hud = MakeHud();
    ASSERT_EQ(IHUDManager::Current(), hud) << "the menus reach the HUD";
    engine::CanvasGroup* group = hud->CanvasGroup();
    IHUDManager::Current()->Close(true);
    // Three frames land inside the fade and ten more pass its end. A change to the fade-out
    // duration can move either check out of its window.
    Frames(3);
    EXPECT_GT(group->Alpha(), 0.0f) << "fading out over the menus' fade-out duration";
    EXPECT_LT(group->Alpha(), 1.0f);
    Frames(10);
    EXPECT_EQ(group->Alpha(), 0.0f);

    // Starts a fade-in and interrupts it partway. If Close(false) left that fade running, the
    // following frame would lift the alpha above zero again.
    hud->Open(true);
    Frames(3);
    hud->Close(false); // the fade-in is dropped
    Frames(1);
    EXPECT_EQ(group->Alpha(), 0.0f);
    hud->Open(false);
    Frames(1);
    EXPECT_EQ(group->Alpha(), 1.0f) << "at once without animation";
}

TEST_F(HUDManagerTest, TemplateWithoutItsNamedPartsIsRefused) {
    RegisterUiTypes();
    RegisterHudTypes();
    try {
        engine::InstantiateJson(Scene(), R"({"name": "HUD", "components": [{"type": "HUDManager"}],
                                             "children": [{"name": "HowToPlay"}]})",
                                "ui/BrokenHUD.json");
        ADD_FAILURE() << "a HUD without its input panel and level text was accepted";
    } catch (const engine::AssetError& e) {
        // Both missing parts must appear in one message together with the template's path, so the
        // binding has to collect its errors and not stop at the first. "HowToPlay" exists in the
        // JSON and must not be reported.
        const std::string message = e.what();
        EXPECT_NE(message.find("ui/BrokenHUD.json"), std::string::npos) << message;
        EXPECT_NE(message.find("\"Input\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"Level ID\""), std::string::npos) << message;
        EXPECT_EQ(message.find("HowToPlay"), std::string::npos) << message;
    }
}
