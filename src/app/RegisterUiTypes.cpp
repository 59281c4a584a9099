/*
 * Describes the template fields of the menus, buttons, animators and sounds, and registers their
 * components. Types with a common base fill their list in layers: a shared helper adds the base
 * keys (ReflectScreen, ReflectButton or ReflectAnimator) and the type then adds its own. Most
 * values go straight into a member, but a button's interactable flag and target graphic need
 * custom readers, the latter turning an object name into a pointer. RegisterUiTypes installs the
 * enumeration names first, so that templates can be read by name afterwards.
 */
#include "app/RegisterUiTypes.h"

#include <string>

#include "app/AnimatorFields.h"

#include "animators/AnchorMover.h"
#include "animators/Mover.h"
#include "animators/Rotator.h"
#include "animators/Scaler.h"
#include "animators/TextBlinker.h"
#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioTypes.h"
#include "engine/render/RenderAssets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAssets.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "menus/MenuManager.h"
#include "menus/MenuScreensRefs.h"
#include "screens/Button_ClaimMoney_RV_1.h"
#include "screens/InteractionManager.h"
#include "screens/PauseInput.h"
#include "screens/QualityChoice.h"
#include "screens/RateUsPopUp.h"
#include "screens/Screen_GDPR.h"
#include "screens/Screen_LevelCompleted.h"
#include "screens/Screen_LevelCompletedReward.h"
#include "screens/Screen_LevelFailed.h"
#include "screens/Screen_LevelFailedwithRevive.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_Settings.h"
#include "screens/Screen_Welcome.h"
#include "screens/SettingsButton.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ExtendedButtonModuleBehaviour.h"
#include "widgets/ExtendedButton_FadeAnim.h"
#include "widgets/ExtendedButton_RV.h"
#include "widgets/ImageToggle.h"
#include "widgets/KeepAboveBanner.h"
#include "widgets/KeyButtons.h"
#include "widgets/ToggleButton.h"
#include "widgets/ToggleButton2.h"
#include "widgets/UIConfetti.h"
#include "widgets/VibrationButton.h"
#include "widgets/VolumeSlider.h"

namespace {

// The graphic a button tints, by the name of the button's object or of one of its descendants.
void ReadTargetGraphic(engine::Button& o, const engine::Json& j, engine::ReadContext& c) {
    // An explicit null is a valid setting and leaves the button with nothing to tint.
    if (j.is_null()) {
        o.TargetGraphic = nullptr;
        return;
    }
    std::string name;
    engine::ReadValue(j, name, c);
    engine::GameObject* self = o.GetGameObject();
    // The button's own name is tried first, so it wins over a descendant of the same name. The
    // search happens while the field is being read, which means the descendants must already exist
    // at that point.
    engine::GameObject* target = self->Name() == name ? self : self->FindDescendant(name);
    // The next line dereferences target, so this function relies on Fail not returning. The same
    // holds for the graphic check below it.
    if (!target) c.Fail("no object \"" + name + "\" below \"" + self->Name() + "\"");
    engine::Graphic* graphic = target->GetComponent<engine::Graphic>();
    // The object may exist and still not qualify: it must carry a Graphic. For example, a name
    // that points to an empty grouping object ends here.
    if (!graphic) c.Fail("object \"" + name + "\" has no Image or Text");
    o.TargetGraphic = graphic;
}

// Ties the words written in templates to enumeration values, so that "Yoyo" stands for
// eLoopType::Yoyo. A value added to one of these enumerations needs a pair here before templates
// can use it by name.
void RegisterUiEnumNames() {
    engine::EnumNames<eButtonScaleSizeType>(
        {{"Default", eButtonScaleSizeType::Default}, {"CustomScale", eButtonScaleSizeType::CustomScale}});
    engine::EnumNames<eExtendedButtonModuleType>({{"ColorMultiply", eExtendedButtonModuleType::ColorMultiply},
                                                  {"ColorSet", eExtendedButtonModuleType::ColorSet},
                                                  {"SpriteSwap", eExtendedButtonModuleType::SpriteSwap}});
    // The update and loop types belong to the engine's tweening, but their names are supplied
    // here.
    engine::EnumNames<engine::eUpdateType>({{"Normal", engine::eUpdateType::Normal},
                                            {"Late", engine::eUpdateType::Late},
                                            {"Fixed", engine::eUpdateType::Fixed},
                                            {"Manual", engine::eUpdateType::Manual}});
    engine::EnumNames<engine::eLoopType>({{"Restart", engine::eLoopType::Restart},
                                          {"Yoyo", engine::eLoopType::Yoyo},
                                          {"Incremental", engine::eLoopType::Incremental}});
}

} // namespace

