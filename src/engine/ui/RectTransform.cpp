/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle plus a local
 * position on the Transform, then carries changes down the object tree. The anchored position is
 * not stored: it is derived from the Transform and the parent rectangle of the last layout, so
 * setters that keep it read it before they change anything else. They then place the Transform
 * again and relayout, and children follow only when the resulting rectangle differs or the pass is
 * forced. Screen queries run the other way, from a pixel to a ray, to the rectangle's plane, to
 * local space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// The comparison is exact, so even a tiny difference counts as a change and is passed on to the
// children.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The rectangle of an object, as GetComponent<RectTransform>() finds it: RectTransform is final, so comparing the
// exact type finds the same component without a dynamic_cast for every component of every object laid out.
RectTransform* RectOf(const GameObject* i_Object) {
    for (const auto& c : i_Object->Components())
        if (typeid(*c) == typeid(RectTransform) && c->IsAlive()) return static_cast<RectTransform*>(c.get());
    return nullptr;
}
} // namespace

// RectOf skips components that are no longer alive, so an object whose only rectangle is dead gets
// a new one.
RectTransform* EnsureRectTransform(GameObject* i_Object) {
    if (RectTransform* rt = RectOf(i_Object)) return rt;
    return i_Object->AddComponent<RectTransform>();
}

// Only the direct parent is asked, and its rectangle is taken as last laid out, not recomputed
// here.
Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject()->Parent();
    const RectTransform* prt = parent ? RectOf(parent) : nullptr;
    return prt ? prt->m_Rect : Rect();
}

// The point between the two anchors at the pivot's fraction, in the parent's local space. With a
// parent at x -100 and width 200, anchors 0.25 and 0.75 and pivot 0, t.x is 0.25 and the result is
// -50. Values outside 0..1 extrapolate.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    const Vector2 t{Mathf::LerpUnclamped(m_AnchorMin.x, m_AnchorMax.x, m_Pivot.x),
                    Mathf::LerpUnclamped(m_AnchorMin.y, m_AnchorMax.y, m_Pivot.y)};
    return {p.x + t.x * p.width, p.y + t.y * p.height};
}

// The parent's x and y play no part, as position lives in the Transform. With a parent width of
// 200, anchors 0 and 1, size delta -20 and pivot 0.5, the width is 180 and x is -90.
Rect RectTransform::ComputeRect(const Rect& p) const {
    const Vector2 size{(m_AnchorMax.x - m_AnchorMin.x) * p.width + m_SizeDelta.x,
                       (m_AnchorMax.y - m_AnchorMin.y) * p.height + m_SizeDelta.y};
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 local = GetTransform()->LocalPosition();
    // Until its first layout a rectangle reads the Transform's position as its anchored position, so a new UI
    // object sits on its anchors and an authored transform position means the same as an anchored one.
    if (!m_HasLayout) return {local.x, local.y};
    // Uses the parent rectangle of the last layout, not the current one, so the value stays the
    // same when the parent has resized but this rectangle has not followed yet.
    return Vector2{local.x, local.y} - AnchorReference(m_LayoutParentRect);
}

void RectTransform::ApplyAnchoredPosition(Vector2 i_Position, const Rect& i_ParentRect) {
    Transform* t = GetTransform();
    const Vector3 old = t->LocalPosition();
    const Vector2 p = AnchorReference(i_ParentRect) + i_Position;
    // Depth is kept, and a layout that moves nothing leaves the Transform untouched.
    if (p.x != old.x || p.y != old.y) t->SetLocalPosition({p.x, p.y, old.z});
    // Must be stored together with the position, or AnchoredPosition() would subtract a different
    // reference from the one added above.
    m_LayoutParentRect = i_ParentRect;
    m_HasLayout = true;
}

void RectTransform::Relayout(const Rect& i_ParentRect, bool i_Force) {
    if (!m_HasLayout || !SameRect(i_ParentRect, m_LayoutParentRect)) {
        // The argument is read against the old parent rectangle before the call stores the new
        // one. If the parent grows from x -50, width 100 to x -100, width 200, a child anchored at
        // 1 with local x 40 reads -10 and lands at 90.
        ApplyAnchoredPosition(AnchoredPosition(), i_ParentRect);
    }
    const Rect r = ComputeRect(i_ParentRect);
    const bool changed = !SameRect(r, m_Rect);
    m_Rect = r;
    // A move alone need not reach the children, because their positions are relative to this
    // object; only a new rectangle affects them.
    if (changed || i_Force) RelayoutChildren(i_Force);
}

void RectTransform::RelayoutChildren(bool i_Force) { RelayoutBelow(GetGameObject(), m_Rect, i_Force); }

// Without force, a child that has no rectangle is skipped with its subtree: what lies below it is
// laid out in an empty rectangle, which does not depend on i_Rect.
void RectTransform::RelayoutBelow(GameObject* i_Object, const Rect& i_Rect, bool i_Force) {
    for (int i = 0; i < i_Object->ChildCount(); ++i) {
        GameObject* child = i_Object->Child(i);
        if (RectTransform* rt = RectOf(child)) rt->Relayout(i_Rect, i_Force);
        // Children of an object without a rectangle are laid out in an empty rectangle at its origin.
        else if (i_Force)
            RelayoutBelow(child, Rect(), true);
    }
}

// Ancestors are not refreshed, so after a wider change call this on the highest affected
// rectangle.
void RectTransform::UpdateLayout() { Relayout(ParentRect(), true); }

