// The controller shared by the player's car and the enemy cars: overall health, the receiving- and causing-damage
// flags, the ground check, the self-destruct of a crippled car, the reaction to losing a part, the collision
// capsule, the death that blows the car apart, and the drive step (push, steering torque) both kinds of car use.
#pragma once
#include "core/ReflectFwd.h"
#include "core/ePoolType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "vehicles/CarPartType.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
} // namespace engine

class AddCharacterToRuntimeSet;
class CarParts;
class CharacterTarget;
class PartsManager;

/// The drive values of one kind of car, read from its configuration section at the moment of use.
struct DriveParameters {
    float MovementSpeed = 0.0f;
    float MovementSpeedMultiplier = 0.0f;
    float DotThreshold = 0.0f;
    float TorqueForce = 0.0f;
    /// Multiplies every push (bots drive slower than their speed says).
    float ExtraFactor = 1.0f;
    /// Push factors: once damaged, while causing damage, while receiving damage (the first that applies wins).
    float DamagedFactor = 1.0f;
    float CausingDamageFactor = 1.0f;
    float ReceivingDamageFactor = 1.0f;
};

class CharacterBase : public engine::Behaviour {
public:
    bool IsDead() const { return m_IsDead; }
    bool IsPlayer() const { return m_IsPlayer; }
    bool IsAttackerPlayer() const { return m_IsAttackerPlayer; }
    void SetIsAttackerPlayer(bool i_Value) { m_IsAttackerPlayer = i_Value; }

    /// Whether damage counts: from the level's start while the car is alive and in the fight (the player's car
    /// leaves the fight when it wins).
    bool CanBeDamaged() const { return m_IsActive && !m_IsDead; }
    /// Damage to one of the car's parts lowers the overall health; at 0 or less the car dies. Ignored while the
    /// car cannot be damaged.
    virtual void ReceivingDamage(float i_Value);
    void NotRecievingDamage() { m_RecievingDamage = false; }
    /// One of the car's weapons starts (true) or stops (false) damaging another car.
    void CausingDamage(bool i_Value);
    /// Blows the car apart and reports the death.
    virtual void CharacterDeath();
    /// A part of the car has broken off.
    virtual void SetCarPartState(CarPartType i_Type);
    /// Locks the body in place and orientation.
    void FreezeConstaints();
    /// Lets the body move, turning only about the vertical axis.
    void UnFreezeConstraints();

    // State, for the HUD, tests and the other cars.
    float CurrentHealth() const { return m_CurrentHealth; }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    engine::Vector3 LastPush() const { return m_Velocity; }
    float SteeringAngle() const { return m_Angle; }
    bool IsActiveInLevel() const { return m_IsActive; }
    bool IsGrounded() const { return m_IsGrounded; }
    bool HasBeenDamaged() const { return m_HasBeenDamaged; }
    bool IsFrontPartActive() const { return m_IsFrontPartActive; }
    bool IsBackPartActive() const { return m_IsBackPartActive; }
    bool IsRecievingDamage() const { return m_RecievingDamage; }
    bool IsCausingDamage() const { return m_CausingDamage; }
    bool HasSelfKilled() const { return m_HasSelfKilled; }
    float SelfSuicideTimer() const { return m_SelfSuicideTimer; }
    engine::Rigidbody* Body() const { return m_Body.Get(); }
    PartsManager* Parts() const { return m_PartsManager.Get(); }
    engine::CapsuleCollider* MainCollider() const { return m_MainCollider.Get(); }
    CharacterTarget* Target() const { return m_CharacterTarget.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    /// Binds the car's body, parts, capsule, target and registry entry on its own object and the part "Center".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CharacterBase>& f);

protected:
    // Level events.
    virtual void onLevelReset() {}
    virtual void onLevelLoaded() {}
    virtual void onLevelStarted();
    virtual void onLevelCompleted() {}
    virtual void onLevelFailed() {}

    virtual void updater();
    virtual void fixedupdater() {}
    virtual void move() {}
    virtual void rotate(engine::Vector3 i_Direction) { (void)i_Direction; }
    virtual void testRotate(engine::Vector3 i_Direction) { (void)i_Direction; }
    /// Overall health = the active front and back parts' health.
    virtual void SetHealth();
    /// Plays a pooled effect at the position, giving back the one played before.
    virtual void PlayVFX(ePoolType i_PoolType, engine::Vector3 i_Position);
    virtual void ExplodeVisibleParts();
    /// Fits the main capsule to the surviving parts.
    virtual void SetCapsuleSize();
    /// Reports the death (the player's and the bots' differ).
    virtual void CharacterDeathCaller() {}
    virtual void RotateWheels();
    virtual void StopWheelParticle();
    /// Tyre trails while the car turns harder than TireTrailAngle.
    virtual void ShowParticleBasedOnAngle();
    virtual void PlayWheelPartilce();
    /// A car missing a part dies after TimeBeforeSelfDealth seconds out of combat.
    virtual void SelfSuicide();
    /// One frame of the self-destruct count-down of a car out of the fight: dies once it reaches
    /// TimeBeforeSelfDealth, only once.
    void CountDownSelfDestruct();
    /// The front part is gone and the weapon with it.
    void LoseFrontPart();

    /// Tells the fight's listeners where the car is and how fast it goes (its engine is heard by it).
    void ReportEngine();
    /// Sets m_IsGrounded: from the ground the car touched in the last physics step where that answers, else by a
    /// sphere cast down; skipped once the car is dead.
    void raycaster();
    /// The push of one fixed step with the given parameters (see move).
    void DriveStep(const DriveParameters& i_Parameters);
    /// The steering torque of one fixed step towards the direction.
    void SteerStep(engine::Vector3 i_Direction, const DriveParameters& i_Parameters);
    /// Blows the front, back and centre parts off and throws the driver out; the reward (kill effects and coins)
    /// is the caller's to decide.
    void ExplodeParts(bool i_Reward);
    /// Freeze frame, camera shake, slow motion and the kill coins.
    void PlayKillReward();

    bool m_IsPlayer = false;
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<PartsManager> m_PartsManager;
    engine::Ref<CarParts> m_CenterBody;
    engine::Ref<engine::CapsuleCollider> m_MainCollider;
    engine::Ref<CharacterTarget> m_CharacterTarget;
    engine::Ref<AddCharacterToRuntimeSet> m_CharacterRuntime;
    float m_CurrentHealth = 0.0f;
    float m_CurrentSpeed = 0.0f;
    engine::Quaternion m_TargetRotation;
    float m_RotationSpeedTime = 0.0f;
    engine::Vector3 m_Velocity;
    float m_SelfSuicideTimer = 0.0f;
    float m_Angle = 0.0f;
    engine::Vector3 m_TorqueDirection;
    engine::Vector3 m_CrossProduct;
    float m_DotProduct = 0.0f;
    bool m_IsActive = false;
    bool m_IsMouseDown = false;
    bool m_IsDead = false;
    bool m_HasBeenDamaged = false;
    bool m_IsFrontPartActive = true;
    bool m_IsBackPartActive = true;
    bool m_RecievingDamage = false;
    bool m_CausingDamage = false;
    bool m_IsAttackerPlayer = false;
    bool m_IsGrounded = false;
    bool m_HasSelfKilled = false;
    engine::Ref<engine::GameObject> m_DummyParticle;
    engine::RaycastHit m_Rayhit;
};
