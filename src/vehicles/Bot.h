// An enemy car: picks a random live car as its target, chases it for a while, wanders to random ground points in
// between, swerves from the level's obstacles, and reports its death through two class-wide events.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "vehicles/CharacterBase.h"

class ITargetIndicator;
class TargetRuntimeSet;

class Bot : public CharacterBase {
public:
    /// A bot died and the last blow was the player's.
    static inline engine::Event<> onBotDeathByPlayer;
    /// Any bot died.
    static inline engine::Event<> onBotDealth;

    /// The off-screen arrow that follows this bot (given when the level loads).
    /// Gives the bot its off-screen arrow (the HUD does, when the level is loaded); null takes it away.
    void AssignIndicator(ITargetIndicator* i_Indicator);
    /// The bot's arrow, or null when it has none or the arrow is gone.
    ITargetIndicator* GetIndicator() const { return m_IndicatorObject ? m_Indicator : nullptr; }

    void CharacterDeath() override;

    // Decision state, for tests and the HUD.
    CharacterTarget* ActiveTarget() const { return m_ActiveTarget.Get(); }
    bool HasTarget() const { return m_HasTarget; }
    bool HasRandomDestination() const { return m_HasRandomDestination; }
    engine::Vector3 RandomDestination() const { return m_RandomDestination; }
    engine::Vector3 DirectionToTarget() const { return m_DirectionToTarget; }
    float FindTargetDelay() const { return m_FindTargetDelay; }
    float TargetChaseTimer() const { return m_TargetChaseTimer; }
    bool IsNearObstacle() const { return m_IsNearObstacle; }
    int ObstacleIndex() const { return m_ObstalceIndex; }
    int ObstacleCount() const { return int(m_LevelObstacles.size()); }

    /// Binds the base's references, the shared target registry, and the children of the level's "Obstacles".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Bot>& f);

protected:
    void onLevelLoaded() override;
    void onLevelStarted() override;
    void updater() override;
    void fixedupdater() override;
    void move() override;
    void rotate(engine::Vector3 i_Direction) override;
    void testRotate(engine::Vector3 i_Direction) override;
    void ExplodeVisibleParts() override;
    void CharacterDeathCaller() override;
    /// One decision of a fixed step: chase the target, search for one, or wander.
    virtual void BotBehaviour();

    /// Chases the current target while it lives, up to ChaseTargetMaxTime seconds.
    void ChaseTarget();
    void FindTarget();
    /// Drives to the wander destination, or looks for a new one (without moving in that step).
    void MoveToRandomDestination();
    void CheckObstacles();
    void Swerve();
    static engine::Vector3 RandomArenaPoint();
    static DriveParameters Drive();

    TargetRuntimeSet* m_Targets = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_LevelObstacles;
    engine::Ref<CharacterTarget> m_ActiveTarget;
    ITargetIndicator* m_Indicator = nullptr;
    engine::Ref<engine::Object> m_IndicatorObject;
    engine::Vector3 m_DirectionToTarget;
    engine::Vector3 m_RandomDestination;
    float m_FindTargetDelay = 0.0f;
    float m_TargetChaseTimer = 0.0f;
    bool m_HasRandomDestination = false;
    bool m_HasTarget = false;
    bool m_IsNearObstacle = false;
    int m_ObstalceIndex = 0;
    engine::RaycastHit m_RayHit;
    float m_RotationSpeed = 0.0f;
};
