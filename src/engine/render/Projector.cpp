#include "engine/render/Projector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {
// The marker's axes on the ground: its top along the object's up laid flat, or its forward when it faces down.
void GroundAxes(const Transform* i_Transform, Vector3& o_Right, Vector3& o_Up) {
    Vector3 up = i_Transform->Up();
    up.y = 0;
    if (up.SqrMagnitude() < 1e-6f) {
        up = i_Transform->Forward();
        up.y = 0;
    }
    if (up.SqrMagnitude() < 1e-6f) up = Vector3::Forward();
    o_Up = up.Normalized();
    o_Right = Vector3::Cross(Vector3::Up(), o_Up); // left-handed: right of a direction seen from above
}
} // namespace

engine::Bounds Projector::Bounds() const {
    Vector3 right, up;
    GroundAxes(GetTransform(), right, up);
    const Vector3 p = GetTransform()->Position();
    const float hx = OrthographicSize * AspectRatio, hz = OrthographicSize;
    const Vector3 extent{std::fabs(right.x) * hx + std::fabs(up.x) * hz, 0.5f * (FarClipPlane - NearClipPlane),
                         std::fabs(right.z) * hx + std::fabs(up.z) * hz};
    return engine::Bounds({p.x, p.y - 0.5f * (NearClipPlane + FarClipPlane), p.z}, extent * 2.0f);
}

Matrix4x4 Projector::WorldToProjectorMatrix() const {
    Vector3 right, up;
    GroundAxes(GetTransform(), right, up);
    const Vector3 p = GetTransform()->Position();
    const float hx = std::max(1e-4f, OrthographicSize * AspectRatio), hz = std::max(1e-4f, OrthographicSize);
    const float depth = std::max(1e-4f, FarClipPlane - NearClipPlane);
    // Rows: across, along and down, each scaled to [-1, 1] over the box.
    Matrix4x4 m;
    const Vector3 rows[3] = {right / hx, up / hz, Vector3::Down() * (2.0f / depth)};
    const float offsets[3] = {-Vector3::Dot(rows[0], p), -Vector3::Dot(rows[1], p),
                              -Vector3::Dot(rows[2], p) - 2.0f * NearClipPlane / depth - 1.0f};
    for (int r = 0; r < 3; ++r) {
        m.m[0][r] = rows[r].x, m.m[1][r] = rows[r].y, m.m[2][r] = rows[r].z, m.m[3][r] = offsets[r];
    }
    return m;
}

void Projector::OnEnable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Add(this); }

void Projector::OnDisable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Remove(this); }

} // namespace engine
