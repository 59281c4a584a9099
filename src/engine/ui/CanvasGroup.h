// Opacity and interactivity of a whole branch of UI: every graphic below is drawn with the group's alpha, buttons
// below are usable only while the group is interactable, and pointers pass through it when it does not block
// raycasts. Groups nested in groups multiply (alpha) and combine (the flags).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Behaviour {
public:
    float Alpha() const { return m_Alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float i_Alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool i_Interactable);
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool i_Blocks);
    /// Stops the groups above from affecting this branch.
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool i_Ignore);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// What the enabled groups from `i_Object` up to the root (or up to a group that ignores its parents) allow.
    struct State {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static State Evaluate(const GameObject* i_Object);
    /// Folds the enabled groups on one object into a state coming from above.
    static State Apply(const GameObject* i_Object, State i_Above);
    /// Folds one group into a state coming from above; a disabled or destroyed group changes nothing.
    static State Apply(const CanvasGroup& i_Group, State i_Above);

    /// Raised whenever any group's flags (interactable, blocking, ignoring its parents) change or a group is enabled,
    /// disabled or destroyed, so a state folded from groups can be kept until then. Alpha changes do not raise it.
    static uint64_t FlagsVersion();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace engine
