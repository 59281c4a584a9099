// Owns the engine's time scale: a stack of timed requests whose top one is applied each frame (snapped or eased)
// and counted down in real time, falling back to the normal scale when the stack is empty. The physics step and
// the longest frame step are scaled with the time scale so slowed physics stays smooth.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "core/TimeScaleEvent.h"

class ZellTimeManager : public Singleton<ZellTimeManager> {
public:
    /// Scale used while no request is active.
    float NormalTimeScale = 1.0f;
    /// The engine's time scale after the last application.
    float CurrentTimeScale = 1.0f;
    /// The scale being applied or eased to.
    float TargetTimeScale = 1.0f;
    bool LerpTimeScale = true;
    float LerpSpeed = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void Initialization();
    /// Sets the engine time scale, the fixed step (kept while frozen) and the longest frame step.
    virtual void ApplyTimeScale(float i_NewValue);
    /// Empties the stack and applies the scale at once.
    virtual void SetTimeScale(float i_NewTimeScale);
    /// Pushes a request.
    virtual void SetTimeScale(const TimeScaleParamters& i_TimeScaleProperties);
    virtual void ResetTimeScale();
    /// Removes the top request, or resets when there is none.
    virtual void Unfreeze();
    virtual void SetNormalTimeScale(float i_NewNormalTimeScale);
    virtual void OnTimeScaleEvent(TimeScaleMethods i_TimeScaleMethods, float i_TimeScale, float i_Duration, bool i_Lerp,
                                  float i_LerpSpeed, bool i_Infinite);
    /// Developer test: eases to 0.2 for 10 real seconds.
    virtual void TestToSlowDownTime();

    /// Pushes a frozen request of `i_Duration` real seconds.
    void OnFreezeFrameEvent(float i_Duration);
    /// Slow motion as the gameplay section configures it.
    void SlowWithDuration();
    /// Slow motion at the scale until reset.
    void SlowMoWithoutDuration(float i_TargetTimeScale);
    void ResetTime(float i_TargetTimeScale);
    /// The game's pause: time stands still (every request waits as it is) until the unpause puts back the scale
    /// time ran at.
    void OnGamePause();
    void OnGameUnPause();
    bool IsPaused() const { return m_Paused; }

    /// Pending requests, the top one last.
    const std::vector<TimeScaleParamters>& Requests() const { return m_TimeScaleProperties; }

    static void Reflect(engine::FieldList<ZellTimeManager>& f);

private:
    std::vector<TimeScaleParamters> m_TimeScaleProperties;
    /// Duration of the last freeze frame (informational).
    float m_FrozenTimeLeft = -1.0f;
    TimeScaleParamters m_CurrentProperty;
    float m_InitialFixedDeltaTime = 0.02f;
    float m_InitialMaximumDeltaTime = 1.0f / 3.0f;
    bool m_Paused = false;
    float m_ScaleBeforePause = 1.0f;
};
