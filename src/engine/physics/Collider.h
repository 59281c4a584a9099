// Colliders: the shapes physics sees. A collider on a body's object, or on a descendant without a body of its own,
// is part of that body; any other collider is static. Enabling and disabling adds and removes it from the world.
#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
struct ColliderRecord;

enum class eColliderShape { Box, Sphere, Capsule, ConvexMesh };

class Collider : public Behaviour {
public:
    ~Collider() override;

    eColliderShape Shape() const { return m_Shape; }
    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool i_IsTrigger);
    /// Centre of the shape in the object's local space.
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 i_Center);
    /// Surface friction (0 = ice) and bounciness (0 = none, 1 = fully elastic); a body uses its first solid
    /// collider's values.
    float Friction() const { return m_Friction; }
    void SetFriction(float i_Friction);
    float Bounciness() const { return m_Bounciness; }
    void SetBounciness(float i_Bounciness);
    /// Back to a new collider's trigger flag, centre, friction and bounciness (its shape's sizes stay).
    void ResetSettings();

    /// The body this collider is part of (nearest enabled Rigidbody on its object or an ancestor), or null.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box enclosing the shape at its current transform.
    Bounds WorldBounds() const;
    /// The point of the shape nearest to `i_Point` (world space); the point itself when it lies inside.
    Vector3 ClosestPoint(Vector3 i_Point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(eColliderShape i_Shape) : m_Shape(i_Shape) {}
    /// Tells the world that the shape's geometry changed, so its physics shape is rebuilt before the next step.
    void GeometryChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    const eColliderShape m_Shape;
    bool m_IsTrigger = false;
    Vector3 m_Center;
    static constexpr float kDefaultFriction = 0.6f;
    float m_Friction = kDefaultFriction;
    float m_Bounciness = 0.0f;
    PhysicsWorld* m_World = nullptr;    // set while the collider is in the world
    ColliderRecord* m_Record = nullptr; // its physics state while in the world
    ColliderRecord* m_Parked = nullptr; // its physics state kept while it is switched off
    int m_IgnoreCount = 0;              // colliders it is told to ignore
    uint32_t m_GeometryVersion = 0;     // counts GeometryChanged calls, so a kept shape can tell it is stale
};

/// A box of `Size` (local units, scaled by the object's scale) around `Center`.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(eColliderShape::Box) {}
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 i_Size);

private:
    Vector3 m_Size = Vector3::One();
};

/// A sphere of `Radius` around `Center`; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(eColliderShape::Sphere) {}
    float Radius() const { return m_Radius; }
    void SetRadius(float i_Radius);

private:
    float m_Radius = 0.5f;
};

/// A capsule of total `Height` (caps included) along `Direction`, with `Radius`.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(eColliderShape::Capsule) {}
    float Radius() const { return m_Radius; }
    void SetRadius(float i_Radius);
    float Height() const { return m_Height; }
    void SetHeight(float i_Height);
    eCapsuleDirection Direction() const { return m_Direction; }
    void SetDirection(eCapsuleDirection i_Direction);

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    eCapsuleDirection m_Direction = eCapsuleDirection::Y;
};

/// The convex hull of a set of points (local space, offset by `Center`), for broken pieces and other meshes.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(eColliderShape::ConvexMesh) {}
    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    void SetVertices(std::span<const Vector3> i_Vertices);
    /// Room for this many vertices, so later SetVertices up to that size do not allocate.
    void ReserveVertices(size_t i_Count) { m_Vertices.reserve(i_Count); }

private:
    std::vector<Vector3> m_Vertices;
};

} // namespace engine
