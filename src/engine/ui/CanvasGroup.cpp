#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float i_Alpha) { m_Alpha = Mathf::Clamp01(i_Alpha); }

CanvasGroup::State CanvasGroup::Apply(const GameObject* i_Object, State i_Above) {
    State s = i_Above;
    // Asked for every object drawn or hit-tested and every button each frame: CanvasGroup is final, so the exact
    // type finds the groups without a dynamic_cast of every component.
    for (auto& c : i_Object->Components()) {
        if (typeid(*c) != typeid(CanvasGroup)) continue;
        auto* g = static_cast<CanvasGroup*>(c.get());
        if (!g->IsAlive() || !g->Enabled()) continue;
        if (g->IgnoreParentGroups) s = State{};
        s.Alpha *= g->m_Alpha;
        s.Interactable = s.Interactable && g->Interactable;
        s.BlocksRaycasts = s.BlocksRaycasts && g->BlocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* i_Object) {
    // Folded from the root down, as the drawing pass does; a group that ignores its parents resets the fold.
    return Apply(i_Object, i_Object->Parent() ? Evaluate(i_Object->Parent()) : State{});
}

} // namespace engine
