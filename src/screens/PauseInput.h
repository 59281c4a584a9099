// Desktop keys: Escape (or a controller's Start) pauses a level being played and, while paused, goes back (closes
// the settings opened from the pause overlay, or resumes; a controller's B too); outside a level Escape and B press
// the open screen's back or close button. Enter, Space and a controller's A press the open screen's focused or
// default button (KeyButtons). The application losing the focus or being minimised pauses a level being played. The
// HUD's pause button is a PauseButton.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ExtendedButton;

class PauseInput : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What Escape does: pause, or go back one step while paused.
    void Back();
    void OnApplicationPause(bool i_Paused);

    static void Reflect(engine::FieldList<PauseInput>& f);

private:
    engine::Scene* m_Subscribed = nullptr;
};

/// The HUD's pause button: shown only while a level is being played, it opens the pause overlay.
class PauseButton : public engine::Behaviour {
public:
    /// The first extended button below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    /// Shows the button while a level is being played.
    void Update() override;

    static void Reflect(engine::FieldList<PauseButton>& f);

private:
    engine::Ref<ExtendedButton> m_Button;
};
