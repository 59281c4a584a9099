/*
 * Waits over the loaded level for the starting tap. The tap only asks the game manager to start;
 * closing is left to the level-started event, which OnEnable subscribes to and OnDisable drops.
 * OnEnable and Reset both refresh the settings or vibration choice and the hint, because a reset
 * brings the screen back without opening it.
 */
#include "screens/Screen_Welcome.h"

#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "game/GameManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"

void Screen_Welcome::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_TapToStart = i_Context.Require<ExtendedButton>(root, "Tap To Start Button");
    m_SettingsButton = i_Context.Require(root, "SettingsButton");
    m_VibrationButton = i_Context.Require(root, "VibrationButton");
    m_Hint = i_Context.Optional(root, "Hint");
}

void Screen_Welcome::OnEnable() {
    // Has to be matched by the same pair in OnDisable, or the event would still reach a disabled
    // screen.
    GameManagerBase::OnLevelStarted.Subscribe(this, &Screen_Welcome::OnLevelStarted);
    if (ExtendedButton* tap = m_TapToStart.Get()) tap->Setup([this] { OnTapToStart(); });
    SetSettingsButton();
    SetHint();
}

void Screen_Welcome::OnDisable() { GameManagerBase::OnLevelStarted.Unsubscribe(this, &Screen_Welcome::OnLevelStarted); }

void Screen_Welcome::Reset() {
    MenuScreenBase::Reset();
    // A reset shows the start screen again without opening it: its plain buttons (the shop buttons), turned off
    // when it closed for the level, come back as they were made.
    ResetPlainButtonsToOriginalInteractivity();
    SetSettingsButton();
    SetHint();
}

void Screen_Welcome::SetHint() {
    // With no storage manager the level is unknown and the hint stays hidden.
    if (engine::GameObject* hint = m_Hint.Get())
        hint->SetActive(!StorageManager::IsInstanceNull() && StorageManager::Instance()->CurrentLevel() == 1);
}

void Screen_Welcome::SetSettingsButton() {
    const bool useSettings = m_MenuVars().UseScreenSettings;
    // Both objects are set each time, to opposite states, so a changed configuration can't leave
    // the two showing together.
    if (engine::GameObject* settings = m_SettingsButton.Get()) settings->SetActive(useSettings);
    if (engine::GameObject* vibration = m_VibrationButton.Get()) vibration->SetActive(!useSettings);
}

void Screen_Welcome::OnTapToStart() { GameManager::Instance()->StartGame(); }

void Screen_Welcome::OnLevelStarted() { Close(); }
