/*
 * Records what a suspended routine waits for, and passes control back when an awaited routine
 * ends. Scene::ResumeRoutines later reads the recorded wait to decide when the routine goes on.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
const TimeState& Clock() {
    static TimeState none;
    Scene* s = Scene::Current();
    return s ? s->Clock() : none;
}
} // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished inner routine hands control straight back to the routine that awaited it.
    if (Handle parent = h.promise().Parent) {
        // With Child left set, the search for the innermost routine would still descend into the
        // finished one.
        parent.promise().Child = {};
        parent.promise().Wait = eRoutineWait::None;
        return parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::BeginWait(const WaitForNextFrame&) {
    Wait = eRoutineWait::NextFrame;
    WaitFrame = Clock().FrameCount;
}

void Routine::promise_type::BeginWait(const WaitForSeconds& w) {
    const TimeState& c = Clock();
    Wait = eRoutineWait::Seconds;
    WaitFrame = c.FrameCount;
    // Inside a fixed step the delay counts from FixedTime, otherwise from Time.
    WakeTime = (c.InFixedStep ? c.FixedTime : c.Time) + double(w.Seconds);
}

void Routine::promise_type::BeginWait(const WaitForSecondsRealtime& w) {
    const TimeState& c = Clock();
    Wait = eRoutineWait::Realtime;
    WaitFrame = c.FrameCount;
    WakeTime = c.UnscaledTime + double(w.Seconds);
}

void Routine::promise_type::BeginWait(const WaitForFixedUpdate&) {
    Wait = eRoutineWait::Fixed;
    // Holds a count of fixed steps here, not of frames, because a frame may run several steps or
    // none.
    WaitFrame = Clock().FixedStepCount;
}

void Routine::promise_type::BeginWait(const WaitUntil& w) {
    Wait = eRoutineWait::Until;
    WaitFrame = Clock().FrameCount;
    Until = w.Condition;
}

} // namespace engine
