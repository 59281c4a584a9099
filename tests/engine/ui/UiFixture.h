// A scene with one screen-space canvas on a screen of known size, and helpers to place rectangles on it.
#pragma once
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UI.h"

namespace uitest {

struct UiScene {
    engine::Scene SceneObject{7};
    engine::Canvas* CanvasComponent = nullptr;
    engine::EventSystem* Events = nullptr;

    explicit UiScene(int i_Width = 1080, int i_Height = 1920) {
        engine::Screen::SetSize(i_Width, i_Height);
        engine::GameObject* go = SceneObject.CreateGameObject("Canvas");
        CanvasComponent = go->AddComponent<engine::Canvas>();
        Events = &SceneObject.Module<engine::EventSystem>();
    }

    /// A child rectangle with fixed anchors at a point, pivot in the middle.
    engine::RectTransform* AddRect(const std::string& i_Name, engine::Transform* i_Parent, engine::Vector2 i_Anchor,
                                   engine::Vector2 i_Position, engine::Vector2 i_Size) {
        engine::GameObject* go = SceneObject.CreateGameObject(i_Name, i_Parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(i_Anchor, i_Anchor);
        rt->SetSizeDelta(i_Size);
        rt->SetAnchoredPosition(i_Position);
        return rt;
    }
    engine::Transform* Root() { return CanvasComponent->GetTransform(); }
    void Step(float i_Dt = 1.0f / 60.0f) { SceneObject.Step(i_Dt); }
};

} // namespace uitest
