// Button colour transitions: the target graphic's tint fades to the state's colour over the fade duration on real
// time (also while the game is paused), and disabling fades it to the disabled colour; the canvas groups above
// decide whether it can be used.
#include <gtest/gtest.h>

#include <functional>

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

// A button keeps what the canvas groups above it allow until a group's flags or the hierarchy change; each of
// those reaches the button's state on the next frame.
TEST(ButtonGroups, TheKeptAnswerOfTheGroupsFollowsTheirChangesAndTheHierarchy) {
    uitest::UiScene ui(1000, 1000);
    GameObject* panel = ui.AddRect("Panel", ui.Root(), {0.5f, 0.5f}, {0, 0}, {400, 400})->GetGameObject();
    GameObject* locked = ui.AddRect("Locked", ui.Root(), {0.5f, 0.5f}, {0, 0}, {400, 400})->GetGameObject();
    auto* outer = panel->AddComponent<CanvasGroup>();
    locked->AddComponent<CanvasGroup>()->SetInteractable(false);
    RectTransform* rt = ui.AddRect("Button", panel->GetTransform(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    rt->GetGameObject()->AddComponent<Image>();
    auto* button = rt->GetGameObject()->AddComponent<Button>();
    auto* inner = rt->GetGameObject()->AddComponent<CanvasGroup>();
    ui.Step();
    ASSERT_EQ(button->CurrentState(), eSelectionState::Normal);

    const struct {
        const char* Change;
        std::function<void()> Do;
        eSelectionState Expected;
    } changes[] = {
        {"the panel's group locks", [&] { outer->SetInteractable(false); }, eSelectionState::Disabled},
        {"the button's group ignores the panel's", [&] { inner->SetIgnoreParentGroups(true); },
         eSelectionState::Normal},
        {"and locks itself", [&] { inner->SetInteractable(false); }, eSelectionState::Disabled},
        {"the button's group is switched off", [&] { inner->SetEnabled(false); }, eSelectionState::Disabled},
        {"the panel's group is switched off", [&] { outer->SetEnabled(false); }, eSelectionState::Normal},
        {"moved under a locked group", [&] { rt->GetTransform()->SetParent(locked->GetTransform(), false); },
         eSelectionState::Disabled},
        {"moved back", [&] { rt->GetTransform()->SetParent(panel->GetTransform(), false); }, eSelectionState::Normal},
        {"a locked group added to the panel", [&] { panel->AddComponent<CanvasGroup>()->SetInteractable(false); },
         eSelectionState::Disabled},
    };
    for (const auto& change : changes) {
        change.Do();
        ui.Step();
        EXPECT_EQ(button->CurrentState(), change.Expected) << change.Change;
        EXPECT_EQ(button->IsInteractable(), change.Expected != eSelectionState::Disabled) << change.Change;
    }
}
