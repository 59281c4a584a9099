/*
 * Carries a button from binding through set-up and use to reset. SetRefs gathers the graphics and
 * modules the button owns, firstTimeSetup prepares scale, material and modules once, and Setup
 * installs the callbacks and makes the button interactable. The two-argument SetInteractable
 * drives SetAssetsState and raises the change event, while presses go through DoInputFeedback and
 * then to the callbacks. IsSetup blocks a second Setup until ResetState clears it, and m_CurrState
 * decides when colours may be captured as the normal look.
 */
#include "widgets/ExtendedButton.h"

#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/Managers.h"
#include "widgets/ExtendedButtonModuleBehaviour.h"

namespace {

// The graphics and modules of one button: everything below it except what belongs to a nested button.
void CollectOwned(engine::GameObject* i_Object, bool i_IsRoot, std::vector<engine::Ref<engine::Image>>& o_Images,
                  std::vector<engine::Ref<engine::Text>>& o_Texts, std::vector<engine::Ref<engine::Text>>& o_Formatted,
                  std::vector<engine::Ref<ExtendedButtonModuleBehaviour>>& o_Modules) {
    // The root carries an ExtendedButton itself, so it is exempt from the test; a nested button
    // ends the descent and keeps its whole subtree to itself.
    if (!i_IsRoot && i_Object->GetComponent<ExtendedButton>()) return;
    // An object with a module leaves its image and text to that module, so the two don't tint the
    // same graphic. Its children are still visited.
    if (auto* module = i_Object->GetComponent<ExtendedButtonModuleBehaviour>()) {
        o_Modules.emplace_back(module);
    } else {
        if (auto* image = i_Object->GetComponent<engine::Image>()) o_Images.emplace_back(image);
        // A text with an outline goes into the formatted list, because its outline colour must be
        // tinted and restored along with its face colour.
        if (auto* text = i_Object->GetComponent<engine::Text>())
            (text->OutlineWidth > 0.0f ? o_Formatted : o_Texts).emplace_back(text);
    }
    for (int i = 0; i < i_Object->ChildCount(); ++i)
        CollectOwned(i_Object->Child(i), false, o_Images, o_Texts, o_Formatted, o_Modules);
}

} // namespace

ExtendedButton::ExtendedButton() = default;
ExtendedButton::~ExtendedButton() = default;

const MenuVariablesEditor& ExtendedButton::MenuVars() const { return GameConfig::Instance()->Menus; }

void ExtendedButton::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_OriginalImage = root->GetComponent<engine::Image>();
    m_CanvasGroup = root->GetComponent<engine::CanvasGroup>();
    // Emptied first because CollectOwned only appends; a second binding would otherwise list the
    // graphics twice.
    m_Images.clear(), m_Texts.clear(), m_FormattedTexts.clear(), m_Modules.clear();
    CollectOwned(root, true, m_Images, m_Texts, m_FormattedTexts, m_Modules);
    // The colour lists get the length of their graphic lists, as SetAssetsState uses one index for
    // both. White and black are placeholders: m_CurrState starts as Normal, so the first
    // SetAssetsState call captures the real colours over them.
    m_ImagesOriginalColors.assign(m_Images.size(), engine::Color::White());
    m_TextsOriginalColors.assign(m_Texts.size(), engine::Color::White());
    m_FormattedTextsOriginalColors.assign(m_FormattedTexts.size(), engine::Color::White());
    m_FormattedTextsOutlineOriginalColors.assign(m_FormattedTexts.size(), engine::Color::Black());
    if (!m_ScalerTransformName.empty())
        if (engine::GameObject* scaler = i_Context.Require(root, m_ScalerTransformName))
            m_ScalerTransform = scaler->GetTransform();
}

void ExtendedButton::Awake() {
    engine::Button::Awake();
    firstTimeSetup();
}

void ExtendedButton::OnEnable() {
    engine::Button::OnEnable();
    GetTransform()->SetLocalScale(m_OriginalScale);
}

void ExtendedButton::OnDisable() {
    engine::Button::OnDisable();
    if (IsSetup && ResetOnDisable) ResetState();
}

void ExtendedButton::firstTimeSetup() {
    if (m_OneTimeSetup) return;
    m_OriginalScale = GetTransform()->LocalScale();
    if (MaterialOverride) {
        // The copy is made before the modules are served, because UpdateModuleData hands them this
        // same pointer: a module that takes it shares the button's copy and greys out with it.
        MaterialOverride = std::make_shared<engine::Material>(*MaterialOverride);
        if (engine::Image* image = m_OriginalImage.Get()) image->SetMaterial(MaterialOverride);
    }
    for (auto& m : m_Modules)
        if (ExtendedButtonModuleBehaviour* module = m.Get()) UpdateModuleData(module);
    m_OneTimeSetup = true;
}

