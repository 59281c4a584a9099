/*
 * Turns pauses, freeze frames and time-scale events into the one scale the engine runs at. Timed
 * requests go onto a stack; the next Update reads the top one, counts it down and passes the
 * result to ApplyTimeScale, which multiplies the steps recorded by Initialization. A pause
 * bypasses the stack: Update stands still until the unpause restores the saved scale.
 */
#include "game/ZellTimeManager.h"

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/GameManagerBase.h"

namespace {
// Room for the deepest stack the game makes (a few effects at once), so pushing allocates nothing.
constexpr size_t kStackReserve = 16;
} // namespace

void ZellTimeManager::Start() { Initialization(); }

void ZellTimeManager::Initialization() {
    TargetTimeScale = NormalTimeScale;
    m_TimeScaleProperties.clear();
    m_TimeScaleProperties.reserve(kStackReserve);
    // Read before ApplyTimeScale below writes both steps. They are the base of each later scaling,
    // so running this while time is slowed would record shrunken steps.
    m_InitialFixedDeltaTime = engine::Time::FixedDeltaTime();
    m_InitialMaximumDeltaTime = engine::Time::MaximumDeltaTime();
    ApplyTimeScale(NormalTimeScale);
}

void ZellTimeManager::OnEnable() {
    FreezeFrameEvent::Register(this, &ZellTimeManager::OnFreezeFrameEvent);
    TimeScaleEvent::Register(this, &ZellTimeManager::OnTimeScaleEvent);
    GameManagerBase::OnGamePause.Subscribe(this, &ZellTimeManager::OnGamePause);
    GameManagerBase::OnGameUnPause.Subscribe(this, &ZellTimeManager::OnGameUnPause);
}

void ZellTimeManager::OnDisable() {
    FreezeFrameEvent::UnRegister(this, &ZellTimeManager::OnFreezeFrameEvent);
    TimeScaleEvent::UnRegister(this, &ZellTimeManager::OnTimeScaleEvent);
    GameManagerBase::OnGamePause.Unsubscribe(this, &ZellTimeManager::OnGamePause);
    GameManagerBase::OnGameUnPause.Unsubscribe(this, &ZellTimeManager::OnGameUnPause);
    // Once unsubscribed, the unpause event can no longer arrive, so a running pause is ended here;
    // otherwise the engine would stay at scale 0.
    if (m_Paused) OnGameUnPause();
}

void ZellTimeManager::OnGamePause() {
    // A second pause would save the paused 0 as the scale to restore, and the unpause would leave
    // time standing.
    if (m_Paused) return;
    m_Paused = true;
    m_ScaleBeforePause = engine::Time::TimeScale();
    // The fixed step is left as it is, so the physics goes on with the same step after the pause.
    engine::Time::SetTimeScale(0.0f);
    CurrentTimeScale = 0.0f;
}

void ZellTimeManager::OnGameUnPause() {
    if (!m_Paused) return;
    m_Paused = false;
    engine::Time::SetTimeScale(m_ScaleBeforePause);
    CurrentTimeScale = m_ScaleBeforePause;
}

void ZellTimeManager::Update() {
    if (m_Paused) return;
    // Unscaled, because at scale 0 the scaled delta is 0 and a freeze would never run out.
    const float realDelta = engine::Time::UnscaledDeltaTime();
    if (m_TimeScaleProperties.empty()) {
        TargetTimeScale = NormalTimeScale; // the easing of the last request stays in force
    } else {
        // Only the top request counts down; the ones below wait with what they have left.
        m_CurrentProperty = m_TimeScaleProperties.back();
        LerpSpeed = m_CurrentProperty.LerpSpeed;
        TargetTimeScale = m_CurrentProperty.TimeScale;
        LerpTimeScale = m_CurrentProperty.Lerp;
        m_CurrentProperty.Duration -= realDelta;
        m_TimeScaleProperties.back() = m_CurrentProperty;
        // The target was copied above, so an expiring request still rules this frame. With 0.016 s
        // frames, a 0.02 s freeze has 0.004 s left after one Update, expires in the second and is
        // gone for the third.
        if (m_CurrentProperty.Duration <= 0.0f && !m_CurrentProperty.Infinite) Unfreeze();
    }
    // Easing covers realDelta * LerpSpeed of the remaining gap per frame: from 1.0 towards 0.2 at
    // speed 5 and 0.02 s frames, the scale goes to 0.92, then 0.848.
    if (LerpTimeScale)
        ApplyTimeScale(engine::Mathf::Lerp(engine::Time::TimeScale(), TargetTimeScale, realDelta * LerpSpeed));
    else
        ApplyTimeScale(TargetTimeScale);
}

