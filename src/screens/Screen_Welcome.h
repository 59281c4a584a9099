// The start screen over the loaded level: a full-screen tap that starts the level, either the settings button or
// the vibration button, and on the first level the hint that sawing wins. It closes itself when the level has started,
// and every game reset shows it again.
#pragma once
#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"

namespace engine {
class GameObject;
}

class Screen_Welcome : public MenuScreenBase {
public:
    Screen_Welcome() { m_HideOnReset = false; }

    /// Binds "Tap To Start Button", "SettingsButton" and "VibrationButton", and "Hint" when there is one.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;
    /// The base reset, then the choice of settings or vibration button.
    void Reset() override;

    /// Shows the settings button when the configuration uses the settings screen, else the vibration button.
    void SetSettingsButton();
    /// Shows the hint on the first level only.
    void SetHint();
    /// Starts the level; the screen closes when the level-started event arrives.
    void OnTapToStart();
    void OnLevelStarted();

    static void Reflect(engine::FieldList<Screen_Welcome>& f);

private:
    engine::Ref<ExtendedButton> m_TapToStart;
    engine::Ref<engine::GameObject> m_SettingsButton;
    engine::Ref<engine::GameObject> m_VibrationButton;
    engine::Ref<engine::GameObject> m_Hint;
};
