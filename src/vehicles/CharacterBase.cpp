#include "vehicles/CharacterBase.h"

#include <cmath>

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/ConfigFields.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManagerBase.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"
#include "vehicles/AddCharacterToRuntimeSet.h"
#include "vehicles/CarPartPicker.h"
#include "vehicles/CarParts.h"
#include "vehicles/CharacterTarget.h"
#include "vehicles/PartsManager.h"
#include "vehicles/WeaponPicker.h"
#include "vehicles/eTags.h"

using engine::Vector3;

namespace {

const GeneralParameter& General() { return GameConfig::Instance()->GamePlay.GeneralParameters; }

// The main capsule sits this high above the car's origin whatever parts remain.
constexpr float kCapsuleCenterHeight = 0.59f;

} // namespace

void CharacterBase::OnEnable() {
    GameManagerBase::OnGameReset.Subscribe(this, &CharacterBase::onLevelReset);
    GameManagerBase::OnLevelLoaded.Subscribe(this, &CharacterBase::onLevelLoaded);
    GameManagerBase::OnLevelStarted.Subscribe(this, &CharacterBase::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &CharacterBase::onLevelCompleted);
    GameManagerBase::OnLevelFailedNoContinue.Subscribe(this, &CharacterBase::onLevelFailed);
}

void CharacterBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &CharacterBase::onLevelReset);
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &CharacterBase::onLevelLoaded);
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &CharacterBase::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &CharacterBase::onLevelCompleted);
    GameManagerBase::OnLevelFailedNoContinue.Unsubscribe(this, &CharacterBase::onLevelFailed);
}

void CharacterBase::onLevelStarted() {
    SetHealth();
    m_IsActive = true;
}

void CharacterBase::Update() {
    raycaster();
    if (!m_IsDead && m_IsActive) updater();
    if (!m_IsDead && m_IsActive) ReportEngine();
}

void CharacterBase::ReportEngine() {
    const engine::Rigidbody* body = m_Body.Get();
    if (!body) return;
    const Vector3 velocity = body->Velocity();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    CarEngineEvent::Trigger(this, m_IsPlayer, GetTransform()->Position(), speed);
}

void CharacterBase::FixedUpdate() {
    if (m_IsActive && !m_IsDead) fixedupdater();
}

void CharacterBase::updater() { SelfSuicide(); }

namespace {

/// Whether the car touched, in the last physics step, a Ground collider on the ground cast's layers at a point the
/// cast from `i_Origin` would have reached: a contact point inside the sphere's circle below the car, between where
/// the sphere starts and where its sweep ends; or, for a contact further out along the car, the point of the same
/// surface straight below the cast, when it lies inside that collider's box.
bool TouchesGround(const engine::Rigidbody& i_Body, Vector3 i_Origin, const GeneralParameter& g) {
    const float r2 = g.radius * g.radius;
    const float lowest = i_Origin.y - g.RayLength;
    for (const engine::BodyContact& c : i_Body.Contacts()) {
        const engine::GameObject* other = c.OtherCollider->GetGameObject();
        if (!((g.Mask >> other->Layer()) & 1u) || !other->CompareTag(TagName(eTags::Ground))) continue;
        for (int k = 0; k < c.PointCount; ++k) {
            const Vector3 p = c.Points[k].Point;
            const float dx = p.x - i_Origin.x, dz = p.z - i_Origin.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > r2) continue;
            // The sphere's surface is h above its lowest point at this distance from its centre line.
            const float h = std::sqrt(r2 - d2);
            if (p.y <= i_Origin.y - h && p.y >= lowest - h) return true;
        }
        // The car's capsule is longer than the cast is wide: a contact under its nose or tail says where the
        // surface is, and the collider's world box whether it reaches under the cast (the box is the platform
        // itself while the platform is not turned).
        bool boundsTaken = false;
        engine::Bounds box;
        for (int k = 0; k < c.PointCount; ++k) {
            const Vector3 p = c.Points[k].Point;
            const Vector3 n = c.Points[k].Normal;
            if (n.y < 0.5f) continue; // a wall or a steep side, not a surface to stand on
            const float below = p.y - (n.x * (i_Origin.x - p.x) + n.z * (i_Origin.z - p.z)) / n.y;
            if (below > i_Origin.y - g.radius || below < lowest - g.radius) continue;
            if (!boundsTaken) {
                box = c.OtherCollider->WorldBounds();
                boundsTaken = true;
            }
            const Vector3 lo = box.Min(), hi = box.Max();
            if (i_Origin.x >= lo.x && i_Origin.x <= hi.x && i_Origin.z >= lo.z && i_Origin.z <= hi.z) return true;
        }
    }
    return false;
}

} // namespace

