/*
 * Runs a screen's opening and closing as two mirrored chains: the call stores its animate flag,
 * the start step notifies the screen manager, the animation step starts a fade, and the fade's
 * completion callback runs the end step, which notifies the manager again. Both chains share one
 * fade handle and one direction flag, so each settles the fade in flight before it starts its own.
 * The button methods work on the lists that SetRefs fills and do nothing while those are empty.
 */
#include "menus/MenuScreenBase.h"

#include <typeinfo>

#include "animators/UiTweens.h"
#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/MenuManager.h"
#include "widgets/ExtendedButton.h"

std::string MenuScreenBase::ClassKey(const std::type_info& i_Type) {
    // The last separator counts, so a::b::Shop gives Shop and a name without one is returned
    // whole. Classes that differ only in namespace therefore share a key.
    std::string name = engine::TypeName(i_Type);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// typeid on the dereferenced object names the most derived class, so a subclass gets its own key
// without an override.
std::string MenuScreenBase::ScreenName() const { return ClassKey(typeid(*this)); }

const MenuVariablesEditor& MenuScreenBase::m_MenuVars() const { return GameConfig::Instance()->Menus; }

void MenuScreenBase::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_CanvasGroup = i_Context.Require<engine::CanvasGroup>(root, "Canvas Group");

    std::vector<ExtendedButton*> extended;
    root->GetComponentsInChildren(extended, true);
    m_AllExtendedButtons.assign(extended.begin(), extended.end());

    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    // The two vectors are parallel, entry i of one belonging to entry i of the other, so they are
    // cleared and filled together.
    m_AllPlainButtons.clear();
    m_AllPlainButtonsOriginalInteractivity.clear();
    for (engine::Button* b : buttons) {
        if (dynamic_cast<ExtendedButton*>(b)) continue;
        m_AllPlainButtons.emplace_back(b);
        m_AllPlainButtonsOriginalInteractivity.push_back(b->Interactable());
    }
}

void MenuScreenBase::Reset() {
    // The fade goes first: left running, it would overwrite the alpha set below and later run its
    // end step.
    m_Fade.Kill();
    const bool shown = !m_HideOnReset;
    GetGameObject()->SetActive(shown);
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(shown ? 1.0f : 0.0f);
}

void MenuScreenBase::Open() { Open(DefaultAnimateOnOpen); }

void MenuScreenBase::Open(bool i_Animate) {
    m_AnimateOnOpen = i_Animate;
    OnScreenOpenStart();
    // Lifts the block that ResetButtonsState put on the plain buttons at the last close; extended
    // buttons are not touched here.
    ResetPlainButtonsToOriginalInteractivity();
}

void MenuScreenBase::OnScreenOpenStart() {
    MenuManager::Instance()->OnMenu_ScreenOpenStart(this);
    OpenAnim();
}

void MenuScreenBase::OpenAnim() {
    // Must come before SetActive: finishing a closing fade runs OnScreenCloseEnd, which
    // deactivates the object and would hide the screen being opened.
    TakeOverFade(true);
    GetGameObject()->SetActive(true);
    engine::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) {
        // With nothing to fade, the end step runs at once, so the manager still learns that the
        // opening finished.
        OnScreenOpenEnd();
        return;
    }
    group->SetAlpha(0.0f);
    const float seconds = m_AnimateOnOpen ? m_MenuVars().ScreenFadeInDuration : 0.0f;
    m_FadeIsClosing = false;
    m_Fade = ui::DOFade(group, 1.0f, seconds).OnComplete([this] { OnScreenOpenEnd(); });
}

void MenuScreenBase::OnScreenOpenEnd() { MenuManager::Instance()->OnMenu_ScreenOpenEnd(this); }

void MenuScreenBase::Close() { Close(DefaultAnimateOnClose); }

void MenuScreenBase::Close(bool i_Animate) {
    m_AnimateOnClose = i_Animate;
    OnScreenCloseStart();
}

void MenuScreenBase::OnScreenCloseStart() {
    MenuManager::Instance()->OnMenu_ScreenCloseStart(this);
    // Buttons are blocked before the fade starts, so they take no clicks while the screen
    // disappears.
    ResetButtonsState();
    CloseAnim();
}

void MenuScreenBase::CloseAnim() {
    TakeOverFade(false);
    engine::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) {
        OnScreenCloseEnd();
        return;
    }
    // The starting alpha is left alone: closing a screen whose opening had reached 0.4 fades from
    // 0.4 to 0, over the full duration.
    const float seconds = m_AnimateOnClose ? m_MenuVars().ScreenFadeOutDuration : 0.0f;
    m_FadeIsClosing = true;
    m_Fade = ui::DOFade(group, 0.0f, seconds).OnComplete([this] { OnScreenCloseEnd(); });
}

void MenuScreenBase::OnScreenCloseEnd() {
    MenuManager::Instance()->OnMenu_ScreenCloseEnd(this);
    GetGameObject()->SetActive(false);
}

void MenuScreenBase::TakeOverFade(bool i_Opening) {
    if (!m_Fade.IsActive()) return;
    const engine::TweenHandle fade = m_Fade;
    // The member is emptied before the fade is completed, because Complete runs OnScreenCloseEnd
    // and code reached from there must not find the old handle still active.
    m_Fade = {};
    if (i_Opening && m_FadeIsClosing)
        fade.Complete();
    else
        fade.Kill();
}

void MenuScreenBase::ResetButtonsState() {
    for (auto& b : m_AllExtendedButtons)
        if (ExtendedButton* button = b.Get()) button->ResetState();
    for (auto& b : m_AllPlainButtons)
        if (engine::Button* button = b.Get()) button->SetInteractable(false);
}

void MenuScreenBase::ResetPlainButtonsToOriginalInteractivity() {
    // Bounded by both sizes, so a difference in length cannot index past either vector.
    for (size_t i = 0; i < m_AllPlainButtons.size() && i < m_AllPlainButtonsOriginalInteractivity.size(); ++i)
        if (engine::Button* button = m_AllPlainButtons[i].Get())
            button->SetInteractable(m_AllPlainButtonsOriginalInteractivity[i]);
}

void MenuScreenBase::OpenDebug() { Open(); }

void MenuScreenBase::CloseDebug() { Close(); }

void MenuScreenBase::SetButtonsInteractivityOn() { SetButtonsInteractivity(true); }

void MenuScreenBase::SetButtonsInteractivityOff(bool i_TurnOnWithTimer) {
    SetButtonsInteractivity(false);
    if (i_TurnOnWithTimer)
        Invoke("SetButtonsInteractivityOn", m_MenuVars().RV_ButtonBlockDuration,
               [this] { SetButtonsInteractivityOn(); });
}

// Writes the same value to every button without consulting the remembered interactivity of the
// plain ones.
void MenuScreenBase::SetButtonsInteractivity(bool i_Value) {
    for (auto& b : m_AllExtendedButtons)
        if (ExtendedButton* button = b.Get()) button->SetInteractable(i_Value);
    for (auto& b : m_AllPlainButtons)
        if (engine::Button* button = b.Get()) button->SetInteractable(i_Value);
}
