/*
 * Reports a moving ball each frame and turns a collision into a blast, after which the object is
 * switched off. Update and OnCollisionEnter both do nothing while m_IsTriggered is set, and
 * OnDisable clears it so that a ball used again can explode again.
 */
#include "cannons/CannonBall.h"

#include "core/CombatEvents.h"
#include "core/ConfigFields.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"

void CannonBall::OnDisable() { m_IsTriggered = false; }

void CannonBall::Update() {
    const engine::Rigidbody* body = m_Body.Get();
    // A kinematic body is not driven by physics, so there is no flight to report.
    if (m_IsTriggered || !body || body->IsKinematic()) return;
    BallMovingEvent::Trigger(this, Rolls(), GetTransform()->Position(), body->Velocity());
}

void CannonBall::OnCollisionEnter(const engine::Collision& i_Collision) {
    if (m_IsTriggered) return;
    Explode(i_Collision);
}

void CannonBall::Explode(const engine::Collision& i_Collision) {
    const engine::Vector3 center = GetTransform()->Position();
    // A collision without contact points puts the effect at the ball's centre.
    const engine::Vector3 contact = i_Collision.ContactCount > 0 ? i_Collision.GetContact(0).Point : center;
    CannonBlast::Explode(center, contact, m_Cols, Scatter, m_DummyEffect);
    m_IsTriggered = true;
    GetGameObject()->SetActive(false);
}

void CannonBall::SetRefs(engine::SetRefsContext& i_Context) {
    m_Body = GetComponentInChildren<engine::Rigidbody>(true);
    if (!m_Body) i_Context.AddError("cannon ball \"" + Name() + "\" has no Rigidbody");
}

void CannonBall::Reflect(engine::FieldList<CannonBall>& f) {
    // Custom readers are used because both values sit inside Scatter and are not direct members of
    // the ball.
    f.Custom("SliceSeparation", [](CannonBall& o, const engine::Json& j, engine::ReadContext& c) {
        engine::ReadValue(j, o.Scatter.Separation, c);
    });
    f.Custom("SliceLift", [](CannonBall& o, const engine::Json& j, engine::ReadContext& c) {
        engine::ReadValue(j, o.Scatter.Lift, c);
    });
}
