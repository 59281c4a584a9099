/*
 * Turns touches and the mouse into pointer events on UI objects. Each platform pass first lays out
 * the canvases, then routes each press, move and release: a raycast finds the topmost graphic, the
 * hover chain is updated, and handlers on the hit object or its nearest suitable ancestor are
 * called. The targets found at the press stay with the pointer until its release, which is how
 * drags and clicks keep to the object they began on. Press, Move, Release and Tap work from the
 * other end and inject input events instead of calling handlers.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Kept apart from finger 0, which stands for the left button where touch is not supported.
constexpr int kMousePointer = -1;

// Components that are not Behaviours have no enabled switch, so being alive on an active object is
// enough for them.
bool Usable(const Component* c) {
    if (!c->IsAlive() || !c->GetGameObject()->ActiveInHierarchy()) return false;
    const auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->Enabled();
}

// Handler interfaces are looked up by dynamic_cast, so any component can take part by implementing
// one. A disabled handler does not count, and the search in FindTarget then goes on to the parent.
template <class H> bool HasHandler(const GameObject* g) {
    for (auto& c : g->Components())
        if (dynamic_cast<H*>(c.get()) && Usable(c.get())) return true;
    return false;
}

/// The object itself or its nearest ancestor with a usable handler of that kind.
template <class H> GameObject* FindTarget(GameObject* i_From) {
    for (GameObject* g = i_From; g; g = g->Parent())
        if (HasHandler<H>(g)) return g;
    return nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& i_Chain, const GameObject* i_Object) {
    for (auto& r : i_Chain)
        if (r.Get() == i_Object) return true;
    return false;
}
} // namespace

EventSystem::EventSystem(Scene& i_Scene)
    : m_Input(i_Scene.Module<Input>()), m_Canvases(i_Scene.Module<CanvasRenderer>()) {
    m_Pointers.reserve(16);
    m_DummyChain.reserve(32);
    m_DummyHandlers.reserve(16);
    m_DummyItems.reserve(256);
}

EventSystem::~EventSystem() = default;

// Calls every usable handler of one kind on the object, in component order. A null or destroyed
// target is ignored, so callers can pass what they remembered from the press unchecked.
template <class H, class F> void EventSystem::Deliver(GameObject* i_Target, F&& i_Call) {
    if (!i_Target || !i_Target->IsAlive()) return;
    // Collect first: a handler may add or remove components. Nested deliveries stack above this one's entries.
    const size_t base = m_DummyHandlers.size();
    for (auto& c : i_Target->Components())
        if (dynamic_cast<H*>(c.get()) && Usable(c.get())) m_DummyHandlers.push_back(c.get());
    // Walks by index because a handler may cause a nested delivery that grows, and so reallocates,
    // the vector. The nested call shrinks it back to where it began, so this loop's end does not
    // move.
    for (size_t i = base; i < m_DummyHandlers.size(); ++i) {
        Component* c = m_DummyHandlers[i];
        // Asked again because an earlier handler may have disabled this component or deactivated
        // its object.
        if (Usable(c)) i_Call(dynamic_cast<H*>(c));
    }
    m_DummyHandlers.resize(base);
}

// Finds the pointer's slot, else reuses a free one, else adds one. Adding can reallocate
// m_Pointers, so the reference holds only until the next call.
EventSystem::Pointer& EventSystem::PointerFor(int i_Id) {
    for (Pointer& p : m_Pointers)
        if (p.InUse && p.Id == i_Id) return p;
    for (Pointer& p : m_Pointers)
        if (!p.InUse) {
            p.InUse = true;
            p.Id = i_Id;
            return p;
        }
    Pointer& p = m_Pointers.emplace_back();
    p.Hovered.reserve(32);
    p.InUse = true;
    p.Id = i_Id;
    return p;
}

bool EventSystem::IsPointerDown(int i_PointerId) const {
    for (const Pointer& p : m_Pointers)
        if (p.InUse && p.Id == i_PointerId) return p.Down;
    return false;
}

// PressTarget comes from the stored DownTarget, which is not yet known while a press is being
// routed; RoutePress fills it in afterwards.
PointerEventData EventSystem::MakeData(const Pointer& p, Vector2 i_Delta, GameObject* i_Hit) const {
    PointerEventData d;
    d.PointerId = p.Id;
    d.Position = p.Position;
    d.Delta = i_Delta;
    d.PressPosition = p.PressPosition;
    d.Dragging = p.Dragging;
    d.Hit = i_Hit;
    d.PressTarget = p.DownTarget.Get();
    return d;
}

void EventSystem::OnPlatformEvents() {
    // Raycasts do not lay anything out, so this must come before any pointer is routed.
    m_Canvases.UpdateLayouts();
    for (Pointer& p : m_Pointers) p.Seen = false;

    // A press is ignored while the pointer is already down, and moves and ends are ignored while
    // it is not, so each routed press is matched by one release.
    for (int i = 0; i < m_Input.TouchCount(); ++i) {
        const Touch& t = m_Input.GetTouch(i);
        Pointer& p = PointerFor(t.FingerId);
        p.Seen = true;
        switch (t.Phase) {
        case eTouchPhase::Began:
            if (!p.Down) RoutePress(p, t.Position);
            break;
        case eTouchPhase::Moved:
            if (p.Down) RouteMove(p, t.Position);
            break;
        case eTouchPhase::Stationary:
            break;
        case eTouchPhase::Ended:
        case eTouchPhase::Canceled:
            if (p.Down) RouteRelease(p, t.Position, t.Phase == eTouchPhase::Canceled);
            break;
        }
    }
    // A finger that vanished without ending (the input was reset) is let go without a click; free finished slots.
    for (Pointer& p : m_Pointers) {
        // A finger that ended in this pass was still seen, so its slot is freed in the next pass,
        // when it is no longer reported. The mouse keeps its slot for good, and with it its last
        // position and hover chain.
        if (!p.InUse || p.Id == kMousePointer || p.Seen) continue;
        // Releasing at the pointer's own last position routes no further move. Handlers still get
        // their pointer-up and end-drag.
        if (p.Down) RouteRelease(p, p.Position, true);
        p.InUse = false;
    }

    // The mouse as its own pointer: only its hover where the left button is finger 0 (no touch support), presses too
    // where touches are reported separately.
    const Vector2 mouse = m_Input.MousePosition();
    Pointer& m = PointerFor(kMousePointer);
    // A mouse at rest routes nothing, so an object that appears beneath it is entered only at the
    // next move or press.
    const bool moved = !(mouse == m.Position);
    if (m_Input.TouchSupported()) {
        if (m_Input.GetMouseButtonDown(0) && !m.Down) {
            // Hover handlers get the real delta this way; RoutePress alone would jump to the new
            // position with a delta of zero.
            if (moved) RouteMove(m, mouse);
            RoutePress(m, mouse);
        } else if (moved) {
            RouteMove(m, mouse);
        }
        // Checked after the press and not as an alternative to it, so a button pressed and
        // released within one pass still clicks.
        if (m_Input.GetMouseButtonUp(0) && m.Down) RouteRelease(m, mouse, false);
    } else if (moved) {
        RouteMove(m, mouse);
    }
}

// Returns the object of the topmost graphic hit, or null. Canvases and their items are both read
// backwards, so what is drawn last is tried first. Rectangles are those of the last layout, and a
// fully transparent graphic can still be hit.
GameObject* EventSystem::Raycast(Vector2 i_ScreenPoint, Graphic** o_Graphic) {
    if (o_Graphic) *o_Graphic = nullptr;
    const std::vector<Canvas*>& canvases = m_Canvases.SortedCanvases();
    for (size_t c = canvases.size(); c-- > 0;) {
        // Screen space: the line through the pixel along +z. World space: the ray of the canvas's camera.
        Ray ray{{i_ScreenPoint.x, i_ScreenPoint.y, 0.0f}, Vector3::Forward()};
        const bool world = !canvases[c]->IsScreenSpace();
        if (world) {
            const Camera* camera = canvases[c]->EventCamera();
            if (!camera) continue;
            ray = camera->ScreenPointToRay({i_ScreenPoint.x, i_ScreenPoint.y, 0.0f});
        }
        m_DummyItems.clear();
        m_Canvases.CollectGraphics(canvases[c], m_DummyItems);
        for (size_t i = m_DummyItems.size(); i-- > 0;) {
            const CanvasRenderer::DrawItem& item = m_DummyItems[i];
            if (!item.Target->RaycastTarget || !item.BlocksRaycasts) continue;
            // Meet the graphic's plane (local z = 0) in its local space.
            const Matrix4x4 inv = item.LocalToWorld.Inverse();
            // The origin is moved as a point and the direction as a vector, without translation.
            // The direction is not normalized afterwards, so t means the same distance along the
            // ray in local space as outside it.
            const Vector3 o = inv.MultiplyPoint3x4(ray.Origin);
            const Vector3 d = inv.MultiplyVector(ray.Direction);
            // A ray parallel to the plane never meets it, and the division below would blow up.
            if (std::fabs(d.z) < 1e-9f) continue;
            // Solves o.z + t * d.z = 0: with o.z = -5 and d.z = 0.5, t is 10.
            const float t = -o.z / d.z;
            // Screen-space rays start at z = 0, and a graphic on either side of that can be hit,
            // so a negative t is fine there.
            if (world && t < 0.0f) continue; // behind the camera
            const Vector3 p = o + d * t;
            if (item.Target->HitTest({p.x, p.y})) {
                if (o_Graphic) *o_Graphic = item.Target;
                return item.Target->GetGameObject();
            }
        }
    }
    return nullptr;
}

// Compares the old chain of hovered objects with the new one, the hit object and all its
// ancestors. Moving from one button to another in the same panel makes the first exit and the
// second enter, while the panel, in both chains, gets neither. A null hit exits everything.
void EventSystem::UpdateHover(Pointer& p, GameObject* i_Hit, PointerEventData& io_Data) {
    m_DummyChain.clear();
    for (GameObject* g = i_Hit; g; g = g->Parent()) m_DummyChain.emplace_back(g);
    // Leave what is no longer under the pointer (innermost first), then enter what newly is (outermost first).
    for (auto& old : p.Hovered)
        if (GameObject* g = old.Get(); g && !Contains(m_DummyChain, g))
            Deliver<IPointerExitHandler>(g, [&](IPointerExitHandler* h) { h->OnPointerExit(io_Data); });
    for (size_t i = m_DummyChain.size(); i-- > 0;)
        if (GameObject* g = m_DummyChain[i].Get(); g && !Contains(p.Hovered, g))
            Deliver<IPointerEnterHandler>(g, [&](IPointerEnterHandler* h) { h->OnPointerEnter(io_Data); });
    // Stored last because both loops above compare against the old chain.
    p.Hovered.assign(m_DummyChain.begin(), m_DummyChain.end());
}

// The pointer's state is set before any handler runs, so a handler that asks IsPointerDown already
// gets true.
void EventSystem::RoutePress(Pointer& p, Vector2 i_Position) {
    GameObject* hit = Raycast(i_Position);
    p.Down = true;
    p.Dragging = false;
    p.EligibleForClick = true;
    p.Position = p.PressPosition = i_Position;
    PointerEventData data = MakeData(p, Vector2::Zero(), hit);
    UpdateHover(p, hit, data);

    // Each kind of handler is searched for separately and may sit on a different object: pressing
    // a button inside a scrolling list can click the button but drag the list. The search comes
    // after the hover events, whose handlers may have changed what is usable.
    p.DownTarget = FindTarget<IPointerDownHandler>(hit);
    p.UpTarget = FindTarget<IPointerUpHandler>(hit);
    p.ClickTarget = FindTarget<IPointerClickHandler>(hit);
    p.DragTarget = FindTarget<IDragHandler>(hit);
    // A press anywhere but on the selected object drops the selection; a button selects itself when pressed.
    if (GameObject* selected = m_Selected.Get()) {
        // Ancestors count, so pressing a label inside the selected button keeps the selection.
        // This must run before OnPointerDown is delivered, or it could undo a selection made by
        // that handler.
        bool onSelected = false;
        for (GameObject* g = hit; g && !onSelected; g = g->Parent()) onSelected = g == selected;
        if (!onSelected) m_Selected = nullptr;
    }
    data.PressTarget = p.DownTarget.Get();
    Deliver<IPointerDownHandler>(p.DownTarget.Get(), [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
}

// The delta is measured from the last routed position. A pointer that is not down only hovers.
void EventSystem::RouteMove(Pointer& p, Vector2 i_Position) {
    const Vector2 delta = i_Position - p.Position;
    p.Position = i_Position;
    GameObject* hit = Raycast(i_Position);
    PointerEventData data = MakeData(p, delta, hit);
    UpdateHover(p, hit, data);
    if (!p.Down) return;
    GameObject* drag = p.DragTarget.Get();
    // Distance is measured from the press, not from the last move, so slow drags add up: with a
    // threshold of 10, steps of 4 pixels start the drag at the third step, 12 pixels away.
    if (!p.Dragging && drag && (i_Position - p.PressPosition).Magnitude() >= DragThreshold) {
        p.Dragging = data.Dragging = true;
        // Dragging something other than what would be clicked turns the press into a drag, not a tap.
        if (drag != p.ClickTarget.Get()) p.EligibleForClick = false;
        Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(data); });
    }
    // The move that begins a drag also delivers its first OnDrag, so no movement is lost.
    if (p.Dragging && drag) Deliver<IDragHandler>(drag, [&](IDragHandler* h) { h->OnDrag(data); });
}

// Ends the press in a fixed order: a last move if the position changed, pointer-up, click, end of
// drag. The up event goes to the target found at the press even if the pointer has since left it.
void EventSystem::RouteRelease(Pointer& p, Vector2 i_Position, bool i_Cancelled) {
    if (!(i_Position == p.Position)) RouteMove(p, i_Position);
    // Cast again because handlers called by the last move may have changed the UI.
    GameObject* hit = Raycast(i_Position);
    PointerEventData data = MakeData(p, Vector2::Zero(), hit);
    Deliver<IPointerUpHandler>(p.UpTarget.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
    GameObject* click = p.ClickTarget.Get();
    // A click needs the release to resolve to the same click target as the press, so sliding off a
    // button before letting go does not click it. The two hit graphics may differ, such as the
    // button's label and its background.
    if (!i_Cancelled && p.EligibleForClick && click && FindTarget<IPointerClickHandler>(hit) == click)
        Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
    if (p.Dragging) Deliver<IEndDragHandler>(p.DragTarget.Get(), [&](IEndDragHandler* h) { h->OnEndDrag(data); });
    // Cleared only after the handlers have run, so during pointer-up, click and end-drag the
    // pointer still counts as down.
    p.Down = p.Dragging = p.EligibleForClick = false;
    p.DownTarget = p.UpTarget = p.ClickTarget = p.DragTarget = nullptr;
    // A lifted finger hovers over nothing; the mouse stays where it is.
    if (p.Id != kMousePointer) UpdateHover(p, nullptr, data);
}

// Injects a touch where touch is supported, else a left mouse button press. The mouse can only
// stand in for finger 0, so other fingers are dropped without an event.
void EventSystem::Press(Vector2 i_Point, int i_FingerId) {
    InputEvent e;
    e.Position = i_Point;
    e.FingerId = i_FingerId;
    if (m_Input.TouchSupported())
        e.Type = InputEvent::eType::TouchDown;
    else if (i_FingerId == 0)
        e.Type = InputEvent::eType::MouseDown;
    else
        return;
    m_Input.Inject(e);
}

// Follows the same mapping as Press, so a finger whose press was dropped has its moves dropped
// too.
void EventSystem::Move(Vector2 i_Point, int i_FingerId) {
    InputEvent e;
    e.Position = i_Point;
    e.FingerId = i_FingerId;
    if (m_Input.TouchSupported())
        e.Type = InputEvent::eType::TouchMove;
    else if (i_FingerId == 0)
        e.Type = InputEvent::eType::MouseMove;
    else
        return;
    m_Input.Inject(e);
}

// Needs the same finger id as the Press it ends, since pointers are matched by id.
void EventSystem::Release(Vector2 i_Point, int i_FingerId) {
    InputEvent e;
    e.Position = i_Point;
    e.FingerId = i_FingerId;
    if (m_Input.TouchSupported())
        e.Type = InputEvent::eType::TouchUp;
    else if (i_FingerId == 0)
        e.Type = InputEvent::eType::MouseUp;
    else
        return;
    m_Input.Inject(e);
}

// Both events carry the same point, so no movement lies between them that could begin a drag.
void EventSystem::Tap(Vector2 i_Point, int i_FingerId) {
    Press(i_Point, i_FingerId);
    Release(i_Point, i_FingerId);
}

// For callers that need current rectangles outside the platform pass, for example just before a
// Raycast of their own.
void EventSystem::UpdateLayouts() { m_Canvases.UpdateLayouts(); }

} // namespace engine
