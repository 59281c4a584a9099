// A small state machine over animation clips: states play a clip; transitions fire on triggers, integer conditions
// or the end of the clip, and switch at once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Animation.h"

namespace engine {

struct AnimatorCondition {
    enum class eMode { Trigger, Equals, NotEqual, Greater, Less };
    eMode Mode = eMode::Trigger;
    std::string Parameter;
    int Threshold = 0;
};

struct AnimatorTransition {
    /// State left; empty for any state.
    std::string From;
    std::string To;
    /// All must hold; triggers used are consumed.
    std::vector<AnimatorCondition> Conditions;
    /// Also waits until the state's clip has played this fraction of its length.
    bool HasExitTime = false;
    float ExitTime = 1.0f;
};

struct AnimatorState {
    std::string Name;
    std::shared_ptr<AnimationClip> Clip;
    float Speed = 1.0f;
    bool Loop = true;
};

class AnimatorController {
public:
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    /// Entered when the animator starts; the first state when empty.
    std::string DefaultState;

    AnimatorState& AddState(std::string i_Name, std::shared_ptr<AnimationClip> i_Clip, bool i_Loop = true);
    AnimatorTransition& AddTransition(std::string i_From, std::string i_To);
    const AnimatorState* FindState(std::string_view i_Name) const;
};

class Animator final : public Behaviour {
public:
    std::shared_ptr<AnimatorController> Controller;
    float Speed = 1.0f;
    bool UseUnscaledTime = false;

    void SetTrigger(std::string_view i_Name);
    void ResetTrigger(std::string_view i_Name);
    void SetInteger(std::string_view i_Name, int i_Value);
    int GetInteger(std::string_view i_Name) const;
    /// Jumps to a state, at a fraction of its clip; unknown names are ignored.
    void Play(std::string_view i_State, float i_NormalizedTime = 0.0f);
    /// Back to the default state at its start, parameters kept.
    void Rebind();
    const std::string& CurrentState() const;
    bool IsInState(std::string_view i_Name) const { return CurrentState() == i_Name; }
    /// Played fraction of the current state's clip (grows past 1 while looping).
    float NormalizedTime() const;

    void OnEnable() override;
    void Update() override;

private:
    struct Parameter {
        std::string Name;
        int Value;
        bool Trigger;
    };
    Parameter& Param(std::string_view i_Name, bool i_Trigger);
    const Parameter* FindParam(std::string_view i_Name) const;
    bool ConditionsHold(const AnimatorTransition& i_Transition) const;
    const AnimatorState* State() const;
    void Enter(int i_State, float i_NormalizedTime);
    void SampleCurrent();

    std::vector<Parameter> m_Parameters;
    int m_State = -1;                                 // index into the controller's states
    std::shared_ptr<AnimatorController> m_StateOwner; // the controller m_State belongs to
    std::vector<Ref<Transform>> m_Bindings;
    float m_Time = 0;
};

} // namespace engine
