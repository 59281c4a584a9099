/*
 * Trigger callbacks keep a table of the car parts in contact, and each stay callback deals damage
 * and moves the hit effect to the contact. Update clears out destroyed parts and stops the effect
 * once the table is empty.
 */
#include "vehicles/Spike.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/CarParts.h"

using engine::Vector3;

void Spike::StopVFX() {
    if (engine::ParticleSystem* vfx = m_HitVFX.Get(); vfx && vfx->IsPlaying()) vfx->Stop();
}

void Spike::OnTriggerEnter(engine::Collider* i_Other) { m_TriggerStayVehicles.Enter(i_Other); }

void Spike::OnTriggerStay(engine::Collider* i_Other) {
    CarParts* part = m_TriggerStayVehicles.PartOf(i_Other);
    if (!part) return;
    const Vector3 spikePosition = GetTransform()->Position();
    m_HitPoint = i_Other->ClosestPoint(spikePosition);
    // Points from the contact towards the spike's origin and is not normalised, so its length is
    // the distance between the two.
    m_HitNormal = spikePosition - m_HitPoint;
    SpikeHitEvent::Trigger(m_HitPoint);
    // CarPartDamage is dealt per stay callback, not per second: ten callbacks for one collider
    // deal it ten times.
    part->TakeDamage(m_HitPoint, m_HitNormal, false, GameConfig::Instance()->GamePlay.GeneralParameters.CarPartDamage);
    if (engine::ParticleSystem* vfx = m_HitVFX.Get()) {
        vfx->GetTransform()->SetPositionAndRotation(m_HitPoint, engine::Quaternion::LookRotation(m_HitNormal));
        if (!vfx->IsPlaying()) vfx->Play();
    }
}

void Spike::OnTriggerExit(engine::Collider* i_Other) {
    m_TriggerStayVehicles.Exit(i_Other, [] {});
}

// Destroyed parts need this separate removal, since they may never send an exit.
void Spike::Update() {
    m_TriggerStayVehicles.DropOneGonePart([] {});
    if (m_TriggerStayVehicles.Empty()) StopVFX();
}

void Spike::SetRefs(engine::SetRefsContext& i_Context) {
    m_HitVFX = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!m_HitVFX) i_Context.AddError("spike \"" + Name() + "\" has no hit effect (ParticleSystem) below it");
}
