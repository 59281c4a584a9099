// The game camera rig: the rig root with its follow camera, the gimbal that sets the view angle, the dolly that
// the pinch zoom slides along its local z, the world camera and the HUD camera. Points the follow camera at the
// player's car and applies pinch zoom as the configuration says.
#pragma once
#include "core/ExecutionOrder.h"
#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine
class FollowCamera;

class CameraManager : public Singleton<CameraManager> {
public:
    /// The world camera: the one tagged "MainCamera" below the rig, else the scene's main camera.
    engine::Camera* MainCamera() const;
    /// The camera on the object named "Camera UI" (below the rig, else anywhere in the scene); may be null, since
    /// screen-space canvases draw without one.
    engine::Camera* UICamera() const;
    engine::Transform* Rig() const { return m_Rig.Get(); }
    engine::Transform* Gimbal() const { return m_Gimbal.Get(); }
    engine::Transform* Dolly() const { return m_Dolly.Get(); }
    FollowCamera* PlayerVirtualCamera() const { return m_PlayerVirtualCamera.Get(); }

    /// The follow camera follows the target (the player's car passes its centre object when the level loads).
    void SetCameraTarget(engine::Transform* i_Target);
    /// Applies one pinch change, only while the level is played: the dolly, then the orthographic size, then the
    /// field of view, each for its flag in the configuration's zoom type, each clamped to its limits.
    void onTouchZoomDelta(float i_DeltaZoom);

    /// Runs after the other managers.
    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::CameraManager); }
    /// Binds "Gimbal" and "Dolly" (required), the main camera, "Camera UI" and the follow camera.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Pinches of the touch input drive the zoom.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::FieldList<CameraManager>& f);

private:
    engine::Ref<engine::Transform> m_Rig;
    engine::Ref<engine::Transform> m_Gimbal;
    engine::Ref<engine::Transform> m_Dolly;
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<engine::Camera> m_UICamera;
    engine::Ref<FollowCamera> m_PlayerVirtualCamera;
};
