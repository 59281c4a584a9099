// Pointer notifications a UI component can take: press, release, click, drag (begin, move, end) and the pointer
// entering or leaving it. A component implements the interfaces it wants; the event system finds it on the
// topmost raycast target under the pointer or on that object's nearest ancestor that has such a handler.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// One pointer (a finger, or the mouse) at the moment of a notification.
struct PointerEventData {
    /// The finger's id for touches (the mouse's left button is finger 0 on machines without touch), -1 for a
    /// mouse where touches are reported separately.
    int PointerId = 0;
    /// Pixels from the bottom-left corner of the screen.
    Vector2 Position;
    /// Movement since this pointer's previous notification, pixels.
    Vector2 Delta;
    /// Where the pointer went down, pixels.
    Vector2 PressPosition;
    /// A drag has begun for this press.
    bool Dragging = false;
    /// The topmost raycast target under the pointer now (null over nothing); valid during the call only.
    GameObject* Hit = nullptr;
    /// The object that took the press (its down handler); valid during the call only.
    GameObject* PressTarget = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& i_EventData) = 0;
};

/// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& i_EventData) = 0;
};

/// A press and release on the same object, unless the press became a drag of another object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& i_EventData) = 0;
};

/// The pointer moved past the drag threshold with the press held.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& i_EventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& i_EventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& i_EventData) = 0;
};

/// The pointer came over this object or one of its descendants.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& i_EventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& i_EventData) = 0;
};

} // namespace engine