void CharacterBase::raycaster() {
    if (m_IsDead) return;
    const GeneralParameter& g = General();
    const Vector3 origin = GetTransform()->Position() + Vector3::Down() * g.StartOffset;
    // The contacts the car already has answer for nearly every frame on the ground; the cast is for the rest (in
    // the air, at an edge, or just landed).
    if (const engine::Rigidbody* body = m_Body.Get(); body && TouchesGround(*body, origin, g)) {
        m_IsGrounded = true;
        return;
    }
    m_IsGrounded = engine::Physics::SphereCast(origin, g.radius, Vector3::Down(), m_Rayhit, g.RayLength, g.Mask) &&
                   m_Rayhit.HitCollider && m_Rayhit.HitCollider->CompareTag(TagName(eTags::Ground));
}

void CharacterBase::ReceivingDamage(float i_Value) {
    if (i_Value <= 0.0f || !CanBeDamaged()) return;
    CarDamagedEvent::Trigger(m_IsPlayer);
    m_SelfSuicideTimer = 0.0f;
    m_RecievingDamage = true;
    m_CurrentHealth -= i_Value;
    if (m_CurrentHealth <= 0.0f) CharacterDeath();
}

void CharacterBase::CausingDamage(bool i_Value) {
    if (i_Value) m_SelfSuicideTimer = 0.0f;
    m_CausingDamage = i_Value;
}

void CharacterBase::SetCarPartState(CarPartType i_Type) {
    switch (i_Type) {
    case CarPartType::Back:
        m_HasBeenDamaged = true;
        m_IsBackPartActive = false;
        break;
    case CarPartType::Front:
        LoseFrontPart();
        break;
    case CarPartType::Center:
        return;
    }
    SetCapsuleSize();
}

void CharacterBase::LoseFrontPart() {
    m_IsFrontPartActive = false;
    // The weapon goes with the front part.
    if (PartsManager* parts = m_PartsManager.Get())
        if (WeaponPicker* weapons = parts->GetWeaponPicker()) weapons->GetGameObject()->SetActive(false);
    m_HasBeenDamaged = true;
}

void CharacterBase::SetCapsuleSize() {
    PartsManager* parts = m_PartsManager.Get();
    engine::CapsuleCollider* capsule = m_MainCollider.Get();
    if (!parts || !capsule) return;
    const engine::Bounds box = parts->CalculateCapulsize();
    capsule->SetCenter({box.center.x, kCapsuleCenterHeight, box.center.z});
    capsule->SetHeight(box.extents.z * 2.0f);
}

void CharacterBase::SelfSuicide() {
    if (m_IsFrontPartActive && m_IsBackPartActive) return;
    CountDownSelfDestruct();
}

void CharacterBase::CountDownSelfDestruct() {
    if (m_HasSelfKilled) return;
    m_SelfSuicideTimer += engine::Time::DeltaTime();
    if (m_SelfSuicideTimer >= General().TimeBeforeSelfDealth) {
        CharacterDeath();
        m_HasSelfKilled = true;
    }
}

void CharacterBase::ShowParticleBasedOnAngle() {
    if (m_Angle > General().TireTrailAngle)
        PlayWheelPartilce();
    else
        StopWheelParticle();
}

void CharacterBase::RotateWheels() {
    if (PartsManager* parts = m_PartsManager.Get()) parts->RotateWheels();
}

void CharacterBase::PlayWheelPartilce() {
    if (PartsManager* parts = m_PartsManager.Get()) parts->PlayWheelPartilce();
}

void CharacterBase::StopWheelParticle() {
    if (PartsManager* parts = m_PartsManager.Get()) parts->StopWheelPartilce();
}

void CharacterBase::SetHealth() {
    if (PartsManager* parts = m_PartsManager.Get()) m_CurrentHealth = parts->GetTotalPartHealth();
}

void CharacterBase::PlayVFX(ePoolType i_PoolType, Vector3 i_Position) {
    PoolManager* pools = PoolManager::Instance();
    if (engine::GameObject* old = m_DummyParticle.Get()) pools->Queue(i_PoolType, old);
    engine::GameObject* effect = pools->Dequeue(i_PoolType, i_Position);
    m_DummyParticle = effect;
    if (!effect) return;
    if (auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(effect)) particles->Play();
}

void CharacterBase::CharacterDeath() {
    CarExplodedEvent::Trigger(m_IsPlayer, GetTransform()->Position());
    ExplodeVisibleParts();
    if (CharacterTarget* target = m_CharacterTarget.Get()) target->SetDeadState(true);
    m_IsDead = true;
    if (AddCharacterToRuntimeSet* runtime = m_CharacterRuntime.Get()) runtime->RemoveCharacterTargetFromRuntime();
    CharacterDeathCaller();
}

void CharacterBase::ExplodeVisibleParts() { ExplodeParts(m_IsAttackerPlayer || m_IsPlayer); }

