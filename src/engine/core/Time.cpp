/*
 * Answers each static Time call from the current scene's clock, looked up anew every time, so
 * results follow a change of scene.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
TimeState& Clock() {
    if (Scene* s = Scene::Current()) return s->Clock();
    // Without a current scene, reads and writes share this one clock; values set here are not
    // copied to a scene's clock.
    static TimeState fallback;
    return fallback;
}
} // namespace

float Time::DeltaTime() {
    const TimeState& c = Clock();
    return c.InFixedStep ? c.FixedDeltaTime : c.DeltaTime;
}
float Time::UnscaledDeltaTime() { return Clock().UnscaledDeltaTime; }
float Time::FixedDeltaTime() { return Clock().FixedDeltaTime; }
// The floor keeps the step above zero: 0, a negative or a NaN fails the comparison and gives
// 0.0001.
void Time::SetFixedDeltaTime(float i_Seconds) { Clock().FixedDeltaTime = i_Seconds > 1e-4f ? i_Seconds : 1e-4f; }
float Time::MaximumDeltaTime() { return Clock().MaximumDeltaTime; }
void Time::SetMaximumDeltaTime(float i_Seconds) { Clock().MaximumDeltaTime = i_Seconds > 0.0f ? i_Seconds : 0.0f; }
float Time::TimeScale() { return Clock().TimeScale; }
void Time::SetTimeScale(float i_Scale) { Clock().TimeScale = i_Scale > 0.0f ? i_Scale : 0.0f; }
float Time::CurrentTime() {
    const TimeState& c = Clock();
    // The clock counts in double; narrowed to float, 100000 s resolves only steps of about 0.008
    // s.
    return float(c.InFixedStep ? c.FixedTime : c.Time);
}
float Time::UnscaledTime() { return float(Clock().UnscaledTime); }
float Time::FixedTime() { return float(Clock().FixedTime); }
int Time::FrameCount() { return Clock().FrameCount; }
bool Time::InFixedTimeStep() { return Clock().InFixedStep; }

} // namespace engine
