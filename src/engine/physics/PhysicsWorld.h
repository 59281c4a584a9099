// The physics world of a scene (a scene module): steps the bodies once per fixed step, delivers trigger and
// collision callbacks, holds the layer collision matrix, and answers ray, sphere-cast and overlap queries.
// `Physics` is the same for the current scene, for game code.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace engine {

struct PhysicsWorldImpl;

class PhysicsWorld final : public SceneModule {
public:
    explicit PhysicsWorld(Scene& i_Scene);
    ~PhysicsWorld() override;

    int Priority() const override { return int(eModuleOrder::Physics); }
    /// Brings bodies and moved transforms into the world, advances it by exactly `i_FixedDelta` seconds and
    /// writes the dynamic bodies back to their transforms.
    void OnPhysicsStep(float i_FixedDelta) override;
    /// Compares this step's contacts with the last step's and calls OnTriggerEnter/Stay/Exit and
    /// OnCollisionEnter/Exit on both sides.
    void OnPhysicsCallbacks() override;

    /// Applies gravity, solver iterations, the collision matrix and the fixed step length (pool sizes only
    /// count before the first collider or body joins).
    void ApplySettings(const PhysicsSettings& i_Settings);
    const PhysicsSettings& Settings() const;
    Vector3 Gravity() const;
    void SetGravity(Vector3 i_Gravity);

    /// Whether colliders on layers a and b (0-31) meet; symmetric. An object's own layer change takes effect at
    /// the next physics step, for contacts and queries alike.
    void SetLayerCollision(int i_LayerA, int i_LayerB, bool i_Collide);
    bool GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) const;
    /// Two colliders that never touch each other (contacts and triggers), until told otherwise or destroyed.
    void IgnoreCollision(Collider* i_A, Collider* i_B, bool i_Ignore = true);
    bool IsCollisionIgnored(const Collider* i_A, const Collider* i_B) const;

    /// The nearest collider along the ray within `i_MaxDistance` metres (`i_Direction` need not be unit length).
    /// A ray that starts inside a collider does not hit that collider. Of colliders hit at the same distance, the
    /// one the broadphase meets first is reported; short casts (a few metres, like a car's grounding cast) look
    /// for candidates by the box around their sweep, which meets them in the same order as a long cast's ray.
    bool Raycast(Vector3 i_Origin, Vector3 i_Direction, RaycastHit& o_Hit, float i_MaxDistance = Mathf::Infinity,
                 uint32_t i_LayerMask = kAllLayers,
                 eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first, as many as `o_Hits` holds (the nearest ones); returns the count.
    int RaycastAll(Vector3 i_Origin, Vector3 i_Direction, std::span<RaycastHit> o_Hits,
                   float i_MaxDistance = Mathf::Infinity, uint32_t i_LayerMask = kAllLayers,
                   eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of `i_Radius` along the ray; the nearest hit. Colliders the sphere overlaps at the start
    /// are not hit.
    bool SphereCast(Vector3 i_Origin, float i_Radius, Vector3 i_Direction, RaycastHit& o_Hit,
                    float i_MaxDistance = Mathf::Infinity, uint32_t i_LayerMask = kAllLayers,
                    eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, at most as many as `o_Colliders` holds; returns the count.
    int OverlapSphere(Vector3 i_Center, float i_Radius, std::span<Collider*> o_Colliders,
                      uint32_t i_LayerMask = kAllLayers,
                      eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal);

    /// Room for `i_Colliders` more colliders and `i_Bodies` more bodies to join the world (and leave it again)
    /// without allocating: records made now, for a level's objects that are switched on during play.
    void ReserveRecords(int i_Colliders, int i_Bodies);

    /// The Bullet world behind this one, or null before the first collider or body joins. Only for benchmarks
    /// and tools that count or copy what is simulated; game code uses the calls above.
    btDiscreteDynamicsWorld* BulletWorld() const;

    // Used by the components.
    void AddCollider(Collider* i_Collider);
    void RemoveCollider(Collider* i_Collider);
    void ColliderChanged(Collider* i_Collider);
    void ForgetCollider(Collider* i_Collider);
    void AddBody(Rigidbody* i_Body);
    void RemoveBody(Rigidbody* i_Body);
    void BodyChanged(Rigidbody* i_Body);
    /// A collider or body switched off keeps its Bullet objects for when it is switched on again; destroyed, it
    /// lets them go.
    void DropParked(Collider* i_Collider);
    void DropParked(Rigidbody* i_Body);

private:
    std::unique_ptr<PhysicsWorldImpl> m_Impl;
};

/// The physics world of the current scene, for game code.
class Physics {
public:
    static PhysicsWorld& World();
    static Vector3 Gravity() { return World().Gravity(); }
    static void SetGravity(Vector3 i_Gravity) { World().SetGravity(i_Gravity); }
    static void IgnoreLayerCollision(int i_LayerA, int i_LayerB, bool i_Ignore = true) {
        World().SetLayerCollision(i_LayerA, i_LayerB, !i_Ignore);
    }
    static bool GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) {
        return World().GetIgnoreLayerCollision(i_LayerA, i_LayerB);
    }
    static void IgnoreCollision(Collider* i_A, Collider* i_B, bool i_Ignore = true) {
        World().IgnoreCollision(i_A, i_B, i_Ignore);
    }
    static bool Raycast(Vector3 i_Origin, Vector3 i_Direction, RaycastHit& o_Hit, float i_MaxDistance = Mathf::Infinity,
                        uint32_t i_LayerMask = kAllLayers,
                        eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal) {
        return World().Raycast(i_Origin, i_Direction, o_Hit, i_MaxDistance, i_LayerMask, i_Triggers);
    }
    static int RaycastAll(Vector3 i_Origin, Vector3 i_Direction, std::span<RaycastHit> o_Hits,
                          float i_MaxDistance = Mathf::Infinity, uint32_t i_LayerMask = kAllLayers,
                          eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal) {
        return World().RaycastAll(i_Origin, i_Direction, o_Hits, i_MaxDistance, i_LayerMask, i_Triggers);
    }
    static bool SphereCast(Vector3 i_Origin, float i_Radius, Vector3 i_Direction, RaycastHit& o_Hit,
                           float i_MaxDistance = Mathf::Infinity, uint32_t i_LayerMask = kAllLayers,
                           eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal) {
        return World().SphereCast(i_Origin, i_Radius, i_Direction, o_Hit, i_MaxDistance, i_LayerMask, i_Triggers);
    }
    static int OverlapSphere(Vector3 i_Center, float i_Radius, std::span<Collider*> o_Colliders,
                             uint32_t i_LayerMask = kAllLayers,
                             eQueryTriggerInteraction i_Triggers = eQueryTriggerInteraction::UseGlobal) {
        return World().OverlapSphere(i_Center, i_Radius, o_Colliders, i_LayerMask, i_Triggers);
    }
};

} // namespace engine
