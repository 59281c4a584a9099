// The class-wide channels through which any part of the game asks for a time-scale effect without holding a
// reference to the time manager.
#pragma once
#include "engine/core/Event.h"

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
class TimeScaleEvent {
public:
    using Channel = engine::Event<TimeScaleMethods, float, float, bool, float, bool>;

    /// Adds a handler; a missing one is ignored.
    template <class T>
    static void Register(T* i_Object, void (T::*i_Method)(TimeScaleMethods, float, float, bool, float, bool)) {
        if (i_Object && i_Method) s_Channel.Subscribe(i_Object, i_Method);
    }
    template <class T>
    static void UnRegister(T* i_Object, void (T::*i_Method)(TimeScaleMethods, float, float, bool, float, bool)) {
        if (i_Object && i_Method) s_Channel.Unsubscribe(i_Object, i_Method);
    }
    static void Trigger(TimeScaleMethods i_Method, float i_TimeScale, float i_Duration, bool i_Lerp, float i_LerpSpeed,
                        bool i_Infinite) {
        s_Channel.Raise(i_Method, i_TimeScale, i_Duration, i_Lerp, i_LerpSpeed, i_Infinite);
    }

private:
    static inline Channel s_Channel;
};

/// Freeze frames: the real seconds to freeze.
class FreezeFrameEvent {
public:
    template <class T> static void Register(T* i_Object, void (T::*i_Method)(float)) {
        if (i_Object && i_Method) s_Channel.Subscribe(i_Object, i_Method);
    }
    template <class T> static void UnRegister(T* i_Object, void (T::*i_Method)(float)) {
        if (i_Object && i_Method) s_Channel.Unsubscribe(i_Object, i_Method);
    }
    static void Trigger(float i_Duration) { s_Channel.Raise(i_Duration); }

private:
    static inline engine::Event<float> s_Channel;
};