// Adds the three keys shared by menu screens to the list of the derived screen T.
// RegisterShopTypes.cpp defines the same member template, and the two definitions must stay
// identical, or the program breaks C++'s one-definition rule without the compiler having to say
// so.
template <class T> void MenuScreenBase::ReflectScreen(engine::FieldList<T>& f) {
    Fields(f)("DefaultAnimateOnOpen", &MenuScreenBase::DefaultAnimateOnOpen)(
        "DefaultAnimateOnClose", &MenuScreenBase::DefaultAnimateOnClose)("m_HideOnReset",
                                                                         &MenuScreenBase::m_HideOnReset);
}

void Screen_Welcome::Reflect(engine::FieldList<Screen_Welcome>& f) { ReflectScreen(f); }
void Screen_Settings::Reflect(engine::FieldList<Screen_Settings>& f) { ReflectScreen(f); }
void Screen_Pause::Reflect(engine::FieldList<Screen_Pause>& f) { ReflectScreen(f); }
// No keys are listed; the cast only marks the parameter as used.
void PauseInput::Reflect(engine::FieldList<PauseInput>& f) { (void)f; }

// Both keys fill members of KeyButtons itself; no shared helper is involved, since it is not
// described as a menu screen.
void KeyButtons::Reflect(engine::FieldList<KeyButtons>& f) {
    Fields(f)("DefaultButtons", &KeyButtons::DefaultButtons)("BackButtons", &KeyButtons::BackButtons);
}
void PauseButton::Reflect(engine::FieldList<PauseButton>& f) { (void)f; }
void Screen_GDPR::Reflect(engine::FieldList<Screen_GDPR>& f) { ReflectScreen(f); }
void Screen_LevelCompleted::Reflect(engine::FieldList<Screen_LevelCompleted>& f) { ReflectScreen(f); }
// One key on top of the shared screen keys. The other end-of-level screens stop at the shared
// ones.
void Screen_LevelCompletedReward::Reflect(engine::FieldList<Screen_LevelCompletedReward>& f) {
    ReflectScreen(f);
    f.Field("m_FillDuration", &Screen_LevelCompletedReward::m_FillDuration);
}
void Screen_LevelFailed::Reflect(engine::FieldList<Screen_LevelFailed>& f) { ReflectScreen(f); }
void Screen_LevelFailedwithRevive::Reflect(engine::FieldList<Screen_LevelFailedwithRevive>& f) { ReflectScreen(f); }
// A button component with its own two keys only: it does not go through ReflectButton, so keys
// such as CanDoHaptics are not offered for it here.
void Button_ClaimMoney_RV_1::Reflect(engine::FieldList<Button_ClaimMoney_RV_1>& f) {
    f.Field("m_MultiplierAngles", &Button_ClaimMoney_RV_1::m_MultiplierAngles)
        .Field("m_ResetEventsOnDisable", &Button_ClaimMoney_RV_1::m_ResetEventsOnDisable);
}

// Shared by the plain, fading and rewarded buttons. T is the concrete type, so the custom readers
// receive the real component and can treat it as the engine button it derives from.
template <class T> void ExtendedButton::ReflectButton(engine::FieldList<T>& f) {
    using B = ExtendedButton;
    // The standard button's fields: the authored flag is set as it stands, without the disabled look.
    f.Custom("Interactable", [](T& o, const engine::Json& j, engine::ReadContext& c) {
         bool interactable = true;
         engine::ReadValue(j, interactable, c);
         // The cast makes the lookup of SetInteractable start in engine::Button, so a function of
         // the same name declared in T or ExtendedButton does not hide it.
         static_cast<engine::Button&>(o).SetInteractable(interactable);
     }).Custom("TargetGraphic", [](T& o, const engine::Json& j, engine::ReadContext& c) {
        // The template holds an object's name where the member holds a pointer, so an ordinary
        // field entry would not do.
        ReadTargetGraphic(o, j, c);
    });
    EnabledField(f);
    // Colors belongs to the engine's button, the rest to ExtendedButton. The last key,
    // m_ScalerTransform, differs from its member m_ScalerTransformName: templates must use the
    // shorter spelling.
    Fields(f)("Colors", &engine::Button::Colors)("MaterialOverride", &B::MaterialOverride)(
        "CanDoScaleAnim", &B::CanDoScaleAnim)("ScaleSizeType", &B::ScaleSizeType)("CustomScale", &B::CustomScale)(
        "CanDoHaptics", &B::CanDoHaptics)("HapticType", &B::HapticType)("ResetOnDisable", &B::ResetOnDisable)(
        "m_ScalerTransform", &B::m_ScalerTransformName);
}

