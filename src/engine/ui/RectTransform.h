// The rectangle of a UI object, laid out inside its parent's rectangle by anchors, pivot, anchored position and
// size delta. It sits beside the object's Transform and drives that Transform's local position; moving the
// Transform directly moves the rectangle too, as the anchored position is read back from it. A new rectangle takes
// the Transform's local x and y as its anchored position.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

enum class eRectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    /// Anchors as fractions of the parent rectangle (0,0 bottom left, 1,1 top right).
    Vector2 AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 i_Anchor);
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 i_Anchor);
    /// Both anchors at once (one layout update).
    void SetAnchors(Vector2 i_Min, Vector2 i_Max);
    /// The point the rectangle is placed and rotated by, as a fraction of its own size.
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 i_Pivot);
    /// Offset of the pivot from the anchor reference point, in parent units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 i_Position);
    /// Size beyond the distance between the anchors (the whole size when both anchors meet), in parent units.
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 i_Size);
    /// Distance of the bottom-left and top-right corners from their anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 i_Offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 i_Offset);
    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(eRectAxis i_Axis, float i_Size);

    /// The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const { return m_Rect; }
    /// Local corners: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 o_Corners[4]) const;
    /// The same corners in world space (screen pixels for screen-space canvases).
    void GetWorldCorners(Vector3 o_Corners[4]) const;

    /// Brings this rectangle and everything below it up to date with their parents (after reparenting or a change
    /// of the screen). Setters do this themselves.
    void UpdateLayout();
    /// The parent's rectangle as this one is laid out in (empty at the origin without a parent rectangle).
    Rect ParentRect() const;

    /// The world point on this rectangle's plane under a screen point, seen by `i_Camera` (null: screen-space
    /// overlay, where world units are pixels). False when the plane is edge-on or behind the camera.
    bool ScreenPointToWorldPoint(Vector2 i_ScreenPoint, const Camera* i_Camera, Vector3& o_World) const;
    /// As ScreenPointToWorldPoint, in this rectangle's local space.
    bool ScreenPointToLocalPoint(Vector2 i_ScreenPoint, const Camera* i_Camera, Vector2& o_Local) const;
    /// Whether the screen point falls inside the rectangle.
    bool ContainsScreenPoint(Vector2 i_ScreenPoint, const Camera* i_Camera = nullptr) const;

private:
    friend class Canvas;
    Vector2 AnchorReference(const Rect& i_ParentRect) const;
    Rect ComputeRect(const Rect& i_ParentRect) const;
    void ApplyAnchoredPosition(Vector2 i_Position, const Rect& i_ParentRect);
    /// Follows a new parent rectangle, keeping the anchored position; children follow when this rect changes.
    void Relayout(const Rect& i_ParentRect, bool i_Force);
    void RelayoutChildren(bool i_Force);
    static void RelayoutBelow(GameObject* i_Object, const Rect& i_Rect, bool i_Force);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Rect m_Rect{-50.0f, -50.0f, 100.0f, 100.0f};
    // The parent rectangle the Transform's local position was last placed in: the anchored position is the local
    // position relative to this rectangle's anchor reference.
    Rect m_LayoutParentRect;
    bool m_HasLayout = false;
};

/// The RectTransform of an object, added when missing.
RectTransform* EnsureRectTransform(GameObject* i_Object);

} // namespace engine
