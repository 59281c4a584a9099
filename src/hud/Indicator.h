// One off-screen arrow: while its enemy is outside the screen's inner rectangle (the screen less the configured
// border), the arrow sits on that rectangle's edge at the enemy's clamped screen position and points towards it;
// while the enemy is on screen, or dead, the arrow is hidden.
#pragma once
#include "core/ITargetIndicator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
} // namespace engine

class Indicator : public engine::Behaviour, public ITargetIndicator {
public:
    /// The indicator takes part in updates from now on (its enemy's level has started).
    void ActivateIndicator() override;
    /// The enemy was outside the inner rectangle at the latest update (a kill out of sight plays no effects).
    bool IsTargetOffScreen() const override { return m_IsTargetOffScreen; }
    /// Marks the enemy dead (true) or alive.
    void SetTargetState(bool i_Value) override { m_TargetDead = i_Value; }
    engine::Object* IndicatorObject() override { return this; }
    /// Follows that enemy, alive.
    void SetTarget(engine::Transform* i_TargetPosition);
    /// Shows or hides the arrow object.
    void EnableIndicator();
    void DisableIndicator();
    /// Hides the arrow and takes it out of the updates.
    void KillIndicator();
    /// One frame of the arrow (called by the indicator manager).
    void Updater();

    /// Binds the arrow's own rectangle and the canvas above it.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    engine::Transform* Target() const { return m_TargetPosition.Get(); }
    bool IsActive() const { return m_IsActive; }
    bool TargetDead() const { return m_TargetDead; }
    /// The enemy's screen point (pixels) and depth at the latest update.
    engine::Vector3 TargetScreenPoint() const { return m_TargetPosScreenPoint; }
    /// The screen point the arrow was placed at, pixels.
    engine::Vector3 ClampedPosition() const { return m_ClampedPosition; }
    /// Degrees, counter-clockwise from the screen's right.
    float Angle() const { return m_Angle; }

private:
    engine::Camera* GameCamera();
    engine::Camera* UICamera() const;
    void Place();

    engine::Ref<engine::Transform> m_TargetPosition;
    engine::Ref<engine::RectTransform> m_Pointer;
    engine::Ref<engine::Camera> m_GameCamera;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Vector3 m_TargetPosScreenPoint;
    bool m_IsTargetOffScreen = false;
    engine::Vector3 m_ClampedPosition;
    bool m_TargetDead = false;
    float m_Angle = 0.0f;
    bool m_IsActive = false;
};