void ExtendedButton::m_IsSetup(bool i_Value) {
    IsSetup = i_Value;
    if (i_Value) firstTimeSetup();
}

void ExtendedButton::UpdateModuleData(ExtendedButtonModuleBehaviour* i_Module) {
    if (!i_Module) return;
    i_Module->SetData(MaterialOverride, Colors);
}

void ExtendedButton::Setup(std::function<void()> i_OnClick, PointerCallback i_OnDownEvent, PointerCallback i_OnUpEvent,
                           PointerCallback i_OnBeginDragEvent, PointerCallback i_OnDragEvent,
                           PointerCallback i_OnEndDragEvent, InteractivityCallback i_OnInteractivityChanged) {
    if (IsSetup) return;
    IsSetup = true;
    firstTimeSetup();
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent), std::move(i_OnBeginDragEvent),
              std::move(i_OnDragEvent), std::move(i_OnEndDragEvent), std::move(i_OnInteractivityChanged));
    // Comes after SetEvents so that the new interactivity callback hears the button turn
    // interactable; if the flag was already true, no change is raised.
    SetInteractable(true);
}

void ExtendedButton::SetEvents(std::function<void()> i_OnClick, PointerCallback i_OnDownEvent,
                               PointerCallback i_OnUpEvent, PointerCallback i_OnBeginDragEvent,
                               PointerCallback i_OnDragEvent, PointerCallback i_OnEndDragEvent,
                               InteractivityCallback i_OnInteractivityChanged) {
    // An empty click handler is not subscribed, but the pointer callbacks are assigned even when
    // empty. The pointer handlers therefore test them first, since calling an empty std::function
    // throws.
    if (i_OnClick) OnClick.Subscribe(this, std::move(i_OnClick));
    OnDownEvent = std::move(i_OnDownEvent);
    OnUpEvent = std::move(i_OnUpEvent);
    OnBeginDragEvent = std::move(i_OnBeginDragEvent);
    OnDragEvent = std::move(i_OnDragEvent);
    OnEndDragEvent = std::move(i_OnEndDragEvent);
    OnInteractivityChanged.Clear();
    if (i_OnInteractivityChanged) OnInteractivityChanged.Subscribe(this, std::move(i_OnInteractivityChanged));
}

void ExtendedButton::ResetState() {
    IsSetup = false;
    OnClick.Clear();
    const auto none = [](engine::PointerEventData&) {};
    OnDownEvent = none, OnUpEvent = none, OnBeginDragEvent = none, OnDragEvent = none, OnEndDragEvent = none;
    // Cleared before the flag changes, so the outgoing listener is not told of the reset. The
    // SetInteractable call that follows is virtual, so a derived class's override takes part in
    // the reset.
    OnInteractivityChanged.Clear();
    SetInteractable(false, eButtonInteractivityChangeReason::Reset);
}

void ExtendedButton::SetInteractable(bool i_Value) {
    SetInteractable(i_Value, eButtonInteractivityChangeReason::Manual);
}

void ExtendedButton::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) {
    // Read before the base call overwrites it, since the event is raised only on a real change.
    // The look has no such test: setting true twice applies the normal look twice.
    const bool old = Interactable();
    engine::Button::SetInteractable(i_Value);
    if (i_Reason != eButtonInteractivityChangeReason::Reset)
        SetAssetsState(i_Value ? eButtonState::Normal : eButtonState::Disabled);
    if (old != i_Value) OnInteractivityChanged.Raise(i_Value, i_Reason);
}

void ExtendedButton::SetGraphicsVisibility(bool i_Value) {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(i_Value ? 1.0f : 0.0f);
}

