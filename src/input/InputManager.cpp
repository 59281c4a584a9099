/*
 * Turns the pointer, keys, stick and touches into drag, joystick and pinch values, which are
 * stored and partly raised as events. The fixed step handles the drag: a held press is measured
 * from its press point, and otherwise keys or stick imitate a press with the same down, drag and
 * up events. The frame update handles the pinch by comparing touch lists. ResetValues serves both,
 * so a press or release also restarts the pinch. The screen data has to be calculated first,
 * because positions are divided by its density.
 */
#include "input/InputManager.h"

#include <cmath>

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "game/GameManager.h"
#include "game/GameManagerBase.h"

namespace {

/// The engine's tolerance for a vector to count as zero (squared length).
constexpr float kZeroSqrLength = 9.9999994e-11f;
constexpr int kMaxTouches = 10;

// The limit applies to the squared length, so vectors shorter than about 0.00001 count as zero.
bool IsZero(engine::Vector2 i_Value) { return i_Value.SqrMagnitude() < kZeroSqrLength; }

const InputVariablesEditor& Config() { return GameConfig::Instance()->Input; }

} // namespace

engine::Input& InputManager::PlatformInput() const { return GetGameObject()->GetScene()->Module<engine::Input>(); }

engine::Vector2 InputManager::MousePosition() const {
    const engine::Input& input = PlatformInput();
    if (input.TouchSupported() && input.TouchCount() > 0) return input.GetTouch(0).Position;
    return input.MousePosition();
}

engine::Vector2 InputManager::PointerInches() const { return MousePosition() / m_ScreenData.FinalDPI; }

// A stored drag of 0.5 with a sensitivity of 200 and a FinalDPI of 100 gives 1.
engine::Vector2 InputManager::Drag() const {
    const engine::Vector2 s = Config().DragSensitivity;
    return {m_Drag.x * s.x / m_ScreenData.FinalDPI, m_Drag.y * s.y / m_ScreenData.FinalDPI};
}

engine::Vector2 InputManager::DeltaDrag() const {
    const engine::Vector2 s = Config().DragSensitivity;
    return {m_DeltaDrag.x * s.x / m_ScreenData.FinalDPI, m_DeltaDrag.y * s.y / m_ScreenData.FinalDPI};
}

float InputManager::TouchZoom() const { return m_TouchZoom / m_ScreenData.FinalDPI; }

float InputManager::TouchZoomDelta() const { return m_TouchZoomDelta / m_ScreenData.FinalDPI; }

void InputManager::OnAwakeEvent() {
    // RebuildCurrentTouches stops at the same limit, so the three lists do not have to grow during
    // play.
    m_InitTouchList.reserve(kMaxTouches);
    m_LastTouchList.reserve(kMaxTouches);
    m_CurrTouchList.reserve(kMaxTouches);
    // Has to precede RebuildCurrentTouches, which divides by FinalDPI.
    m_ScreenData.CalculateData();
    m_TouchZoom = m_TouchZoomDelta = 0.0f;
    RebuildCurrentTouches();
    // Fingers already down become the start of the pinch, so the first update measures no jump.
    m_InitTouchList = m_CurrTouchList;
    m_LastTouchList = m_CurrTouchList;
}

void InputManager::OnEnable() {
    // The events are static and outlive this object, so each subscription here needs its
    // counterpart in OnDisable.
    GameManagerBase::OnLevelStarted.Subscribe(this, &InputManager::onLevelStarted);
    GameManagerBase::OnScreenChanged.Subscribe(this, &InputManager::onScreenChanged);
}

void InputManager::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &InputManager::onLevelStarted);
    GameManagerBase::OnScreenChanged.Unsubscribe(this, &InputManager::onScreenChanged);
}

void InputManager::InputDown() {
    m_IsInputDown = true;
    m_KeyDriving = false; // the finger takes over; the keys start again after it lifts
    const engine::Vector3 press = PointerInches();
    // Both reference points start at the press, so the first step measures only movement made
    // after it.
    m_InputDownPosNormalized = m_LastInputPosNormalized = press;
    ResetValues();
    if (Config().IsUseJoystick) resetJoystick();
    // Raised last, so listeners find the drag at zero and, in joystick mode, the joystick already
    // placed.
    OnInputDown.Raise(MousePosition());
}

void InputManager::InputUp() {
    m_IsInputDown = false;
    m_KeyDriving = false;
    ResetValues();
    OnInputUp.Raise();
}

