// Routes touches and the mouse to UI: each frame, after input and before Update, every pointer that went down,
// moved or went up is hit-tested against the canvases (highest sort order first, later siblings first) and the
// topmost raycast target's handlers are told, honouring canvas groups that let pointers through.
//
// Synthetic pointers (the autopilot, tests) go through the Input module like real ones: the Tap/Press/Move/Release
// helpers below inject input events, which take effect at the next frame's platform phase. Finger ids other than 0
// need Input's touch support; without it finger 0 is the left mouse button.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/detail/CanvasRenderer.h"

namespace engine {

class Graphic;
class Input;

class EventSystem final : public SceneModule {
public:
    explicit EventSystem(Scene& i_Scene);
    ~EventSystem() override;
    /// After the input module (-90), before the renderer.
    int Priority() const override { return int(eModuleOrder::EventSystem); }
    void OnPlatformEvents() override;

    /// Pixels a held pointer must move from where it went down before a drag begins.
    float DragThreshold = 10.0f;

    /// The topmost raycast target under a screen point, or null; `o_Graphic` gets the graphic hit.
    GameObject* Raycast(Vector2 i_ScreenPoint, Graphic** o_Graphic = nullptr);
    /// Lays out every canvas now, as the frame does before it renders, so that a tool tapping a UI object between
    /// frames finds it where the player would see it.
    void UpdateLayouts();
    /// Whether a pointer is over a UI raycast target now.
    bool IsPointerOverUI(Vector2 i_ScreenPoint) { return Raycast(i_ScreenPoint) != nullptr; }

    /// The object selected by the latest press on a button (null after a press elsewhere).
    GameObject* CurrentSelected() const { return m_Selected.Get(); }
    void SetSelected(GameObject* i_Object) { m_Selected = i_Object; }

    /// Queues a press and a release at one point (the release lands a frame after the press).
    void Tap(Vector2 i_ScreenPoint, int i_FingerId = 0);
    void Press(Vector2 i_ScreenPoint, int i_FingerId = 0);
    void Move(Vector2 i_ScreenPoint, int i_FingerId = 0);
    void Release(Vector2 i_ScreenPoint, int i_FingerId = 0);

    /// Whether that pointer is held down on the UI's terms (it went down while the event system watched).
    bool IsPointerDown(int i_PointerId) const;

private:
    struct Pointer {
        int Id = 0;
        bool Down = false;
        bool Dragging = false;
        bool EligibleForClick = false;
        bool InUse = false; // the slot belongs to a pointer now (slots are reused so touches allocate nothing)
        bool Seen = false;  // reported by the input module this frame
        Vector2 Position, PressPosition;
        Ref<GameObject> DownTarget, UpTarget, ClickTarget, DragTarget;
        std::vector<Ref<GameObject>> Hovered; // the hovered object and its ancestors, leaf first
    };
    Pointer& PointerFor(int i_Id);
    void RoutePress(Pointer& io_Pointer, Vector2 i_Position);
    void RouteMove(Pointer& io_Pointer, Vector2 i_Position);
    void RouteRelease(Pointer& io_Pointer, Vector2 i_Position, bool i_Cancelled);
    void UpdateHover(Pointer& io_Pointer, GameObject* i_Hit, PointerEventData& io_Data);
    PointerEventData MakeData(const Pointer& i_Pointer, Vector2 i_Delta, GameObject* i_Hit) const;
    template <class H, class F> void Deliver(GameObject* i_Target, F&& i_Call);

    Input& m_Input;
    CanvasRenderer& m_Canvases;
    std::vector<Pointer> m_Pointers;
    Ref<GameObject> m_Selected;
    std::vector<Ref<GameObject>> m_DummyChain;
    std::vector<Component*> m_DummyHandlers;
    std::vector<CanvasRenderer::DrawItem> m_DummyItems;
};

} // namespace engine
