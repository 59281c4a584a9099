// The standard button: interactable flag, a colour block whose colour for the current state (normal, highlighted,
// pressed, selected, disabled) tints the target graphic with a fade on real time, and the click event.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Sprite;

/// Colours of a button's states; the state's colour times the multiplier tints the target graphic.
struct ColorBlock {
    engine::Color NormalColor = engine::Color::White();
    engine::Color HighlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
    engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// White like the normal colour, so a tapped button on a touch screen does not stay tinted.
    engine::Color SelectedColor = engine::Color::White();
    engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;
    /// Seconds of real time a change of tint takes.
    float FadeDuration = 0.1f;
};

/// Sprites for a button's states, for buttons that swap sprites instead of tinting.
struct SpriteState {
    std::shared_ptr<Sprite> HighlightedSprite;
    std::shared_ptr<Sprite> PressedSprite;
    std::shared_ptr<Sprite> SelectedSprite;
    std::shared_ptr<Sprite> DisabledSprite;
};

enum class eSelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    Button();
    ~Button() override;

    /// The button's own flag.
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool i_Interactable) { m_Interactable = i_Interactable; }
    /// The own flag, and every enabled canvas group above lets its buttons be used.
    bool IsInteractable() const;

    ColorBlock Colors;
    /// The graphic the colours tint; the object's own graphic when not set.
    Ref<Graphic> TargetGraphic;
    /// Raised by a click while the button is interactable.
    Event<> OnClick;

    eSelectionState CurrentState() const { return m_State; }
    /// The tint the target graphic has now.
    engine::Color CurrentTint() const { return m_Tint; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& i_EventData) override;
    void OnPointerUp(PointerEventData& i_EventData) override;
    void OnPointerClick(PointerEventData& i_EventData) override;
    void OnPointerEnter(PointerEventData& i_EventData) override;
    void OnPointerExit(PointerEventData& i_EventData) override;

protected:
    /// Raises OnClick when interactable; subclasses may add to it.
    virtual void Press();

private:
    eSelectionState EvaluateState() const;
    /// Whether the canvas groups above let the button be used.
    bool GroupsAllow() const;
    engine::Color StateColor(eSelectionState i_State) const;
    /// Starts the fade towards the state's colour (at once when `i_Instant`).
    void Transition(eSelectionState i_State, bool i_Instant);
    void ApplyTint();

    bool m_Interactable = true;
    int m_PointersInside = 0;
    int m_PointersDown = 0;
    eSelectionState m_State = eSelectionState::Normal;
    engine::Color m_Tint = engine::Color::White();
    engine::Color m_FadeFrom = engine::Color::White();
    engine::Color m_FadeTo = engine::Color::White();
    float m_FadeElapsed = 0.0f;
    float m_FadeDuration = 0.0f;
    // The groups' answer as last folded, with the scene's hierarchy version and the groups' flags version it was
    // folded at.
    mutable bool m_GroupsInteractable = true;
    mutable uint64_t m_GroupsHierarchy = 0;
    mutable uint64_t m_GroupsFlags = 0;
};

} // namespace engine
