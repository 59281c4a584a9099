// The mortar: picks a random ground point in the arena, turns its base and barrel towards it, marks the landing
// spot with a growing ground cursor, and lobs a ball on a ballistic arc that lands there.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animation;
class ParticleSystem;
class Projector;
} // namespace engine

class CannonBall;

class Canoon : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Binds "Control_Base", "Control_Turret", "FirePoint", "Cursor", "ExplosionFire", the firing animation and the
    /// cursor's projector.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Canoon>& f);

    /// Takes the point (world space, on the ground) as the next shot's landing point instead of a random one, with
    /// `i_ShotAngle` degrees for angle mode; the shot follows after TimeBeforeNextCannonShot seconds as usual. For
    /// tools and tests that frame a shot; ignored while a ball is in flight.
    void AimAt(engine::Vector3 i_Point, float i_ShotAngle);

    // State, for tests and tools.
    bool IsActive() const { return m_IsActive; }
    bool HasHitPoint() const { return m_HasRandomHitPoint; }
    bool HasFired() const { return m_HasFired; }
    engine::Vector3 ShotHitPoint() const { return m_ShotHitPoint; }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    /// Degrees in angle mode, radians in speed mode.
    float CurrentAngle() const { return m_CurrentAngle; }
    float CurrentTimeOfFlight() const { return m_CurrentTimeOfFlight; }
    float FlightTimer() const { return m_FlightTimer; }
    float ShotTimer() const { return m_ShotTimer; }
    CannonBall* LastBall() const { return m_DummyBall.Get(); }
    engine::GameObject* Cursor() const { return m_Cursor.Get(); }
    engine::Projector* CursorProjector() const { return m_CursorProjector.Get(); }
    engine::Transform* FirePoint() const;
    engine::Transform* Turret() const;

private:
    void onLevelStarted();
    /// One frame of the mortar cycle.
    void CannonCycle();
    /// Draws a candidate point in the arena; it becomes the shot's point when it lies on the ground.
    void ChooseHitPoint();
    /// Random angle, speed computed.
    void AimWithAngle(engine::Vector3 i_Point, float i_Angle);
    /// Fixed speed, angle computed.
    void AimWithSpeed(engine::Vector3 i_Point);
    /// Turns the base towards the planar direction and the barrel to the angle (degrees).
    void setTurret(engine::Vector3 i_Planar, float i_BarrelAngle);
    void fire();
    void ShowCursor();
    void GrowCursor();
    void HideCursor();
    void SetCursorSize(float i_Size);

    engine::Ref<engine::GameObject> m_CannonBase, m_Turret, m_FirePoint, m_Cursor;
    engine::Ref<engine::Animation> m_Animation;
    engine::Ref<engine::ParticleSystem> m_FireVFX;
    engine::Ref<engine::Projector> m_CursorProjector;
    float m_ShotAngle = 0.0f;
    float m_CurrentSpeed = 0.0f;
    float m_CurrentAngle = 0.0f;
    float m_CurrentTimeOfFlight = 0.0f;
    float m_FlightTimer = 0.0f;
    float m_ShotTimer = 0.0f;
    engine::Vector3 m_ShotHitPoint;
    engine::Vector3 m_RandomPoint;
    bool m_HasRandomHitPoint = false;
    bool m_HasFired = false;
    bool m_IsActive = false;
    float m_OriginalCursorSize = 1.0f;
    engine::RaycastHit m_RayHit;
    engine::Ref<CannonBall> m_DummyBall;
    engine::TweenHandle m_CursorTween;
};
