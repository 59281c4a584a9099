/*
 * Puts the current level's number on the failed screen and turns a tap into a game reset followed
 * by closing. SetRefs has to bind the text and the button before OnEnable uses them.
 */
#include "screens/Screen_LevelFailed.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"

void Screen_LevelFailed::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_LevelNumber = i_Context.Require<engine::Text>(root, "Level ID");
    m_TapToRestart = i_Context.Require<ExtendedButton>(root, "Tap To Restart");
}

void Screen_LevelFailed::OnEnable() {
    if (ExtendedButton* tap = m_TapToRestart.Get()) tap->Setup([this] { OnTapToRestart(); });
    // Read from storage at each enabling, so a screen shown again carries the level then current.
    if (engine::Text* level = m_LevelNumber.Get())
        level->SetText("LEVEL " + std::to_string(StorageManager::Instance()->CurrentLevel()));
}

void Screen_LevelFailed::OnTapToRestart() {
    GameManager::Instance()->ResetGame();
    Close();
}
