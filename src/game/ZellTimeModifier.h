// A component that sends time-scale requests with its own settings.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

class ZellTimeModifier : public engine::Behaviour {
public:
    float TargetTimeScale = 0.5f;
    /// Real seconds.
    float TimeScaleDuration = 1.0f;
    bool ShouldLerp = false;
    float TimeScaleLerpSpeed = 1.0f;

    void SlowWithDuration();
    /// Slow motion until reset.
    void SlowMoWithoutDuration();
    void ResetTimeScale();

    static void Reflect(engine::FieldList<ZellTimeModifier>& f);
};
