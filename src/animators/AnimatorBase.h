// The base of the small tween animators that screens and widgets attach to objects: it owns the running tween and
// the common settings, starts, stops, pauses and restarts it, starts it on enable when asked, and returns the
// animated value to where it began when the game resets.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class AnimatorBase : public engine::Behaviour {
public:
    /// The absence of an identifier.
    static constexpr int k_NoId = -9999;

    /// The running tween; inactive when there is none.
    engine::TweenHandle Tween;
    bool PlayOnEnable = false;
    /// Pick StartTime at random when the component wakes.
    bool RandomStartTime = false;
    /// Fraction of Duration (0..1) a started tween jumps to.
    float StartTime = 0.0f;
    /// Identify the tween by TweenListID instead of Id.
    bool UseTweenListID = false;
    int Id = k_NoId;
    /// An identifier of the game's tween list (-80 is its Default).
    int TweenListID = -80;
    /// Seconds.
    float Duration = 1.0f;
    engine::eEase Ease = engine::eEase::Linear;
    /// The end value is an offset from the start value.
    bool IsRelative = false;
    engine::eUpdateType UpdateType = engine::eUpdateType::Normal;
    /// The tween ignores the game's time scale.
    bool UpdateFrameIndependant = false;
    /// -1 loops for ever; 0 and 1 play once.
    int LoopCount = 0;
    engine::eLoopType LoopType = engine::eLoopType::Restart;

    int FinalID() const { return UseTweenListID ? TweenListID : Id; }
    bool m_UsingLoops() const { return LoopCount == -1 || LoopCount > 0; }
    bool IsPlaying() const { return m_IsPlaying; }

    void Awake() override;
    void Start() override;
    virtual void SetRestartAction();
    /// Follows game resets, puts the values back and starts when PlayOnEnable.
    void OnEnable() override;
    /// Stops following resets; completes and stops the tween.
    void OnDisable() override;
    /// Puts the values back unless the identifier is one a reset leaves running.
    virtual void OnGameReset();
    /// The base stops the animation; subclasses then put their value back.
    virtual void ResetValues();
    /// The base completes the current tween (it jumps to its end) and marks the animator playing; subclasses then
    /// create their tween.
    virtual void StartAnimation();
    virtual void StopAnimation();
    virtual void RestartAnimation();
    virtual void PauseAnimation();
    void ContinueAnimation();
    /// Gives the tween FinalID unless that is k_NoId.
    virtual void SetId(engine::TweenHandle i_Tween);

    /// Adds the base's authored fields to an animator type's field list (defined with the registration).
    template <class T> static void ReflectAnimator(engine::FieldList<T>& f);

protected:
    /// The common settings applied to a subclass's new tween: easing, relativity, loops, identifier, then the jump
    /// to StartTime. Stores it in Tween.
    void Begin(engine::TweenHandle i_Tween, bool i_UseRelative = true);

    bool m_IsPlaying = false;
};
