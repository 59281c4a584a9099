// The root of a level: counts the enemy cars, lists them for the HUD when the level loads, and completes the level
// 0.4 s after the last of them dies, unless the level has failed for good by then.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Bot;

class Level : public engine::Behaviour {
public:
    /// Raised when a level has loaded, with its bots in hierarchy order (the HUD gives them their arrows).
    static inline engine::Event<const std::vector<Bot*>&> OnBotsListed;

    /// Every bot of the level, in hierarchy order.
    const std::vector<Bot*>& Bots() const { return m_DummyBots; }
    int BotCount() const { return m_BotCount; }
    bool IsLevelFailed() const { return m_LevelFailed; }

    void OnEnable() override;
    void OnDisable() override;
    /// Completes the level unless it has failed.
    void GameWin();

    /// Gathers every bot below the level root.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    void onLevelLoaded();
    void onLevelFailed();
    void onEnemyDeath();
    /// The bots still alive as objects, for handing out.
    void RefreshBotList();
    /// Room in the physics world for every collider and body the level may switch on during the fight, so that
    /// none of them allocates then.
    void ReservePhysics();

    std::vector<engine::Ref<Bot>> m_Bots;
    std::vector<Bot*> m_DummyBots;
    int m_BotCount = 0;
    bool m_LevelFailed = false;
};
