/*
 * Pauses a running level and offers the ways out of the pause. PauseLevel is static, so callers
 * need no screen instance: it pauses through the game manager and has the menu manager open the
 * overlay by kKey. Resume and Restart close the overlay and unpause, while OpenSettings leaves the
 * game paused.
 */
#include "screens/Screen_Pause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/Window.h"
#include "game/GameManager.h"
#include "game/IHUDManager.h"
#include "menus/MenuManager.h"
#include "widgets/ExtendedButton.h"

void Screen_Pause::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_Resume = i_Context.Require<ExtendedButton>(root, "ResumeButton");
    m_Settings = i_Context.Require<ExtendedButton>(root, "SettingsButton");
    m_Restart = i_Context.Require<ExtendedButton>(root, "RestartButton");
    m_Quit = i_Context.Require<ExtendedButton>(root, "QuitButton");
}

void Screen_Pause::OnEnable() {
    if (ExtendedButton* b = m_Resume.Get()) b->Setup([this] { Resume(); });
    if (ExtendedButton* b = m_Settings.Get()) b->Setup([this] { OpenSettings(); });
    if (ExtendedButton* b = m_Restart.Get()) b->Setup([this] { Restart(); });
    if (ExtendedButton* b = m_Quit.Get()) b->Setup([this] { Quit(); });
}

bool Screen_Pause::PauseLevel() {
    // Both managers are checked before the game is touched, since a pause without a menu manager
    // would leave no overlay to resume from.
    if (GameManager::IsInstanceNull() || MenuManager::IsInstanceNull()) return false;
    GameManager* game = GameManager::Instance();
    if (game->GameState != eGameState::Playing) return false;
    game->PauseGame();
    // Game time stands still while paused, so the overlay shows at once instead of fading in on it.
    MenuManager::Instance()->OpenMenuScreen(kKey, false);
    return true;
}

void Screen_Pause::Resume() {
    Close(false);
    if (!GameManager::IsInstanceNull()) GameManager::Instance()->UnPauseGame();
}

void Screen_Pause::OpenSettings() {
    // The state stays Paused here, which is how Screen_Settings::Close knows to bring this overlay
    // back.
    Close(false);
    MenuManager::Instance()->OpenMenuScreen("Screen_Settings", false);
    if (IHUDManager* hud = IHUDManager::Current()) hud->Close(false);
}

void Screen_Pause::Restart() {
    Close(false);
    GameManager* game = GameManager::Instance();
    // Unpausing comes before the reset, so the level doesn't start again with game time standing
    // still.
    game->UnPauseGame();
    game->ResetGame();
}

void Screen_Pause::Quit() {
    // Neither unpauses nor closes the overlay; the window is looked up through this object's
    // scene.
    engine::Scene* scene = GetGameObject()->GetScene();
    if (auto* window = scene ? scene->FindModule<engine::Window>() : nullptr) window->RequestQuit();
}
