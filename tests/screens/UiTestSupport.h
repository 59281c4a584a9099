// Test support for the menus: a game test with a portrait screen, a UI canvas built in code the way the screen
// templates lay it out (every component bound before anything wakes, as the template loader does), the screen
// manager, and taps on buttons through the event system.
#pragma once
#include <string>
#include <vector>

#include "core/GameTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UI.h"
#include "menus/MenuManager.h"
#include "menus/MenuScreensRefs.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ImageToggle.h"

namespace uitest {

/// The UI canvas of the end screens and the shops as a template: a coin counter (text and fly-to target) and the
/// screen registry holding the given screen templates (a JSON list's contents, e.g. {"template": "ui/X.json"}).
inline std::string MenusWithCounterJson(const std::string& i_Screens) {
    return std::string(R"({"name": "UI",
  "components": [{"type": "Canvas", "SortOrder": 10},
                 {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 1}],
  "children": [
    {"name": "Counter", "components": [{"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1],
                                        "AnchoredPosition": [150, -100]}, {"type": "CollectableUpdater"}],
     "children": [{"name": "Collectable Text", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "0"}]},
                  {"name": "Collectable Move Target", "components": [{"type": "RectTransform", "SizeDelta": [40, 40]}]}]},
    {"name": "MenuScreensRefs",
     "components": [{"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                    {"type": "MenuScreensRefs"}],
     "children": [)") +
           i_Screens + "]}]}";
}

class MenuTest : public gametest::GameTest {
protected:
    static constexpr int kWidth = 1080, kHeight = 1920;

    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
    }

    /// An inactive root: the canvas "UI" with the screen registry "Screens" below it.
    engine::GameObject* MakeCanvas() {
        m_Canvas = Scene().CreateInactiveGameObject("UI");
        m_Canvas->AddComponent<engine::Canvas>();
        m_Canvas->AddComponent<engine::CanvasScaler>();
        m_Screens = Stretch("Screens", m_Canvas);
        m_Screens->AddComponent<MenuScreensRefs>();
        return m_Canvas;
    }
    /// An inactive root holding the screen manager.
    engine::GameObject* MakeMenuManager() {
        m_Menus = Scene().CreateInactiveGameObject("Menus");
        m_Menus->AddComponent<MenuManager>();
        return m_Menus;
    }

    /// A child that fills its parent.
    engine::GameObject* Stretch(const std::string& i_Name, engine::GameObject* i_Parent) {
        engine::GameObject* go = Scene().CreateGameObject(i_Name, i_Parent->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return go;
    }
    /// A child rectangle of a size, centred on a point of its parent (anchored at the parent's centre).
    engine::GameObject* Place(const std::string& i_Name, engine::GameObject* i_Parent, engine::Vector2 i_Position,
                              engine::Vector2 i_Size) {
        engine::GameObject* go = Scene().CreateGameObject(i_Name, i_Parent->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(i_Size);
        rt->SetAnchoredPosition(i_Position);
        return go;
    }
    engine::Text* AddText(const std::string& i_Name, engine::GameObject* i_Parent, const std::string& i_Text = "") {
        engine::GameObject* go = Stretch(i_Name, i_Parent);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText(i_Text);
        text->RaycastTarget = false; // as the screens' texts: taps go to what lies below

        return text;
    }
    /// An extended button with an image and a label "Label".
    template <class B = ExtendedButton>
    B* AddButton(const std::string& i_Name, engine::GameObject* i_Parent, engine::Vector2 i_Position = {},
                 engine::Vector2 i_Size = {300, 120}) {
        engine::GameObject* go = Place(i_Name, i_Parent, i_Position, i_Size);
        go->AddComponent<engine::Image>();
        B* button = go->template AddComponent<B>();
        AddText("Label", go, i_Name);
        return button;
    }
    /// An image toggle with its two images.
    ImageToggle* AddImageToggle(const std::string& i_Name, engine::GameObject* i_Parent) {
        engine::GameObject* go = Stretch(i_Name, i_Parent);
        auto* toggle = go->AddComponent<ImageToggle>();
        Stretch("OnImage", go)->AddComponent<engine::Image>();
        Stretch("OffImage", go)->AddComponent<engine::Image>();
        return toggle;
    }
    /// A screen object below the registry with its widget group "Canvas Group"; hidden unless `i_Active`.
    template <class S> S* AddScreen(const std::string& i_Name, bool i_Active = false) {
        engine::GameObject* go = Stretch(i_Name, m_Screens);
        go->SetActive(i_Active);
        Stretch("Canvas Group", go)->AddComponent<engine::CanvasGroup>();
        return go->AddComponent<S>();
    }
    engine::GameObject* Group(MenuScreenBase* i_Screen) {
        return i_Screen->GetGameObject()->FindDescendant("Canvas Group");
    }

    /// Runs every component's binding step below the root; the test fails on a broken contract.
    void Bind(engine::GameObject* i_Root) {
        std::vector<engine::Component*> all;
        Collect(i_Root, all);
        engine::SetRefsContext context("test");
        for (engine::Component* c : all) c->SetRefs(context);
        for (auto& e : context.Errors()) ADD_FAILURE() << e;
    }
    /// Binds and wakes the roots together, as a scene file does.
    void Start(std::vector<engine::GameObject*> i_Roots) {
        for (engine::GameObject* r : i_Roots) Bind(r);
        Scene().ActivateTogether(i_Roots);
    }

    /// A tap in the middle of the button: press one frame, release the next.
    void Tap(engine::Component* i_Target) { Tap(i_Target->GetGameObject()); }
    void Tap(engine::GameObject* i_Target) {
        auto& events = Scene().Module<engine::EventSystem>();
        events.Tap(Centre(i_Target));
        Frames(3);
    }
    engine::Vector2 Centre(engine::Component* i_Target) { return Centre(i_Target->GetGameObject()); }
    engine::Vector2 Centre(engine::GameObject* i_Target) {
        Scene().Module<engine::EventSystem>().UpdateLayouts();
        engine::Vector3 corners[4];
        i_Target->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    MenuManager& Menu() { return *MenuManager::Instance(); }

    engine::GameObject* m_Canvas = nullptr;
    engine::GameObject* m_Screens = nullptr;
    engine::GameObject* m_Menus = nullptr;

private:
    static void Collect(engine::GameObject* i_Object, std::vector<engine::Component*>& o_All) {
        for (auto& c : i_Object->Components()) o_All.push_back(c.get());
        for (int i = 0; i < i_Object->ChildCount(); ++i) Collect(i_Object->Child(i), o_All);
    }
};

} // namespace uitest
