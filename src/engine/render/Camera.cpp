/*
 * Maps points between world, viewport and screen space and builds the view and projection
 * matrices. Enabled cameras register with the scene's renderer, where Main looks for a tagged one.
 * PixelRect gives the aspect ratio, HalfExtent turns that into the half size of the view, and the
 * point conversions scale by it. Viewport coordinates run from 0 to 1 across the view, with z as
 * the distance in front of the camera.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    const SceneRenderer* renderer = scene ? scene->FindModule<SceneRenderer>() : nullptr;
    if (!renderer) return nullptr;
    for (Camera* c : renderer->Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Add(this); }

void Camera::OnDisable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Remove(this); }

Rect Camera::PixelRect() const {
    const float w = TargetTexture ? float(TargetTexture->Width()) : float(Screen::Width());
    const float h = TargetTexture ? float(TargetTexture->Height()) : float(Screen::Height());
    const float x0 = Mathf::Clamp01(ViewportRect.x), y0 = Mathf::Clamp01(ViewportRect.y);
    // The edges are clamped, not the width, so a view hanging off the target is cut: x = -0.25
    // with width 0.5 leaves 0 to 0.25, which is 320 of 1280 pixels.
    const float x1 = Mathf::Clamp01(ViewportRect.x + ViewportRect.width);
    const float y1 = Mathf::Clamp01(ViewportRect.y + ViewportRect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const { return Mathf::RoundToInt(PixelRect().width); }

int Camera::PixelHeight() const { return Mathf::RoundToInt(PixelRect().height); }

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Perspective gives the half size at distance 1, to be multiplied by depth: a 90° field of view at
// aspect 2 gives {2, 1}. The orthographic size is the same at any depth.
Vector2 Camera::HalfExtent() const {
    const float aspect = Aspect();
    if (Orthographic) return {OrthographicSize * aspect, OrthographicSize};
    const float t = std::tan(FieldOfView * Mathf::Deg2Rad * 0.5f);
    return {t * aspect, t};
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Applied right to left: move, turn, then flip z, since OpenGL looks down -z. A point 5 units
    // ahead ends at z = -5. The transform's scale plays no part.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(t->Rotation())) *
           Matrix4x4::Translate(-t->Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (Orthographic) {
        const Vector2 e = HalfExtent();
        return Matrix4x4::Ortho(-e.x, e.x, -e.y, e.y, NearClipPlane, FarClipPlane);
    }
    return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClipPlane, FarClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 i_World) const {
    const Transform* t = GetTransform();
    const Vector3 local = Quaternion::Inverse(t->Rotation()) * (i_World - t->Position());
    const Vector2 e = HalfExtent();
    float scale = 1.0f;
    if (!Orthographic) {
        // A point in the camera's plane has no projection; nudge it so the answer stays finite.
        const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
        scale = 1.0f / z;
    }
    // Unlike in the view matrix, z is positive in front and negative behind. At 90° and aspect 2,
    // local (2, 0, 2) gives x = (2 * 0.5 / 2 + 1) * 0.5 = 0.75.
    return {(local.x * scale / e.x + 1.0f) * 0.5f, (local.y * scale / e.y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 i_Viewport) const {
    const Transform* t = GetTransform();
    const Vector2 e = HalfExtent();
    // In perspective a z of 0 gives the camera's position for any x and y, so pass a real depth.
    const float scale = Orthographic ? 1.0f : i_Viewport.z;
    const Vector3 local{(i_Viewport.x * 2.0f - 1.0f) * e.x * scale, (i_Viewport.y * 2.0f - 1.0f) * e.y * scale,
                        i_Viewport.z};
    return t->Position() + t->Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 i_Viewport) const {
    const Rect r = PixelRect();
    return {r.x + i_Viewport.x * r.width, r.y + i_Viewport.y * r.height, i_Viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 i_Screen) const {
    const Rect r = PixelRect();
    return {r.width > 0.0f ? (i_Screen.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (i_Screen.y - r.y) / r.height : 0.0f, i_Screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 i_World) const {
    return ViewportToScreenPoint(WorldToViewportPoint(i_World));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 i_Screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(i_Screen));
}

Ray Camera::ViewportPointToRay(Vector3 i_Viewport) const {
    // The z passed in is ignored. In perspective the near plane must lie in front of the camera:
    // at 0 this point would be the camera's own position and leave no direction.
    const Vector3 onNear = ViewportToWorldPoint({i_Viewport.x, i_Viewport.y, NearClipPlane});
    if (Orthographic) return {onNear, GetTransform()->Forward()};
    return {onNear, (onNear - GetTransform()->Position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 i_Screen) const { return ViewportPointToRay(ScreenToViewportPoint(i_Screen)); }

} // namespace engine
