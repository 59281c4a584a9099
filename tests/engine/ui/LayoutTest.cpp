// Anchored layout: a stretched panel, a corner badge with its own pivot and a child anchored to the panel's bottom
// edge land on the right pixels for several screens and both width/height match settings of the scaler; changes
// that reach rectangles from outside their setters are laid out at the next frame.
#include <functional>

#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {
void ExpectCorners(RectTransform* i_Rect, Vector2 i_BottomLeft, Vector2 i_TopRight, const char* i_Case) {
    Vector3 c[4];
    i_Rect->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, i_BottomLeft.x, 1e-2f) << i_Case << " " << i_Rect->Name();
    EXPECT_NEAR(c[0].y, i_BottomLeft.y, 1e-2f) << i_Case << " " << i_Rect->Name();
    EXPECT_NEAR(c[2].x, i_TopRight.x, 1e-2f) << i_Case << " " << i_Rect->Name();
    EXPECT_NEAR(c[2].y, i_TopRight.y, 1e-2f) << i_Case << " " << i_Rect->Name();
}
} // namespace

TEST(RectLayout, AnchorsPivotsAndSizesFollowTheScreenAndScaler) {
    uitest::UiScene ui;
    auto* scaler = ui.CanvasComponent->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->ReferenceResolution = {1080, 1920};

    // Stretched over the canvas, 10/20 in from the bottom left and 30/40 in from the top right.
    GameObject* panelObject = ui.SceneObject.CreateGameObject("Panel", ui.Root());
    auto* panel = panelObject->AddComponent<RectTransform>();
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    // 200 x 100 in the top-right corner, pivot on its own top-right corner, 50 in from both edges.
    RectTransform* badge = ui.AddRect("Badge", ui.Root(), {1, 1}, {-50, -50}, {200, 100});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-50, -50});
    // Standing on the panel's bottom edge, centred, 10 above it.
    RectTransform* child = ui.AddRect("Child", panelObject->GetTransform(), {0.5f, 0}, {0, 10}, {100, 50});
    child->SetPivot({0.5f, 0});
    child->SetAnchoredPosition({0, 10});

    struct Case {
        int Width, Height;
        float Match, Scale;
        Vector2 PanelMin, PanelMax, BadgeMin, BadgeMax, ChildMin, ChildMax;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1, {10, 20}, {1050, 1880}, {830, 1770}, {1030, 1870}, {480, 30}, {580, 80}},
        // Twice the reference width: matched on width everything doubles; on height nothing scales.
        {2160, 1920, 0, 2, {20, 40}, {2100, 1840}, {1660, 1620}, {2060, 1820}, {960, 60}, {1160, 160}},
        {2160, 1920, 1, 1, {10, 20}, {2130, 1880}, {1910, 1770}, {2110, 1870}, {1020, 30}, {1120, 80}},
        // Half the reference height, matched on height: everything halves.
        {540, 960, 1, 0.5f, {5, 10}, {525, 940}, {415, 885}, {515, 935}, {240, 15}, {290, 40}},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.Width) + "x" + std::to_string(c.Height) + " match " + std::to_string(c.Match);
        Screen::SetSize(c.Width, c.Height);
        scaler->MatchWidthOrHeight = c.Match;
        ui.Step(); // the event system lays canvases out before routing pointers
        EXPECT_FLOAT_EQ(ui.CanvasComponent->ScaleFactor(), c.Scale) << name;
        ExpectCorners(panel, c.PanelMin, c.PanelMax, name.c_str());
        ExpectCorners(badge, c.BadgeMin, c.BadgeMax, name.c_str());
        ExpectCorners(child, c.ChildMin, c.ChildMax, name.c_str());
        // The authored values stay as they were: only the derived rectangles follow the screen.
        EXPECT_EQ(badge->AnchoredPosition(), Vector2(-50, -50)) << name;
        EXPECT_EQ(panel->OffsetMin(), Vector2(10, 20)) << name;
    }
}

TEST(RectLayout, ScalerBlendsWidthAndHeightRatiosGeometrically) {
    CanvasScaler scaler;
    scaler.ReferenceResolution = {1000, 1000};
    scaler.MatchWidthOrHeight = 0.5f;
    // Width ratio 4, height ratio 1: halfway in log space is 2, not the arithmetic 2.5.
    EXPECT_NEAR(scaler.ComputeScaleFactor({4000, 1000}), 2.0f, 1e-5f);
    scaler.ScaleMode = eScaleMode::ConstantPixelSize;
    scaler.ScaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({4000, 1000}), 1.5f);
}

