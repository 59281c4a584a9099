// Values the physics module hands out and takes in: force modes, constraints, query options, hits, contacts and
// the world settings the game fills from its configuration.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// Every layer: the default mask of queries.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// How a force, torque or explosion changes a body's velocity in the next physics step.
enum class eForceMode {
    Force,          ///< Newtons: velocity change = force × step length ÷ mass.
    Acceleration,   ///< Metres per second squared: velocity change = value × step length, whatever the mass.
    Impulse,        ///< Newton seconds: velocity change = impulse ÷ mass, once.
    VelocityChange, ///< Metres per second: velocity change as given, whatever the mass.
};

/// Axes a body may not move along or turn about, in world space; combine with `|`.
enum eRigidbodyConstraints : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How the renderer may smooth a body between physics steps; the physics step itself does not use it.
enum class eRigidbodyInterpolation { None, Interpolate, Extrapolate };

/// Whether a query sees trigger colliders.
enum class eQueryTriggerInteraction {
    UseGlobal, ///< As PhysicsSettings::QueriesHitTriggers says (true unless changed).
    Ignore,    ///< Triggers are left out.
    Collide,   ///< Triggers are hit.
};

/// The axis along which a capsule's height runs, in the collider's local space.
enum class eCapsuleDirection { X = 0, Y = 1, Z = 2 };

/// What a ray or sphere cast hit. The pointers are valid for the frame in which the query ran.
struct RaycastHit {
    /// World point on the surface of the collider hit.
    Vector3 Point;
    /// Surface normal there, pointing back towards the query.
    Vector3 Normal;
    /// Distance travelled along the direction until the hit (for a sphere cast, by the sphere's centre), metres.
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
    /// The body the collider belongs to, or null for a static collider.
    Rigidbody* HitBody = nullptr;
    Transform* HitTransform() const;
};

/// One point of contact between two colliders, as seen by the receiving side.
struct ContactPoint {
    Vector3 Point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 Normal;
    /// Signed distance between the surfaces (negative when they overlap), metres.
    float Separation = 0.0f;
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
};

/// A collision as delivered to OnCollisionEnter and OnCollisionExit, seen from the receiving side. An exit carries
/// no contact points. The pointers are valid during the callback; the other side may already be destroyed on exit.
struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* OtherCollider = nullptr;
    /// The other collider's body, or null when it is static.
    Rigidbody* OtherBody = nullptr;
    /// Velocity of the other body relative to this one after the step that made the contact, metres per second.
    Vector3 RelativeVelocity;
    /// Total impulse of the contact step that pushed this side, newton seconds.
    Vector3 Impulse;
    int ContactCount = 0;
    ContactPoint Contacts[kMaxContacts];

    const ContactPoint& GetContact(int i_Index) const { return Contacts[i_Index]; }
    GameObject* OtherGameObject() const;
    Transform* OtherTransform() const;
};

/// One point of a body's contact (see BodyContact).
struct BodyContactPoint {
    /// World point midway between the two surfaces, where the step's collision pass found them: with the poses
    /// the step started from, before it moved the bodies.
    Vector3 Point;
    /// Unit normal pointing from the other collider towards the body's.
    Vector3 Normal;
    /// Signed distance between the surfaces (negative when they overlap), metres.
    float Separation = 0.0f;
};

/// A solid collider a body touched in the last physics step, seen from the body (Rigidbody::Contacts).
struct BodyContact {
    /// The body's own collider that touches: its object's, or one below it without a body of its own.
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
    /// The other collider's body, or null when it is static (or its body has been switched off since).
    Rigidbody* OtherBody = nullptr;
    int PointCount = 0;
    BodyContactPoint Points[Collision::kMaxContacts];
};

/// World settings from the game's configuration. Collision matrix: layers a and b meet when bit b of
/// LayerCollisionMasks[a] is set (the world keeps it symmetric).
struct PhysicsSettings {
    Vector3 Gravity{0.0f, -9.81f, 0.0f};
    /// Length of the fixed step, seconds; applied to the scene's clock.
    float FixedDeltaTime = 0.02f;
    /// Constraint solver iterations per step.
    int DefaultSolverIterations = 10;
    /// Speeds below which a body may fall asleep after resting for a while, metres / radians per second.
    float SleepLinearVelocity = 0.05f;
    float SleepAngularVelocity = 0.05f;
    /// Whether queries hit triggers when they do not say otherwise.
    bool QueriesHitTriggers = true;
    uint32_t LayerCollisionMasks[32] = {
        kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
        kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
        kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
        kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers};
    /// Contact manifolds and collision algorithms kept in pools so that a steady step allocates nothing; only
    /// read when the world is first created. Room for a few hundred cars fighting: every pair of compound cars
    /// holds an algorithm and a manifold for each pair of their boxes that touch.
    int ManifoldPoolSize = 8192;
    int CollisionAlgorithmPoolSize = 8192;
};

} // namespace engine
