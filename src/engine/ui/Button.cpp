/*
 * Turns pointer events, canvas group flags and the scene's selection into one selection state, and
 * fades the target graphic's tint to that state's colour. Down, up, enter and exit only adjust two
 * pointer counts and the selection; the next Update evaluates the state from them and starts a
 * fade if it changed. Clicks don't depend on the shown state: they test interactability at that
 * moment and raise the event directly.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

Button::Button() = default;
Button::~Button() = default;

bool Button::IsInteractable() const { return m_Interactable && GroupsAllow(); }

bool Button::GroupsAllow() const {
    const GameObject* go = GetGameObject();
    // Asked every frame by every button: the fold up the hierarchy is kept until an object, component, parent or
    // activation changes, or any group's flags do. Only for an active button: every group above it is then on an
    // active object, so enabling or disabling one reaches the groups' version.
    if (!go->ActiveInHierarchy()) return CanvasGroup::Evaluate(go).Interactable;
    const uint64_t hierarchy = go->GetScene()->HierarchyVersion(), flags = CanvasGroup::FlagsVersion();
    if (m_GroupsHierarchy != hierarchy || m_GroupsFlags != flags) {
        m_GroupsInteractable = CanvasGroup::Evaluate(go).Interactable;
        m_GroupsHierarchy = hierarchy;
        m_GroupsFlags = flags;
    }
    return m_GroupsInteractable;
}

void Button::Awake() {
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

// Both counts restart at zero, and the tint jumps to the current state's colour without a fade.
void Button::OnEnable() {
    m_PointersInside = m_PointersDown = 0;
    Transition(EvaluateState(), true);
}

// Normal is forced rather than evaluated, so even a non-interactable button leaves its graphic in
// the normal colour.
void Button::OnDisable() {
    m_PointersInside = m_PointersDown = 0;
    Transition(eSelectionState::Normal, true);
}

// The order of the tests is the priority. Pressed needs a pointer down and one inside: dragging
// off a held button drops it to Selected or Normal, and dragging back shows Pressed again.
eSelectionState Button::EvaluateState() const {
    if (!IsInteractable()) return eSelectionState::Disabled;
    if (m_PointersDown > 0 && m_PointersInside > 0) return eSelectionState::Pressed;
    if (m_PointersInside > 0) return eSelectionState::Highlighted;
    const EventSystem* events = GetGameObject()->GetScene()->FindModule<EventSystem>();
    if (events && events->CurrentSelected() == GetGameObject()) return eSelectionState::Selected;
    return eSelectionState::Normal;
}

engine::Color Button::StateColor(eSelectionState i_State) const {
    engine::Color c = Colors.NormalColor;
    switch (i_State) {
    case eSelectionState::Normal:
        break;
    case eSelectionState::Highlighted:
        c = Colors.HighlightedColor;
        break;
    case eSelectionState::Pressed:
        c = Colors.PressedColor;
        break;
    case eSelectionState::Selected:
        c = Colors.SelectedColor;
        break;
    case eSelectionState::Disabled:
        c = Colors.DisabledColor;
        break;
    }
    return c * Colors.ColorMultiplier;
}

void Button::Transition(eSelectionState i_State, bool i_Instant) {
    m_State = i_State;
    // Fading from the tint shown now keeps a fade that interrupts another from jumping.
    m_FadeFrom = m_Tint;
    m_FadeTo = StateColor(i_State);
    m_FadeElapsed = 0.0f;
    m_FadeDuration = i_Instant ? 0.0f : std::max(0.0f, Colors.FadeDuration);
    if (m_FadeDuration <= 0.0f) m_Tint = m_FadeTo;
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = TargetGraphic.Get()) g->SetTint(m_Tint);
}

void Button::Update() {
    const eSelectionState state = EvaluateState();
    // A new state, or new colours for the same one, start a fade.
    if (state != m_State || !(StateColor(state) == m_FadeTo)) Transition(state, false);
    if (m_FadeElapsed < m_FadeDuration) {
        // Real time, so buttons still fade while the game is slowed or paused.
        m_FadeElapsed = std::min(m_FadeDuration, m_FadeElapsed + Time::UnscaledDeltaTime());
        // The clamp makes the last step land on the target: with a 0.1 s fade and 0.04 s frames
        // the factors are 0.4, 0.8 and 1. A zero duration never gets here, so there is no division
        // by zero.
        m_Tint = engine::Color::Lerp(m_FadeFrom, m_FadeTo, m_FadeElapsed / m_FadeDuration);
        ApplyTint();
    }
}

void Button::OnPointerDown(PointerEventData& i_EventData) {
    (void)i_EventData;
    // Counted even when not interactable, so the matching up stays balanced.
    ++m_PointersDown;
    if (IsInteractable())
        if (EventSystem* events = GetGameObject()->GetScene()->FindModule<EventSystem>())
            events->SetSelected(GetGameObject());
}

void Button::OnPointerUp(PointerEventData& i_EventData) {
    (void)i_EventData;
    // An up whose down was cleared by OnEnable or OnDisable must not leave -1, or the next press
    // would count as 0.
    m_PointersDown = std::max(0, m_PointersDown - 1);
}

void Button::OnPointerClick(PointerEventData& i_EventData) {
    (void)i_EventData;
    // Press itself does not test interactability, so the test belongs here.
    if (IsInteractable()) Press();
}

void Button::OnPointerEnter(PointerEventData& i_EventData) {
    (void)i_EventData;
    // A count, not a flag: when one of two pointers leaves, the button stays highlighted.
    ++m_PointersInside;
}

void Button::OnPointerExit(PointerEventData& i_EventData) {
    (void)i_EventData;
    m_PointersInside = std::max(0, m_PointersInside - 1);
}

void Button::Press() { OnClick.Raise(); }

} // namespace engine
