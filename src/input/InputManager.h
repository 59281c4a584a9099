// The player's finger as steering values: a press on the HUD's input panel starts an input; while the finger is
// down, each physics step measures the drag from the press point and since the last step, and (joystick mode) a
// virtual-joystick deflection. Each frame it also follows two-finger pinches. Everything is measured in inches
// through the screen's density, so one movement gives the same values on every device.
#pragma once
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/ReflectFwd.h"
#include "core/ScreenData.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"

class InputManager : public Singleton<InputManager> {
public:
    /// The pointer went down on the input panel, with its position in pixels.
    static inline engine::Event<engine::Vector2> OnInputDown;
    static inline engine::Event<> OnInputUp;
    /// Each physics step of a held input whose drag is not zero: the drag in inches, no sensitivity.
    static inline engine::Event<engine::Vector2> OnDrag;
    /// Each physics step of a held input that moved since the last one: that movement in inches.
    static inline engine::Event<engine::Vector2> OnDragDelta;
    /// Each frame of a pinch whose spread changed: spread change since the pinch began, inches / FinalDPI.
    static inline engine::Event<float> OnTouchZoom;
    /// Right after OnTouchZoom: spread change since the last frame, inches / FinalDPI.
    static inline engine::Event<float> OnTouchZoomDelta;

    /// The drag scaled per axis by the configured sensitivity and divided by FinalDPI (a second time: the stored
    /// drag is already in inches); the player's car steers by it.
    engine::Vector2 Drag() const;
    /// The step's movement, scaled like Drag.
    engine::Vector2 DeltaDrag() const;
    float TouchZoom() const;
    float TouchZoomDelta() const;
    bool IsInputDown() const { return m_IsInputDown; }
    /// The pointer (the first touch, else the mouse) in pixels from the bottom left.
    engine::Vector2 MousePosition() const;
    /// The direction the keys (WASD, the arrows) or a game controller's left stick ask for, length 1 or zero: up
    /// (W, the stick pushed away) is the same as a finger dragging up the screen. The keys win over the stick.
    engine::Vector2 KeyDirection() const;
    /// Whether the keys or the stick are driving (no finger or mouse held).
    bool IsKeyDriving() const { return m_KeyDriving; }
    /// How far a finger would drag, in inches, for the keys' and the stick's direction.
    static constexpr float kKeyDragInches = 1.0f;
    /// The stick's dead zone: deflections shorter than this are no direction.
    static constexpr float kStickDeadZone = 0.25f;
    /// Deflection of the virtual joystick, length at most 1.
    engine::Vector2 JoystickDirection() const { return m_JoystickDirection; }
    /// Centre of the virtual joystick, pixels.
    engine::Vector2 JoystickPosition() const { return m_JoystickPosition; }
    /// Offset of the joystick handle for drawing (the direction).
    engine::Vector2 JoystickHandleLocalPosition() const { return m_JoystickHandleLocalPosition; }
    const ::ScreenData& ScreenData() const { return m_ScreenData; }

    /// Start of an input (the input panel's press).
    void InputDown();
    /// End of an input; the joystick keeps its values until the next press or level start.
    void InputUp();
    /// Zeroes both drags and forgets the pinch's start and previous touches.
    void ResetValues();

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::InputManager); }
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The drag and the joystick, while the input is down; otherwise the keys and the stick drive as a drag of
    /// kKeyDragInches in their direction from a press where the pointer is (while a level is played).
    void FixedUpdate() override;
    /// The pinch.
    void Update() override;

    static void Reflect(engine::FieldList<InputManager>& f);

private:
    void DriveByKeys();
    void StopKeyDriving();
    void computeJoystick();
    void resetJoystick();
    void onLevelStarted();
    void onScreenChanged(int i_Width, int i_Height);
    void RebuildCurrentTouches();
    void ResetPinch();
    engine::Vector2 PointerInches() const;
    engine::Input& PlatformInput() const;

    ::ScreenData m_ScreenData;
    bool m_IsInputDown = false;
    engine::Vector3 m_InputDownPosNormalized;
    engine::Vector3 m_LastInputPosNormalized;
    engine::Vector2 m_Drag;
    engine::Vector2 m_DeltaDrag;
    /// Touches (positions in inches) at the start of a pinch, at the previous frame, and now.
    std::vector<engine::Touch> m_InitTouchList, m_LastTouchList, m_CurrTouchList;
    float m_TouchZoom = 0.0f;
    float m_TouchZoomDelta = 0.0f;
    engine::Vector2 m_JoystickDirection;
    engine::Vector2 m_JoystickPosition;
    engine::Vector2 m_JoystickHandleLocalPosition;
    bool m_KeyDriving = false;
};
