/*
 * Launches the ball with one impulse, then lets it roll until it touches something tagged as out
 * of bounds, player or enemy. Solid contacts and trigger overlaps go through the same tag test and
 * end in the inherited Explode; contacts with other tags do nothing here.
 */
#include "cannons/CanoonBall2.h"

#include "core/ConfigFields.h"
#include "engine/physics/Physics.h"
#include "vehicles/eTags.h"

void CanoonBall2::Fire(engine::Vector3 i_Direction, float i_Force) {
    engine::Rigidbody* body = m_Body.Get();
    if (!body) return;
    // An impulse adds to the current velocity, so a reused ball would keep its old speed without
    // this reset.
    body->SetVelocity(engine::Vector3::Zero());
    body->AddForce(i_Direction * i_Force, engine::eForceMode::Impulse);
}

bool CanoonBall2::IsBlastTarget(const engine::GameObject* i_Other) {
    return i_Other && (i_Other->CompareTag(TagName(eTags::OutOfBounds)) ||
                       i_Other->CompareTag(TagName(eTags::Player)) || i_Other->CompareTag(TagName(eTags::EnemyBP)));
}

void CanoonBall2::OnCollisionEnter(const engine::Collision& i_Collision) {
    if (IsBlastTarget(i_Collision.OtherGameObject())) Explode(i_Collision);
}

void CanoonBall2::OnTriggerEnter(engine::Collider* i_Other) {
    if (!i_Other || !IsBlastTarget(i_Other->GetGameObject())) return;
    // A trigger gives no contact data, so only OtherCollider is filled in and the other fields
    // keep their defaults.
    engine::Collision contact;
    contact.OtherCollider = i_Other;
    Explode(contact);
}

void CanoonBall2::Reflect(engine::FieldList<CanoonBall2>& f) {
    f.Custom("SliceSeparation", [](CanoonBall2& o, const engine::Json& j, engine::ReadContext& c) {
        engine::ReadValue(j, o.Scatter.Separation, c);
    });
    f.Custom("SliceLift", [](CanoonBall2& o, const engine::Json& j, engine::ReadContext& c) {
        engine::ReadValue(j, o.Scatter.Lift, c);
    });
}
