#include "vehicles/Level.h"

#include <vector>

#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/slicing/Slicer.h"
#include "game/GameManager.h"
#include "game/GameManagerBase.h"
#include "vehicles/Bot.h"
#include "vehicles/CarParts.h"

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
    ReservePhysics();
}

void Level::ReservePhysics() {
    // What joins the world during the fight is in the level already, switched off: the pieces a broken pickup
    // falls into, parts thrown off; and every part that can be cut leaves two pieces with a collider and a body.
    std::vector<engine::Collider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Sliceable*> sliceables;
    GetComponentsInChildren(colliders, true);
    GetComponentsInChildren(bodies, true);
    GetComponentsInChildren(sliceables, true);
    int offColliders = 0, offBodies = 0;
    for (const engine::Collider* c : colliders) offColliders += !c->IsActiveAndEnabled();
    for (const engine::Rigidbody* b : bodies) offBodies += !b->IsActiveAndEnabled();
    const int pieces = 2 * int(sliceables.size());
    engine::Physics::World().ReserveRecords(offColliders + pieces, offBodies + pieces);
    // Pieces are sized for the biggest cut of any part, so a piece reused for a bigger part does not grow.
    if (engine::Scene* scene = GetGameObject()->GetScene())
        for (const engine::Sliceable* s : sliceables) scene->Module<engine::Slicer>().PlanFor(s->GetGameObject());
    // Parts thrown off a car and the pieces of cut parts come to lie in the level.
    std::vector<CarParts*> parts;
    GetComponentsInChildren(parts, true);
    GetGameObject()->ReserveChildren(GetGameObject()->ChildCount() + int(parts.size()) + pieces);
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
