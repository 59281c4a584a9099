// Canvases drawn off-screen: images, a radial fill, outlined text and buttons (one greyed out by its material)
// land where their rectangles are, over the world, and steady frames allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiFixture.h"
#include "engine/render/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenWindow.h"

using namespace engine;

namespace {
// Builds canvases in an off-screen window, steps the scene so they are laid out and drawn, then
// reads pixels back or casts rays to see what ended up where. Screen540 holds the scene and its
// canvas, and BuildScreen fills that canvas with fixed widgets, which one test probes by colour
// and another redraws unchanged while counting allocations. Both check Win first, because without
// a window Root stays null and BuildScreen would dereference it. The world-space test sets up its
// own scene and camera instead.
struct Screen540 {
    Scene SceneObject{3};
    Window* Win = nullptr;
    Canvas* Root = nullptr;

    Screen540() {
        Win = test::OpenOffscreen(SceneObject, 540, 960);
        if (!Win) return;
        GameObject* go = SceneObject.CreateGameObject("Canvas");
        Root = go->AddComponent<Canvas>();
        // 540 / 1080 and 960 / 1920 are both 0.5, so the scale is the same whichever side the
        // scaler matches.
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->ReferenceResolution = {1080, 1920}; // canvas units are two pixels here
    }
    // Both anchors are the same point, so the size delta is the whole size and the position is
    // measured from that point to the pivot, which stays in the middle.
    template <class T>
    T* Add(const char* i_Name, Transform* i_Parent, Vector2 i_Anchor, Vector2 i_Position, Vector2 i_Size) {
        GameObject* go = SceneObject.CreateGameObject(i_Name, i_Parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(i_Anchor, i_Anchor);
        rt->SetSizeDelta(i_Size);
        rt->SetAnchoredPosition(i_Position);
        return go->AddComponent<T>();
    }
    Transform* Top() { return Root->GetTransform(); }
};

// A screen like the game's: a panel, a progress ring, a title and two buttons.
void BuildScreen(Screen540& s) {
    // Created first among its siblings, so the others are drawn over it. In pixels it is 450 x
    // 700, from x 45 to 495 and from y 130 to 830.
    auto* panel = s.Add<Image>("Panel", s.Top(), {0.5f, 0.5f}, {0, 0}, {900, 1400});
    panel->SetSprite(Sprite::RoundedRect(40));
    panel->Type = eImageType::Sliced;
    panel->SetColor(Color::FromBytes(30, 40, 70));

    auto* red = s.Add<Image>("Red", s.Top(), {0.5f, 0.5f}, {-250, 450}, {200, 200});
    red->SetColor(Color::Red());

    // Centred on pixel (370, 705) and 150 pixels wide, so points 30 pixels off the centre both
    // ways are well inside the circle.
    auto* ring = s.Add<Image>("Ring", s.Top(), {0.5f, 0.5f}, {200, 450}, {300, 300});
    ring->SetSprite(Sprite::Circle(128));
    ring->Type = eImageType::Filled;
    ring->FillMethod = eFillMethod::Radial360;
    ring->FillOrigin = kFillOriginRadialTop;
    ring->FillAmount = 0.25f;
    ring->SetColor(Color::Green());

    // Covers pixel rows 515 to 595, which keeps the canvas centre at row 480 free for probing the
    // bare panel.
    auto* title = s.Add<Text>("Title", s.Top(), {0.5f, 0.5f}, {0, 150}, {800, 160});
    title->SetText("LEVEL <color=#FFD700>7</color>");
    title->FontSize = 110;
    title->FontStyle = eFontStyle::Bold;
    title->Alignment = eTextAlignment::Center;
    title->OutlineWidth = 6;
    title->OutlineColor = Color::Black();

    auto* play = s.Add<Image>("Play", s.Top(), {0.5f, 0.5f}, {0, -200}, {600, 180});
    play->SetSprite(Sprite::RoundedRect(48));
    play->Type = eImageType::Sliced;
    play->SetColor(Color::FromBytes(255, 170, 0));
    play->GetGameObject()->AddComponent<Button>();
    auto* label = s.Add<Text>("Label", play->GetTransform(), {0.5f, 0.5f}, {0, 0}, {600, 180});
    label->SetText("PLAY");
    label->FontSize = 80;
    label->Alignment = eTextAlignment::Center;

    auto* grey = s.Add<Image>("NoThanks", s.Top(), {0.5f, 0.5f}, {0, -480}, {600, 180});
    grey->SetSprite(Sprite::RoundedRect(48));
    grey->Type = eImageType::Sliced;
    grey->SetColor(Color::FromBytes(40, 120, 255));
    // Only this image gets the material, so its blue turns grey while the other button keeps its
    // orange.
    auto material = std::make_shared<Material>("UI");
    material->SetFloat("_Desaturate", 1.0f);
    grey->SetMaterial(material);
    auto* wrapped = s.Add<Text>("Wrapped", s.Top(), {0.5f, 0.5f}, {0, -700}, {800, 200});
    wrapped->SetText("Watch a video to get three times the coins");
    wrapped->FontSize = 48;
    wrapped->Alignment = eTextAlignment::Top;
}
} // namespace

TEST(CanvasDrawing, DrawsImagesFillsTextAndButtons) {
    Screen540 s;
    ASSERT_NE(s.Win, nullptr);
    BuildScreen(s);
    for (int i = 0; i < 3; ++i) s.SceneObject.Step(1.0f / 60.0f);
    test::Frame f;
    ASSERT_TRUE(f.Read(*s.Win));
    // Saving a picture is optional: with the variable unset the test goes straight to its pixel
    // checks.
    if (const char* path = std::getenv("GEARSAW_UI_PNG")) {
        EXPECT_TRUE(s.Win->SaveScreenshot(path));
    }

    // Canvas units are half a pixel: the canvas centre is (270, 480).
    EXPECT_TRUE(test::Near(f.At(270 - 125, 480 + 225), Color::Red())) << "the red square";
    // The radial fill shows its top-right quarter only.
    EXPECT_TRUE(test::Near(f.At(270 + 100 + 30, 480 + 225 + 30), Color::Green())) << "inside the fill";
    // The mirror image of the point above, in the top-left quarter: it would be green too if the
    // fill ran the other way or covered the whole circle.
    EXPECT_FALSE(test::Near(f.At(270 + 100 - 30, 480 + 225 + 30), Color::Green())) << "outside the fill";
    // The button's centre is at row 380 and its half height is 45 pixels, so row 420 is inside the
    // top edge but above the label's letters.
    EXPECT_TRUE(test::Near(f.At(270, 480 - 100 + 40), Color::FromBytes(255, 170, 0), 0.06f)) << "the button";
    // The greyed-out button is grey: its channels are equal.
    const Color g = f.At(270 + 120, 480 - 240);
    // The image's own colour has red 40 and blue 255, so the channels can only meet if the
    // material's desaturation reached the draw.
    EXPECT_NEAR(g.r, g.b, 0.03f);
    EXPECT_NEAR(g.r, g.g, 0.03f);
    // The panel's rounded corner leaves the background showing through.
    EXPECT_TRUE(test::Near(f.At(270, 480), Color::FromBytes(30, 40, 70), 0.03f)) << "the panel";
    // Pixel (46, 829) is one pixel in from the panel's top-left corner at (45, 830): inside the
    // rectangle, but cut away by the rounding.
    EXPECT_FALSE(test::Near(f.At(270 - 224, 480 + 349), Color::FromBytes(30, 40, 70), 0.03f)) << "the corner";
}

TEST(CanvasDrawing, SteadyFramesAllocateNothing) {
    Screen540 s;
    ASSERT_NE(s.Win, nullptr);
    BuildScreen(s);
    // Warm-up frames: whatever is allocated on first use has to happen here, before the counting
    // starts.
    for (int i = 0; i < 30; ++i) s.SceneObject.Step(1.0f / 60.0f);
    test::StartCountingAllocations();
    for (int i = 0; i < 30; ++i) s.SceneObject.Step(1.0f / 60.0f);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

// A world-space canvas is drawn and hit through the main camera.
TEST(CanvasDrawing, WorldSpaceCanvasesUseTheMainCamera) {
    Scene scene{1};
    Window* w = test::OpenOffscreen(scene, 400, 300);
    ASSERT_NE(w, nullptr);
    GameObject* eye = scene.CreateGameObject("Camera");
    // The scene's only camera carries this tag, and Camera::Main() below has to return it.
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    GameObject* board = scene.CreateGameObject("Board");
    auto* canvas = board->AddComponent<Canvas>();
    canvas->RenderMode = eRenderMode::WorldSpace;
    // The rectangle was not added by hand: it is there once the Canvas has been added, so the
    // canvas must come first.
    board->GetComponent<RectTransform>()->SetSizeDelta({4, 2}); // world units
    board->GetTransform()->SetPosition({1, 0, 0});
    board->GetTransform()->SetEulerAngles({0, 30, 0});
    board->AddComponent<Image>()->SetColor(Color::Red());
    GameObject* label = scene.CreateGameObject("Label", board->GetTransform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 1}); // the upper half
    rt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("World");
    text->FontSize = 0.6f;
    for (int i = 0; i < 2; ++i) scene.Step(1.0f / 60.0f);

    // The board's local y runs from -1 to 1 and the label takes 0 to 1, so y 0.5 falls on the
    // label and y -0.6 on the bare board.
    const Vector3 upper = Camera::Main()->WorldToScreenPoint(board->GetTransform()->TransformPoint({0, 0.5f, 0}));
    const Vector3 lower = Camera::Main()->WorldToScreenPoint(board->GetTransform()->TransformPoint({1, -0.6f, 0}));
    EventSystem& events = scene.Module<EventSystem>();
    EXPECT_EQ(events.Raycast({upper.x, upper.y}), label);
    EXPECT_EQ(events.Raycast({lower.x, lower.y}), board);
    EXPECT_EQ(events.Raycast({20, 20}), nullptr);
    test::Frame f;
    ASSERT_TRUE(f.Read(*w));
    // The lower point is clear of the label, so no letter can cover the red there.
    EXPECT_TRUE(test::Near(f.At(lower), Color::Red()));
}
