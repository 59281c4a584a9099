/*
 * Runs a mortar's repeating shot: pick a random ground point, swing the barrel towards it while a
 * timer runs, fire a pooled ball, then wait out the computed flight before picking again.
 * CannonCycle drives this from Update once the level has started, with m_HasRandomHitPoint and
 * m_HasFired as its states. Aiming must come before fire, which uses the speed and flight time
 * that the aiming methods leave behind; the growth of the ground marker takes the same time.
 */
#include "cannons/Canoon.h"

#include "core/CombatEvents.h"

#include "cannons/CannonBall.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "game/GameManagerBase.h"
#include "game/PoolManager.h"
#include "vehicles/eTags.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
/// The marker's size when the ball lands.
constexpr float kCursorEndSize = 5.0f;
/// The probe for a hit point starts this far above the candidate and reaches this far.
constexpr float kProbeHeight = 5.0f;
constexpr float kProbeLength = 200.0f;
/// Spin given to a fired ball, as a velocity change about world right.
constexpr float kBallSpin = 5.0f;

const GeneralParameter& General() { return GameConfig::Instance()->GamePlay.GeneralParameters; }

} // namespace

void Canoon::OnEnable() { GameManagerBase::OnLevelStarted.Subscribe(this, &Canoon::onLevelStarted); }

void Canoon::OnDisable() { GameManagerBase::OnLevelStarted.Unsubscribe(this, &Canoon::onLevelStarted); }

void Canoon::onLevelStarted() {
    m_IsActive = true;
    SetCursorSize(m_OriginalCursorSize);
}

engine::Transform* Canoon::FirePoint() const { return m_FirePoint ? m_FirePoint->GetTransform() : nullptr; }
engine::Transform* Canoon::Turret() const { return m_Turret ? m_Turret->GetTransform() : nullptr; }

void Canoon::Update() {
    if (m_IsActive) CannonCycle();
}

// With a wait of 3 seconds and a flight of 2, a point chosen at 0 is fired at around 3 and
// replaced just after 5. Aiming goes on during the flight, so m_CurrentTimeOfFlight is refreshed
// each frame and the landing check uses the latest value.
void Canoon::CannonCycle() {
    const float dt = engine::Time::DeltaTime();
    if (!m_HasRandomHitPoint) {
        ChooseHitPoint();
    } else {
        m_ShotTimer += dt;
        if (General().UseCannonSpeed)
            AimWithSpeed(m_ShotHitPoint);
        else
            AimWithAngle(m_ShotHitPoint, m_ShotAngle);
        // m_ShotTimer stays past the limit throughout the flight, so m_HasFired is what prevents a
        // second shot.
        if (m_ShotTimer >= General().TimeBeforeNextCannonShot && !m_HasFired) {
            fire();
            // The order matters: ShowCursor puts the marker back to its original size, from which
            // GrowCursor then starts.
            ShowCursor();
            GrowCursor();
            m_HasFired = true;
        }
    }
    if (m_HasFired) {
        m_FlightTimer += dt;
        if (m_FlightTimer >= m_CurrentTimeOfFlight) {
            m_HasFired = false;
            m_FlightTimer = 0.0f;
            m_ShotTimer = 0.0f;
            HideCursor();
            // Dropping the point makes the next frame choose a new one, whether this one was
            // random or came from AimAt.
            m_HasRandomHitPoint = false;
        }
    }
}

// Makes one attempt per call. If the probe misses or meets something not tagged as ground,
// m_HasRandomHitPoint stays false and CannonCycle tries another point next frame.
void Canoon::ChooseHitPoint() {
    const engine::Vector2 arena = General().ArenaSize;
    // ArenaSize acts as half extents around the world origin: an x of 20 gives points from -20 to
    // 20.
    const float x = engine::Random::Range(-arena.x, arena.x);
    const float z = engine::Random::Range(-arena.y, arena.y);
    m_RandomPoint = Vector3(x, 0.0f, z);
    // This is the mortar's own down, so a tilted mortar probes at a slant and the hit lies beside
    // the candidate point.
    const Vector3 down = -GetTransform()->Up();
    if (!engine::Physics::Raycast(m_RandomPoint + Vector3::Up() * kProbeHeight, down, m_RayHit, kProbeLength)) return;
    engine::GameObject* hit = m_RayHit.HitCollider ? m_RayHit.HitCollider->GetGameObject() : nullptr;
    if (!hit || hit->CompareTag(TagName(eTags::OutOfBounds)) || !hit->CompareTag(TagName(eTags::Ground))) return;
    m_ShotHitPoint = m_RayHit.Point;
    m_ShotAngle = engine::Random::Range(General().MinMaxAngle.x, General().MinMaxAngle.y);
    m_HasRandomHitPoint = true;
}

