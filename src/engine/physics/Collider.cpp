/*
 * Keeps the physics world informed about each collider. Enabling looks up the scene's world and
 * registers there, disabling takes the collider out, and the setters store their value and then
 * report through GeometryChanged. Until the first enable there is no world pointer, so setters
 * merely raise the version count.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnable() {
    m_World = &GetGameObject()->GetScene()->Module<PhysicsWorld>();
    m_World->AddCollider(this);
}

void Collider::OnDisable() {
    if (m_World) m_World->RemoveCollider(this);
}

// Only a parked state or ignore entries need cleaning up here; without either, the world is not
// even looked up. The lookup may find no world, and then nothing is left to clean.
void Collider::OnDestroy() {
    if (m_IgnoreCount == 0 && !m_Parked) return;
    auto* world = GetGameObject()->GetScene()->FindModule<PhysicsWorld>();
    if (!world) return;
    if (m_Parked) world->DropParked(this);
    if (m_IgnoreCount != 0) world->ForgetCollider(this);
}

// The count rises even with no world to tell, so a shape kept from earlier can still be recognised
// as stale.
void Collider::GeometryChanged() {
    ++m_GeometryVersion;
    if (m_World) m_World->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool i_IsTrigger) {
    if (m_IsTrigger == i_IsTrigger) return;
    m_IsTrigger = i_IsTrigger;
    GeometryChanged();
}

void Collider::SetCenter(Vector3 i_Center) {
    m_Center = i_Center;
    GeometryChanged();
}

void Collider::SetFriction(float i_Friction) {
    // Negative values become 0; there is no upper limit.
    m_Friction = std::max(0.0f, i_Friction);
    GeometryChanged();
}

void Collider::SetBounciness(float i_Bounciness) {
    m_Bounciness = Mathf::Clamp01(i_Bounciness);
    GeometryChanged();
}

void Collider::ResetSettings() {
    m_IsTrigger = false;
    m_Center = Vector3::Zero();
    m_Friction = kDefaultFriction;
    m_Bounciness = 0.0f;
    GeometryChanged();
}

// A disabled body does not end the search: the walk goes on to the ancestors.
Rigidbody* Collider::AttachedRigidbody() const {
    for (GameObject* g = GetGameObject(); g; g = g->Parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::SetSize(Vector3 i_Size) {
    m_Size = i_Size;
    GeometryChanged();
}

void SphereCollider::SetRadius(float i_Radius) {
    m_Radius = i_Radius;
    GeometryChanged();
}

void CapsuleCollider::SetRadius(float i_Radius) {
    m_Radius = i_Radius;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float i_Height) {
    m_Height = i_Height;
    GeometryChanged();
}

void CapsuleCollider::SetDirection(eCapsuleDirection i_Direction) {
    m_Direction = i_Direction;
    GeometryChanged();
}

void MeshCollider::SetVertices(std::span<const Vector3> i_Vertices) {
    // Copies the points, so the caller's span need only last for the call.
    m_Vertices.assign(i_Vertices.begin(), i_Vertices.end());
    GeometryChanged();
}

Transform* RaycastHit::HitTransform() const { return HitCollider ? HitCollider->GetTransform() : nullptr; }

GameObject* Collision::OtherGameObject() const { return OtherCollider ? OtherCollider->GetGameObject() : nullptr; }

Transform* Collision::OtherTransform() const { return OtherCollider ? OtherCollider->GetTransform() : nullptr; }

} // namespace engine
