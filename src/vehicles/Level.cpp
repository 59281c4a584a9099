#include "vehicles/Level.h"

#include "engine/core/SetRefs.h"
#include "game/GameManager.h"
#include "game/GameManagerBase.h"
#include "vehicles/Bot.h"

namespace {

// The win is reported this long after the last enemy's death, so its explosion plays out first.
constexpr float kGameWinDelay = 0.4f;

} // namespace

void Level::OnEnable() {
    if (GameManager* game = GameManager::Existing()) game->RegisterLevel(this);
    GameManagerBase::OnLevelLoaded.Subscribe(this, &Level::onLevelLoaded);
    GameManagerBase::OnLevelFailedNoContinue.Subscribe(this, &Level::onLevelFailed);
    Bot::onBotDealth.Subscribe(this, &Level::onEnemyDeath);
}

void Level::OnDisable() {
    if (GameManager* game = GameManager::Existing()) game->UnregisterLevel(this);
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &Level::onLevelLoaded);
    GameManagerBase::OnLevelFailedNoContinue.Unsubscribe(this, &Level::onLevelFailed);
    Bot::onBotDealth.Unsubscribe(this, &Level::onEnemyDeath);
}

void Level::onLevelLoaded() {
    RefreshBotList();
    m_BotCount = int(m_DummyBots.size());
    OnBotsListed.Raise(m_DummyBots);
}

void Level::onLevelFailed() { m_LevelFailed = true; }

void Level::onEnemyDeath() {
    --m_BotCount;
    // Every bot counts, whatever killed it.
    if (m_BotCount <= 0) Invoke("GameWin", kGameWinDelay, [this] { GameWin(); });
}

void Level::GameWin() {
    if (!m_LevelFailed) GameManager::Instance()->LevelCompleted();
}

void Level::RefreshBotList() {
    m_DummyBots.clear();
    for (auto& bot : m_Bots)
        if (bot) m_DummyBots.push_back(bot.Get());
}

void Level::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    std::vector<Bot*> bots;
    GetComponentsInChildren(bots, true);
    m_Bots.assign(bots.begin(), bots.end());
    m_DummyBots.reserve(m_Bots.size());
    RefreshBotList();
}