// Ignored while a shot is in flight. Otherwise the wait starts over, giving the barrel the full
// time to turn to the new point. The angle is in degrees and counts only when UseCannonSpeed is
// off.
void Canoon::AimAt(Vector3 i_Point, float i_ShotAngle) {
    if (m_HasFired) return;
    m_ShotHitPoint = i_Point;
    m_ShotAngle = i_ShotAngle;
    m_ShotTimer = 0.0f;
    m_HasRandomHitPoint = true;
}

// Keeps the angle and solves for the speed that reaches the point. m_CurrentAngle is in degrees
// here, but in radians in AimWithSpeed.
void Canoon::AimWithAngle(Vector3 i_Point, float i_Angle) {
    m_CurrentAngle = i_Angle;
    const Vector3 from = m_FirePoint ? m_FirePoint->GetTransform()->Position() : GetTransform()->Position();
    const Vector3 d = i_Point - from;
    const Vector3 planar = ZellStaticFunctions::ProjectVectorOnPlane(Vector3::Up(), d);
    const float distance = planar.Magnitude();
    const float g = engine::Physics::Gravity().Magnitude();
    // The height is passed as a drop: a muzzle at 3 and a target at 0 give a d.y of -3, so 3 goes
    // in.
    m_CurrentSpeed = ZellStaticFunctions::LaunchSpeed(distance, -d.y, g, i_Angle * kDegToRad);
    setTurret(planar, i_Angle);
    m_CurrentTimeOfFlight = ZellStaticFunctions::TimeOfFlight(m_CurrentSpeed, i_Angle * kDegToRad, -d.y, g);
}

// Keeps the speed and solves for the angle. Two arcs can reach the same point, a steep one and a
// flat one, and UseLowAngle picks between them.
void Canoon::AimWithSpeed(Vector3 i_Point) {
    const float speed = General().CannonBallSpeed;
    m_CurrentSpeed = speed;
    const Vector3 from = m_FirePoint ? m_FirePoint->GetTransform()->Position() : GetTransform()->Position();
    const Vector3 d = i_Point - from;
    const Vector3 planar = ZellStaticFunctions::ProjectVectorOnPlane(Vector3::Up(), d);
    const float distance = planar.Magnitude();
    const float g = engine::Physics::Gravity().Magnitude();
    float steep = 0.0f, flat = 0.0f;
    // Out of reach: the barrel keeps its previous angle.
    if (ZellStaticFunctions::LaunchAngle(speed, distance, d.y, g, steep, flat))
        m_CurrentAngle = General().UseLowAngle ? flat : steep;
    setTurret(planar, m_CurrentAngle * kRadToDeg);
    // Uses the angle kept from before when the point is out of reach, so the flight time still
    // matches the barrel's aim.
    m_CurrentTimeOfFlight = ZellStaticFunctions::TimeOfFlight(speed, m_CurrentAngle, -d.y, g);
}

void Canoon::setTurret(Vector3 i_Planar, float i_BarrelAngle) {
    const float dt = engine::Time::DeltaTime();
    // The model's base and barrel stand along their up axes, hence the fixed corrections.
    if (engine::GameObject* base = m_CannonBase.Get()) {
        engine::Transform* t = base->GetTransform();
        const Quaternion target = Quaternion::LookRotation(i_Planar) * Quaternion::Euler(-90.0f, -90.0f, 0.0f);
        // The setting works as a rate, so a larger value turns faster: at 5 and a frame of 0.02
        // seconds, a tenth of the remaining turn is made.
        t->SetRotation(Quaternion::Slerp(t->Rotation(), target, dt * General().CannonBaseRotationTime));
    }
    if (engine::GameObject* turret = m_Turret.Get()) {
        engine::Transform* t = turret->GetTransform();
        const Quaternion target =
            Quaternion::Euler(90.0f, 90.0f, 0.0f) * Quaternion::AngleAxis(i_BarrelAngle, Vector3::Forward());
        t->SetLocalRotation(Quaternion::Slerp(t->LocalRotation(), target, dt * General().CannonTurrentRotationTime));
    }
}

