/*
 * Turns the stored level number into a level object and adds the end-of-level screens to the base
 * class's flow. Loading swaps the level before the base raises OnLevelLoaded, so its listeners
 * find the new one. The end-of-level handlers run the other way round: base first, screen
 * afterwards.
 */
#include "game/GameManager.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/Log.h"
#include "game/IMenuManager.h"
#include "storage/StorageManager.h"

namespace {

constexpr const char* kScreenLevelCompletedReward = "Screen_LevelCompletedReward";
constexpr const char* kScreenLevelFailedwithRevive = "Screen_LevelFailedwithRevive";
constexpr const char* kScreenLevelFailed = "Screen_LevelFailed";

// The template that stands in for the first one once the list has wrapped.
constexpr int kWrapIndex = 14;

void OpenScreen(const char* i_Name) {
    if (IMenuManager* menu = IMenuManager::Current()) menu->OpenMenuScreen(i_Name);
}

bool IsScreenOpened(const char* i_Name) {
    IMenuManager* menu = IMenuManager::Current();
    return menu && menu->IsScreenOpened(i_Name);
}

} // namespace

// With 20 templates, level 20 gives index 19, level 21 wraps to 0 and is sent to 14, and level 22
// gives 1. With 10 templates, level 11 is sent to min(14, 9) = 9. Level 0 with 20 templates gives
// -1, which is lifted to 19.
int GameManager::LevelIndexFor(int i_Level, int i_TemplateCount) {
    if (i_TemplateCount <= 0) return -1;
    int r = (i_Level - 1) % i_TemplateCount;
    if (r < 0) r += i_TemplateCount; // a stored level below 1 wraps like any other number
    if (i_Level == 1 || r != 0) return r;
    return std::min(kWrapIndex, i_TemplateCount - 1);
}

void GameManager::OnAwakeEvent() {
    GameManagerBase::OnAwakeEvent();
    StorageManager* storage = StorageManager::Instance();
    // Must happen before Start, whose LevelLoaded reads this number to choose the template.
    storage->SetCurrentLevel(storage->HighScoreLevel());
}

void GameManager::LevelLoaded() {
    if (engine::GameObject* old = m_LevelObject.Get()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    m_LevelObject = nullptr;
    // Cleared before the new level is created: a level registers itself on being enabled, and
    // clearing later would wipe that registration.
    CurrentLevel = engine::Ref<Level>();

    const auto& levels = GameConfig::Instance()->Levels.Levels;
    const int level = StorageManager::Instance()->CurrentLevel();
    const int index = LevelIndexFor(level, int(levels.size()));
    // A missing template does not stop the flow; the base still announces the level as loaded.
    if (index < 0) {
        engine::Log::Warning("the configuration lists no level templates; level {} has no level object", level);
    } else if (!levels[size_t(index)].IsSet()) {
        engine::Log::Warning("level template {} of the configuration is not set; level {} has no level object", index,
                             level);
    } else {
        m_LevelObject = engine::Instantiate(levels[size_t(index)]);
        engine::Log::Info("level {} loaded from {}", level, levels[size_t(index)].Name);
    }
    GameManagerBase::LevelLoaded();
}

void GameManager::LevelStarted() { GameManagerBase::LevelStarted(); }

void GameManager::LevelCompleted() {
    GameManagerBase::LevelCompleted();
    OpenScreen(kScreenLevelCompletedReward);
    StorageManager* storage = StorageManager::Instance();
    // Only now does the stored level move on: every listener above saw the number of the level just won.
    storage->SetCurrentLevel(storage->CurrentLevel() + 1);
}

void GameManager::LevelFailed() {
    GameManagerBase::LevelFailed();
    OpenScreen(kScreenLevelFailedwithRevive);
}

void GameManager::LevelFailedNoContinue() {
    GameManagerBase::LevelFailedNoContinue();
    // The game resets at once only if the revive screen is open and the setting does not ask for
    // the failed screen after it.
    if (GameConfig::Instance()->Menus.OpenLevelFailedScreenAfterReviveScreen ||
        !IsScreenOpened(kScreenLevelFailedwithRevive))
        OpenScreen(kScreenLevelFailed);
    else
        ResetGame();
}

void GameManager::Reflect(engine::FieldList<GameManager>& f) {
    Fields(f)("DontDestroyLoad", &GameManager::DontDestroyLoad);
}
