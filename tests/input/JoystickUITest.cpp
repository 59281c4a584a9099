// The joystick drawing: a ring of 2 × Radius inches on screen around the joystick centre, the handle at the
// deflection, shown only while a finger is down and only in joystick mode with visuals.
#include <gtest/gtest.h>

#include "InputSupport.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/UI.h"
#include "input/JoystickUI.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class JoystickUITest : public inputtest::InputTest {
protected:
    engine::GameObject* m_Ring = nullptr;
    engine::GameObject* m_Handle = nullptr;
    engine::GameObject* m_Joystick = nullptr;

    // A portrait canvas scaled by width, the joystick layer covering it, ring and handle as the HUD has them.
    void MakeJoystick() {
        Scene().Module<engine::EventSystem>();
        engine::GameObject* canvas = Scene().CreateGameObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->ReferenceResolution = {1080, 1920};
        scaler->MatchWidthOrHeight = 0.0f;
        m_Joystick = Scene().CreateInactiveGameObject("Joystick", canvas->GetTransform());
        auto* layer = engine::EnsureRectTransform(m_Joystick);
        layer->SetAnchors({0, 0}, {1, 1});
        layer->SetSizeDelta({0, 0});
        auto* ui = m_Joystick->AddComponent<JoystickUI>();
        m_Ring = Scene().CreateGameObject("Joystick Outline", m_Joystick->GetTransform());
        m_Ring->AddComponent<engine::Image>();
        m_Ring->SetActive(false);
        m_Handle = Scene().CreateGameObject("Joystick Handle", m_Ring->GetTransform());
        m_Handle->AddComponent<engine::Image>();
        engine::SetRefsContext context("joystick");
        ui->SetRefs(context);
        ASSERT_FALSE(context.HasErrors());
        m_Joystick->SetActive(true);
    }
    static engine::Rect ScreenRect(engine::GameObject* i_Object) {
        Vector3 c[4];
        i_Object->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
};

} // namespace

TEST_F(JoystickUITest, RingIsTwiceTheRadiusInInchesAroundTheJoystick) {
    InputVariablesEditor& config = GameConfig::Instance()->Input;
    config.IsUseJoystick = config.Joystick.IsShowVisuals = true;
    config.Joystick.Radius = 0.5f;
    config.Joystick.HandleRadiusMultiplier = 0.25f;
    MakeInput(0.0f, 720, 1280); // 320 DPI: the ring is 320 pixels across on any screen size
    MakeJoystick();
    EXPECT_FALSE(m_Ring->ActiveSelf()) << "hidden until a finger is down";

    Press({360, 500});
    Step();
    ASSERT_TRUE(m_Ring->ActiveInHierarchy());
    const engine::Rect ring = ScreenRect(m_Ring);
    EXPECT_NEAR(ring.width, 320.0f, 0.5f);
    EXPECT_NEAR(ring.height, 320.0f, 0.5f);
    EXPECT_NEAR(ring.Center().x, 360.0f, 0.5f);
    EXPECT_NEAR(ring.Center().y, 500.0f, 0.5f);
    EXPECT_NEAR(ScreenRect(m_Handle).width, 80.0f, 0.5f) << "a quarter of the ring";

    MoveTo({360 + 640, 500}); // two inches right: the ring is dragged, the handle sits on its edge
    Step();
    const engine::Rect dragged = ScreenRect(m_Ring);
    const engine::Rect handle = ScreenRect(m_Handle);
    EXPECT_NEAR(dragged.Center().x, 1000.0f - 160.0f, 0.5f);
    EXPECT_NEAR(handle.Center().x - dragged.Center().x, 160.0f, 0.5f);
    EXPECT_NEAR(handle.Center().y, dragged.Center().y, 0.5f);

    Release();
    EXPECT_FALSE(m_Ring->ActiveSelf()) << "hidden again at the release";
}

TEST_F(JoystickUITest, NothingIsDrawnWithoutVisualsOrJoystickMode) {
    struct Case {
        bool useJoystick, showVisuals;
    };
    for (Case c : {Case{true, false}, {false, true}}) {
        NewScene();
        InputVariablesEditor& config = GameConfig::Instance()->Input;
        config.IsUseJoystick = c.useJoystick;
        config.Joystick.IsShowVisuals = c.showVisuals;
        MakeInput(0.0f);
        MakeJoystick();
        EXPECT_FALSE(m_Joystick->ActiveSelf()) << c.useJoystick << c.showVisuals;
        Press({300, 300});
        Step();
        EXPECT_FALSE(m_Ring->ActiveInHierarchy()) << c.useJoystick << c.showVisuals;
    }
}
