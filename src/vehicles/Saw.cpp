/*
 * Grinds the car parts inside its trigger. OnTriggerEnter and OnTriggerExit keep the contact
 * table, OnTriggerStay damages the part of a collider found in it, and Update clears out gone
 * parts and stops the sparks once the table is empty. The owner's causing-damage state goes on
 * with each hit and off with each leave.
 */
#include "vehicles/Saw.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/CarParts.h"
#include "vehicles/CharacterBase.h"

using engine::Vector3;

bool Saw::IsPlayer() const { return m_Character && m_Character->IsPlayer(); }

void Saw::StopSawVFX() {
    if (engine::ParticleSystem* vfx = m_SawVFX.Get(); vfx && vfx->IsPlaying()) vfx->Stop();
}

void Saw::OnTriggerEnter(engine::Collider* i_Other) { m_TriggerStayVehicles.Enter(i_Other); }

void Saw::OnTriggerStay(engine::Collider* i_Other) {
    CarParts* part = m_TriggerStayVehicles.PartOf(i_Other);
    CharacterBase* owner = m_Character.Get();
    if (!part || !owner) return;
    const Vector3 sawPosition = GetTransform()->Position();
    m_HitPoint = i_Other->ClosestPoint(sawPosition);
    // Points from the part towards the saw and is not normalised; the sparks are turned the same
    // way.
    m_HitNormal = sawPosition - m_HitPoint;
    const GamePlayVariablesEditor& gameplay = GameConfig::Instance()->GamePlay;
    // A player's saw, or a bot's against another bot, deals CarPartDamage; a bot's against the
    // player deals BotPlayerDamage.
    float damage = gameplay.GeneralParameters.CarPartDamage;
    bool byPlayer = false;
    if (owner->IsPlayer()) {
        byPlayer = true;
    } else if (const CharacterBase* victim = part->Character(); victim && victim->IsPlayer()) {
        // Bots are gentler with the player than with each other.
        damage = gameplay.BotParamters.BotPlayerDamage;
    }
    SawHitEvent::Trigger(byPlayer, m_HitPoint);
    part->TakeDamage(m_HitPoint, m_HitNormal, byPlayer, damage);
    if (engine::ParticleSystem* vfx = m_SawVFX.Get()) {
        vfx->GetTransform()->SetPositionAndRotation(m_HitPoint, engine::Quaternion::LookRotation(m_HitNormal));
        if (!vfx->IsPlaying()) vfx->Play();
    }
    owner->CausingDamage(true);
}

void Saw::OnTriggerExit(engine::Collider* i_Other) {
    m_TriggerStayVehicles.Exit(i_Other, [this] { StopCausingDamage(); });
}

void Saw::Update() {
    // Covers parts destroyed while still in contact, without waiting for an exit. It runs before
    // the Empty test, so dropping the last one stops the sparks in the same frame.
    m_TriggerStayVehicles.DropOneGonePart([this] { StopCausingDamage(); });
    if (m_TriggerStayVehicles.Empty()) StopSawVFX();
}

// Goes off even while other parts are touching; the next OnTriggerStay that hits one of them turns
// it on again.
void Saw::StopCausingDamage() {
    if (CharacterBase* owner = m_Character.Get()) owner->CausingDamage(false);
}

void Saw::SetRefs(engine::SetRefsContext& i_Context) {
    m_Character = GetComponentInParent<CharacterBase>(true);
    m_SawVFX = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!m_Character) i_Context.AddError("saw \"" + Name() + "\" is not inside a car");
    if (!m_SawVFX) i_Context.AddError("saw \"" + Name() + "\" has no spark effect (ParticleSystem) below it");
}
