// A rigid body: gives its object (and the colliders below it that have no body of their own) mass and motion.
// Dynamic bodies are moved by the physics step and write their transform after it; kinematic bodies follow
// their transform every step and push dynamic ones out of their way.
#pragma once
#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SourceLocation.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    /// Kilograms; values below 1e-4 are raised to it.
    float Mass() const { return m_Mass; }
    void SetMass(float i_Mass);
    /// Linear drag: each step divides the velocity by (1 + drag × step length).
    float Drag() const { return m_Drag; }
    void SetDrag(float i_Drag);
    /// As Drag, for the angular velocity.
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float i_Drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool i_UseGravity);
    /// A kinematic body ignores forces and follows its transform.
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool i_IsKinematic);
    eRigidbodyInterpolation Interpolation() const { return m_Interpolation; }
    void SetInterpolation(eRigidbodyInterpolation i_Interpolation) { m_Interpolation = i_Interpolation; }
    /// World axes the body may not move along or turn about (eRigidbodyConstraints bits).
    unsigned Constraints() const { return m_Constraints; }
    void SetConstraints(unsigned i_Constraints);

    /// Metres per second. A kinematic body in the world ignores a new velocity (see the pushes below).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 i_Velocity, engine::SourceLocation i_Site = engine::SourceLocation::current());
    /// Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 i_AngularVelocity,
                            engine::SourceLocation i_Site = engine::SourceLocation::current());

    /// The body's pose: its object's world position and rotation as the physics world holds them.
    Vector3 Position() const;
    /// Moves body and object there at once, without any velocity (a teleport).
    void SetPosition(Vector3 i_Position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion i_Rotation);
    /// Moves the body to the pose during the next step: a kinematic body pushes what lies in its way.
    void MovePosition(Vector3 i_Position);
    void MoveRotation(Quaternion i_Rotation);

    /// Centre of mass in the object's local space; computed from the solid colliders until set.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 i_LocalCenter);
    /// Goes back to the centre of mass computed from the colliders.
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    // Pushes. A kinematic body ignores every one of them, and a development build warns once per call site
    // (`i_Site`, filled in by the compiler); a kinematic body moves with MovePosition and MoveRotation instead.

    /// Adds a force through the centre of mass, applied in the next step (world space).
    void AddForce(Vector3 i_Force, eForceMode i_Mode = eForceMode::Force,
                  engine::SourceLocation i_Site = engine::SourceLocation::current());
    /// As AddForce, with the force in the body's local axes.
    void AddRelativeForce(Vector3 i_Force, eForceMode i_Mode = eForceMode::Force,
                          engine::SourceLocation i_Site = engine::SourceLocation::current());
    /// Adds a torque about the centre of mass (world axes); Acceleration and VelocityChange ignore the inertia.
    void AddTorque(Vector3 i_Torque, eForceMode i_Mode = eForceMode::Force,
                   engine::SourceLocation i_Site = engine::SourceLocation::current());
    void AddRelativeTorque(Vector3 i_Torque, eForceMode i_Mode = eForceMode::Force,
                           engine::SourceLocation i_Site = engine::SourceLocation::current());
    /// Pushes the body away from an explosion at `i_Position`: nothing beyond `i_Radius` metres of the centre of
    /// mass (a radius of 0 reaches everywhere), otherwise `i_Force` × (1 − distance ÷ radius) along the direction
    /// from a point `i_UpwardsModifier` metres below the explosion to the centre of mass (so explosions lift).
    void AddExplosionForce(float i_Force, Vector3 i_Position, float i_Radius, float i_UpwardsModifier = 0.0f,
                           eForceMode i_Mode = eForceMode::Force,
                           engine::SourceLocation i_Site = engine::SourceLocation::current());

    /// Back to a new body's settings (mass, drags, gravity, motion kind, constraints, centre of mass,
    /// interpolation) and at rest; for a body out of the world, whose object is being reused.
    void ResetSettings();

    /// The solid colliders the body touched in the last physics step: one entry per pair of colliders (a pair
    /// OnCollisionEnter reported and no exit has ended yet, so a resting contact may have opened by up to a
    /// centimetre), ordered by pair the same way in every run; contacts with triggers are not listed. Up to
    /// Collision::kMaxContacts points each, found before the step moved the bodies (see BodyContactPoint).
    /// Refreshed by each physics step, once its contacts are gathered and before its callbacks run; through a
    /// frame without a step it stays as it was. Empty for a body out of the world (switched off, destroyed, or
    /// joined since the last step). An entry whose collider is switched off or destroyed leaves the list at once,
    /// and an entry whose other body is switched off names no body. The view is valid until the next physics step
    /// or until a collider leaves the world, whichever comes first; keeping and reading it allocates nothing once
    /// the lists have grown to the scene's size.
    std::span<const BodyContact> Contacts() const;

    bool IsSleeping() const;
    /// Puts a dynamic body to sleep until something touches or wakes it.
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    /// The development warning for a push on this kinematic body: what was called, and how to move it instead.
    void WarnKinematic(std::string_view i_Call, std::string_view i_Instead, const engine::SourceLocation& i_Site) const;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_HasCustomCenterOfMass = false;
    eRigidbodyInterpolation m_Interpolation = eRigidbodyInterpolation::None;
    unsigned m_Constraints = kFreezeNone;
    Vector3 m_CenterOfMass;
    // Kept while the body is out of the world and handed to it when it joins.
    Vector3 m_Velocity, m_AngularVelocity;
    PhysicsWorld* m_World = nullptr; // set while the body is in the world
    BodyRecord* m_Record = nullptr;
    BodyRecord* m_Parked = nullptr; // its physics state kept while it is switched off
};

} // namespace engine
