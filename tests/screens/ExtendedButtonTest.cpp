// The extended button: set-up once per reset, the disabled look and its material, press feedback (punch, scale,
// haptic, UI click) behind the configuration's switches, and the fade-in button's delayed interactivity.
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "config/GameConfig.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Synth.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/Managers.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButtonModuleBehaviour.h"
#include "widgets/ExtendedButton_FadeAnim.h"

using namespace engine;

namespace {

// SetUp gives a test a sleeping canvas. The test hangs buttons on it, sets their fields, binds and
// wakes them, and then calls Setup, without which a button does not react. Input comes in two
// forms: Tap for a full click, Press for one half of it.
class ExtendedButtonTest : public uitest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        MakeCanvas();
    }
    /// A button with an icon image and a label, bound and awake.
    ExtendedButton* MakeButton(const std::string& i_Name = "Button", Vector2 i_Position = {}) {
        ExtendedButton* button = AddButton(i_Name, m_Canvas, i_Position);
        // The icon is pure red, so a tint can be read off directly: half grey turns red 1 into 0.5
        // and leaves the zero channels alone.
        Place("Icon", button->GetGameObject(), {-100, 0}, {80, 80})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
        return button;
    }
    void Go() {
        // Binding comes before activation, so the references are in place when the components
        // wake.
        Bind(m_Canvas);
        m_Canvas->SetActive(true);
    }
    Image* Icon(ExtendedButton* i_Button) {
        return i_Button->GetGameObject()->FindDescendant("Icon")->GetComponent<Image>();
    }
    Text* Label(ExtendedButton* i_Button) {
        return i_Button->GetGameObject()->FindDescendant("Label")->GetComponent<Text>();
    }
    // Calls one pointer handler directly, which lets a test look at the button while it is held
    // down.
    static void Press(ExtendedButton* i_Button, bool i_Down) {
        PointerEventData e;
        if (i_Down)
            i_Button->OnPointerDown(e);
        else
            i_Button->OnPointerUp(e);
    }
    // The live shared configuration: a switch changed after the button has woken still counts at
    // its next press.
    MenuVariablesEditor& Menus() { return GameConfig::Instance()->Menus; }
};

} // namespace

TEST_F(ExtendedButtonTest, SetupTakesEffectOncePerReset) {
    ExtendedButton* button = MakeButton();
    Go();
    std::vector<std::string> clicks;
    button->Setup([&] { clicks.push_back("first"); });
    // Setup has no effect on a button that is already set up, so this handler is dropped;
    // ResetState clears IsSetup and opens the way for the third.
    button->Setup([&] { clicks.push_back("second"); });
    Tap(button);
    EXPECT_EQ(clicks, std::vector<std::string>{"first"});

    button->ResetState();
    EXPECT_FALSE(button->IsSetup);
    Tap(button);
    EXPECT_EQ(clicks.size(), 1u) << "a reset button does not react";
    button->Setup([&] { clicks.push_back("third"); });
    Tap(button);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "third"})) << "the reset dropped the first handler";
}

TEST_F(ExtendedButtonTest, InteractivityChangesAreToldWhyAndAResetKeepsTheLook) {
    ExtendedButton* button = MakeButton();
    Go();
    std::vector<std::string> heard;
    // Records the new value and the reason as a number. The default reason shows as 0 and
    // RV_Availability as 2, so changing the order of the enum breaks the expected texts.
    auto note = [&](bool v, eButtonInteractivityChangeReason r) {
        heard.push_back(std::string(v ? "on " : "off ") + std::to_string(int(r)));
    };
    button->Setup([] {}, {}, {}, {}, {}, {}, note);
    button->SetInteractable(true); // no change, nothing to tell
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrState(), eButtonState::Disabled);
    button->SetInteractable(true, eButtonInteractivityChangeReason::RV_Availability);
    EXPECT_EQ(heard, (std::vector<std::string>{"off 0", "on 2"}));

    heard.clear();
    // The reset turns interactivity off without entering the disabled state: the colours stay, and
    // the handler, which would have noted an "off", hears nothing.
    button->ResetState();
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(button->CurrState(), eButtonState::Normal) << "a reset leaves the look as it was";
    EXPECT_EQ(Icon(button)->GetColor(), Color(1, 0, 0, 1));
    EXPECT_TRUE(heard.empty()) << "a reset tells no handler";
}

