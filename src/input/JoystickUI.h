// Draws the virtual joystick on the HUD canvas from the input manager's values: a ring of 2 × Radius inches
// centred where the joystick sits, and a handle inside it showing the deflection. Shown while a finger is down,
// and only in joystick mode with visuals on.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
} // namespace engine

class JoystickUI : public engine::Behaviour {
public:
    /// Binds the ring "Joystick Outline" and the handle "Joystick Handle" below it, and the canvas and scaler above.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void onInputDown(engine::Vector2 i_Position);
    void onInputUp();
    void onScreenChanged(int i_Width, int i_Height);
    /// Ring size from the scaler's reference resolution, handle size from the ring's.
    void SetSizes();
    bool IsShown() const;
    static bool IsUsed();

    engine::Ref<engine::Image> m_JoystickOutline;
    engine::Ref<engine::Image> m_JoystickHandle;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasScaler> m_CanvasScaler;
    float m_MatchWidthOrHeight = 0.0f;
};