void ExtendedButton::SetAssetsState(eButtonState i_ButtonState) {
    for (auto& m : m_Modules)
        if (ExtendedButtonModuleBehaviour* module = m.Get()) module->SetState(i_ButtonState);

    engine::Color tint = engine::Color::White();
    // Desaturation is cleared first and set again only for Disabled, so every other state shows
    // the material in its normal look.
    if (MaterialOverride) MaterialOverride->SetFloat(k_MaterialID_Desaturated, 0.0f);
    if (i_ButtonState == eButtonState::Disabled) {
        tint = Colors.DisabledColor;
        if (MaterialOverride) MaterialOverride->SetFloat(k_MaterialID_Desaturated, 1.0f);
    }
    // The colours of the normal look are captured only while leaving (or re-applying) it, so the normal look
    // restores them exactly.
    const bool capture = m_CurrState == eButtonState::Normal;
    // Take a channel of 0.8 and a disabled tint of 0.5. Leaving Normal stores 0.8 and shows 0.4, a
    // repeated Disabled call computes 0.4 again from the stored 0.8, and Normal shows 0.8 times 1.
    // Capturing while disabled would store 0.4 and darken the graphic further on each call.
    for (size_t i = 0; i < m_Images.size(); ++i) {
        engine::Image* image = m_Images[i].Get();
        if (!image) continue;
        if (capture) m_ImagesOriginalColors[i] = image->GetColor();
        // The button's own image is in the list unless the root carries a module, but its colour
        // is not written here; only the override material, if there is one, changes its look.
        if (image != m_OriginalImage.Get()) image->SetColor(m_ImagesOriginalColors[i] * tint);
    }
    for (size_t i = 0; i < m_Texts.size(); ++i) {
        engine::Text* text = m_Texts[i].Get();
        if (!text) continue;
        if (capture) m_TextsOriginalColors[i] = text->GetColor();
        text->SetColor(m_TextsOriginalColors[i] * tint);
    }
    for (size_t i = 0; i < m_FormattedTexts.size(); ++i) {
        engine::Text* text = m_FormattedTexts[i].Get();
        if (!text) continue;
        if (capture) {
            m_FormattedTextsOriginalColors[i] = text->GetColor();
            m_FormattedTextsOutlineOriginalColors[i] = text->OutlineColor;
        }
        text->SetColor(m_FormattedTextsOriginalColors[i] * tint);
        text->OutlineColor = m_FormattedTextsOutlineOriginalColors[i] * tint;
    }
    m_CurrState = i_ButtonState;
}

void ExtendedButton::OnPointerDown(engine::PointerEventData& i_EventData) {
    engine::Button::OnPointerDown(i_EventData);
    DoInputFeedback(true);
    if (OnDownEvent) OnDownEvent(i_EventData);
    if (onDown) onDown();
}

void ExtendedButton::OnPointerUp(engine::PointerEventData& i_EventData) {
    engine::Button::OnPointerUp(i_EventData);
    DoInputFeedback(false);
    if (OnUpEvent) OnUpEvent(i_EventData);
    if (onUp) onUp();
}

void ExtendedButton::OnBeginDrag(engine::PointerEventData& i_EventData) {
    if (OnBeginDragEvent) OnBeginDragEvent(i_EventData);
}

void ExtendedButton::OnDrag(engine::PointerEventData& i_EventData) {
    if (OnDragEvent) OnDragEvent(i_EventData);
}

void ExtendedButton::OnEndDrag(engine::PointerEventData& i_EventData) {
    if (OnEndDragEvent) OnEndDragEvent(i_EventData);
}

engine::Transform* ExtendedButton::ScaleTarget() const {
    if (engine::Transform* scaler = m_ScalerTransform.Get()) return scaler;
    return GetTransform();
}

void ExtendedButton::DoInputFeedback(bool i_Down) {
    engine::Transform* target = ScaleTarget();
    m_DummyTransform = target;
    if (!IsInteractable()) return;
    const MenuVariablesEditor& menus = MenuVars();
    if (CanDoScaleAnim && menus.ExtendedButtonCanDoScaleAnim) {
        const bool punch = menus.ExtendedButtonScaleAnimType == eButtonScaleAnim::Punch;
        const float duration = menus.ExtendedButtonPunchScaleDuration;
        // A punch takes the amount of the swing, a plain scale takes the target itself: with
        // ExtendedButtonPunchScale at 0.1, the size is 0.1 per axis for a punch and 1.1 for a
        // scale. CustomScale replaces either unchanged, so its value has to suit the animation
        // type in use.
        engine::Vector3 size =
            engine::Vector3::One() * (punch ? menus.ExtendedButtonPunchScale : 1.0f + menus.ExtendedButtonPunchScale);
        if (ScaleSizeType == eButtonScaleSizeType::CustomScale) size = CustomScale;
        if (punch) {
            // The release snaps the scale back but lets a running punch play out, so a quick tap still shows the
            // whole punch.
            if (i_Down) {
                engine::Tween::Kill(target);
                engine::DOPunchScale(target, size, duration, menus.ExtendedButtonPunchScaleVibrato,
                                     menus.ExtendedButtonPunchScaleElasticity);
            } else {
                target->SetLocalScale(engine::Vector3::One());
            }
        } else {
            // Unlike the punch, a release here kills the press tween and eases back to one, so a
            // quick tap may never reach the full size.
            engine::Tween::Kill(target);
            engine::DOScale(target, i_Down ? size : engine::Vector3::One(), duration)
                .SetEase(i_Down ? menus.ExtendedButtonPunchScaleEaseIn : menus.ExtendedButtonPunchScaleEaseOut);
        }
    }
    // The haptic needs both switches and an existing manager; the click sound follows neither
    // switch and needs only a SoundManager instance.
    if (!i_Down) return;
    if (CanDoHaptics && menus.ExtendedButtonCanDoHaptics)
        if (HapticManager* haptics = HapticManager::Existing()) haptics->Haptic(HapticType, false, true);
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->PlayUIClickSound();
}
