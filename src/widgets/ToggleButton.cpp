/*
 * Runs a switch whose state changes go through SetState, which places the knob, shows the matching
 * image, stores the flag and raises the event. A click flips the state with a slide, while
 * enabling and Set place the knob at once. SetRefs has to bind the button before enabling, since
 * the click is subscribed there.
 */
#include "widgets/ToggleButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ImageToggle.h"

void ToggleButton::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    m_Button = nullptr;
    for (engine::Button* b : buttons)
        if (!dynamic_cast<ExtendedButton*>(b)) {
            m_Button = b;
            break;
        }
    if (!m_Button) i_Context.AddError("\"" + root->Name() + "\" has no Button below it");
    m_Title = i_Context.Require<engine::Text>(root, "Title");
    m_ToggleImage = root->GetComponentInChildren<ImageToggle>(true);
    if (!m_ToggleImage) i_Context.AddError("\"" + root->Name() + "\" has no ImageToggle below it");
    if (engine::GameObject* off = i_Context.Require(root, "offPosition")) m_OffPosition = off->GetTransform();
    if (engine::GameObject* on = i_Context.Require(root, "onPosition")) m_OnPosition = on->GetTransform();
}

void ToggleButton::OnEnable() {
    if (engine::Button* button = m_Button.Get()) button->OnClick.Subscribe(this, &ToggleButton::OnButtonDown);
    SetState(m_isOn, false);
}

void ToggleButton::OnDisable() {
    if (engine::Button* button = m_Button.Get()) button->OnClick.Clear();
}

void ToggleButton::Set(std::string_view i_Title, bool i_State, std::function<void(bool)> i_Callback) {
    if (engine::Text* title = m_Title.Get()) title->SetText(i_Title);
    // The state is applied before the handlers are swapped, so the new callback is not told the
    // starting state.
    SetState(i_State, false);
    OnToggle.Clear();
    if (i_Callback) OnToggle.Subscribe(this, std::move(i_Callback));
}

void ToggleButton::SetState(bool i_SetTrue, bool i_Animate) {
    // A slide still running would keep pulling the knob towards the previous mark.
    engine::Tween::Kill(this);
    m_DummyTransform = i_SetTrue ? m_OnPosition : m_OffPosition;
    ImageToggle* knob = m_ToggleImage.Get();
    engine::Transform* target = m_DummyTransform.Get();
    if (knob && target) {
        // Local positions are copied as they are, so knob and marks line up only when their
        // parents share the same space.
        engine::Transform* moved = knob->GetTransform();
        if (i_Animate)
            engine::DOLocalMove(moved, target->LocalPosition(), 0.25f).SetEase(engine::eEase::OutCirc).SetId(this);
        else
            moved->SetLocalPosition(target->LocalPosition());
    }
    if (knob) knob->Set(i_SetTrue);
    m_isOn = i_SetTrue;
    OnToggle.Raise(i_SetTrue);
}

void ToggleButton::OnButtonDown() {
    engine::Tween::Kill(this);
    SetState(!m_isOn, true);
}
