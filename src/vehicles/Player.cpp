/*
 * Turns input events and level callbacks into the flags that gate driving. Touch down sets
 * m_IsMouseDown while the car is active, and each FixedUpdate then drives and steers along the
 * current drag until touch up, death or the end of the level. Losing the front or back part goes
 * through SetCarPartState, which refits the capsule and moves the centre anchor. A death leads to
 * LevelFailed after a delay, unless m_HasWon, set on level completion, blocks it.
 */
#include "vehicles/Player.h"

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "vehicles/Bot.h"
#include "vehicles/PartsManager.h"

using engine::Vector3;

namespace {

// The failure is reported this long after the car's death, so the explosion plays out first.
constexpr float kLevelFailedDelay = 0.9f;

} // namespace

DriveParameters Player::Drive() {
    const PlayerVariablesEditor& p = GameConfig::Instance()->Player;
    DriveParameters d;
    d.MovementSpeed = p.MovementSpeed;
    d.MovementSpeedMultiplier = p.MovementSpeedMultiplier;
    d.DotThreshold = p.DotThreshold;
    d.TorqueForce = p.TorqueForce;
    d.DamagedFactor = p.PlayerSlowDownWhenDamaged;
    d.CausingDamageFactor = p.PlayerSlowOnGivingDamage;
    d.ReceivingDamageFactor = p.PlayerSlowDownOnTakingDamage;
    return d;
}

// The input and bot events are static, so they can outlive this car; OnDisable has to remove each
// subscription made here, or an event could call a car that is gone.
void Player::OnEnable() {
    CharacterBase::OnEnable();
    InputManager::OnInputDown.Subscribe(this, &Player::onMouseDown);
    InputManager::OnInputUp.Subscribe(this, &Player::onMouseUp);
    Bot::onBotDeathByPlayer.Subscribe(this, &Player::resetHealth);
}

void Player::OnDisable() {
    CharacterBase::OnDisable();
    InputManager::OnInputDown.Unsubscribe(this, &Player::onMouseDown);
    InputManager::OnInputUp.Unsubscribe(this, &Player::onMouseUp);
    Bot::onBotDeathByPlayer.Unsubscribe(this, &Player::resetHealth);
}

void Player::onLevelLoaded() {
    engine::GameObject* center = m_PlayerCenter.Get();
    if (!center) return;
    // Placed before the event is raised, so listeners read the car's position from the transform
    // they are given.
    center->GetTransform()->SetPosition(GetTransform()->Position());
    OnPlayerCenterPlaced.Raise(center->GetTransform());
}

void Player::onLevelStarted() {
    CharacterBase::onLevelStarted();
    SetCapsuleSize();
}

void Player::onLevelCompleted() {
    // Clearing both flags stops FixedUpdate from driving, and the velocity is zeroed so that the
    // car does not roll on.
    m_IsActive = false;
    m_IsMouseDown = false;
    m_HasWon = true;
    if (engine::Rigidbody* body = m_Body.Get()) body->SetVelocity(Vector3::Zero());
}

void Player::onMouseDown(engine::Vector2 i_Position) {
    (void)i_Position;
    if (!m_IsActive) return;
    m_IsMouseDown = true;
    PlayWheelPartilce();
}

void Player::onMouseUp() {
    // Cleared even when the car is inactive, unlike the setting in onMouseDown, so a lifted finger
    // cannot leave the car driving.
    m_IsMouseDown = false;
    if (!m_IsBackPartActive)
        if (engine::ParticleSystem* smoke = m_DamagedParticle.Get()) smoke->Stop();
    StopWheelParticle();
}

Vector3 Player::DragDirection() const {
    const engine::Vector2 drag = InputManager::Instance()->Drag();
    return {drag.x, 0.0f, drag.y};
}

