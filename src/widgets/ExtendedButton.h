// The button of every screen: the standard button plus one-time set-up by code, press feedback (a scale animation,
// a haptic and the UI click), a disabled look that tints or swaps its graphics and greys out its material, an
// interactivity callback that says why interactivity changed, and a full reset used when screens close.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "core/eHapticType.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "widgets/eButtonInteractivityChangeReason.h"
#include "widgets/eButtonScaleSizeType.h"
#include "widgets/eButtonState.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class Text;
class Transform;
} // namespace engine
class ExtendedButtonModuleBehaviour;
class MenuVariablesEditor;

class ExtendedButton : public engine::Button,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    using PointerCallback = std::function<void(engine::PointerEventData&)>;
    using InteractivityCallback = std::function<void(bool, eButtonInteractivityChangeReason)>;

    /// The material property of the greyed-out look: 1 grey, 0 normal.
    static constexpr const char* k_MaterialID_Desaturated = "_Desaturate";

    /// This button may play the press animation (with the configuration's switch also on).
    bool CanDoScaleAnim = true;
    eButtonScaleSizeType ScaleSizeType = eButtonScaleSizeType::Default;
    engine::Vector3 CustomScale = engine::Vector3::One();
    /// This button may play a haptic on press (with the configuration's switch also on).
    bool CanDoHaptics = true;
    eHapticType HapticType = eHapticType::Selection;
    /// Reset the button when it is disabled.
    bool ResetOnDisable = true;
    /// Material of the button's own image; replaced by a copy of its own at first set-up, so greying one button
    /// out never greys out another.
    std::shared_ptr<engine::Material> MaterialOverride;

    /// Code has set the button up since its last reset.
    bool IsSetup = false;
    /// Extra press and release callbacks.
    std::function<void()> onDown = [] {};
    std::function<void()> onUp = [] {};
    PointerCallback OnDownEvent = [](engine::PointerEventData&) {};
    PointerCallback OnUpEvent = [](engine::PointerEventData&) {};
    PointerCallback OnBeginDragEvent = [](engine::PointerEventData&) {};
    PointerCallback OnDragEvent = [](engine::PointerEventData&) {};
    PointerCallback OnEndDragEvent = [](engine::PointerEventData&) {};
    /// Told the new interactivity and why, whenever it changes.
    engine::Event<bool, eButtonInteractivityChangeReason> OnInteractivityChanged;

    ExtendedButton();
    ~ExtendedButton() override;

    /// Binds the own image and group, the graphics the disabled look tints (those below the button that neither
    /// carry a module nor belong to a nested button) and the modules.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    /// Puts the scale back to the one at first set-up, undoing an interrupted press animation.
    void OnEnable() override;
    /// A set-up button is reset when ResetOnDisable says so.
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& i_EventData) override;
    void OnPointerUp(engine::PointerEventData& i_EventData) override;
    void OnBeginDrag(engine::PointerEventData& i_EventData) override;
    void OnDrag(engine::PointerEventData& i_EventData) override;
    void OnEndDrag(engine::PointerEventData& i_EventData) override;

    /// Remembers the scale, copies the override material and hands data to the modules; its work runs once.
    virtual void firstTimeSetup();
    /// Drops the click listeners and every callback, marks the button not set up and makes it non-interactable
    /// (reason Reset: the look stays as it is).
    virtual void ResetState();
    /// SetInteractable(i_Value, Manual).
    virtual void SetInteractable(bool i_Value);
    /// Sets the flag; the look follows unless the reason is Reset; the callback hears of a change.
    virtual void SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason);
    /// The button's group opacity: 1 or 0.
    virtual void SetGraphicsVisibility(bool i_Value);
    /// Applies the normal or the disabled look to the modules, the tinted graphics and the material.
    virtual void SetAssetsState(eButtonState i_ButtonState);

    /// Only when not set up: marks it set up, adds the click handler, takes the other callbacks and makes it
    /// interactable. Absent callbacks stay absent.
    void Setup(std::function<void()> i_OnClick, PointerCallback i_OnDownEvent = {}, PointerCallback i_OnUpEvent = {},
               PointerCallback i_OnBeginDragEvent = {}, PointerCallback i_OnDragEvent = {},
               PointerCallback i_OnEndDragEvent = {}, InteractivityCallback i_OnInteractivityChanged = {});
    /// Adds the click handler (they accumulate until a reset) and replaces the other callbacks.
    void SetEvents(std::function<void()> i_OnClick, PointerCallback i_OnDownEvent = {},
                   PointerCallback i_OnUpEvent = {}, PointerCallback i_OnBeginDragEvent = {},
                   PointerCallback i_OnDragEvent = {}, PointerCallback i_OnEndDragEvent = {},
                   InteractivityCallback i_OnInteractivityChanged = {});
    void UpdateModuleData(ExtendedButtonModuleBehaviour* i_Module);
    /// Press (true) or release feedback: the scale animation, and on press the haptic and the UI click.
    void DoInputFeedback(bool i_Down);

    /// Whether code has set the button up; setting it to true also runs firstTimeSetup.
    bool m_IsSetup() const { return IsSetup; }
    void m_IsSetup(bool i_Value);
    const MenuVariablesEditor& MenuVars() const;

    eButtonState CurrState() const { return m_CurrState; }
    /// What the press animation scales: the scaler object when set, else the button itself.
    engine::Transform* ScaleTarget() const;
    engine::Image* OriginalImage() const { return m_OriginalImage.Get(); }

    static void Reflect(engine::FieldList<ExtendedButton>& f);
    /// Adds the extended button's authored fields to a button type's field list (defined with the registration).
    template <class T> static void ReflectButton(engine::FieldList<T>& f);

protected:
    std::vector<engine::Ref<ExtendedButtonModuleBehaviour>> m_Modules;
    engine::Ref<engine::Transform> m_ScalerTransform;
    /// The descendant name m_ScalerTransform is bound to, as the template gives it.
    std::string m_ScalerTransformName;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Image> m_OriginalImage;
    std::vector<engine::Ref<engine::Image>> m_Images;
    std::vector<engine::Ref<engine::Text>> m_Texts;
    std::vector<engine::Ref<engine::Text>> m_FormattedTexts;
    std::vector<engine::Color> m_ImagesOriginalColors;
    std::vector<engine::Color> m_TextsOriginalColors;
    std::vector<engine::Color> m_FormattedTextsOriginalColors;
    std::vector<engine::Color> m_FormattedTextsOutlineOriginalColors;
    bool m_OneTimeSetup = false;
    eButtonState m_CurrState = eButtonState::Normal;
    engine::Vector3 m_OriginalScale = engine::Vector3::One();
    engine::Ref<engine::Transform> m_DummyTransform;
};
