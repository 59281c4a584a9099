#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

namespace {
bool Contains(const std::vector<int>& i_List, int i_Value) {
    return std::find(i_List.begin(), i_List.end(), i_Value) != i_List.end();
}
} // namespace

Input::Input(Scene& i_Scene) {
    (void)i_Scene;
    m_Queue.reserve(64);
    m_DummyQueue.reserve(64);
    m_Touches.reserve(10);
    m_KeysHeld.reserve(16);
    m_KeysDown.reserve(16);
    m_KeysUp.reserve(16);
}

Input& Input::Current() { return Scene::Current()->Module<Input>(); }

void Input::Inject(const InputEvent& i_Event) { m_Queue.push_back(i_Event); }

void Input::OnPlatformEvents() {
    // Last frame's finished touches leave the list; the others stand still until an event moves them.
    std::erase_if(m_Touches,
                  [](const Touch& t) { return t.Phase == eTouchPhase::Ended || t.Phase == eTouchPhase::Canceled; });
    for (Touch& t : m_Touches) {
        t.Phase = eTouchPhase::Stationary;
        t.DeltaPosition = Vector2::Zero();
    }
    std::fill(std::begin(m_MouseDown), std::end(m_MouseDown), uint8_t(0));
    std::fill(std::begin(m_MouseUp), std::end(m_MouseUp), uint8_t(0));
    m_KeysDown.clear();
    m_KeysUp.clear();

    // Events injected while these are applied wait for the next frame. An event that would hide a phase the game
    // has not seen yet (a release in the frame of its press) waits too, and everything after it, to keep order.
    m_DummyQueue.swap(m_Queue);
    m_Queue.clear();
    size_t i = 0;
    for (; i < m_DummyQueue.size(); ++i) {
        if (!CanApplyThisFrame(m_DummyQueue[i])) break;
        Apply(m_DummyQueue[i]);
    }
    if (i < m_DummyQueue.size()) m_Queue.insert(m_Queue.begin(), m_DummyQueue.begin() + long(i), m_DummyQueue.end());
    m_DummyQueue.clear();
}

Touch* Input::FindTouch(int i_FingerId) {
    for (Touch& t : m_Touches)
        if (t.FingerId == i_FingerId) return &t;
    return nullptr;
}

bool Input::CanApplyThisFrame(const InputEvent& i_Event) {
    using T = InputEvent::eType;
    int finger = -1;
    bool release = false;
    switch (i_Event.Type) {
    case T::TouchDown:
    case T::TouchUp:
    case T::TouchCancel:
        if (!m_TouchSupported) return true;
        finger = i_Event.FingerId;
        release = i_Event.Type != T::TouchDown;
        break;
    case T::MouseDown:
    case T::MouseUp:
        if (m_TouchSupported || i_Event.Button != 0) {
            // Mouse buttons are flags; a press and release in one frame still shows as both Down and Up.
            if (i_Event.Type == T::MouseUp && m_MouseDown[i_Event.Button < 3 ? i_Event.Button : 0]) return false;
            return true;
        }
        finger = 0;
        release = i_Event.Type == T::MouseUp;
        break;
    case T::KeyDown:
    case T::KeyUp:
        return !(i_Event.Type == T::KeyUp && Contains(m_KeysDown, i_Event.Key));
    default:
        return true;
    }
    const Touch* t = FindTouch(finger);
    if (release) return !(t && t->Phase == eTouchPhase::Began);
    // A new press of a finger that ended this frame starts next frame.
    return !(t && (t->Phase == eTouchPhase::Ended || t->Phase == eTouchPhase::Canceled));
}

void Input::Apply(const InputEvent& i_Event) {
    using T = InputEvent::eType;
    const int b = i_Event.Button;
    const bool validButton = b >= 0 && b < 3;
    switch (i_Event.Type) {
    case T::TouchDown:
        if (m_TouchSupported) TouchEvent(i_Event.FingerId, eTouchPhase::Began, i_Event.Position);
        break;
    case T::TouchMove:
        if (m_TouchSupported) TouchEvent(i_Event.FingerId, eTouchPhase::Moved, i_Event.Position);
        break;
    case T::TouchUp:
        if (m_TouchSupported) TouchEvent(i_Event.FingerId, eTouchPhase::Ended, i_Event.Position);
        break;
    case T::TouchCancel:
        if (m_TouchSupported) TouchEvent(i_Event.FingerId, eTouchPhase::Canceled, i_Event.Position);
        break;
    case T::MouseDown:
        m_MousePosition = i_Event.Position;
        if (!validButton) break;
        if (!m_Mouse[b]) m_MouseDown[b] = 1;
        m_Mouse[b] = 1;
        if (b == 0 && !m_TouchSupported) TouchEvent(0, eTouchPhase::Began, i_Event.Position);
        break;
    case T::MouseUp:
        m_MousePosition = i_Event.Position;
        if (!validButton) break;
        if (m_Mouse[b]) m_MouseUp[b] = 1;
        m_Mouse[b] = 0;
        if (b == 0 && !m_TouchSupported) TouchEvent(0, eTouchPhase::Ended, i_Event.Position);
        break;
    case T::MouseMove:
        m_MousePosition = i_Event.Position;
        if (m_Mouse[0] && !m_TouchSupported) TouchEvent(0, eTouchPhase::Moved, i_Event.Position);
        break;
    case T::KeyDown:
        if (!Contains(m_KeysHeld, i_Event.Key)) {
            m_KeysHeld.push_back(i_Event.Key);
            m_KeysDown.push_back(i_Event.Key);
        }
        break;
    case T::KeyUp:
        if (auto it = std::find(m_KeysHeld.begin(), m_KeysHeld.end(), i_Event.Key); it != m_KeysHeld.end()) {
            m_KeysHeld.erase(it);
            m_KeysUp.push_back(i_Event.Key);
        }
        break;
    }
}

void Input::TouchEvent(int i_FingerId, eTouchPhase i_Phase, Vector2 i_Position) {
    Touch* t = FindTouch(i_FingerId);
    if (i_Phase == eTouchPhase::Began) {
        if (t) return; // already down: a repeated press changes nothing
        Touch n;
        n.FingerId = i_FingerId;
        n.Phase = eTouchPhase::Began;
        n.Position = i_Position;
        m_Touches.push_back(n);
        return;
    }
    if (!t) return; // a move or release of a finger that is not down
    t->DeltaPosition += i_Position - t->Position;
    t->Position = i_Position;
    if (i_Phase == eTouchPhase::Moved) {
        // The press frame keeps reporting Began; a move onto the same spot is no movement.
        if (t->Phase == eTouchPhase::Stationary && !(t->DeltaPosition == Vector2::Zero()))
            t->Phase = eTouchPhase::Moved;
        return;
    }
    t->Phase = i_Phase;
}

bool Input::GetMouseButton(int i_Button) const { return i_Button >= 0 && i_Button < 3 && m_Mouse[i_Button]; }
bool Input::GetMouseButtonDown(int i_Button) const { return i_Button >= 0 && i_Button < 3 && m_MouseDown[i_Button]; }
bool Input::GetMouseButtonUp(int i_Button) const { return i_Button >= 0 && i_Button < 3 && m_MouseUp[i_Button]; }
bool Input::GetKey(int i_Key) const { return Contains(m_KeysHeld, i_Key); }
bool Input::GetKeyDown(int i_Key) const { return Contains(m_KeysDown, i_Key); }
bool Input::GetKeyUp(int i_Key) const { return Contains(m_KeysUp, i_Key); }

} // namespace engine