void RectTransform::SetAnchorMin(Vector2 i_Anchor) { SetAnchors(i_Anchor, m_AnchorMax); }
void RectTransform::SetAnchorMax(Vector2 i_Anchor) { SetAnchors(m_AnchorMin, i_Anchor); }

void RectTransform::SetAnchors(Vector2 i_Min, Vector2 i_Max) {
    // Has to come before the anchors change, since the reference point it subtracts depends on
    // them.
    const Vector2 ap = AnchoredPosition();
    m_AnchorMin = i_Min;
    m_AnchorMax = i_Max;
    const Rect p = ParentRect();
    ApplyAnchoredPosition(ap, p);
    // The parent rectangle was just stored, so this does not place the Transform again; it
    // recomputes the rectangle and informs the children.
    Relayout(p, false);
}

// Keeps the anchored position, not the visible place: with meeting anchors and width 100, going
// from pivot 0.5 to 0 moves the left edge from -50 to 0 around an unmoved origin.
void RectTransform::SetPivot(Vector2 i_Pivot) {
    const Vector2 ap = AnchoredPosition();
    m_Pivot = i_Pivot;
    const Rect p = ParentRect();
    ApplyAnchoredPosition(ap, p);
    Relayout(p, false);
}

void RectTransform::SetAnchoredPosition(Vector2 i_Position) {
    const Rect p = ParentRect();
    ApplyAnchoredPosition(i_Position, p);
    // Also picks up a size delta written just before the call, which the offset setters rely on.
    Relayout(p, false);
}

// Size does not enter the anchor reference, so the pivot stays put and the rectangle grows or
// shrinks around it.
void RectTransform::SetSizeDelta(Vector2 i_Size) {
    const Vector2 ap = AnchoredPosition();
    m_SizeDelta = i_Size;
    const Rect p = ParentRect();
    ApplyAnchoredPosition(ap, p);
    Relayout(p, false);
}

// With anchored position 10, size delta 100 and pivot 0.5, the offsets are -40 and 60.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - m_SizeDelta * m_Pivot; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + m_SizeDelta * (Vector2::One() - m_Pivot); }

void RectTransform::SetOffsetMin(Vector2 i_Offset) {
    // The opposite corner is read while the old size delta is still in place, so it stays fixed.
    // Moving the minimum from -40 to -20 with the maximum at 60 gives size 80 and, at pivot 0.5,
    // anchored position 20.
    const Vector2 size = OffsetMax() - i_Offset;
    const Vector2 ap = i_Offset + size * m_Pivot;
    m_SizeDelta = size;
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vector2 i_Offset) {
    const Vector2 offMin = OffsetMin();
    const Vector2 size = i_Offset - offMin;
    m_SizeDelta = size;
    SetAnchoredPosition(offMin + size * m_Pivot);
}

// Solves ComputeRect for the size delta: for size 150 with anchors 0 and 1 in a parent 200 wide,
// it becomes -50. The other axis is left alone.
void RectTransform::SetSizeWithCurrentAnchors(eRectAxis i_Axis, float i_Size) {
    const Rect p = ParentRect();
    Vector2 size = m_SizeDelta;
    if (i_Axis == eRectAxis::Horizontal)
        size.x = i_Size - (m_AnchorMax.x - m_AnchorMin.x) * p.width;
    else
        size.y = i_Size - (m_AnchorMax.y - m_AnchorMin.y) * p.height;
    SetSizeDelta(size);
}

void RectTransform::GetLocalCorners(Vector3 o[4]) const {
    const Rect r = m_Rect;
    o[0] = {r.x, r.y, 0};
    o[1] = {r.x, r.y + r.height, 0};
    o[2] = {r.x + r.width, r.y + r.height, 0};
    o[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 o[4]) const {
    GetLocalCorners(o);
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) o[i] = m.MultiplyPoint3x4(o[i]);
}

bool RectTransform::ScreenPointToWorldPoint(Vector2 i_ScreenPoint, const Camera* i_Camera, Vector3& o_World) const {
    Ray ray{{i_ScreenPoint.x, i_ScreenPoint.y, 0.0f}, Vector3::Forward()};
    if (i_Camera) ray = i_Camera->ScreenPointToRay({i_ScreenPoint.x, i_ScreenPoint.y, 0.0f});
    const Transform* t = GetTransform();
    const Vector3 normal = t->Rotation() * Vector3::Forward();
    const float denom = Vector3::Dot(normal, ray.Direction);
    // The ray runs almost along the plane, so the division below would blow up; o_World is left
    // unwritten.
    if (std::fabs(denom) < 1e-6f) return false;
    const float dist = Vector3::Dot(normal, t->Position() - ray.Origin) / denom;
    // Without a camera a negative distance is accepted, as the ray starts at depth 0 and the plane
    // may lie on either side of it.
    if (i_Camera && dist < 0.0f) return false; // behind the camera
    o_World = ray.GetPoint(dist);
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 i_ScreenPoint, const Camera* i_Camera, Vector2& o_Local) const {
    Vector3 world;
    if (!ScreenPointToWorldPoint(i_ScreenPoint, i_Camera, world)) return false;
    const Vector3 local = GetTransform()->InverseTransformPoint(world);
    o_Local = {local.x, local.y};
    return true;
}

// Testing in local space accounts for rotation and scale. Edges are inclusive, so a point on a
// border shared by two rectangles is inside both.
bool RectTransform::ContainsScreenPoint(Vector2 i_ScreenPoint, const Camera* i_Camera) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(i_ScreenPoint, i_Camera, local)) return false;
    const Rect r = m_Rect;
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

} // namespace engine
