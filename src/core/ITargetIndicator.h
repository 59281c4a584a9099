// What an enemy car needs of the off-screen arrow that points at it: the HUD's arrows implement it, the cars hold
// it without knowing the HUD.
#pragma once

namespace engine {
class Object;
}

class ITargetIndicator {
public:
    virtual ~ITargetIndicator() = default;
    /// Shows the arrow for a live target.
    virtual void ActivateIndicator() = 0;
    /// Marks the target dead (true) or alive.
    virtual void SetTargetState(bool i_Value) = 0;
    /// True while the target is outside the screen.
    virtual bool IsTargetOffScreen() const = 0;
    /// The scene object whose destruction ends the arrow.
    virtual engine::Object* IndicatorObject() = 0;
};