// Animators move UI objects by their transforms; the anchored position reads the move back and keeps it through
// a change of the screen.
TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    uitest::UiScene ui(1000, 1000);
    RectTransform* r = ui.AddRect("Item", ui.Root(), {0, 0}, {100, 100}, {50, 50});
    ui.Step();
    r->GetTransform()->SetPosition({300, 200, 0}); // screen pixels: the canvas's world units
    EXPECT_EQ(r->AnchoredPosition(), Vector2(300, 200));
    Screen::SetSize(2000, 1000);
    ui.Step();
    EXPECT_EQ(r->GetTransform()->Position(), Vector3(300, 200, 0)); // bottom-left anchored: the same pixels
}

// A label stretched over a panel whose pivot is not its centre covers the panel exactly: a new rectangle starts on
// its anchors, not where the parent's pivot happens to be.
TEST(RectLayout, ANewRectangleStartsOnItsAnchors) {
    uitest::UiScene ui(1000, 1000);
    RectTransform* panel = ui.AddRect("Panel", ui.Root(), {0.5f, 1}, {0, -20}, {600, 120});
    panel->SetPivot({0.5f, 1});
    GameObject* labelObject = ui.SceneObject.CreateGameObject("Label", panel->GetTransform());
    auto* label = labelObject->AddComponent<RectTransform>();
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    ui.Step();
    Vector3 p[4], l[4];
    panel->GetWorldCorners(p);
    label->GetWorldCorners(l);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l[i], p[i]) << "corner " << i;
    EXPECT_EQ(p[1], Vector3(200, 980, 0)); // top left: 20 below the top, 600 wide around the centre
}

// The canvas lays everything out again only after a change; each change here moves a rectangle without going
// through its setters, so a skipped pass would leave it where it was.
TEST(RectLayout, ChangesOutsideTheSettersAreLaidOutAtTheNextFrame) {
    uitest::UiScene ui(1000, 1000);
    auto* scaler = ui.CanvasComponent->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->ScaleMode = eScaleMode::ConstantPixelSize;
    RectTransform* panel = ui.AddRect("Panel", ui.Root(), {0, 0}, {0, 0}, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    RectTransform* side = ui.AddRect("Side", ui.Root(), {0, 0}, {0, 0}, {0, 0});
    side->SetAnchors({0, 0}, {0.5f, 1});
    // 100 x 100 in the panel's top-right corner, its centre 50 in from both edges.
    RectTransform* badge = ui.AddRect("Badge", panel->GetTransform(), {1, 1}, {-50, -50}, {100, 100});
    // Under an object without a rectangle of its own (yet), centred on its top-right corner.
    GameObject* holder = ui.SceneObject.CreateGameObject("Holder", panel->GetTransform());
    RectTransform* chip = ui.AddRect("Chip", holder->GetTransform(), {1, 1}, {-50, -50}, {100, 100});
    ui.Step();
    ExpectCorners(badge, {900, 900}, {1000, 1000}, "at first");

    struct Case {
        const char* name;
        std::function<void()> change;
        RectTransform* rect;
        Vector2 min, max;
    };
    const Case cases[] = {
        {"the window is resized", [] { Screen::SetSize(2000, 1000); }, badge, {1900, 900}, {2000, 1000}},
        // Canvas units: 1000 x 500 at two pixels each.
        {"the canvas scale changes", [&] { scaler->ScaleFactor = 2; }, badge, {1800, 800}, {2000, 1000}},
        {"the badge moves to the side panel",
         [&] { badge->GetTransform()->SetParent(side->GetTransform(), false); },
         badge,
         {800, 800},
         {1000, 1000}},
        // The holder's new 100 x 100 rectangle sits in the middle of the panel; the chip is centred on its corner.
        {"a rectangle is added above the chip",
         [&] { holder->AddComponent<RectTransform>(); },
         chip,
         {900, 400},
         {1100, 600}},
    };
    for (const Case& c : cases) {
        c.change();
        ui.Step();
        ExpectCorners(c.rect, c.min, c.max, c.name);
    }

    ASSERT_TRUE(Font::Get(eFontStyle::Normal).IsValid()) << "DejaVu Sans (fonts-dejavu-core) is missing";
    auto* label =
        ui.AddRect("Label", ui.Root(), {0.5f, 0.5f}, {0, 0}, {200, 300})->GetGameObject()->AddComponent<Text>();
    label->FontSize = 40;
    label->SetText("one");
    ui.Step();
    EXPECT_EQ(label->LineCount(), 1);
    label->SetText("one two three four five six");
    ui.Step();
    EXPECT_GT(label->LineCount(), 2) << "a longer text wraps in the same rectangle";
}
