/*
 * Binds the parts of the rig once in SetRefs and hands them out to other code, with scene-wide
 * fallbacks for the two cameras. While enabled it listens to the touch input's pinches, and each
 * pinch goes through the zoom limits of GameConfig before it reaches the dolly or the world
 * camera. Following is left to the FollowCamera; this class only passes the target on.
 */
#include "camera/CameraManager.h"

#include <vector>

#include "camera/FollowCamera.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "input/InputManager.h"

namespace {

engine::Camera* TaggedMainCamera(const engine::GameObject* i_Root) {
    std::vector<engine::Camera*> cameras;
    i_Root->GetComponentsInChildren(cameras, true);
    for (engine::Camera* c : cameras)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// The null test comes first so that a scene without a game manager counts as not playing.
bool IsPlaying() { return !GameManager::IsInstanceNull() && GameManager::Instance()->GameState == eGameState::Playing; }

} // namespace

void CameraManager::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* rig = GetGameObject();
    m_Rig = GetTransform();
    if (engine::GameObject* g = i_Context.Require(rig, "Gimbal")) m_Gimbal = g->GetTransform();
    if (engine::GameObject* d = i_Context.Require(rig, "Dolly")) m_Dolly = d->GetTransform();
    m_MainCamera = TaggedMainCamera(rig);
    m_UICamera = i_Context.Optional<engine::Camera>(rig, "Camera UI");
    m_PlayerVirtualCamera = rig->GetComponentInChildren<FollowCamera>(true);
}

engine::Camera* CameraManager::MainCamera() const {
    if (engine::Camera* c = m_MainCamera.Get()) return c;
    return engine::Camera::Main();
}

engine::Camera* CameraManager::UICamera() const {
    if (engine::Camera* c = m_UICamera.Get()) return c;
    // The result is not stored, so the scene is searched on each call while no camera is bound.
    const engine::GameObject* ui = GetGameObject()->GetScene()->Find("Camera UI");
    return ui ? ui->GetComponent<engine::Camera>() : nullptr;
}

void CameraManager::SetCameraTarget(engine::Transform* i_Target) {
    if (FollowCamera* follow = m_PlayerVirtualCamera.Get()) follow->SetFollow(i_Target);
}

void CameraManager::onTouchZoomDelta(float i_DeltaZoom) {
    if (!IsPlaying()) return;
    const CameraVariablesEditor& zoom = GameConfig::Instance()->Camera;
    auto step = [i_DeltaZoom](float i_Value, const CameraZoomData& i_Data) {
        // Limits.x is the lower end and Limits.y the upper. With limits -20 to -5 and sensitivity
        // 2, a change of 1 takes -6 to -4, which is clamped to -5.
        return engine::Mathf::Clamp(i_Value + i_Data.Sensitivity * i_DeltaZoom, i_Data.Limits.x, i_Data.Limits.y);
    };
    if (zoom.Zooms(eCameraZoomType::Dolly))
        if (engine::Transform* dolly = m_Dolly.Get()) {
            engine::Vector3 p = dolly->LocalPosition();
            p.z = step(p.z, zoom.ZoomDolly);
            dolly->SetLocalPosition(p);
        }
    engine::Camera* camera = MainCamera();
    // The dolly has already moved by now; only the two zooms below need a camera.
    if (!camera) return;
    if (zoom.Zooms(eCameraZoomType::Ortho)) camera->OrthographicSize = step(camera->OrthographicSize, zoom.ZoomOrtho);
    if (zoom.Zooms(eCameraZoomType::Perspective)) camera->FieldOfView = step(camera->FieldOfView, zoom.ZoomPerspective);
}

void CameraManager::OnEnable() { InputManager::OnTouchZoomDelta.Subscribe(this, &CameraManager::onTouchZoomDelta); }

void CameraManager::OnDisable() { InputManager::OnTouchZoomDelta.Unsubscribe(this, &CameraManager::onTouchZoomDelta); }

void CameraManager::Reflect(engine::FieldList<CameraManager>& f) {
    Fields(f)("DontDestroyLoad", &CameraManager::DontDestroyLoad);
}
