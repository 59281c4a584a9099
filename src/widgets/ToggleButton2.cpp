/*
 * Keeps a switch's image, flag and handler in step: taps, enabling and Set go through SetState,
 * which shows the state, stores it and raises the event. Enabling hands the button its tap
 * callback, so SetRefs has to have bound the button by then.
 */
#include "widgets/ToggleButton2.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Text.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ImageToggle.h"

void ToggleButton2::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_Button = root->GetComponentInChildren<ExtendedButton>(true);
    m_Title = i_Context.Require<engine::Text>(root, "Title");
    m_ToggleImage = root->GetComponentInChildren<ImageToggle>(true);
    if (!m_Button) i_Context.AddError("\"" + root->Name() + "\" has no ExtendedButton below it");
    if (!m_ToggleImage) i_Context.AddError("\"" + root->Name() + "\" has no ImageToggle below it");
}

void ToggleButton2::OnEnable() {
    if (ExtendedButton* button = m_Button.Get()) button->Setup([this] { OnButtonDown(); });
    SetState(m_isOn);
}

void ToggleButton2::Set(std::string_view i_Title, bool i_State, std::function<void(bool)> i_Callback) {
    if (engine::Text* title = m_Title.Get()) title->SetText(i_Title);
    SetState(i_State);
    OnToggle.Clear();
    if (i_Callback) OnToggle.Subscribe(this, std::move(i_Callback));
}

void ToggleButton2::SetState(bool i_SetTrue) {
    if (ImageToggle* image = m_ToggleImage.Get()) image->Set(i_SetTrue);
    // Stored before the event is raised, so a handler that reads IsOn already sees the new state.
    m_isOn = i_SetTrue;
    OnToggle.Raise(i_SetTrue);
}

void ToggleButton2::OnButtonDown() { SetState(!m_isOn); }
