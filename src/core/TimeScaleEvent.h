// The class-wide channels through which any part of the game asks for a time-scale effect without holding a
// reference to the time manager.
#pragma once
#include "core/EventChannel.h"

enum class TimeScaleMethods : int { Set = 0, For = 1, Reset = 2, Unfreeze = 3 };

/// One time-scale request.
struct TimeScaleParamters {
    /// 0 is frozen, 1 normal.
    float TimeScale = 1.0f;
    /// Remaining real seconds.
    float Duration = 0.0f;
    /// Ease towards the scale instead of snapping.
    bool Lerp = false;
    float LerpSpeed = 0.0f;
    /// Never expires by itself.
    bool Infinite = false;
};

/// Requests: method, time scale, duration (real seconds), lerp, lerp speed, infinite.
class TimeScaleEvent : public EventChannel<TimeScaleEvent, TimeScaleMethods, float, float, bool, float, bool> {};

/// Freeze frames: the real seconds to freeze.
class FreezeFrameEvent : public EventChannel<FreezeFrameEvent, float> {};
