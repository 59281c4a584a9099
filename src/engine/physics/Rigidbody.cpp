/*
 * Holds a body's settings and turns calls on it into changes to its Bullet body or to a BodyRecord
 * that the physics step works from. Enabling the component hands it to the scene's PhysicsWorld.
 * While it has a record there, pushes and moves are gathered in that record, whereas velocities
 * and teleports go straight to the Bullet body once one is usable. Reads prefer the Bullet body
 * and otherwise fall back on the stored fields or the object's transform. Changes of mass, motion
 * kind, constraints or centre of mass are stored first and then announced with BodyChanged.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

namespace {

// These complete the sentence in WarnKinematic, after "make it dynamic or".
constexpr std::string_view kMoveInstead = "move it with MovePosition";
constexpr std::string_view kTurnInstead = "turn it with MoveRotation";

/// The Bullet body standing for this one: null before it is built, and for a body back from parking until it is
/// rebuilt (the kept Bullet body still holds its last life's state until then).
btRigidBody* Built(const BodyRecord* i_Record) {
    // Dirty is not tested here, unlike in Simulated: a body waiting for a change to be applied
    // still carries its live velocity, so velocity reads and writes keep going to it.
    return i_Record && i_Record->Body && !i_Record->Unparked ? i_Record->Body.get() : nullptr;
}

/// The Bullet body when it takes part in the simulation now.
btRigidBody* Simulated(const BodyRecord* i_Record) {
    // A dirty body is left out because its centre of mass may be about to change; callers then use
    // the transform or the stored settings instead.
    return i_Record && i_Record->Body && i_Record->InWorld && !i_Record->Dirty ? i_Record->Body.get() : nullptr;
}

} // namespace

Rigidbody::~Rigidbody() = default;

std::span<const BodyContact> Rigidbody::Contacts() const {
    if (!m_Record || !m_Record->World) return {};
    return m_Record->World->ContactsOf(*m_Record);
}

void Rigidbody::OnEnable() {
    m_World = &GetGameObject()->GetScene()->Module<PhysicsWorld>();
    m_World->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (m_World) m_World->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    if (!m_Parked) return;
    // A parked body is out of the world, so the world is looked up from the scene instead of
    // through m_World, and there may be none left to tell.
    if (auto* world = GetGameObject()->GetScene()->FindModule<PhysicsWorld>()) world->DropParked(this);
}

void Rigidbody::SetMass(float i_Mass) {
    // The limit comes first on purpose: std::max returns its first argument when the comparison
    // fails, so a NaN mass also becomes 1e-4. The drag setters turn NaN into 0 the same way.
    m_Mass = std::max(1e-4f, i_Mass);
    if (m_World) m_World->BodyChanged(this);
}

void Rigidbody::ResetSettings() {
    if (m_Record) return; // in the world: its settings are changed one by one, each taking effect as it says
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_HasCustomCenterOfMass = false;
    m_CenterOfMass = Vector3::Zero();
    m_Interpolation = eRigidbodyInterpolation::None;
    m_Constraints = kFreezeNone;
    m_Velocity = m_AngularVelocity = Vector3::Zero();
}

void Rigidbody::SetDrag(float i_Drag) { m_Drag = std::max(0.0f, i_Drag); }

void Rigidbody::SetAngularDrag(float i_Drag) { m_AngularDrag = std::max(0.0f, i_Drag); }

void Rigidbody::SetUseGravity(bool i_UseGravity) {
    if (m_UseGravity == i_UseGravity) return;
    m_UseGravity = i_UseGravity;
    if (btRigidBody* body = Built(m_Record); body && !m_IsKinematic) {
        body->setGravity(i_UseGravity ? ToBt(m_World->Gravity()) : btVector3(0, 0, 0));
        // A sleeping body is not integrated, so without waking it a body resting in mid-air would
        // not start to fall.
        body->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool i_IsKinematic) {
    if (m_IsKinematic == i_IsKinematic) return;
    m_IsKinematic = i_IsKinematic;
    if (m_World) m_World->BodyChanged(this);
}

void Rigidbody::SetConstraints(unsigned i_Constraints) {
    if (m_Constraints == i_Constraints) return;
    m_Constraints = i_Constraints;
    if (m_World) m_World->BodyChanged(this);
}

Vector3 Rigidbody::Velocity() const {
    if (const btRigidBody* body = Built(m_Record)) return FromBt(body->getLinearVelocity());
    return m_Velocity;
}

void Rigidbody::SetVelocity(Vector3 i_Velocity, engine::SourceLocation i_Site) {
    // Kept for when the body next joins the world; until then it is all there is to read.
    m_Velocity = i_Velocity;
    btRigidBody* body = Built(m_Record);
    if (!body) return;
    // Tested only after the body is known to be built, so a kinematic body outside the world
    // stores the velocity without a warning.
    if (m_IsKinematic) return WarnKinematic("SetVelocity", kMoveInstead, i_Site);
    body->setLinearVelocity(ToBt(i_Velocity));
    // A zero velocity does not wake the body, so code that stops it every frame lets it stay
    // asleep.
    if (i_Velocity.SqrMagnitude() > 0.0f) body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    if (const btRigidBody* body = Built(m_Record)) return FromBt(body->getAngularVelocity());
    return m_AngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 i_AngularVelocity, engine::SourceLocation i_Site) {
    m_AngularVelocity = i_AngularVelocity;
    btRigidBody* body = Built(m_Record);
    if (!body) return;
    if (m_IsKinematic) return WarnKinematic("SetAngularVelocity", kTurnInstead, i_Site);
    body->setAngularVelocity(ToBt(i_AngularVelocity));
    if (i_AngularVelocity.SqrMagnitude() > 0.0f) body->activate(true);
}

Vector3 Rigidbody::Position() const {
    if (const btRigidBody* body = Simulated(m_Record)) {
        const btTransform& frame = body->getWorldTransform();
        // Bullet's origin is the centre of mass, so the offset, turned with the body, is taken off
        // to reach the object's origin. With offset (0, 1, 0), a quarter turn about z and the
        // centre at (5, 0, 0), the turned offset is (-1, 0, 0) and the position is (6, 0, 0).
        return FromBt(frame.getOrigin() - quatRotate(frame.getRotation(), m_Record->ComOffset));
    }
    return GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    if (const btRigidBody* body = Simulated(m_Record)) return FromBt(body->getWorldTransform().getRotation());
    return GetTransform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 i_Position) {
    GetTransform()->SetPosition(i_Position);
    if (btRigidBody* body = Simulated(m_Record)) {
        // A teleport: the interpolation pose moves too, so a kinematic body gets no velocity from the jump.
        const btTransform frame = m_Record->World->BodyFrame(*m_Record, i_Position, Rotation());
        body->setWorldTransform(frame);
        body->setInterpolationWorldTransform(frame);
        body->activate(true);
        m_Record->LastPosition = i_Position;
    }
}

void Rigidbody::SetRotation(Quaternion i_Rotation) {
    const Vector3 position = Position();
    GetTransform()->SetRotation(i_Rotation);
    if (btRigidBody* body = Simulated(m_Record)) {
        // The object's position is held, so the turn is about the object's origin and an offset
        // centre of mass swings round it.
        const btTransform frame = m_Record->World->BodyFrame(*m_Record, position, i_Rotation.Normalized());
        body->setWorldTransform(frame);
        body->setInterpolationWorldTransform(frame);
        // The world-space inertia depends on the rotation, and setWorldTransform does not
        // recompute it.
        body->updateInertiaTensor();
        body->activate(true);
        m_Record->LastRotation = i_Rotation.Normalized();
    }
}

void Rigidbody::MovePosition(Vector3 i_Position) {
    if (!m_Record) {
        GetTransform()->SetPosition(i_Position);
        return;
    }
    // The record is queued once however many moves are asked for, so this test must come before
    // the flag is set. MovePosition followed by MoveRotation makes one entry, and a second
    // MovePosition just replaces the target. Whatever empties the list must clear both flags, or
    // later moves are never queued.
    if (!m_Record->HasMovePosition && !m_Record->HasMoveRotation) m_Record->World->PendingMoves.push_back(m_Record);
    m_Record->HasMovePosition = true;
    m_Record->MovePosition = i_Position;
}

void Rigidbody::MoveRotation(Quaternion i_Rotation) {
    if (!m_Record) {
        GetTransform()->SetRotation(i_Rotation);
        return;
    }
    if (!m_Record->HasMovePosition && !m_Record->HasMoveRotation) m_Record->World->PendingMoves.push_back(m_Record);
    m_Record->HasMoveRotation = true;
    m_Record->MoveRotation = i_Rotation;
}

Vector3 Rigidbody::CenterOfMass() const {
    // A custom centre is returned as soon as it is set, even before the world has applied it.
    if (m_HasCustomCenterOfMass) return m_CenterOfMass;
    if (const btRigidBody* body = Simulated(m_Record))
        return GetTransform()->InverseTransformPoint(FromBt(body->getWorldTransform().getOrigin()));
    return Vector3::Zero();
}

void Rigidbody::SetCenterOfMass(Vector3 i_LocalCenter) {
    m_CenterOfMass = i_LocalCenter;
    m_HasCustomCenterOfMass = true;
    if (m_World) m_World->BodyChanged(this);
}

void Rigidbody::ResetCenterOfMass() {
    m_HasCustomCenterOfMass = false;
    if (m_World) m_World->BodyChanged(this);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (const btRigidBody* body = Simulated(m_Record)) return FromBt(body->getWorldTransform().getOrigin());
    return GetTransform()->TransformPoint(CenterOfMass());
}

void Rigidbody::AddForce(Vector3 i_Force, eForceMode i_Mode, engine::SourceLocation i_Site) {
    if (m_IsKinematic) return WarnKinematic("AddForce", kMoveInstead, i_Site);
    // Without a record the push is dropped, not kept for later as a velocity is.
    if (!m_Record) return;
    const btVector3 f = ToBt(i_Force);
    // Each mode has its own sum, so pushes before a step add up: two Force calls of (10, 0, 0)
    // leave (20, 0, 0).
    switch (i_Mode) {
    case eForceMode::Force:
        m_Record->Force += f;
        break;
    case eForceMode::Acceleration:
        m_Record->Acceleration += f;
        break;
    case eForceMode::Impulse:
        m_Record->Impulse += f;
        break;
    case eForceMode::VelocityChange:
        m_Record->VelocityChange += f;
        break;
    }
    m_Record->HasPending = true;
}

void Rigidbody::AddRelativeForce(Vector3 i_Force, eForceMode i_Mode, engine::SourceLocation i_Site) {
    // Checked here as well as in AddForce so that the warning names this call and the caller's
    // site; the call below passes no site.
    if (m_IsKinematic) return WarnKinematic("AddRelativeForce", kMoveInstead, i_Site);
    AddForce(Rotation() * i_Force, i_Mode);
}

void Rigidbody::AddTorque(Vector3 i_Torque, eForceMode i_Mode, engine::SourceLocation i_Site) {
    if (m_IsKinematic) return WarnKinematic("AddTorque", kTurnInstead, i_Site);
    if (!m_Record) return;
    const btVector3 t = ToBt(i_Torque);
    switch (i_Mode) {
    case eForceMode::Force:
        m_Record->Torque += t;
        break;
    case eForceMode::Acceleration:
        m_Record->AngularAcceleration += t;
        break;
    case eForceMode::Impulse:
        m_Record->AngularImpulse += t;
        break;
    case eForceMode::VelocityChange:
        m_Record->AngularVelocityChange += t;
        break;
    }
    m_Record->HasPending = true;
}

void Rigidbody::AddRelativeTorque(Vector3 i_Torque, eForceMode i_Mode, engine::SourceLocation i_Site) {
    if (m_IsKinematic) return WarnKinematic("AddRelativeTorque", kTurnInstead, i_Site);
    AddTorque(Rotation() * i_Torque, i_Mode);
}

void Rigidbody::AddExplosionForce(float i_Force, Vector3 i_Position, float i_Radius, float i_UpwardsModifier,
                                  eForceMode i_Mode, engine::SourceLocation i_Site) {
    if (m_IsKinematic) return WarnKinematic("AddExplosionForce", kMoveInstead, i_Site);
    if (!m_Record) return;
    const Vector3 center = WorldCenterOfMass();
    const float distance = Vector3::Distance(center, i_Position);
    // A radius of 0 or less skips both the cut-off and the division below. At exactly the radius
    // the falloff is 0.
    if (i_Radius > 0.0f && distance > i_Radius) return;
    const float falloff = i_Radius > 0.0f ? 1.0f - distance / i_Radius : 1.0f;
    // Only the direction uses the lowered point; the falloff uses the true distance. With force
    // 100, radius 10, modifier 4, the explosion at the origin and the centre at (3, 0, 0), the
    // falloff is 0.7, the direction (0.6, 0.8, 0) and the push (42, 56, 0).
    Vector3 direction = (center - (i_Position - Vector3::Up() * i_UpwardsModifier)).Normalized();
    // When the centre lies exactly on the lowered point there is no direction to take, so the push
    // goes straight up.
    if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Up();
    AddForce(direction * (i_Force * falloff), i_Mode);
}

void Rigidbody::WarnKinematic(std::string_view i_Call, std::string_view i_Instead,
                              const engine::SourceLocation& i_Site) const {
    Log::Misuse(i_Site, "{}: {} on a kinematic body has no effect: make it dynamic or {}; the call is ignored",
                GetGameObject()->Name(), i_Call, i_Instead);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Simulated(m_Record);
    return body && !m_IsKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* body = Simulated(m_Record);
    if (!body || m_IsKinematic) return;
    // The velocities are cleared first, so the body does not carry on with its old motion when it
    // is woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Simulated(m_Record); body && !m_IsKinematic) body->activate(true);
}

} // namespace engine
