/*
 * Sends the component's own settings as time-scale events instead of touching the time scale
 * itself; ZellTimeManager turns the slow-motion ones into requests on its stack.
 */
#include "game/ZellTimeModifier.h"

#include "core/ConfigFields.h"
#include "core/TimeScaleEvent.h"

void ZellTimeModifier::SlowWithDuration() {
    TimeScaleEvent::Trigger(TimeScaleMethods::For, TargetTimeScale, TimeScaleDuration, ShouldLerp, TimeScaleLerpSpeed,
                            false);
}

void ZellTimeModifier::SlowMoWithoutDuration() {
    TimeScaleEvent::Trigger(TimeScaleMethods::For, TargetTimeScale, 0.0f, false, 0.0f, true);
}

// The scale sent here goes unused: ZellTimeManager's Reset case returns to its own
// NormalTimeScale.
void ZellTimeModifier::ResetTimeScale() {
    TimeScaleEvent::Trigger(TimeScaleMethods::Reset, TargetTimeScale, 0.0f, false, 0.0f, false);
}

void ZellTimeModifier::Reflect(engine::FieldList<ZellTimeModifier>& f) {
    using T = ZellTimeModifier;
    Fields(f)("TargetTimeScale", &T::TargetTimeScale)("TimeScaleDuration", &T::TimeScaleDuration)(
        "ShouldLerp", &T::ShouldLerp)("TimeScaleLerpSpeed", &T::TimeScaleLerpSpeed);
}