TEST_F(ExtendedButtonTest, TheDisabledLookTintsItsGraphicsAndGreysOutOnlyItsOwnMaterial) {
    // Both buttons are authored with one material. They must work on copies, since greying the
    // shared one would turn B grey along with A.
    auto shared = std::make_shared<Material>("UI");
    ExtendedButton* a = MakeButton("A", {0, 300});
    ExtendedButton* b = MakeButton("B", {0, -300});
    for (ExtendedButton* button : {a, b}) {
        button->MaterialOverride = shared;
        button->Colors.DisabledColor = {0.5f, 0.5f, 0.5f, 1.0f};
        Label(button)->OutlineWidth = 4;
        Label(button)->OutlineColor = {0, 0, 1, 1};
        Label(button)->SetColor({1, 1, 0, 1});
    }
    Go();
    a->Setup([] {});
    b->Setup([] {});
    ASSERT_NE(a->OriginalImage()->GetMaterial(), b->OriginalImage()->GetMaterial()) << "each button has its copy";

    a->SetInteractable(false);
    EXPECT_FLOAT_EQ(a->OriginalImage()->DesaturateAmount(), 1.0f);
    EXPECT_FLOAT_EQ(b->OriginalImage()->DesaturateAmount(), 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Desaturate"), 0.0f) << "the authored material is untouched";
    // The disabled colour multiplies the authored one per channel, outline included: red 1 becomes
    // 0.5, yellow becomes (0.5, 0.5, 0), and alpha stays 1.
    EXPECT_EQ(Icon(a)->GetColor(), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Label(a)->GetColor(), Color(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(Label(a)->OutlineColor, Color(0, 0, 0.5f, 1));
    EXPECT_EQ(a->OriginalImage()->GetColor(), Color::White()) << "the button's own image is tinted by the button";
    EXPECT_EQ(Icon(b)->GetColor(), Color(1, 0, 0, 1));

    a->SetInteractable(false); // applied again: the stored colours are not captured from the grey look
    // A second capture would have stored red 0.5, and enabling would then bring back 0.5 in place
    // of 1.
    a->SetInteractable(true);
    EXPECT_FLOAT_EQ(a->OriginalImage()->DesaturateAmount(), 0.0f);
    EXPECT_EQ(Icon(a)->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(Label(a)->GetColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(Label(a)->OutlineColor, Color(0, 0, 1, 1));
}

TEST_F(ExtendedButtonTest, ModulesGiveTheirGraphicsTheDisabledLook) {
    ExtendedButton* button = MakeButton();
    button->Colors.DisabledColor = {0.5f, 0.5f, 0.5f, 1};
    Image* icon = Icon(button);
    icon->GetGameObject()->AddComponent<ExtendedButtonModuleBehaviour>(); // colour multiply, the button's colours
    Go();
    button->Setup([] {});
    button->SetInteractable(false);
    // Red 0.5 also shows that button and module do not both tint the icon, which would give 0.25.
    EXPECT_EQ(icon->GetColor(), Color(0.5f, 0, 0, 1));
    auto* module = icon->GetGameObject()->GetComponent<ExtendedButtonModuleBehaviour>();
    EXPECT_EQ(module->CurrState(), eButtonState::Disabled);
    EXPECT_EQ(module->ColorStates().DisabledColor, Color(0.5f, 0.5f, 0.5f, 1)) << "copied from the button";
    button->SetInteractable(true);
    EXPECT_EQ(icon->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(ExtendedButtonTest, APressPunchesOnlyWithBothSwitchesOnAndWhileInteractable) {
    struct Case {
        bool global, own, interactable, punches;
    };
    // The first row has all three conditions on, and each later row turns off one of them, so any
    // single one is enough to stop the punch.
    for (auto c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                   Case{true, true, false, false}}) {
        NewScene();
        MakeCanvas();
        ExtendedButton* button = MakeButton();
        button->CanDoScaleAnim = c.own;
        Go();
        Menus().ExtendedButtonCanDoScaleAnim = c.global;
        button->Setup([] {});
        button->SetInteractable(c.interactable);
        Press(button, true);
        // Six frames, a tenth of a second, land inside the punch, where the scale differs from
        // one.
        Frames(6);
        Transform* t = button->GetTransform();
        EXPECT_EQ(Tween::IsTweening(t), c.punches) << c.global << c.own << c.interactable;
        EXPECT_EQ(!(t->LocalScale() == Vector3::One()), c.punches) << c.global << c.own << c.interactable;
        if (!c.punches) continue;
        Press(button, false);
        EXPECT_EQ(t->LocalScale(), Vector3::One()) << "the release snaps the scale back at once";
        EXPECT_TRUE(Tween::IsTweening(t)) << "and lets the punch play out";
        // By now the rest of the punch has run out, and its end must not leave a changed scale
        // behind.
        Frames(20);
        EXPECT_EQ(t->LocalScale(), Vector3::One());
    }
}

TEST_F(ExtendedButtonTest, ScaleInOutGrowsOnPressAndShrinksBackOnRelease) {
    ExtendedButton* button = MakeButton();
    Go();
    Menus().ExtendedButtonCanDoScaleAnim = true;
    Menus().ExtendedButtonScaleAnimType = eButtonScaleAnim::ScaleInOut;
    // The press grows the button to 1 + 0.1 = 1.1 and holds it there until the release, unlike the
    // punch, which returns by itself.
    Menus().ExtendedButtonPunchScale = 0.1f;
    button->Setup([] {});
    Press(button, true);
    Frames(20);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3::One() * 1.1f);
    Press(button, false);
    Frames(20);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3::One());

    // Both fields take effect at the next press, so no new Setup is needed. The custom scale is
    // used as it stands on each axis, and the 0.1 above no longer matters.
    button->ScaleSizeType = eButtonScaleSizeType::CustomScale;
    button->CustomScale = {1.3f, 0.9f, 1.0f};
    Press(button, true);
    Frames(20);
    EXPECT_EQ(button->GetTransform()->LocalScale(), Vector3(1.3f, 0.9f, 1.0f));
}

TEST_F(ExtendedButtonTest, APressPlaysAHapticOnlyWhenEverySwitchAllowsIt) {
    struct Case {
        bool global, own, registry, vibration, interactable, plays;
    };
    // Five conditions: one row with all of them on, then one row for each with just that one off.
    for (auto c : {Case{true, true, true, true, true, true}, Case{false, true, true, true, true, false},
                   Case{true, false, true, true, true, false}, Case{true, true, false, true, true, false},
                   Case{true, true, true, false, true, false}, Case{true, true, true, true, false, false}}) {
        NewScene();
        MakeCanvas();
        GameObject* managers = Scene().CreateInactiveGameObject("Managers");
        managers->AddComponent<Managers>()->IsHapticEnabled = c.registry;
        Scene().CreateGameObject("Haptics", managers->GetTransform())->AddComponent<HapticManager>();
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        ExtendedButton* button = MakeButton();
        button->CanDoHaptics = c.own;
        button->HapticType = eHapticType::HeavyImpact;
        Start({managers, m_Canvas});
        Haptics& haptics = Scene().Module<Haptics>();
        // With no device the module still counts what it was asked to play, which is what the
        // checks read.
        haptics.SetDevice(nullptr);
        Menus().ExtendedButtonCanDoHaptics = c.global;
        StorageManager::Instance()->SetIsVibrationOn(c.vibration);
        button->Setup([] {});
        button->SetInteractable(c.interactable);
        Press(button, true);
        // The release is sent too, so a count of one shows that it plays nothing of its own.
        Press(button, false);
        EXPECT_EQ(haptics.PlayCount(), c.plays ? 1 : 0)
            << c.global << c.own << c.registry << c.vibration << c.interactable;
        if (c.plays) {
            EXPECT_EQ(haptics.LastPlayed(), int(eHapticType::HeavyImpact));
        }
    }
}

TEST_F(ExtendedButtonTest, APressOfAnInteractableButtonPlaysTheUIClick) {
    GameObject* soundObject = Scene().CreateInactiveGameObject("Sound");
    auto* sound = soundObject->AddComponent<SoundManager>();
    sound->UIClickSFX = SynthClips::Get(eSynthClip::UIClick);
    sound->SFXUIAudioSource = Scene().CreateGameObject("UI", soundObject->GetTransform())->AddComponent<AudioSource>();
    ExtendedButton* button = MakeButton();
    Start({soundObject, m_Canvas});
    button->Setup([] {});
    // The silent case goes first: after a click the source could still be sounding and the check
    // would say nothing.
    button->SetInteractable(false);
    Press(button, true);
    EXPECT_FALSE(sound->SFXUIAudioSource->IsPlaying());
    button->SetInteractable(true);
    Press(button, true);
    EXPECT_TRUE(sound->SFXUIAudioSource->IsPlaying());
}

TEST_F(ExtendedButtonTest, AFadeInButtonTurnsInteractableAfterItsRealTimeDelayUnlessResetBefore) {
    struct Case {
        float resetAt; // seconds of real time; negative: never
        bool interactable;
    };
    for (auto c : {Case{-1, true}, Case{0.5f, false}}) {
        NewScene();
        MakeCanvas();
        auto* button = AddButton<ExtendedButton_FadeAnim>("Fade", m_Canvas);
        // The group whose alpha the fade drives is added before Go, so it is there when the button
        // is bound and woken.
        button->GetGameObject()->AddComponent<CanvasGroup>();
        Go();
        Time::SetTimeScale(0.0f); // the delay runs on real time
        int turnedOn = 0;
        button->Setup(
            TweenData{1.0f, 0.5f, eEase::Linear, 0}, [] {}, {}, {}, {}, {}, {},
            [&](bool v, eButtonInteractivityChangeReason) { turnedOn += v ? 1 : 0; });
        auto* group = button->GetGameObject()->GetComponent<CanvasGroup>();
        EXPECT_FALSE(button->Interactable());
        // The button is invisible as soon as Setup returns, with no frame stepped.
        EXPECT_EQ(group->Alpha(), 0.0f);
        // 180 frames are three seconds, enough for delay and fade. The reset in frame int(0.5 *
        // 60) = 30 comes before that frame's check, and a negative resetAt skips it.
        for (int frame = 1; frame <= 180; ++frame) {
            Frames(1);
            if (c.resetAt >= 0 && frame == int(c.resetAt * 60)) button->ResetState();
            if (frame == 30) {
                EXPECT_FALSE(button->Interactable()) << "before the delay";
            }
        }
        EXPECT_EQ(button->Interactable(), c.interactable) << "reset at " << c.resetAt;
        // Counts calls with true: one when the delay ends by itself, none when the reset came
        // first. The fade is not part of what the reset cancels.
        EXPECT_EQ(turnedOn, c.interactable ? 1 : 0) << "reset at " << c.resetAt;
        EXPECT_EQ(group->Alpha(), 1.0f) << "the fade plays out either way";
    }
}
