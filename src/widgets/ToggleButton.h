// A labelled on/off switch on a plain button, with a knob that slides between two marks (no screen of this game
// uses it; the settings screen has the extended-button switch).
#pragma once
#include <functional>
#include <string_view>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
class Transform;
} // namespace engine
class ImageToggle;

class ToggleButton : public engine::Behaviour {
public:
    /// Told the new state on every change.
    engine::Event<bool> OnToggle;

    /// The first plain button, the text "Title", the first image toggle (the knob) and the marks "offPosition"
    /// and "onPosition".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    /// Drops every click listener of the button.
    void OnDisable() override;

    virtual void Set(std::string_view i_Title, bool i_State, std::function<void(bool)> i_Callback);
    /// Moves the knob to the state's mark (over 0.25 s when animated), shows the state and tells the handler.
    virtual void SetState(bool i_SetTrue, bool i_Animate);
    virtual void OnButtonDown();

    bool IsOn() const { return m_isOn; }

    static void Reflect(engine::FieldList<ToggleButton>& f);

private:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<ImageToggle> m_ToggleImage;
    engine::Ref<engine::Transform> m_OffPosition;
    engine::Ref<engine::Transform> m_OnPosition;
    bool m_isOn = false;
    engine::Ref<engine::Transform> m_DummyTransform;
};
