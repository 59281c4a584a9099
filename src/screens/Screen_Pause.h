// The pause overlay over a level being played: Resume, Settings, Restart level and Quit. Opening it pauses the game
// through the game manager (game time and the physics stop); Resume unpauses it and play goes on exactly where it
// stopped. Escape, the HUD's pause button and the window losing the focus open it (PauseInput, PauseButton).
#pragma once
#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"

class Screen_Pause : public MenuScreenBase {
public:
    static constexpr const char* kKey = "Screen_Pause";

    /// "ResumeButton", "SettingsButton", "RestartButton" and "QuitButton" below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;

    /// Pauses a level being played and opens the overlay; anything else (no level playing, already paused) is
    /// left alone. True when it paused.
    static bool PauseLevel();
    /// Closes the overlay and unpauses the game.
    void Resume();
    /// The settings screen over the paused level; closing it comes back here.
    void OpenSettings();
    /// Unpauses and plays the level again from its start.
    void Restart();
    /// Asks the window to close (nothing without one).
    void Quit();

    static void Reflect(engine::FieldList<Screen_Pause>& f);

private:
    engine::Ref<ExtendedButton> m_Resume;
    engine::Ref<ExtendedButton> m_Settings;
    engine::Ref<ExtendedButton> m_Restart;
    engine::Ref<ExtendedButton> m_Quit;
};