void Player::updater() {
    m_Angle = Vector3::Angle(GetTransform()->Forward(), DragDirection());
    ShowParticleBasedOnAngle();
    if (!m_IsBackPartActive)
        if (engine::ParticleSystem* smoke = m_DamagedParticle.Get(); smoke && !smoke->IsPlaying()) smoke->Play();
    CharacterBase::updater();
}

void Player::FixedUpdate() {
    if (m_IsDead || !m_IsActive || !m_IsMouseDown) return;
    raycaster();
    fixedupdater();
}

void Player::fixedupdater() {
    move();
    testRotate(DragDirection());
}

void Player::move() { DriveStep(Drive()); }

void Player::testRotate(Vector3 i_Direction) { SteerStep(i_Direction, Drive()); }

void Player::rotate(Vector3 i_Direction) {
    engine::Rigidbody* body = m_Body.Get();
    // A zero direction, as with no drag, gives LookRotation nothing to face, so the car keeps its
    // heading.
    if (!body || i_Direction.SqrMagnitude() == 0.0f) return;
    const PlayerVariablesEditor& p = GameConfig::Instance()->Player;
    m_TargetRotation = engine::Quaternion::LookRotation(i_Direction);
    // This is a Slerp fraction: a 0.02 s step at a speed of 10 gives 0.2, a fifth of the remaining
    // turn.
    m_RotationSpeedTime = engine::Time::FixedDeltaTime() * p.RotationSpeed;
    // Damage taken goes before damage dealt: the two slow-downs are not multiplied together.
    if (m_HasBeenDamaged)
        m_RotationSpeedTime *= p.PlayerRotationSlowDownWhenDamaged;
    else if (m_CausingDamage)
        m_RotationSpeedTime *= p.PlayerRotationSlowDownWhenGivingDamaged;
    body->MoveRotation(engine::Quaternion::Slerp(body->Rotation(), m_TargetRotation, m_RotationSpeedTime));
}

void Player::SetCarPartState(CarPartType i_Type) {
    switch (i_Type) {
    case CarPartType::Back:
        // The player's car keeps its full speed without its back part; it only smokes.
        m_IsBackPartActive = false;
        break;
    case CarPartType::Front:
        LoseFrontPart();
        break;
    case CarPartType::Center:
        // Returns rather than breaks, so the capsule and the anchor stay as they are.
        return;
    }
    SetCapsuleSize();
    if (engine::GameObject* center = m_PlayerCenter.Get())
        if (engine::Rigidbody* body = m_Body.Get()) center->GetTransform()->SetPosition(body->WorldCenterOfMass());
}

void Player::SetCapsuleSize() { CharacterBase::SetCapsuleSize(); }

void Player::SelfSuicide() {
    // Only the front part carries the weapon; without it the car is out of the fight.
    if (!m_IsFrontPartActive) CountDownSelfDestruct();
}

void Player::CharacterDeath() {
    if (m_HasWon) return;
    CharacterBase::CharacterDeath();
}

void Player::CharacterDeathCaller() {
    Invoke("LevelFailed", kLevelFailedDelay, [this] { LevelFailed(); });
}

void Player::LevelFailed() {
    // Tested again here, since the level can be won during the delay after the death.
    if (!m_HasWon) GameManager::Instance()->GameOver(true);
}

void Player::resetHealth() {
    // Replaces the health rather than adding to it: a car down to 30 with cached part healths of
    // 60 and 40 goes to 100, or to 60 if its back part is destroyed.
    if (PartsManager* parts = m_PartsManager.Get()) m_CurrentHealth = parts->ResetHealth();
}

void Player::SetRefs(engine::SetRefsContext& i_Context) {
    CharacterBase::SetRefs(i_Context);
    m_DamagedParticle = i_Context.Require<engine::ParticleSystem>(GetGameObject(), "DamagedParticle");
    m_PlayerCenter = i_Context.Require(GetGameObject(), "PlayerCenter");
}

void Player::Reflect(engine::FieldList<Player>& f) { Fields(f)("m_IsPlayer", &Player::m_IsPlayer); }
