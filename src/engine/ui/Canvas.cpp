#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasRenderer.h"

namespace engine {

namespace {
// Raised by MarkLayoutDirty; shared by every canvas of every scene.
uint64_t g_LayoutVersion = 1;
} // namespace

void Canvas::MarkLayoutDirty() { ++g_LayoutVersion; }

float CanvasScaler::ComputeScaleFactor(Vector2 i_Screen) const {
    if (ScaleMode == eScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || i_Screen.x <= 0 || i_Screen.y <= 0) return 1.0f;
    // Blend the two ratios in log space, so that halving one side and doubling the other cancel out at 0.5.
    const float byWidth = std::log2(i_Screen.x / ReferenceResolution.x);
    const float byHeight = std::log2(i_Screen.y / ReferenceResolution.y);
    return std::exp2(Mathf::Lerp(byWidth, byHeight, MatchWidthOrHeight));
}

RectTransform* Canvas::GetRectTransform() {
    if (!m_Rect) m_Rect = EnsureRectTransform(GetGameObject());
    return m_Rect.Get();
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Camera* Canvas::EventCamera() const {
    if (IsScreenSpace()) return nullptr;
    if (Camera* c = WorldCamera.Get(); c && c->IsActiveAndEnabled()) return c;
    return Camera::Main();
}

void Canvas::Awake() {
    GetRectTransform();
    // Every scene with a canvas routes pointers to it and draws it.
    GetGameObject()->GetScene()->Module<EventSystem>();
}

void Canvas::OnEnable() { GetGameObject()->GetScene()->Module<CanvasRenderer>().Register(this); }

void Canvas::OnDisable() {
    if (CanvasRenderer* r = GetGameObject()->GetScene()->FindModule<CanvasRenderer>()) r->Unregister(this);
}

void Canvas::UpdateLayout(Vector2 i_Screen) {
    RectTransform* rt = GetRectTransform();
    const bool onScreen = IsScreenSpace() && IsRootCanvas();
    if (onScreen) {
        const CanvasScaler* scaler = GetComponent<CanvasScaler>();
        float s = scaler ? scaler->ComputeScaleFactor(i_Screen) : 1.0f;
        if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
        m_ScaleFactor = s;
        // The canvas covers the screen: world units are pixels, canvas units are pixels / scale.
        const Vector2 size{i_Screen.x / s, i_Screen.y / s};
        if (!(rt->AnchorMin() == Vector2::Zero()) || !(rt->AnchorMax() == Vector2::Zero()))
            rt->SetAnchors(Vector2::Zero(), Vector2::Zero());
        if (!(rt->Pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
        if (rt->SizeDelta().x != size.x || rt->SizeDelta().y != size.y) rt->SetSizeDelta(size);
        Transform* t = GetTransform();
        const Vector3 centre{i_Screen.x * 0.5f, i_Screen.y * 0.5f, 0.0f};
        if (!(t->Position() == centre)) t->SetPosition(centre);
        if (!(t->Rotation() == Quaternion::Identity())) t->SetRotation(Quaternion::Identity());
        const Vector3 scale{s, s, s};
        if (!(t->LocalScale() == scale)) t->SetLocalScale(scale);
    } else {
        m_ScaleFactor = 1.0f;
    }
    // Laid out every frame, the whole UI would be walked for nothing: only a change since the last pass needs one.
    const uint64_t hierarchy = GetGameObject()->GetScene()->HierarchyVersion();
    if (m_LaidOut && m_LaidOutOnScreen == onScreen && m_LaidOutHierarchy == hierarchy &&
        m_LaidOutVersion == g_LayoutVersion && m_LaidOutScreen.x == i_Screen.x && m_LaidOutScreen.y == i_Screen.y &&
        m_LaidOutScale == m_ScaleFactor)
        return;
    m_LaidOut = true;
    m_LaidOutOnScreen = onScreen;
    m_LaidOutHierarchy = hierarchy;
    m_LaidOutVersion = g_LayoutVersion;
    m_LaidOutScreen = i_Screen;
    m_LaidOutScale = m_ScaleFactor;
    rt->UpdateLayout();
}

} // namespace engine