void ExtendedButton::Reflect(engine::FieldList<ExtendedButton>& f) { ReflectButton(f); }
// The fading button adds no keys, so its template settings match those of ExtendedButton.
void ExtendedButton_FadeAnim::Reflect(engine::FieldList<ExtendedButton_FadeAnim>& f) { ReflectButton(f); }
// The two extra keys are offered only for this variant; the shared helper has to run as well, or
// the button would lose its colours, scale and haptic settings.
void ExtendedButton_RV::Reflect(engine::FieldList<ExtendedButton_RV>& f) {
    ReflectButton(f);
    f.Field("DisableButtonAfterAdShown", &ExtendedButton_RV::DisableButtonAfterAdShown)
        .Field("DisableVisualOnClick", &ExtendedButton_RV::DisableVisualOnClick);
}

// The two copy flags sit next to the values they concern, and all five keys can be given whatever
// m_Type is; nothing here ties a key to a type.
void ExtendedButtonModuleBehaviour::Reflect(engine::FieldList<ExtendedButtonModuleBehaviour>& f) {
    using T = ExtendedButtonModuleBehaviour;
    f.Field("m_Type", &T::m_Type)
        .Field("m_CopyColorStatesFromParent", &T::m_CopyColorStatesFromParent)
        .Field("m_ColorStates", &T::m_ColorStates)
        .Field("m_SpriteState", &T::m_SpriteState)
        .Field("m_CopyImageMaterialFromParent", &T::m_CopyImageMaterialFromParent);
}

// The animators follow one pattern: ReflectAnimator adds the common keys, then the type adds its
// end value. Leaving out the first call would drop the common settings from that animator's
// templates.
void Mover::Reflect(engine::FieldList<Mover>& f) {
    ReflectAnimator(f);
    f.Field("IsLocal", &Mover::IsLocal).Field("FinalPosition", &Mover::FinalPosition);
}
void AnchorMover::Reflect(engine::FieldList<AnchorMover>& f) {
    ReflectAnimator(f);
    f.Field("IsLocal", &AnchorMover::IsLocal).Field("FinalPosition", &AnchorMover::FinalPosition);
}
// The key here is FinalLocalRotation, unlike the FinalPosition of the movers, although IsLocal is
// listed as well.
void Rotator::Reflect(engine::FieldList<Rotator>& f) {
    ReflectAnimator(f);
    f.Field("IsLocal", &Rotator::IsLocal).Field("FinalLocalRotation", &Rotator::FinalLocalRotation);
}
// Unlike the other transform animators, this one also takes a starting value, InitialScale, with a
// separate flag beside it.
void Scaler::Reflect(engine::FieldList<Scaler>& f) {
    ReflectAnimator(f);
    f.Field("FinalScale", &Scaler::FinalScale)
        .Field("SetInitialScaleStart", &Scaler::SetInitialScaleStart)
        .Field("InitialScale", &Scaler::InitialScale);
}
void TextBlinker::Reflect(engine::FieldList<TextBlinker>& f) {
    ReflectAnimator(f);
    f.Field("Initial", &TextBlinker::Initial).Field("Final", &TextBlinker::Final);
}

// One key per sound. A clip member added to SoundManager stays out of reach of templates until it
// is listed here, so the two have to grow together.
void SoundManager::Reflect(engine::FieldList<SoundManager>& f) {
    Fields(f)("DontDestroyLoad", &SoundManager::DontDestroyLoad)("UIClickSFX", &SoundManager::UIClickSFX)(
        "HitSFX", &SoundManager::HitSFX)("PartBreakSFX", &SoundManager::PartBreakSFX)(
        "ExplosionSFX", &SoundManager::ExplosionSFX)("CannonShotSFX", &SoundManager::CannonShotSFX)(
        "CoinSFX", &SoundManager::CoinSFX)("SawGrindSFX", &SoundManager::SawGrindSFX)("WinSFX", &SoundManager::WinSFX)(
        "LoseSFX", &SoundManager::LoseSFX)("EngineSFX", &SoundManager::EngineSFX)(
        "WhistleSFX", &SoundManager::WhistleSFX)("RollSFX", &SoundManager::RollSFX)(
        "SpikeHitSFX", &SoundManager::SpikeHitSFX)("PickupBreakSFX", &SoundManager::PickupBreakSFX)(
        "BlastSFX", &SoundManager::BlastSFX)("CoinTickSFX", &SoundManager::CoinTickSFX)("DialTickSFX",
                                                                                        &SoundManager::DialTickSFX);
}

