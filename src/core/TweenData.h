// The timing of a one-off tween as screens hand it to buttons: a delay, a duration, an easing and a loop count.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/tween/Ease.h"

struct TweenData {
    /// Seconds before the tween starts.
    float Delay = 0.0f;
    /// Seconds the tween takes.
    float Duration = 0.0f;
    engine::eEase Ease = engine::eEase::Linear;
    int LoopCount = 0;

    static void Reflect(engine::FieldList<TweenData>& f);
};
