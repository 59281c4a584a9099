// Button colour transitions: the target graphic's tint fades to the state's colour over the fade duration on real
// time (also while the game is paused), and disabling fades it to the disabled colour.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/platform/Input.h"

using namespace engine;

namespace {
void ExpectGrey(Color c, float v, const char* i_When) {
    EXPECT_NEAR(c.r, v, 1e-4f) << i_When;
    EXPECT_NEAR(c.g, v, 1e-4f) << i_When;
    EXPECT_NEAR(c.b, v, 1e-4f) << i_When;
}
} // namespace

TEST(ButtonColors, TintFadesOverTheFadeDurationOnRealTime) {
    uitest::UiScene ui(1000, 1000);
    ui.SceneObject.Module<Input>().SetTouchSupported(true); // a phone: nothing hovers once the finger is up
    RectTransform* rt = ui.AddRect("Button", ui.Root(), {0, 0}, {500, 500}, {200, 100});
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    auto* button = rt->GetGameObject()->AddComponent<Button>();
    button->Colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->Colors.DisabledColor = {0.2f, 0.2f, 0.2f, 1};
    button->Colors.ColorMultiplier = 1.0f;
    button->Colors.FadeDuration = 0.1f;
    Time::SetTimeScale(0.0f); // menus run while the game is paused
    ui.Step(0.05f);
    ExpectGrey(image->Tint(), 1.0f, "idle");

    ui.Events->Press({500, 500});
    ui.Step(0.05f);
    EXPECT_EQ(button->CurrentState(), eSelectionState::Pressed);
    ExpectGrey(image->Tint(), 0.75f, "half way into the press");
    ui.Step(0.05f);
    ExpectGrey(image->Tint(), 0.5f, "pressed");
    ui.Step(0.05f);
    ExpectGrey(image->Tint(), 0.5f, "held");

    ui.Events->Release({500, 500});
    ui.Step(0.025f);
    ExpectGrey(image->Tint(), 0.625f, "a quarter of the way back");
    ui.Step(0.1f);
    ExpectGrey(image->Tint(), 1.0f, "released");

    button->SetInteractable(false);
    ui.Step(0.05f);
    EXPECT_EQ(button->CurrentState(), eSelectionState::Disabled);
    ExpectGrey(image->Tint(), 0.6f, "half way to disabled");
    EXPECT_EQ(image->GetColor(), Color::White()); // the graphic's own colour is left alone
}

TEST(ButtonColors, MultiplierScalesTheStateColour) {
    uitest::UiScene ui(1000, 1000);
    RectTransform* rt = ui.AddRect("Button", ui.Root(), {0, 0}, {500, 500}, {200, 100});
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    auto* button = rt->GetGameObject()->AddComponent<Button>();
    button->Colors.NormalColor = {0.4f, 0.4f, 0.4f, 1};
    button->Colors.ColorMultiplier = 2.0f;
    button->Colors.FadeDuration = 0.0f; // no fade: at once
    ui.Step();
    ExpectGrey(image->Tint(), 0.8f, "normal, doubled");
}
