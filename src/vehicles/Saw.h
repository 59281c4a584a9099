// A car's weapon: a trigger that damages every car part inside it on every physics step of contact, throws sparks
// at the point of contact and tells its car that it is causing damage.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "vehicles/PartContactTable.h"

namespace engine {
class ParticleSystem;
}
class CharacterBase;

class Saw : public engine::Behaviour {
public:
    /// Whether the saw belongs to the player's car.
    bool IsPlayer() const;
    void StopSawVFX();
    CharacterBase* Character() const { return m_Character.Get(); }
    /// The part colliders inside the saw now.
    const DictionaryColiidedVehicles& TriggerStayVehicles() const { return m_TriggerStayVehicles.Entries(); }

    void OnTriggerEnter(engine::Collider* i_Other) override;
    void OnTriggerStay(engine::Collider* i_Other) override;
    void OnTriggerExit(engine::Collider* i_Other) override;
    /// Drops one destroyed part from the table per frame; stops the sparks once the table is empty.
    void Update() override;

    /// Binds the car among the ancestors and the spark effect below.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    /// Tells the car that it no longer causes damage, as a part leaves the saw.
    void StopCausingDamage();

    engine::Ref<CharacterBase> m_Character;
    engine::Ref<engine::ParticleSystem> m_SawVFX;
    PartContactTable m_TriggerStayVehicles;
    engine::Vector3 m_HitNormal;
    engine::Vector3 m_HitPoint;
};
