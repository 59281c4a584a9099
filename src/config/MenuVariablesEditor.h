// The menus section of the game configuration: end-screen timings, button animations, the consent screen and the
// screen fades.
#pragma once
#include <string>

#include "core/ReflectFwd.h"
#include "core/eButtonScaleAnim.h"
#include "engine/tween/Ease.h"

/// The consent screen: whether consent is asked for, its two addresses (set with the configuration, never built
/// into the program) and its texts.
class GDPRData {
public:
    class TextData {
    public:
        std::string TitleText = "We've updated our Terms";
        std::string TermsOfServiceLinkText = "Terms of Service";
        std::string PrivacyPolicyLinkText = "Privacy Policy";
        std::string AgreeConditionText = "By tapping \"Accept\" you agree to them";
        std::string AcceptButtonText = "Accept";

        static void Reflect(engine::FieldList<TextData>& f);
    };

    bool IsGDPRRequired = false;
    std::string PrivacyPolicyURL;
    std::string TermsOfServiceURL;
    TextData Text;

    static void Reflect(engine::FieldList<GDPRData>& f);
};

class MenuVariablesEditorBase {
public:
    /// The welcome screen shows a settings button instead of a vibration button.
    bool UseScreenSettings = false;
    /// After a declined revive, show the failed screen instead of resetting at once.
    bool OpenLevelFailedScreenAfterReviveScreen = false;
    /// Seconds before the decline button of an end screen shows, and of its fade-in.
    float TimeToShowNoThanks = 2.0f;
    float ShowNoThanksDuration = 1.0f;
    engine::eEase ShowNoThanksEase = engine::eEase::InOutQuad;
    /// Seconds of one swing of the reward-multiplier needle.
    float RV_NeedleRotationDuration = 1.3f;
    engine::eEase RV_NeedleRotationEase = engine::eEase::InSine;
    /// Seconds a screen's buttons stay blocked by a timer.
    float RV_ButtonBlockDuration = 3.0f;
    bool ExtendedButtonCanDoScaleAnim = false;
    bool ExtendedButtonCanDoHaptics = false;
    eButtonScaleAnim ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    float ExtendedButtonPunchScale = 0.2f;
    float ExtendedButtonPunchScaleDuration = 0.25f;
    int ExtendedButtonPunchScaleVibrato = 7;
    float ExtendedButtonPunchScaleElasticity = 0.66f;
    engine::eEase ExtendedButtonPunchScaleEaseIn = engine::eEase::OutBack;
    engine::eEase ExtendedButtonPunchScaleEaseOut = engine::eEase::OutCubic;
    /// Seconds the revive offer stays open.
    float TimeToAllowRevive = 10.0f;
    GDPRData GDPR;
};

class MenuVariablesEditor : public MenuVariablesEditorBase {
public:
    /// Seconds of a screen's fade-in and fade-out.
    float ScreenFadeInDuration = 0.25f;
    float ScreenFadeOutDuration = 0.15f;

    static void Reflect(engine::FieldList<MenuVariablesEditor>& f);
};
