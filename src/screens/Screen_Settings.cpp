/*
 * Connects the switches and sliders to the sound and storage managers and picks the screen to
 * return to. SetRefs collects the controls, Start gives each of the first three of a kind its
 * title, value and handler by position, and the handlers write changes straight to the managers.
 * Close then branches on whether the game is paused.
 */
#include "screens/Screen_Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "feedback/SoundManager.h"
#include "game/GameManager.h"
#include "game/IHUDManager.h"
#include "menus/MenuManager.h"
#include "screens/Screen_Pause.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ToggleButton2.h"
#include "widgets/VolumeSlider.h"

void Screen_Settings::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    std::vector<ToggleButton2*> toggles;
    // The order found here decides what each control does in Start, so moving a switch or slider
    // in the hierarchy changes the setting it controls.
    GetGameObject()->GetComponentsInChildren(toggles, true);
    m_Toggles.assign(toggles.begin(), toggles.end());
    std::vector<VolumeSlider*> sliders;
    GetGameObject()->GetComponentsInChildren(sliders, true);
    m_Sliders.assign(sliders.begin(), sliders.end());
    m_CloseButton = i_Context.Require<ExtendedButton>(GetGameObject(), "CloseButton");
}

void Screen_Settings::OnEnable() {
    if (ExtendedButton* close = m_CloseButton.Get()) close->Setup([this] { Close(); });
}

void Screen_Settings::Start() {
    // Fewer than three switches are fine and further ones get no setup. An empty reference is
    // skipped without shifting the rest: with slot 0 empty, slot 1 is still SFX.
    for (size_t i = 0; i < m_Toggles.size() && i < 3; ++i) {
        ToggleButton2* toggle = m_Toggles[i].Get();
        if (!toggle) continue;
        switch (i) {
        case 0:
            // The manager keeps "muted" while the switch shows "on", hence the negation both ways:
            // a muted state shows as off, and switching on calls SetMusicMute(false).
            toggle->Set("MUSIC", !SoundManager::Instance()->IsMusicMuted(),
                        [](bool s) { SoundManager::Instance()->SetMusicMute(!s); });
            break;
        case 1:
            toggle->Set("SFX", !SoundManager::Instance()->IsSFXMuted(),
                        [](bool s) { SoundManager::Instance()->SetSFXMute(!s); });
            break;
        default:
            // Vibration is stored as "on" already, so it passes through without negation.
            toggle->Set("VIBRATION", StorageManager::Instance()->IsVibrationOn(),
                        [](bool s) { StorageManager::Instance()->SetIsVibrationOn(s); });
            break;
        }
    }
    SoundManager* sound = SoundManager::Instance();
    for (size_t i = 0; i < m_Sliders.size() && i < 3; ++i) {
        VolumeSlider* slider = m_Sliders[i].Get();
        if (!slider) continue;
        switch (i) {
        case 0:
            slider->Set("MASTER", sound->MasterVolume(), [](float v) { SoundManager::Instance()->SetMasterVolume(v); });
            break;
        // This slider and the next share the title "VOLUME"; only their position tells music from
        // effects.
        case 1:
            slider->Set("VOLUME", sound->MusicVolume(), [](float v) { SoundManager::Instance()->SetMusicVolume(v); });
            break;
        default:
            slider->Set("VOLUME", sound->SFXVolume(), [](float v) { SoundManager::Instance()->SetSFXVolume(v); });
            break;
        }
    }
}

void Screen_Settings::Close() {
    // Opened from the pause overlay: game time stands still, so no fade, and the overlay comes back.
    if (!GameManager::IsInstanceNull() && GameManager::Instance()->GameState == eGameState::Paused) {
        MenuScreenBase::Close(false);
        MenuManager::Instance()->OpenMenuScreen(Screen_Pause::kKey, false);
        return;
    }
    // The counterpart of SettingsButton::OnSettingsButtonDown, which closed the start screen and
    // the HUD.
    MenuScreenBase::Close(DefaultAnimateOnClose);
    MenuManager::Instance()->OpenMenuScreen("Screen_Welcome", true);
    if (IHUDManager* hud = IHUDManager::Current()) hud->Open(true);
}
