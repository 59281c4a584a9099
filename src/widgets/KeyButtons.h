// The keyboard's and the controller's way into a screen or popup: which of its buttons Enter, Space or the
// controller's A press (the default), and which Escape or B press (back or close). Set on the screen's root in its
// template; the topmost open one answers.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Scene;
} // namespace engine

class KeyButtons : public engine::Behaviour {
public:
    enum class eKey { Default, Back };

    /// Names of descendant buttons, in order of preference: the first one shown and usable is pressed (a screen
    /// whose main button changes with its phase lists each of them).
    std::vector<std::string> DefaultButtons;
    std::vector<std::string> BackButtons;

    /// The button the key presses now: the focused button when it belongs here, else the first usable one listed;
    /// null when none is usable (a back key never takes the focused button).
    engine::Button* ButtonFor(eKey i_Key) const;
    /// Presses the key's button of the topmost open screen as a tap in its middle (so it sounds, animates and is
    /// refused exactly as a tap is); false when that screen has no usable button for the key, or none is open.
    static bool Press(engine::Scene& i_Scene, eKey i_Key);
    /// The open screen drawn on top: the highest canvas sort order, then the latest in drawing order.
    static KeyButtons* Topmost();

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::FieldList<KeyButtons>& f);

private:
    std::vector<engine::Ref<engine::Button>> m_Default;
    std::vector<engine::Ref<engine::Button>> m_Back;
};
