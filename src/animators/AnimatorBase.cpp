/*
 * Subclasses call the base method first, which ends the old tween, then build their own and hand
 * it to Begin. Killing with completion writes the end value, so a reset must stop the tween before
 * restoring the initial value.
 */
#include "animators/AnimatorBase.h"

#include <algorithm>

#include "core/TweenIdList.h"
#include "engine/core/Random.h"
#include "game/GameManagerBase.h"

void AnimatorBase::Awake() {
    if (RandomStartTime) StartTime = engine::Random::Value();
}

void AnimatorBase::Start() { SetRestartAction(); }

void AnimatorBase::SetRestartAction() {}

void AnimatorBase::OnEnable() {
    GameManagerBase::OnGameReset.Subscribe(this, &AnimatorBase::OnGameReset);
    ResetValues();
    if (PlayOnEnable) StartAnimation();
}

void AnimatorBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &AnimatorBase::OnGameReset);
    StopAnimation();
}

void AnimatorBase::OnGameReset() {
    // Matched by FinalID, so animators sharing an excluded identifier all keep running through a
    // reset.
    const auto& excluded = TweenIdListBase::ExcludedFromGameReset;
    if (std::find(excluded.begin(), excluded.end(), FinalID()) != excluded.end()) return;
    ResetValues();
}

void AnimatorBase::ResetValues() { StopAnimation(); }

void AnimatorBase::StartAnimation() {
    Tween.Kill(true);
    m_IsPlaying = true;
}

void AnimatorBase::StopAnimation() {
    m_IsPlaying = false;
    Tween.Kill(true);
}

void AnimatorBase::RestartAnimation() {
    // Resetting first makes the new run begin at the initial value, not at the completed tween's
    // end.
    ResetValues();
    StartAnimation();
}

void AnimatorBase::PauseAnimation() { Tween.Pause(); }

void AnimatorBase::ContinueAnimation() { Tween.Play(); }

void AnimatorBase::SetId(engine::TweenHandle i_Tween) {
    if (FinalID() != k_NoId) i_Tween.SetId(FinalID());
}

void AnimatorBase::Begin(engine::TweenHandle i_Tween, bool i_UseRelative) {
    i_Tween.SetEase(Ease).SetLoops(LoopCount, LoopType);
    if (i_UseRelative) i_Tween.SetRelative(IsRelative);
    Tween = i_Tween;
    SetId(Tween);
    // With StartTime 0.25 and Duration 2 the tween begins at 0.5 seconds; 0 means no jump.
    if (StartTime > 0.0f && StartTime < 1.0f) Tween.Goto(StartTime * Duration);
}
