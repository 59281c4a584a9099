// One destructible part of a car (its centre, a front or a back variant): takes damage from saws and spikes, shakes
// under each bite and darkens as its health falls, breaks off with a pop and is thrown away from the blow, and tells
// its car when that happens. The shake and the pop move only the drawn mesh (the "Mesh" child of the part's body),
// never the body and its colliders, so they are seen and not felt.
#pragma once
#include "core/ReflectFwd.h"
#include "core/ePoolType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "vehicles/CarPartType.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
class Renderer;
class Rigidbody;
} // namespace engine

class CharacterBase;
class SliceDebris;
class Wheels;

class CarParts : public engine::Behaviour {
public:
    /// Damage from a contact at world point `i_Pos`; `i_Rot` points from the hit point towards the damaging object
    /// (not normalised); `i_IsPlayer` tells whether the player's car dealt it.
    void TakeDamage(engine::Vector3 i_Pos, engine::Vector3 i_Rot, bool i_IsPlayer, float i_Damage);
    /// The contact that damaged this part has ended: the car is no longer receiving damage.
    void StoppedTakingDamage();
    /// Breaks the part off after a hit at `i_Pos` from the direction `i_Rot`.
    void DestroyPart(engine::Vector3 i_Pos, engine::Vector3 i_Rot, bool i_IsPlayer);
    /// Breaks the part off in the car's death explosion; front and back parts fly away from `i_Normal`.
    void DestroyPart(engine::Vector3 i_Normal);
    /// Plays a pooled effect at the position looking along `i_Rotation`, giving back the one played before.
    virtual void PlayVFX(ePoolType i_PoolType, engine::Vector3 i_Position, engine::Vector3 i_Rotation);
    /// Puts the part back at its authored local position and rotation.
    void ResetPosition();
    /// Not destroyed and its object active.
    bool IsActive() const;
    /// The part's renderer while it is active, else null.
    engine::Renderer* GetRenderer() const;
    void RotateWheel();
    void PlayWheelParticle();
    void StopWheelParticle();
    /// Authoring: fits the stopper box to the part's renderer.
    void ResizeCapsule();
    /// How far the damage tint has gone, 0 (whole) to 1 (no health left): the part's own health for fronts and
    /// backs, the car's for the centre, which never loses health of its own.
    float DamageShown() const;
    /// Seconds of shaking left from the last bite.
    float ShakeTimeLeft() const { return m_ShakeTimer; }
    /// The renderer's world box where the mesh rests, the shake taken out: what the car's capsule is sized from.
    engine::Bounds RestBounds() const;

    /// Shakes the part while it is being cut, around its authored place.
    void Update() override;

    CarPartType PartType() const { return m_CarPartType; }
    CharacterBase* Character() const { return m_Character.Get(); }
    engine::Rigidbody* Body() const { return m_Body.Get(); }
    bool IsPartDestroyed() const { return m_IsDestroyed; }
    float GetPartHealth() const { return m_Health; }

    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CarParts>& f);

protected:
    void ThrowPart(engine::Vector3 i_Normal);
    void ShowBite();
    void ShowDamage();
    void StopShaking();

    CarPartType m_CarPartType = CarPartType::Center;
    float m_Health = 0.0f;
    engine::Ref<Wheels> m_Wheel;
    engine::Ref<CharacterBase> m_Character;
    engine::Ref<engine::BoxCollider> m_Collier;
    engine::Ref<engine::BoxCollider> m_StopperCollider;
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<engine::Renderer> m_Renderer;
    engine::Ref<SliceDebris> m_Debris;
    engine::Vector3 m_OriginalPosition;
    engine::Quaternion m_OriginalRotation;
    bool m_IsDestroyed = false;
    engine::Ref<engine::GameObject> m_DummyParticle;
    float m_MaxHealth = 0.0f;
    float m_ShakeTimer = 0.0f;
    float m_ShakeClock = 0.0f;
    // What the shake and the pop move: the renderer's object when it sits below the body, else nothing.
    engine::Ref<engine::Transform> m_Mesh;
    engine::Vector3 m_MeshRestPosition;
    // The damage tint's block, made once, so a bite only rewrites its one colour.
    engine::MaterialPropertyBlock m_DummyTintBlock;
};
