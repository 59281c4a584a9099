/*
 * Turns a key press into a tap on a button of the topmost open screen. Enabled components stand in
 * one shared list; a press picks the one drawn on top, asks it for its button and sends a tap at
 * that button's middle to the event system. Only that one component is asked, so a press it cannot
 * answer does not fall through to a screen beneath. SetRefs has to run first, because it turns the
 * listed names into the buttons searched here.
 */
#include "widgets/KeyButtons.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

/// The open screens and popups, in the order they were opened.
std::vector<KeyButtons*>& OpenOnes() {
    static std::vector<KeyButtons*> open;
    return open;
}

bool Usable(const engine::Button* i_Button) {
    return i_Button && i_Button->IsActiveAndEnabled() && i_Button->IsInteractable();
}

/// The sort order of the canvas the object is drawn on (its root canvas).
int SortOrderOf(const engine::GameObject* i_Object) {
    const engine::Canvas* root = nullptr;
    // The walk goes on to the top and each canvas found replaces the last, so the outermost one
    // decides, not the nearest.
    for (const engine::Transform* t = i_Object->GetTransform(); t; t = t->Parent())
        if (const auto* canvas = t->GetGameObject()->GetComponent<engine::Canvas>()) root = canvas;
    return root ? root->SortOrder : 0;
}

int RootIndex(const engine::GameObject* i_Root) {
    const engine::Scene* scene = i_Root->GetScene();
    for (int i = 0; scene && i < scene->RootCount(); ++i)
        if (scene->Root(i) == i_Root) return i;
    return 0;
}

/// Whether `a` is drawn before `b` on the same canvas: earlier in the depth-first order of the scene.
bool DrawnBefore(const engine::GameObject* a, const engine::GameObject* b) {
    // The path holds the indices from the scene root down to the object. Compared number by
    // number, {0, 2, 5} comes before {0, 3}, and a parent {0, 2} before its child {0, 2, 1}.
    auto path = [](const engine::GameObject* o) {
        std::vector<int> indices;
        for (const engine::Transform* t = o->GetTransform(); t; t = t->Parent())
            indices.push_back(t->Parent() ? t->GetSiblingIndex() : RootIndex(t->GetGameObject()));
        std::reverse(indices.begin(), indices.end());
        return indices;
    };
    return path(a) < path(b);
}

} // namespace

void KeyButtons::SetRefs(engine::SetRefsContext& i_Context) {
    auto bind = [&](const std::vector<std::string>& i_Names, std::vector<engine::Ref<engine::Button>>& o_Buttons) {
        o_Buttons.clear();
        for (const std::string& name : i_Names)
            if (engine::Button* button = i_Context.Require<engine::Button>(GetGameObject(), name))
                o_Buttons.emplace_back(button);
    };
    bind(DefaultButtons, m_Default);
    bind(BackButtons, m_Back);
}

void KeyButtons::OnEnable() { OpenOnes().push_back(this); }

void KeyButtons::OnDisable() { std::erase(OpenOnes(), this); }

engine::Button* KeyButtons::ButtonFor(eKey i_Key) const {
    if (i_Key == eKey::Default) {
        // Focus counts only inside this screen, so a button still focused elsewhere cannot take
        // the key; a focused button that is not usable falls back to the list.
        engine::Scene* scene = GetGameObject()->GetScene();
        auto* events = scene ? scene->FindModule<engine::EventSystem>() : nullptr;
        if (engine::GameObject* focused = events ? events->CurrentSelected() : nullptr)
            if (focused->GetTransform()->IsChildOf(GetTransform()))
                if (auto* button = focused->GetComponent<engine::Button>(); Usable(button)) return button;
    }
    for (const engine::Ref<engine::Button>& ref : i_Key == eKey::Default ? m_Default : m_Back)
        if (Usable(ref.Get())) return ref.Get();
    return nullptr;
}

KeyButtons* KeyButtons::Topmost() {
    KeyButtons* top = nullptr;
    int topOrder = 0;
    for (KeyButtons* open : OpenOnes()) {
        const int order = SortOrderOf(open->GetGameObject());
        if (!top || order > topOrder || (order == topOrder && DrawnBefore(top->GetGameObject(), open->GetGameObject())))
            top = open, topOrder = order;
    }
    return top;
}

bool KeyButtons::Press(engine::Scene& i_Scene, eKey i_Key) {
    KeyButtons* top = Topmost();
    engine::Button* button = top ? top->ButtonFor(i_Key) : nullptr;
    if (!button) return false;
    auto* rect = button->GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::EventSystem& events = i_Scene.Module<engine::EventSystem>();
    // Layouts are brought up to date before the corners are read, or the tap could land where the
    // button used to be.
    events.UpdateLayouts();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // The mean of two opposite corners is the middle: (100, 40) and (300, 100) give a tap at (200,
    // 70).
    events.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    return true;
}
