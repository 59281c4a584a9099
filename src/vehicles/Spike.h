// A fixed hazard of the level: a trigger that damages every car part inside it on every physics step of contact.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "vehicles/PartContactTable.h"

namespace engine {
class ParticleSystem;
}

class Spike : public engine::Behaviour {
public:
    void StopVFX();
    const DictionaryColiidedVehicles& TriggerStayVehicles() const { return m_TriggerStayVehicles.Entries(); }

    void OnTriggerEnter(engine::Collider* i_Other) override;
    void OnTriggerStay(engine::Collider* i_Other) override;
    void OnTriggerExit(engine::Collider* i_Other) override;
    void Update() override;

    /// Binds the hit effect below.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<engine::ParticleSystem> m_HitVFX;
    PartContactTable m_TriggerStayVehicles;
    engine::Vector3 m_HitNormal;
    engine::Vector3 m_HitPoint;
};
