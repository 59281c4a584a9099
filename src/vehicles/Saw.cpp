#include "vehicles/Saw.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/CarParts.h"
#include "vehicles/CharacterBase.h"
#include "vehicles/PartCaller.h"
#include "vehicles/eTags.h"

using engine::Vector3;

bool Saw::IsPlayer() const { return m_Character && m_Character->IsPlayer(); }

void Saw::StopSawVFX() {
    if (engine::ParticleSystem* vfx = m_SawVFX.Get(); vfx && vfx->IsPlaying()) vfx->Stop();
}

void Saw::OnTriggerEnter(engine::Collider* i_Other) {
    engine::GameObject* other = i_Other->GetGameObject();
    if (!other->CompareTag(TagName(eTags::CarPart))) return;
    PartCaller* caller = other->GetComponent<PartCaller>();
    if (!caller || m_TriggerStayVehicles.ContainsKey(i_Other)) return;
    m_TriggerStayVehicles.Add(i_Other, caller);
}

void Saw::OnTriggerStay(engine::Collider* i_Other) {
    m_DummyCarPart = m_TriggerStayVehicles.TryGetValue(i_Other);
    CarParts* part = m_DummyCarPart ? m_DummyCarPart->CarPart() : nullptr;
    CharacterBase* owner = m_Character.Get();
    if (!part || !owner) return;
    const Vector3 sawPosition = GetTransform()->Position();
    m_HitPoint = i_Other->ClosestPoint(sawPosition);
    m_HitNormal = sawPosition - m_HitPoint;
    const GamePlayVariablesEditor& gameplay = GameConfig::Instance()->GamePlay;
    float damage = gameplay.GeneralParameters.CarPartDamage;
    bool byPlayer = false;
    if (owner->IsPlayer()) {
        byPlayer = true;
    } else if (const CharacterBase* victim = part->Character(); victim && victim->IsPlayer()) {
        // Bots are gentler with the player than with each other.
        damage = gameplay.BotParamters.BotPlayerDamage;
    }
    SawHitEvent::Trigger(byPlayer);
    part->TakeDamage(m_HitPoint, m_HitNormal, byPlayer, damage);
    if (engine::ParticleSystem* vfx = m_SawVFX.Get()) {
        vfx->GetTransform()->SetPositionAndRotation(m_HitPoint, engine::Quaternion::LookRotation(m_HitNormal));
        if (!vfx->IsPlaying()) vfx->Play();
    }
    owner->CausingDamage(true);
}

void Saw::OnTriggerExit(engine::Collider* i_Other) {
    PartCaller* caller = m_TriggerStayVehicles.TryGetValue(i_Other);
    if (!m_TriggerStayVehicles.ContainsKey(i_Other)) return;
    if (CarParts* part = caller ? caller->CarPart() : nullptr) part->StoppedTakingDamage();
    if (CharacterBase* owner = m_Character.Get()) owner->CausingDamage(false);
    m_TriggerStayVehicles.Remove(i_Other);
}

void Saw::Update() {
    if (!m_TriggerStayVehicles.Empty()) {
        for (int i = 0; i < m_TriggerStayVehicles.Count(); ++i) {
            const auto& entry = m_TriggerStayVehicles.At(i);
            const CarParts* part = entry.Value ? entry.Value->CarPart() : nullptr;
            // A part that is gone (destroyed, or its object with it) leaves the table too.
            if (!part || part->IsPartDestroyed()) {
                if (CharacterBase* owner = m_Character.Get()) owner->CausingDamage(false);
                m_TriggerStayVehicles.Remove(entry.Key);
                break;
            }
        }
    }
    if (m_TriggerStayVehicles.Empty()) StopSawVFX();
}

void Saw::SetRefs(engine::SetRefsContext& i_Context) {
    m_Character = GetComponentInParent<CharacterBase>(true);
    m_SawVFX = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!m_Character) i_Context.AddError("saw \"" + Name() + "\" is not inside a car");
    if (!m_SawVFX) i_Context.AddError("saw \"" + Name() + "\" has no spark effect (ParticleSystem) below it");
}
