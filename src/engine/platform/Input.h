// Touches, mouse and keyboard as the game reads them each frame. The window feeds it platform events; tests and
// the autopilot inject synthetic ones through the same path.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

enum class eTouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int FingerId = 0;
    eTouchPhase Phase = eTouchPhase::Began;
    /// Pixels from the bottom-left corner of the screen.
    Vector2 Position;
    Vector2 DeltaPosition;
};

/// A raw event as the platform (or a synthetic source) reports it; positions in pixels from the bottom left.
struct InputEvent {
    enum class eType { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp };
    eType Type = eType::MouseMove;
    int FingerId = 0; // touches
    int Button = 0;   // mouse: 0 left, 1 right, 2 middle
    int Key = 0;      // keyboard: the key's character for printable keys, else a KeyCode value
    Vector2 Position;
};

/// Keys the game names; printable keys are their own character (Enter and Space are named for readability).
enum KeyCode : int {
    kKeyReturn = 13, // the main and the keypad's Enter
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyF1 = 1001,
    kKeyF2,
    kKeyF3,
    kKeyF4,
    kKeyF5,
    kKeyF6,
    kKeyF7,
    kKeyF8,
    kKeyLeft = 1100,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    // A game controller's buttons arrive as keys.
    kKeyGamepadA = 1200,
    kKeyGamepadB,
    kKeyGamepadStart
};

/// The scene module holding this frame's input state. Events injected during a frame take effect at the next
/// frame's platform phase, in the order injected.
class Input final : public SceneModule {
public:
    explicit Input(Scene& i_Scene);
    int Priority() const override { return int(eModuleOrder::Input); }
    void OnPlatformEvents() override;

    /// Queues an event for the next frame.
    void Inject(const InputEvent& i_Event);
    /// Whether a real touch device exists; without one the left mouse button acts as finger 0.
    void SetTouchSupported(bool i_Supported) { m_TouchSupported = i_Supported; }
    bool TouchSupported() const { return m_TouchSupported; }

    int TouchCount() const { return int(m_Touches.size()); }
    const Touch& GetTouch(int i_Index) const { return m_Touches[size_t(i_Index)]; }
    Vector2 MousePosition() const { return m_MousePosition; }
    bool GetMouseButton(int i_Button) const;
    bool GetMouseButtonDown(int i_Button) const;
    bool GetMouseButtonUp(int i_Button) const;
    bool GetKey(int i_Key) const;
    bool GetKeyDown(int i_Key) const;
    bool GetKeyUp(int i_Key) const;
    /// A game controller's left stick, each axis -1 to 1 with up positive; zero without a controller.
    Vector2 GamepadStick() const { return m_GamepadStick; }
    /// Sets the stick at once (the window module, as the controller reports it, and tests).
    void SetGamepadStick(Vector2 i_Stick) { m_GamepadStick = i_Stick; }

    /// The current scene's input module.
    static Input& Current();

private:
    bool CanApplyThisFrame(const InputEvent& i_Event);
    void Apply(const InputEvent& i_Event);
    Touch* FindTouch(int i_FingerId);
    void TouchEvent(int i_FingerId, eTouchPhase i_Phase, Vector2 i_Position);
    std::vector<InputEvent> m_Queue, m_DummyQueue;
    std::vector<Touch> m_Touches;
    Vector2 m_MousePosition;
    bool m_TouchSupported = false;
    Vector2 m_GamepadStick;
    uint8_t m_Mouse[3] = {}, m_MouseDown[3] = {}, m_MouseUp[3] = {};
    std::vector<int> m_KeysHeld, m_KeysDown, m_KeysUp;
};

} // namespace engine