void CharacterBase::ExplodeParts(bool i_Reward) {
    PartsManager* parts = m_PartsManager.Get();
    engine::Transform* car = GetTransform();
    if (parts) {
        // The front part flies forwards and the back part backwards.
        if (m_IsFrontPartActive)
            if (CarParts* front = parts->FrontPicker() ? parts->FrontPicker()->GetActiveCarPart() : nullptr)
                front->DestroyPart(-car->Forward());
        if (m_IsBackPartActive)
            if (CarParts* back = parts->BackPicker() ? parts->BackPicker()->GetActiveCarPart() : nullptr)
                back->DestroyPart(car->Forward());
    }
    if (i_Reward) PlayKillReward();
    if (CarParts* center = m_CenterBody.Get()) center->DestroyPart(Vector3::Zero());
    if (parts) parts->EjectRagdoll();
    if (engine::Rigidbody* body = m_Body.Get()) body->SetIsKinematic(true);
    if (engine::CapsuleCollider* capsule = m_MainCollider.Get()) capsule->SetEnabled(false);
}

void CharacterBase::PlayKillReward() {
    ImpactEvent::Trigger(eImpactKind::Kill);
    StorageManager::Instance()->AddCollectable(QuorvelSDKSlim::Collectable::eCollectableType::Coin,
                                               General().CollectibleAmount);
    CoinsEarnedEvent::Trigger(General().CollectibleAmount, GetTransform()->Position());
}

void CharacterBase::DriveStep(const DriveParameters& i_Parameters) {
    engine::Rigidbody* body = m_Body.Get();
    if (!body) return;
    const float speed = i_Parameters.MovementSpeed * i_Parameters.MovementSpeedMultiplier;
    m_CurrentSpeed = speed;
    Vector3 push = GetTransform()->Forward() * speed * engine::Time::FixedDeltaTime() * i_Parameters.ExtraFactor;
    if (m_HasBeenDamaged)
        push *= i_Parameters.DamagedFactor;
    else if (m_CausingDamage)
        push *= i_Parameters.CausingDamageFactor;
    else if (m_RecievingDamage)
        push *= i_Parameters.ReceivingDamageFactor;
    m_Velocity = push;
    body->SetVelocity(Vector3::Zero());
    // Acceleration mode: the step adds push × step length to the velocity, whatever the car weighs.
    body->AddForce({push.x, 0.0f, push.z}, engine::eForceMode::Acceleration);
    RotateWheels();
    if (!m_IsGrounded) body->SetVelocity(Vector3::Down() * General().ExtraDownForce);
}

void CharacterBase::SteerStep(Vector3 i_Direction, const DriveParameters& i_Parameters) {
    engine::Rigidbody* body = m_Body.Get();
    if (!body) return;
    const Vector3 forward = GetTransform()->Forward();
    // Facing and turn are measured against the unit direction: the player's drag is a small number of inches, and
    // its length must not weaken the turn.
    m_TorqueDirection = i_Direction.Normalized();
    m_DotProduct = Vector3::Dot(forward, m_TorqueDirection);
    m_CrossProduct = Vector3::Cross(forward, m_TorqueDirection);
    if (m_DotProduct >= i_Parameters.DotThreshold) return;
    body->SetAngularVelocity(Vector3::Zero());
    // The sign of the cross product's vertical part turns the car towards the direction.
    body->AddTorque({0.0f, m_CrossProduct.y * i_Parameters.TorqueForce, 0.0f}, engine::eForceMode::Acceleration);
}

void CharacterBase::FreezeConstaints() {
    if (engine::Rigidbody* body = m_Body.Get()) body->SetConstraints(engine::kFreezeAll);
}

void CharacterBase::UnFreezeConstraints() {
    if (engine::Rigidbody* body = m_Body.Get())
        body->SetConstraints(engine::kFreezeRotationX | engine::kFreezeRotationZ);
}

void CharacterBase::SetRefs(engine::SetRefsContext& i_Context) {
    const std::string& name = Name();
    m_Body = GetComponent<engine::Rigidbody>();
    m_PartsManager = GetComponent<PartsManager>();
    m_MainCollider = GetComponent<engine::CapsuleCollider>();
    m_CharacterTarget = GetComponent<CharacterTarget>();
    m_CharacterRuntime = GetComponent<AddCharacterToRuntimeSet>();
    if (!m_Body) i_Context.AddError("car \"" + name + "\" has no Rigidbody");
    if (!m_PartsManager) i_Context.AddError("car \"" + name + "\" has no PartsManager");
    if (!m_MainCollider) i_Context.AddError("car \"" + name + "\" has no CapsuleCollider");
    if (!m_CharacterTarget) i_Context.AddError("car \"" + name + "\" has no CharacterTarget");
    if (!m_CharacterRuntime) i_Context.AddError("car \"" + name + "\" has no AddCharacterToRuntimeSet");
    m_CenterBody = i_Context.Require<CarParts>(GetGameObject(), "Center");
}

void CharacterBase::Reflect(engine::FieldList<CharacterBase>& f) {
    Fields(f)("m_IsPlayer", &CharacterBase::m_IsPlayer);
}
