// Test support for the touch input: an input manager in a fresh scene on a screen of known size and density,
// pointer and touch events injected through the engine's input, and a recorder of the input's events.
#pragma once
#include <vector>

#include "core/GameTestSupport.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "input/InputManager.h"

namespace inputtest {

/// One frame with exactly one physics step.
constexpr float kFrame = 0.025f;

class InputTest : public gametest::GameTest {
protected:
    /// A scene with an input manager on a screen of that size and density (0: the platform reports none).
    InputManager* MakeInput(float i_Dpi, int i_Width = 1080, int i_Height = 1920) {
        engine::Screen::SetSize(i_Width, i_Height);
        engine::Screen::SetDpi(i_Dpi);
        m_Input = Scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
        return m_Input;
    }
    engine::Input& Platform() { return Scene().Module<engine::Input>(); }
    void Inject(engine::InputEvent::eType i_Type, engine::Vector2 i_Position, int i_Finger = 0) {
        engine::InputEvent e;
        e.Type = i_Type;
        e.FingerId = i_Finger;
        e.Position = i_Position;
        Platform().Inject(e);
    }
    void Step(int i_Frames = 1) {
        for (int i = 0; i < i_Frames; ++i) Scene().Step(kFrame);
    }
    /// The mouse goes down at a point and the input panel's press starts the input, ahead of that frame's physics
    /// steps as the UI's pointer routing does it.
    void Press(engine::Vector2 i_Pixels) {
        Inject(engine::InputEvent::eType::MouseMove, i_Pixels);
        Step();
        m_Input->InputDown();
        Inject(engine::InputEvent::eType::MouseDown, i_Pixels);
        Step();
    }
    void MoveTo(engine::Vector2 i_Pixels) {
        Inject(engine::InputEvent::eType::MouseMove, i_Pixels);
        Step();
    }
    void Release() {
        m_Input->InputUp();
        Inject(engine::InputEvent::eType::MouseUp, m_Input->MousePosition());
        Step();
    }
    void TearDown() override {
        engine::Screen::SetDpi(0.0f);
        engine::Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }

    InputManager* m_Input = nullptr;
};

} // namespace inputtest