// The manager has a single setting; the screens it works with are described by their own Reflect
// functions.
void MenuManager::Reflect(engine::FieldList<MenuManager>& f) {
    Fields(f)("DontDestroyLoad", &MenuManager::DontDestroyLoad);
}

void MenuScreensRefs::Reflect(engine::FieldList<MenuScreensRefs>&) {}
void ImageToggle::Reflect(engine::FieldList<ImageToggle>&) {}
void KeepAboveBanner::Reflect(engine::FieldList<KeepAboveBanner>&) {}
// ToggleButton further down uses the same key, m_isOn, with a small i, so the spelling in
// templates must follow it.
void ToggleButton2::Reflect(engine::FieldList<ToggleButton2>& f) { f.Field("m_isOn", &ToggleButton2::m_isOn); }

void VolumeSlider::Reflect(engine::FieldList<VolumeSlider>& f) { f.Field("m_Value", &VolumeSlider::m_Value); }
void ToggleButton::Reflect(engine::FieldList<ToggleButton>& f) { f.Field("m_isOn", &ToggleButton::m_isOn); }
void SettingsButton::Reflect(engine::FieldList<SettingsButton>&) {}
void QualityChoice::Reflect(engine::FieldList<QualityChoice>&) {}
void VibrationButton::Reflect(engine::FieldList<VibrationButton>&) {}

// Runs in full on each call, having no run-once guard. Both sets of enumeration names go in before
// the components, ready for the first template that uses them.
void RegisterUiTypes() {
    RegisterConfigEnumNames();
    RegisterUiEnumNames();
    engine::RegisterComponent<MenuManager>();
    engine::RegisterComponent<MenuScreensRefs>();
    engine::RegisterComponent<Screen_Welcome>();
    engine::RegisterComponent<Screen_Settings>();
    engine::RegisterComponent<Screen_Pause>();
    engine::RegisterComponent<PauseInput>();
    engine::RegisterComponent<KeyButtons>();
    engine::RegisterComponent<PauseButton>();
    engine::RegisterComponent<Screen_GDPR>();
    // InteractionManager is one of the services the registry in RegisterCoreTypes.cpp looks for,
    // so a scene with that registry depends on this function as well as on RegisterCoreTypes.
    engine::RegisterComponent<InteractionManager>();
    engine::RegisterComponent<RateUsPopUp>();
    engine::RegisterComponent<Screen_LevelCompleted>();
    engine::RegisterComponent<Screen_LevelCompletedReward>();
    engine::RegisterComponent<Screen_LevelFailed>();
    engine::RegisterComponent<Screen_LevelFailedwithRevive>();
    engine::RegisterComponent<Button_ClaimMoney_RV_1>();
    engine::RegisterComponent<UIConfetti>();
    engine::RegisterComponent<SettingsButton>();
    engine::RegisterComponent<QualityChoice>();
    engine::RegisterComponent<VibrationButton>();
    engine::RegisterComponent<ToggleButton2>();
    engine::RegisterComponent<VolumeSlider>();
    engine::RegisterComponent<ToggleButton>();
    engine::RegisterComponent<ImageToggle>();
    engine::RegisterComponent<KeepAboveBanner>();
    // Each button variant is registered as a type of its own; registering the base does not cover
    // the fading and rewarded ones.
    engine::RegisterComponent<ExtendedButton>();
    engine::RegisterComponent<ExtendedButton_FadeAnim>();
    engine::RegisterComponent<ExtendedButton_RV>();
    engine::RegisterComponent<ExtendedButtonModuleBehaviour>();
    engine::RegisterComponent<Mover>();
    engine::RegisterComponent<AnchorMover>();
    engine::RegisterComponent<Rotator>();
    engine::RegisterComponent<Scaler>();
    engine::RegisterComponent<TextBlinker>();
    engine::RegisterComponent<SoundManager>();
    // Like InteractionManager, this is a service that the core registry searches for but that is
    // registered here.
    engine::RegisterComponent<HapticManager>();
}
