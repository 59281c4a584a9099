// Pointer routing: the topmost raycast target by canvas sort order and sibling order takes the press, canvas
// groups that let pointers through are skipped, non-interactable buttons do not click, and a drag runs begin,
// drag, end with the right positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/platform/Input.h"

using namespace engine;

namespace {

class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string>* Log = nullptr;
    std::vector<PointerEventData> Events;
    void Note(const char* i_What, const PointerEventData& d) {
        Log->push_back(Name() + "." + i_What);
        Events.push_back(d);
    }
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
};

struct Routing : ::testing::Test {
    uitest::UiScene Ui{1000, 1000};
    std::vector<std::string> Log;

    Recorder* Target(const std::string& i_Name, Transform* i_Parent, Vector2 i_Position, Vector2 i_Size) {
        RectTransform* rt = Ui.AddRect(i_Name, i_Parent, {0, 0}, i_Position, i_Size);
        rt->GetGameObject()->AddComponent<Image>();
        auto* r = rt->GetGameObject()->AddComponent<Recorder>();
        r->Log = &Log;
        return r;
    }
    // Canvas units are pixels here (no scaler), and anchors at the bottom left make positions screen pixels.
    void Tap(Vector2 i_Point) {
        Ui.Events->Tap(i_Point);
        Ui.Step();
        Ui.Step();
    }
};

} // namespace

TEST_F(Routing, TopmostTargetTakesThePress) {
    Target("Back", Ui.Root(), {500, 500}, {400, 400});
    Target("Front", Ui.Root(), {550, 550}, {400, 400}); // later sibling: drawn over Back
    Tap({320, 320});                                    // only Back is here
    Tap({600, 600});                                    // both are here
    EXPECT_EQ(
        Log, (std::vector<std::string>{"Back.Down", "Back.Up", "Back.Click", "Front.Down", "Front.Up", "Front.Click"}));

    // A second canvas over the point wins once its sort order is higher, whatever order the canvases came in.
    GameObject* overlay = Ui.SceneObject.CreateGameObject("Overlay");
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->SortOrder = -1;
    Target("Popup", overlay->GetTransform(), {600, 600}, {100, 100});
    Log.clear();
    Tap({600, 600});
    canvas->SortOrder = 1;
    Tap({600, 600});
    EXPECT_EQ(Log, (std::vector<std::string>{"Front.Down", "Front.Up", "Front.Click", "Popup.Down", "Popup.Up",
                                             "Popup.Click"}));
    EXPECT_EQ(Ui.Events->Raycast({100, 100}), nullptr);
}

TEST_F(Routing, GroupsThatDoNotBlockRaycastsLetPointersThrough) {
    Target("Back", Ui.Root(), {500, 500}, {400, 400});
    Recorder* front = Target("Front", Ui.Root(), {500, 500}, {400, 400});
    auto* group = front->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap({500, 500});
    // An image that is no raycast target is skipped the same way; a group that blocks again takes the press.
    group->SetBlocksRaycasts(true);
    front->GetComponent<Image>()->RaycastTarget = false;
    Tap({500, 500});
    front->GetComponent<Image>()->RaycastTarget = true;
    Tap({500, 500});
    EXPECT_EQ(Log, (std::vector<std::string>{"Back.Down", "Back.Up", "Back.Click", "Back.Down", "Back.Up", "Back.Click",
                                             "Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(Routing, OnlyInteractableButtonsClick) {
    RectTransform* rt = Ui.AddRect("Button", Ui.Root(), {0, 0}, {500, 500}, {200, 100});
    rt->GetGameObject()->AddComponent<Image>();
    auto* button = rt->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe(this, [&] { ++clicks; });
    auto* group = Ui.CanvasComponent->GetGameObject()->AddComponent<CanvasGroup>();

    struct Case {
        bool Own, Group;
        int Clicks;
    };
    for (Case c : {Case{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}}) {
        clicks = 0;
        button->SetInteractable(c.Own);
        group->SetInteractable(c.Group);
        Tap({500, 500});
        EXPECT_EQ(clicks, c.Clicks) << "button " << c.Own << ", group " << c.Group;
        EXPECT_EQ(button->IsInteractable(), c.Own && c.Group);
    }
}

TEST_F(Routing, DragBeginsPastTheThresholdAndEndsOnRelease) {
    Recorder* r = Target("Pad", Ui.Root(), {500, 500}, {600, 600});
    Ui.Events->DragThreshold = 10;
    Ui.Events->Press({400, 400});
    Ui.Step();
    Ui.Events->Move({405, 400}); // under the threshold: no drag yet
    Ui.Step();
    Ui.Events->Move({430, 420});
    Ui.Step();
    Ui.Events->Move({460, 420});
    Ui.Step();
    Ui.Events->Release({460, 420});
    Ui.Step();
    // The pad handles both, so the drag does not cancel its click.
    EXPECT_EQ(Log, (std::vector<std::string>{"Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Up", "Pad.Click",
                                             "Pad.EndDrag"}));
    ASSERT_EQ(r->Events.size(), 7u);
    EXPECT_EQ(r->Events[1].Position, Vector2(430, 420));
    EXPECT_EQ(r->Events[1].PressPosition, Vector2(400, 400));
    EXPECT_EQ(r->Events[2].Delta, Vector2(25, 20));
    EXPECT_EQ(r->Events[3].Delta, Vector2(30, 0));
    EXPECT_TRUE(r->Events[6].Dragging);
    EXPECT_EQ(r->Events[6].Position, Vector2(460, 420));
}

TEST_F(Routing, DraggingAnotherObjectThanTheClickedOneCancelsTheClick) {
    // A list that scrolls (drag) holding an item that clicks: dragging the list is not a tap on the item.
    Recorder* list = Target("List", Ui.Root(), {500, 500}, {600, 600});
    RectTransform* item = Ui.AddRect("Item", list->GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    item->GetGameObject()->AddComponent<Image>();
    auto* button = item->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe(this, [&] { ++clicks; });
    Ui.Events->Press({500, 500});
    Ui.Step();
    Ui.Events->Move({500, 540});
    Ui.Step();
    Ui.Events->Release({500, 540});
    Ui.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"List.BeginDrag", "List.Drag", "List.EndDrag"}));
}
