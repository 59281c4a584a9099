#include "vehicles/Spike.h"

#include "config/GameConfig.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/CarParts.h"
#include "vehicles/PartCaller.h"
#include "vehicles/eTags.h"

using engine::Vector3;

void Spike::StopVFX() {
    if (engine::ParticleSystem* vfx = m_HitVFX.Get(); vfx && vfx->IsPlaying()) vfx->Stop();
}

void Spike::OnTriggerEnter(engine::Collider* i_Other) {
    engine::GameObject* other = i_Other->GetGameObject();
    if (!other->CompareTag(TagName(eTags::CarPart))) return;
    PartCaller* caller = other->GetComponent<PartCaller>();
    if (!caller || m_TriggerStayVehicles.ContainsKey(i_Other)) return;
    m_TriggerStayVehicles.Add(i_Other, caller);
}

void Spike::OnTriggerStay(engine::Collider* i_Other) {
    m_DummyCarPart = m_TriggerStayVehicles.TryGetValue(i_Other);
    CarParts* part = m_DummyCarPart ? m_DummyCarPart->CarPart() : nullptr;
    if (!part) return;
    const Vector3 spikePosition = GetTransform()->Position();
    m_HitPoint = i_Other->ClosestPoint(spikePosition);
    m_HitNormal = spikePosition - m_HitPoint;
    part->TakeDamage(m_HitPoint, m_HitNormal, false, GameConfig::Instance()->GamePlay.GeneralParameters.CarPartDamage);
    if (engine::ParticleSystem* vfx = m_HitVFX.Get()) {
        vfx->GetTransform()->SetPositionAndRotation(m_HitPoint, engine::Quaternion::LookRotation(m_HitNormal));
        if (!vfx->IsPlaying()) vfx->Play();
    }
}

void Spike::OnTriggerExit(engine::Collider* i_Other) {
    if (!m_TriggerStayVehicles.ContainsKey(i_Other)) return;
    PartCaller* caller = m_TriggerStayVehicles.TryGetValue(i_Other);
    if (CarParts* part = caller ? caller->CarPart() : nullptr) part->StoppedTakingDamage();
    m_TriggerStayVehicles.Remove(i_Other);
}

void Spike::Update() {
    for (int i = 0; i < m_TriggerStayVehicles.Count(); ++i) {
        const auto& entry = m_TriggerStayVehicles.At(i);
        const CarParts* part = entry.Value ? entry.Value->CarPart() : nullptr;
        if (!part || part->IsPartDestroyed()) {
            m_TriggerStayVehicles.Remove(entry.Key);
            break;
        }
    }
    if (m_TriggerStayVehicles.Empty()) StopVFX();
}

void Spike::SetRefs(engine::SetRefsContext& i_Context) {
    m_HitVFX = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!m_HitVFX) i_Context.AddError("spike \"" + Name() + "\" has no hit effect (ParticleSystem) below it");
}