// The current touches and the zoom values stay as they are. With the start list empty, the next
// Update takes two fingers as a new pinch.
void InputManager::ResetValues() {
    m_Drag = m_DeltaDrag = engine::Vector2::Zero();
    m_InitTouchList.clear();
    m_LastTouchList.clear();
}

engine::Vector2 InputManager::KeyDirection() const {
    const engine::Input& input = PlatformInput();
    // A direction counts once even if both of its keys are held, and opposite directions cancel to
    // 0.
    auto held = [&input](int a, int b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    const engine::Vector2 keys(held('d', engine::kKeyRight) - held('a', engine::kKeyLeft),
                               held('w', engine::kKeyUp) - held('s', engine::kKeyDown));
    // W and D give (1, 1), shortened to about (0.71, 0.71), so diagonals pull no harder. Keys that
    // cancel each other out leave the choice to the stick.
    if (!IsZero(keys)) return keys.Normalized();
    const engine::Vector2 stick = input.GamepadStick();
    // An infinite axis would pass the dead-zone test but has no usable normalized direction.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return engine::Vector2::Zero();
    // Past the dead zone only the direction matters: (0.3, 0) and (1, 0) both give (1, 0).
    return stick.Magnitude() >= kStickDeadZone ? stick.Normalized() : engine::Vector2::Zero();
}

void InputManager::DriveByKeys() {
    // Without a game manager the keys work as if a level were being played. In any other game
    // state the direction becomes zero, which ends a running key drive just as releasing the keys
    // does.
    const bool playing = GameManager::IsInstanceNull() || GameManager::Instance()->GameState == eGameState::Playing;
    const engine::Vector2 direction = playing ? KeyDirection() : engine::Vector2::Zero();
    if (IsZero(direction)) {
        StopKeyDriving();
        return;
    }
    // The first step with a direction acts as the press: the down event is raised once, and the
    // zeroed drag makes the first delta equal to the whole drag.
    if (!m_KeyDriving) {
        m_KeyDriving = true;
        ResetValues();
        OnInputDown.Raise(MousePosition());
    }
    const engine::Vector2 drag = direction * kKeyDragInches;
    // Taken before m_Drag is overwritten. Turning from right to up changes the drag from (1, 0) to
    // (0, 1), a delta of (-1, 1). A key held steadily gives a zero delta, so only OnDrag repeats.
    m_DeltaDrag = drag - m_Drag;
    m_Drag = drag;
    OnDrag.Raise(m_Drag);
    if (!IsZero(m_DeltaDrag)) OnDragDelta.Raise(m_DeltaDrag);
}

void InputManager::StopKeyDriving() {
    // This is reached on every fixed step without a direction; the test keeps it to one up event
    // for each key press.
    if (!m_KeyDriving) return;
    m_KeyDriving = false;
    ResetValues();
    OnInputUp.Raise();
}

void InputManager::FixedUpdate() {
    if (!m_IsInputDown) {
        DriveByKeys();
        return;
    }
    const engine::Vector2 pointer = PointerInches();
    // With the press at (2, 1), the last step at (2.5, 1) and the pointer now at (2.5, 1.5), the
    // drag is (0.5, 0.5) and the delta (0, 0.5).
    m_Drag = pointer - engine::Vector2(m_InputDownPosNormalized);
    m_DeltaDrag = pointer - engine::Vector2(m_LastInputPosNormalized);
    if (!IsZero(m_Drag)) OnDrag.Raise(m_Drag);
    if (!IsZero(m_DeltaDrag)) OnDragDelta.Raise(m_DeltaDrag);
    // Moved on only after the delta is taken, which would otherwise be zero.
    m_LastInputPosNormalized = pointer;
    if (Config().IsUseJoystick) computeJoystick();
}

void InputManager::computeJoystick() {
    const JoystickData& joystick = Config().Joystick;
    const float dpi = m_ScreenData.FinalDPI;
    const engine::Vector2 pointer = MousePosition();
    // 1 when the finger is Radius inches from the centre.
    engine::Vector2 d = (pointer - m_JoystickPosition) / dpi / joystick.Radius;
    // Beyond the rim the deflection is cut to length 1, and a joystick that is not static trails
    // the finger. With a radius of 0.5, a density of 100, the centre at x = 0 and the pointer at x
    // = 80, d is 1.6; it becomes 1 and the centre moves to 30, which puts the pointer on the rim.
    if (d.SqrMagnitude() > 1.0f) {
        d = d.Normalized();
        if (!joystick.IsStatic) m_JoystickPosition = pointer - d * joystick.Radius * dpi;
    }
    m_JoystickDirection = d;
    m_JoystickHandleLocalPosition = d;
}

void InputManager::resetJoystick() {
    const JoystickData& joystick = Config().Joystick;
    const engine::Vector2 pointer = MousePosition();
    if (joystick.IsResetDirection) {
        // The new touch starts almost centred, keeping the old heading as a hint.
        if (IsZero(m_JoystickDirection)) {
            m_JoystickPosition = pointer;
        } else {
            m_JoystickDirection = m_JoystickDirection.Normalized() * 0.05f;
            m_JoystickPosition = pointer - m_JoystickDirection;
        }
    } else {
        // The old deflection continues under the new touch.
        m_JoystickPosition = pointer - m_JoystickDirection * joystick.Radius * m_ScreenData.FinalDPI;
    }
    // Brings direction and handle in line with the new centre at once, not at the next fixed step.
    computeJoystick();
}

void InputManager::Update() {
    RebuildCurrentTouches();
    // No pinch is under way. A changed number of fingers is recorded as the new start, so the
    // second finger begins a pinch here and measuring starts a frame later.
    if (m_InitTouchList.size() < 2) {
        if (m_CurrTouchList.size() != m_InitTouchList.size()) ResetPinch();
        return;
    }
    // Only the first two touches are compared, so a third finger listed after them does not
    // restart the pinch.
    const bool sameFingers = m_CurrTouchList.size() >= 2 &&
                             m_CurrTouchList[0].FingerId == m_InitTouchList[0].FingerId &&
                             m_CurrTouchList[1].FingerId == m_InitTouchList[1].FingerId;
    if (!sameFingers || m_LastTouchList.size() < 2) {
        ResetPinch();
        return;
    }
    // With a spread of 1 inch at the start, 1.5 at the last frame and 1.75 now, the zoom is 0.75
    // and its delta 0.25.
    const float spread = engine::Vector2::Distance(m_CurrTouchList[0].Position, m_CurrTouchList[1].Position);
    m_TouchZoom = spread - engine::Vector2::Distance(m_InitTouchList[0].Position, m_InitTouchList[1].Position);
    m_TouchZoomDelta = spread - engine::Vector2::Distance(m_LastTouchList[0].Position, m_LastTouchList[1].Position);
    m_LastTouchList = m_CurrTouchList;
    if (m_TouchZoomDelta != 0.0f) {
        OnTouchZoom.Raise(TouchZoom());
        OnTouchZoomDelta.Raise(TouchZoomDelta());
    }
}

void InputManager::RebuildCurrentTouches() {
    m_CurrTouchList.clear();
    const engine::Input& input = PlatformInput();
    for (int i = 0; i < input.TouchCount() && int(m_CurrTouchList.size()) < kMaxTouches; ++i) {
        engine::Touch t = input.GetTouch(i);
        // A lifted finger can still be reported in its final frame; leaving it out ends the pinch
        // in that frame.
        if (t.Phase == engine::eTouchPhase::Ended || t.Phase == engine::eTouchPhase::Canceled) continue;
        t.Position = t.Position / m_ScreenData.FinalDPI;
        t.DeltaPosition = t.DeltaPosition / m_ScreenData.FinalDPI;
        m_CurrTouchList.push_back(t);
    }
}

// A pinch starts over whenever a finger is added or lifted or the fingers change.
void InputManager::ResetPinch() {
    m_TouchZoom = m_TouchZoomDelta = 0.0f;
    m_InitTouchList = m_CurrTouchList;
    m_LastTouchList = m_CurrTouchList;
}

// With the direction at zero, both branches of resetJoystick centre the joystick exactly under the
// next press.
void InputManager::onLevelStarted() {
    m_JoystickDirection = m_JoystickPosition = m_JoystickHandleLocalPosition = engine::Vector2::Zero();
}

void InputManager::onScreenChanged(int i_Width, int i_Height) {
    (void)i_Width, (void)i_Height;
    // Later conversions to inches use the density calculated here.
    m_ScreenData.CalculateData();
}

void InputManager::Reflect(engine::FieldList<InputManager>& f) {
    Fields(f)("DontDestroyLoad", &InputManager::DontDestroyLoad);
}
