/*
 * Swaps the start screen and HUD for the settings screen when its button is pressed;
 * Screen_Settings::Close makes the way back.
 */
#include "screens/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "game/IHUDManager.h"
#include "menus/MenuManager.h"
#include "widgets/ExtendedButton.h"

void SettingsButton::SetRefs(engine::SetRefsContext& i_Context) {
    m_SettingsButton = GetGameObject()->GetComponentInChildren<ExtendedButton>(true);
    // The button is found by type, not by name; a missing one is reported with this object's name,
    // and OnEnable then does nothing.
    if (!m_SettingsButton) i_Context.AddError("\"" + Name() + "\" has no ExtendedButton below it");
}

void SettingsButton::OnEnable() {
    if (ExtendedButton* button = m_SettingsButton.Get()) button->Setup([this] { OnSettingsButtonDown(); });
}

void SettingsButton::OnSettingsButtonDown() {
    MenuManager::Instance()->CloseMenuScreen("Screen_Welcome");
    MenuManager::Instance()->OpenMenuScreen("Screen_Settings");
    if (IHUDManager* hud = IHUDManager::Current()) hud->Close(true);
}
