// A labelled on/off switch on an extended button: a tap flips it, and every change of state (a tap, a set-up, each
// enable) is sent to its one handler.
#pragma once
#include <functional>
#include <string_view>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
class ExtendedButton;
class ImageToggle;

class ToggleButton2 : public engine::Behaviour {
public:
    /// Told the new state on every change.
    engine::Event<bool> OnToggle;

    /// The first extended button, the text "Title" and the first image toggle below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Sets the button up and re-sends the current state.
    void OnEnable() override;

    /// Sets the title and the state (the previous handler hears of the state), then makes i_Callback the only
    /// handler.
    virtual void Set(std::string_view i_Title, bool i_State, std::function<void(bool)> i_Callback);
    virtual void SetState(bool i_SetTrue);
    /// The button's tap: the opposite state.
    virtual void OnButtonDown();

    bool IsOn() const { return m_isOn; }

    static void Reflect(engine::FieldList<ToggleButton2>& f);

protected:
    engine::Ref<ExtendedButton> m_Button;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<ImageToggle> m_ToggleImage;
    bool m_isOn = false;
};
