// Tween shortcuts for UI targets: a canvas group's opacity, a rectangle's anchored position and a graphic's colour.
// Each binds its target, so the tween dies with it and Tween::Kill(target) finds it; a missing target gives an
// empty handle.
#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ui {

/// The group's opacity to `i_End` over `i_Seconds`.
inline engine::TweenHandle DOFade(engine::CanvasGroup* i_Group, float i_End, float i_Seconds) {
    if (!i_Group || !i_Group->IsAlive()) return {};
    return engine::Tween::To([i_Group] { return i_Group->Alpha(); }, [i_Group](float a) { i_Group->SetAlpha(a); },
                             i_End, i_Seconds)
        .SetTarget(i_Group);
}

/// The rectangle's anchored position to `i_End` over `i_Seconds`.
inline engine::TweenHandle DOAnchorPos(engine::RectTransform* i_Rect, engine::Vector2 i_End, float i_Seconds) {
    if (!i_Rect || !i_Rect->IsAlive()) return {};
    return engine::Tween::To([i_Rect] { return i_Rect->AnchoredPosition(); },
                             [i_Rect](engine::Vector2 p) { i_Rect->SetAnchoredPosition(p); }, i_End, i_Seconds)
        .SetTarget(i_Rect);
}

/// The graphic's own colour to `i_End` over `i_Seconds`.
inline engine::TweenHandle DOColor(engine::Graphic* i_Graphic, engine::Color i_End, float i_Seconds) {
    if (!i_Graphic || !i_Graphic->IsAlive()) return {};
    return engine::Tween::To([i_Graphic] { return i_Graphic->GetColor(); },
                             [i_Graphic](engine::Color c) { i_Graphic->SetColor(c); }, i_End, i_Seconds)
        .SetTarget(i_Graphic);
}

} // namespace ui
