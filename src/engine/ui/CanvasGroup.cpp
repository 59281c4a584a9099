#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Shared by every group of every scene, like the layout version: a change anywhere only costs a fold again.
uint64_t g_FlagsVersion = 1;
} // namespace

uint64_t CanvasGroup::FlagsVersion() { return g_FlagsVersion; }

void CanvasGroup::SetAlpha(float i_Alpha) { m_Alpha = Mathf::Clamp01(i_Alpha); }

void CanvasGroup::SetInteractable(bool i_Interactable) {
    if (m_Interactable != i_Interactable) ++g_FlagsVersion;
    m_Interactable = i_Interactable;
}

void CanvasGroup::SetBlocksRaycasts(bool i_Blocks) {
    if (m_BlocksRaycasts != i_Blocks) ++g_FlagsVersion;
    m_BlocksRaycasts = i_Blocks;
}

void CanvasGroup::SetIgnoreParentGroups(bool i_Ignore) {
    if (m_IgnoreParentGroups != i_Ignore) ++g_FlagsVersion;
    m_IgnoreParentGroups = i_Ignore;
}

void CanvasGroup::OnEnable() { ++g_FlagsVersion; }

void CanvasGroup::OnDisable() { ++g_FlagsVersion; }

void CanvasGroup::OnDestroy() { ++g_FlagsVersion; }

CanvasGroup::State CanvasGroup::Apply(const CanvasGroup& i_Group, State i_Above) {
    if (!i_Group.IsAlive() || !i_Group.Enabled()) return i_Above;
    State s = i_Group.m_IgnoreParentGroups ? State{} : i_Above;
    s.Alpha *= i_Group.m_Alpha;
    s.Interactable = s.Interactable && i_Group.m_Interactable;
    s.BlocksRaycasts = s.BlocksRaycasts && i_Group.m_BlocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Apply(const GameObject* i_Object, State i_Above) {
    State s = i_Above;
    // Asked for every object drawn or hit-tested and every button each frame: CanvasGroup is final, so the exact
    // type finds the groups without a dynamic_cast of every component.
    for (auto& c : i_Object->Components())
        if (typeid(*c) == typeid(CanvasGroup)) s = Apply(*static_cast<const CanvasGroup*>(c.get()), s);
    return s;
}

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* i_Object) {
    // Folded from the root down, as the drawing pass does; a group that ignores its parents resets the fold.
    return Apply(i_Object, i_Object->Parent() ? Evaluate(i_Object->Parent()) : State{});
}

} // namespace engine
