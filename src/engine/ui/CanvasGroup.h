// Opacity and interactivity of a whole branch of UI: every graphic below is drawn with the group's alpha, buttons
// below are usable only while the group is interactable, and pointers pass through it when it does not block
// raycasts. Groups nested in groups multiply (alpha) and combine (the flags).
#pragma once
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Behaviour {
public:
    float Alpha() const { return m_Alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float i_Alpha);
    bool Interactable = true;
    bool BlocksRaycasts = true;
    /// Stops the groups above from affecting this branch.
    bool IgnoreParentGroups = false;

    /// What the enabled groups from `i_Object` up to the root (or up to a group that ignores its parents) allow.
    struct State {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static State Evaluate(const GameObject* i_Object);
    /// Folds the enabled groups on one object into a state coming from above.
    static State Apply(const GameObject* i_Object, State i_Above);

private:
    float m_Alpha = 1.0f;
};

} // namespace engine