void ZellTimeManager::ApplyTimeScale(float i_NewValue) {
    engine::Time::SetTimeScale(i_NewValue);
    // Scale 0 keeps the previous step, as physics cannot advance by a step of 0. At scale 0.2, a
    // base of 0.02 s becomes 0.004 s.
    if (i_NewValue != 0.0f) engine::Time::SetFixedDeltaTime(m_InitialFixedDeltaTime * i_NewValue);
    engine::Time::SetMaximumDeltaTime(m_InitialMaximumDeltaTime * i_NewValue);
    CurrentTimeScale = engine::Time::TimeScale();
}

// The value holds only until the next unpaused Update, which finds the stack empty and heads for
// NormalTimeScale again.
void ZellTimeManager::SetTimeScale(float i_NewTimeScale) {
    m_TimeScaleProperties.clear();
    ApplyTimeScale(i_NewTimeScale);
}

void ZellTimeManager::SetTimeScale(const TimeScaleParamters& i_TimeScaleProperties) {
    m_TimeScaleProperties.push_back(i_TimeScaleProperties);
}

void ZellTimeManager::ResetTimeScale() { SetTimeScale(NormalTimeScale); }

void ZellTimeManager::Unfreeze() {
    if (!m_TimeScaleProperties.empty())
        m_TimeScaleProperties.pop_back();
    else
        ResetTimeScale();
}

void ZellTimeManager::SetNormalTimeScale(float i_NewNormalTimeScale) { NormalTimeScale = i_NewNormalTimeScale; }

void ZellTimeManager::OnTimeScaleEvent(TimeScaleMethods i_TimeScaleMethods, float i_TimeScale, float i_Duration,
                                       bool i_Lerp, float i_LerpSpeed, bool i_Infinite) {
    switch (i_TimeScaleMethods) {
    case TimeScaleMethods::Set:
        SetNormalTimeScale(i_TimeScale);
        break;
    case TimeScaleMethods::For:
        SetTimeScale(TimeScaleParamters{i_TimeScale, i_Duration, i_Lerp, i_LerpSpeed, i_Infinite});
        break;
    case TimeScaleMethods::Reset:
        ResetTimeScale();
        break;
    case TimeScaleMethods::Unfreeze:
        Unfreeze();
        break;
    }
}

void ZellTimeManager::TestToSlowDownTime() {
    TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.2f, 10.0f, true, 1.0f, false);
}

void ZellTimeManager::OnFreezeFrameEvent(float i_Duration) {
    m_FrozenTimeLeft = i_Duration;
    SetTimeScale(TimeScaleParamters{0.0f, i_Duration, false, 0.0f, false});
}

void ZellTimeManager::SlowWithDuration() {
    const GeneralParameter& p = GameConfig::Instance()->GamePlay.GeneralParameters;
    TimeScaleEvent::Trigger(TimeScaleMethods::For, p.TargetTimeScale, p.TimeScaleDuration, p.ShouldLerp,
                            p.TimeScaleLerpSpeed, false);
}

// The infinite flag keeps the zero duration from ending the request in its first Update.
void ZellTimeManager::SlowMoWithoutDuration(float i_TargetTimeScale) {
    TimeScaleEvent::Trigger(TimeScaleMethods::For, i_TargetTimeScale, 0.0f, false, 0.0f, true);
}

void ZellTimeManager::ResetTime(float i_TargetTimeScale) {
    TimeScaleEvent::Trigger(TimeScaleMethods::Reset, i_TargetTimeScale, 0.0f, false, 0.0f, false);
}

void ZellTimeManager::Reflect(engine::FieldList<ZellTimeManager>& f) {
    using T = ZellTimeManager;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("NormalTimeScale", &T::NormalTimeScale)(
        "LerpTimeScale", &T::LerpTimeScale)("LerpSpeed", &T::LerpSpeed);
}
