// Test support for the HUD: a HUD canvas built in code the way its template lays it out (every component bound
// before anything wakes, as the template loader does), a world camera whose screen points are known exactly, and
// enemies that take the arrows they are given.
#pragma once
#include <string>
#include <vector>

#include "core/GameTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "hud/HUDManager.h"
#include "hud/Indicator.h"
#include "hud/IndicatorManager.h"
#include "input/InputManager.h"
#include "widgets/ExtendedButton.h"

namespace hudtest {

/// An enemy car as far as the arrows are concerned.
class FakeEnemy : public engine::Behaviour {
public:
    Indicator* Given = nullptr;
    void AssignIndicator(Indicator* i_Indicator) { Given = i_Indicator; }
};

class HudTest : public gametest::GameTest {
protected:
    static constexpr int kIndicators = 5;

    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }

    /// An orthographic camera tagged "MainCamera" that maps world (x, y, 0) to screen pixel (x, y) exactly.
    engine::Camera* MakeScreenCamera(int i_Width, int i_Height) {
        engine::Screen::SetSize(i_Width, i_Height);
        engine::GameObject* go = Scene().CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition({float(i_Width) * 0.5f, float(i_Height) * 0.5f, -10.0f});
        auto* camera = go->AddComponent<engine::Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = float(i_Height) * 0.5f;
        return camera;
    }

    /// The HUD: canvas, group and manager on "HUD"; the full-screen "Input" panel; "Level ID"; "HowToPlay";
    /// "Indicators" with its arrows; the coin counter's "CoinMoveTarget".
    HUDManager* MakeHud() {
        Scene().Module<engine::EventSystem>();
        m_Hud = Scene().CreateInactiveGameObject("HUD");
        m_Hud->AddComponent<engine::Canvas>();
        m_Hud->AddComponent<engine::CanvasGroup>();
        auto* hud = m_Hud->AddComponent<HUDManager>();
        engine::GameObject* input = Stretch("Input");
        input->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
        input->AddComponent<ExtendedButton>();
        // Only the input panel catches pointers; everything drawn over it lets them through.
        Child("Level ID")->AddComponent<engine::Text>()->RaycastTarget = false;
        Child("HowToPlay")->SetActive(false);
        engine::GameObject* indicators = Child("Indicators");
        indicators->AddComponent<IndicatorManager>();
        for (int i = 0; i < kIndicators; ++i) {
            engine::GameObject* arrow = Child("Indicator " + std::to_string(i), indicators);
            arrow->AddComponent<Indicator>();
            // A marker ahead of the arrow's point, to see which way it points.
            Child("Tip", arrow)->GetTransform()->SetLocalPosition({40, 0, 0});
            arrow->SetActive(false);
        }
        engine::GameObject* coins = Child("CoinCounter");
        Child("CoinMoveTarget", coins);
        Bind(m_Hud);
        m_Hud->SetActive(true);
        return hud;
    }

    /// Enemies at world points (on the screen camera: at those pixels), given their arrows by the HUD.
    std::vector<FakeEnemy*> MakeEnemies(const std::vector<engine::Vector2>& i_Points) {
        std::vector<FakeEnemy*> enemies;
        for (size_t i = 0; i < i_Points.size(); ++i) {
            engine::GameObject* go = Scene().CreateGameObject("Enemy " + std::to_string(i));
            go->GetTransform()->SetPosition(i_Points[i]);
            enemies.push_back(go->AddComponent<FakeEnemy>());
        }
        return enemies;
    }

    /// Runs every component's SetRefs below the root, as instantiating a template does; fails on a broken contract.
    static void Bind(engine::GameObject* i_Root) {
        engine::SetRefsContext context("hud");
        BindBelow(i_Root, context);
        for (const std::string& e : context.Errors()) ADD_FAILURE() << e;
    }
    static void BindBelow(engine::GameObject* i_Object, engine::SetRefsContext& io_Context) {
        for (auto& c : i_Object->Components()) c->SetRefs(io_Context);
        for (int i = 0; i < i_Object->ChildCount(); ++i) BindBelow(i_Object->Child(i), io_Context);
    }

    engine::GameObject* Child(const std::string& i_Name, engine::GameObject* i_Parent = nullptr) {
        engine::GameObject* go = Scene().CreateGameObject(i_Name, (i_Parent ? i_Parent : m_Hud)->GetTransform());
        engine::EnsureRectTransform(go);
        return go;
    }
    engine::GameObject* Stretch(const std::string& i_Name) {
        engine::GameObject* go = Child(i_Name);
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return go;
    }

    engine::GameObject* m_Hud = nullptr;
};

} // namespace hudtest
