// The player's car: drives along the joystick drag while a finger is down, smokes once its back part is gone,
// carries the camera's follow anchor, refills its health on every kill and reports its death to the game.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "vehicles/CharacterBase.h"

namespace engine {
class ParticleSystem;
}

class Player : public CharacterBase {
public:
    Player() { m_IsPlayer = true; }

    /// Touch down (the position is not used): starts driving once the level runs.
    void onMouseDown(engine::Vector2 i_Position);
    /// Touch up: coasting, tyre trails and smoke off.
    void onMouseUp();
    /// A bot died by the player's hand: the overall health is refilled from the parts still on.
    void resetHealth();
    /// Fails the level for good unless it has been won.
    void LevelFailed();

    /// Raised when a level has loaded and the car's "PlayerCenter" is placed on it (the camera follows it).
    static inline engine::Event<engine::Transform*> OnPlayerCenterPlaced;

    bool HasWon() const { return m_HasWon; }
    bool IsMouseDown() const { return m_IsMouseDown; }
    engine::GameObject* PlayerCenter() const { return m_PlayerCenter.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void SetCarPartState(CarPartType i_Type) override;
    /// Dies as any car does, except after its win: a cannon blast or a fall then neither kills it nor pays.
    void CharacterDeath() override;

    /// Binds the base's references and the descendants "DamagedParticle" and "PlayerCenter".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Player>& f);

protected:
    void onLevelReset() override {}
    void onLevelLoaded() override;
    void onLevelStarted() override;
    void onLevelCompleted() override;
    void onLevelFailed() override {}
    void updater() override;
    void fixedupdater() override;
    void move() override;
    void rotate(engine::Vector3 i_Direction) override;
    void testRotate(engine::Vector3 i_Direction) override;
    void SetCapsuleSize() override;
    void CharacterDeathCaller() override;
    void SelfSuicide() override;

    /// The joystick drag on the ground plane: x to the right, z forwards.
    engine::Vector3 DragDirection() const;
    static DriveParameters Drive();

    engine::Ref<engine::ParticleSystem> m_DamagedParticle;
    engine::Ref<engine::GameObject> m_PlayerCenter;
    bool m_HasWon = false;
};
