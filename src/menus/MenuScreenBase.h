// A full-screen panel of the game's UI canvas: it comes and goes by fading the opacity of its whole widget group,
// tells the screen manager when its fades start and end, and resets, blocks or restores its buttons.
#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine
class ExtendedButton;
class MenuVariablesEditor;

class MenuScreenBase : public engine::Behaviour {
public:
    /// Whether a plain Open() and Close() fade (over the configured durations) or switch at once.
    bool DefaultAnimateOnOpen = true;
    bool DefaultAnimateOnClose = true;

    /// The screen's key with the screen manager: the simple name of its class.
    std::string ScreenName() const;
    /// The key of a screen class: its name without namespaces.
    static std::string ClassKey(const std::type_info& i_Type);
    /// The menus section of the configuration.
    const MenuVariablesEditor& m_MenuVars() const;

    /// Binds the widget group ("Canvas Group") and every button below the screen, remembering each plain button's
    /// authored interactivity. Subclasses call this first, then bind their own parts.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// After a game reset: shown at full opacity, or hidden, by m_HideOnReset. No hook runs, no button changes.
    virtual void Reset();
    virtual void Open();
    virtual void Open(bool i_Animate);
    /// Activates the screen (its enabled handler runs now), then fades the group in from 0.
    virtual void OpenAnim();
    /// The opening fade ended: the screen manager records the screen as opened.
    virtual void OnScreenOpenEnd();
    virtual void Close();
    virtual void Close(bool i_Animate);
    /// Fades the group out from where it is.
    virtual void CloseAnim();
    /// The closing fade ended: the record goes and the screen is deactivated. Overrides call this first.
    virtual void OnScreenCloseEnd();
    /// Every extended button reset (handlers dropped, not interactable), every plain button not interactable.
    virtual void ResetButtonsState();
    virtual void ResetPlainButtonsToOriginalInteractivity();
    /// Developer buttons: Open() and Close() while the game runs.
    virtual void OpenDebug();
    virtual void CloseDebug();

    void OnScreenOpenStart();
    void OnScreenCloseStart();
    void SetButtonsInteractivityOn();
    /// Blocks every button; with `i_TurnOnWithTimer` they come back after RV_ButtonBlockDuration seconds of game time.
    void SetButtonsInteractivityOff(bool i_TurnOnWithTimer);
    void SetButtonsInteractivity(bool i_Value);

    bool HideOnReset() const { return m_HideOnReset; }
    engine::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }
    const std::vector<engine::Ref<ExtendedButton>>& ExtendedButtons() const { return m_AllExtendedButtons; }
    const std::vector<engine::Ref<engine::Button>>& PlainButtons() const { return m_AllPlainButtons; }

    /// Adds the authored fields of the base to a screen type's field list (defined with the registration).
    template <class T> static void ReflectScreen(engine::FieldList<T>& f);

protected:
    bool m_AnimateOnOpen = false;
    bool m_AnimateOnClose = false;
    bool m_HideOnReset = true;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    std::vector<engine::Ref<engine::Button>> m_AllPlainButtons;
    std::vector<bool> m_AllPlainButtonsOriginalInteractivity;
    std::vector<engine::Ref<ExtendedButton>> m_AllExtendedButtons;

private:
    /// Ends the fade a new open or close takes over from: a closing fade is finished (the screen is hidden and its
    /// record gone) so the opening starts from a clean state; any other fade is dropped where it is.
    void TakeOverFade(bool i_Opening);

    engine::TweenHandle m_Fade;
    bool m_FadeIsClosing = false;
};