// Without a muzzle, a ball or a body the shot ends early and no fired event is sent, yet
// CannonCycle still marks it as fired and waits out the flight.
void Canoon::fire() {
    // One ball at a time: the last one goes back to its pool only now, so it is never reused while it flies.
    if (CannonBall* previous = m_DummyBall.Get()) {
        previous->SetTriggered(false);
        PoolManager::Instance()->Queue(ePoolType::CannonBall, previous->GetGameObject());
    }
    m_DummyBall = nullptr;
    if (engine::Animation* animation = m_Animation.Get()) animation->Play();
    if (engine::ParticleSystem* vfx = m_FireVFX.Get()) vfx->Play();
    engine::Transform* muzzle = FirePoint();
    if (!muzzle) return;
    engine::GameObject* ball = PoolManager::Instance()->Dequeue(ePoolType::CannonBall, muzzle->Position());
    if (!ball) return;
    CannonBall* cannonBall = ZellStaticFunctions::GetComponentNoAlloc<CannonBall>(ball);
    m_DummyBall = cannonBall;
    engine::Rigidbody* body = cannonBall ? cannonBall->Body() : nullptr;
    if (!body) return;
    // A pooled ball may still carry the motion of its last flight, so its rotation and both
    // velocities are cleared before the launch.
    body->SetRotation(Quaternion::Identity());
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    // The ball leaves along the barrel as it stands, not along the computed angle, so it lands on
    // the marker only if the easing in setTurret has settled by now.
    body->SetVelocity(Turret()->Up() * m_CurrentSpeed);
    body->AddTorque(Vector3::Right() * kBallSpin, engine::eForceMode::VelocityChange);
    CannonFiredEvent::Trigger(muzzle->Position(), m_CurrentTimeOfFlight);
}

void Canoon::ShowCursor() {
    engine::GameObject* cursor = m_Cursor.Get();
    if (!cursor) return;
    cursor->SetActive(true);
    SetCursorSize(m_OriginalCursorSize);
    cursor->GetTransform()->SetPosition(m_ShotHitPoint);
}

// Widens the marker from its current size to kCursorEndSize over the flight, so that it is full
// size as the ball lands.
void Canoon::GrowCursor() {
    if (!m_CursorProjector.Get()) return;
    // Ends an earlier tween first, or two would write the size in the same frame.
    m_CursorTween.Kill();
    // The tween holds only this mortar (it dies with it, its target) and finds the projector at each step, so
    // the getter and setter fit in the tween's own storage and a shot's marker takes nothing from the heap.
    m_CursorTween = engine::Tween::To(
                        [this] {
                            const engine::Projector* projector = m_CursorProjector.Get();
                            return projector ? projector->OrthographicSize : 0.0f;
                        },
                        [this](float i_Size) { SetCursorSize(i_Size); }, kCursorEndSize, m_CurrentTimeOfFlight)
                        .SetTarget(this);
}

void Canoon::HideCursor() {
    // Killed before the reset below, since a running tween would overwrite the restored size at
    // its next step.
    m_CursorTween.Kill();
    if (engine::GameObject* cursor = m_Cursor.Get()) cursor->SetActive(false);
    SetCursorSize(m_OriginalCursorSize);
}

void Canoon::SetCursorSize(float i_Size) {
    if (engine::Projector* projector = m_CursorProjector.Get()) projector->OrthographicSize = i_Size;
}

void Canoon::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* self = GetGameObject();
    m_CannonBase = i_Context.Require(self, "Control_Base");
    m_Turret = i_Context.Require(self, "Control_Turret");
    m_FirePoint = i_Context.Require(self, "FirePoint");
    m_Cursor = i_Context.Require(self, "Cursor");
    m_FireVFX = i_Context.Require<engine::ParticleSystem>(self, "ExplosionFire");
    m_Animation = GetComponentInChildren<engine::Animation>(true);
    m_CursorProjector = GetComponentInChildren<engine::Projector>(true);
    if (!m_CursorProjector) i_Context.AddError("cannon \"" + Name() + "\" has no Projector for its cursor");
    // When there is a projector, its own size replaces whatever m_OriginalCursorSize held before.
    if (m_CursorProjector) m_OriginalCursorSize = m_CursorProjector->OrthographicSize;
}

void Canoon::Reflect(engine::FieldList<Canoon>& f) { Fields(f)("m_OriginalCursorSize", &Canoon::m_OriginalCursorSize); }
