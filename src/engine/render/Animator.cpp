/*
 * Advances the current state's clip each frame and switches states when a transition's conditions
 * hold. Parameters live in the animator, not in the controller, so animators sharing one
 * controller keep separate values. Update moves the time, tests the transitions in order, and
 * either enters the target state or samples the current one. The other methods reach the state
 * through State(), which gives null once the stored index no longer fits the assigned controller;
 * Update then rebinds to the default state.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AnimatorState& AnimatorController::AddState(std::string i_Name, std::shared_ptr<AnimationClip> i_Clip, bool i_Loop) {
    States.push_back({std::move(i_Name), std::move(i_Clip), 1.0f, i_Loop});
    return States.back();
}

// With no conditions and no exit time, a new transition does not fire until one of them is set.
AnimatorTransition& AnimatorController::AddTransition(std::string i_From, std::string i_To) {
    Transitions.push_back({std::move(i_From), std::move(i_To), {}, false, 1.0f});
    return Transitions.back();
}

const AnimatorState* AnimatorController::FindState(std::string_view i_Name) const {
    for (const AnimatorState& s : States)
        if (s.Name == i_Name) return &s;
    return nullptr;
}

// A missing parameter is created at 0. `i_Trigger` matters only then; an existing one keeps its
// kind, so the setters write the flag themselves.
Animator::Parameter& Animator::Param(std::string_view i_Name, bool i_Trigger) {
    for (Parameter& p : m_Parameters)
        if (p.Name == i_Name) return p;
    m_Parameters.push_back({std::string(i_Name), 0, i_Trigger});
    return m_Parameters.back();
}

const Animator::Parameter* Animator::FindParam(std::string_view i_Name) const {
    for (const Parameter& p : m_Parameters)
        if (p.Name == i_Name) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view i_Name) {
    Parameter& p = Param(i_Name, true);
    p.Trigger = true;
    p.Value = 1;
}

void Animator::ResetTrigger(std::string_view i_Name) {
    // Checked first so that an unknown name adds no parameter and an integer keeps its value.
    if (const Parameter* found = FindParam(i_Name); found && found->Trigger) Param(i_Name, true).Value = 0;
}

void Animator::SetInteger(std::string_view i_Name, int i_Value) {
    Parameter& p = Param(i_Name, false);
    p.Trigger = false;
    p.Value = i_Value;
}

int Animator::GetInteger(std::string_view i_Name) const {
    const Parameter* p = FindParam(i_Name);
    return p ? p->Value : 0;
}

const AnimatorState* Animator::State() const {
    // After a change of controller the old index means nothing, even when it is in range.
    if (!Controller || Controller != m_StateOwner || m_State < 0 || m_State >= int(Controller->States.size()))
        return nullptr;
    return &Controller->States[size_t(m_State)];
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    const AnimatorState* s = State();
    return s ? s->Name : none;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = State();
    const float length = s && s->Clip ? s->Clip->Length() : 0.0f;
    // A state without a clip, or with one of zero length, counts as played through, so an exit
    // time of up to 1 holds at once.
    return length > 0.0f ? m_Time / length : 1.0f;
}

void Animator::Enter(int i_State, float i_NormalizedTime) {
    m_StateOwner = Controller;
    m_State = i_State;
    // The next clip may have as many curves as the last, which Sample would not notice.
    m_Bindings.clear();
    const AnimatorState* s = State();
    const float length = s && s->Clip ? s->Clip->Length() : 0.0f;
    m_Time = i_NormalizedTime * length;
    SampleCurrent();
}

void Animator::Play(std::string_view i_State, float i_NormalizedTime) {
    if (!Controller) return;
    for (size_t i = 0; i < Controller->States.size(); ++i)
        if (Controller->States[i].Name == i_State) {
            Enter(int(i), i_NormalizedTime);
            return;
        }
}

void Animator::Rebind() {
    if (!Controller || Controller->States.empty()) return;
    if (Controller->DefaultState.empty())
        Enter(0, 0.0f);
    else
        Play(Controller->DefaultState, 0.0f);
}

void Animator::OnEnable() {
    // A state that is still valid goes on from where it was when disabled.
    if (!State()) Rebind();
}

bool Animator::ConditionsHold(const AnimatorTransition& i_Transition) const {
    for (const AnimatorCondition& c : i_Transition.Conditions) {
        const Parameter* p = FindParam(c.Parameter);
        // An unset parameter reads as 0, so Equals 0 holds for it, while Trigger fails.
        const int v = p ? p->Value : 0;
        switch (c.Mode) {
        case AnimatorCondition::eMode::Trigger:
            if (!p || !p->Trigger || v == 0) return false;
            break;
        case AnimatorCondition::eMode::Equals:
            if (v != c.Threshold) return false;
            break;
        case AnimatorCondition::eMode::NotEqual:
            if (v == c.Threshold) return false;
            break;
        case AnimatorCondition::eMode::Greater:
            if (v <= c.Threshold) return false;
            break;
        case AnimatorCondition::eMode::Less:
            if (v >= c.Threshold) return false;
            break;
        }
    }
    if (i_Transition.HasExitTime && NormalizedTime() < i_Transition.ExitTime) return false;
    // A transition with nothing to wait for would fire every frame.
    return !i_Transition.Conditions.empty() || i_Transition.HasExitTime;
}

void Animator::SampleCurrent() {
    const AnimatorState* s = State();
    if (!s || !s->Clip) return;
    const float length = s->Clip->Length();
    // The state's Loop flag decides here, not the clip's WrapMode. A 2 s clip at 5 s shows its
    // pose at 1 s when looping, else the one at 2 s.
    const float t =
        s->Loop ? (length > 0.0f ? Mathf::Repeat(m_Time, length) : 0.0f) : Mathf::Clamp(m_Time, 0.0f, length);
    s->Clip->Sample(GetTransform(), t, m_Bindings);
}

void Animator::Update() {
    if (!Controller) return;
    if (!State()) Rebind();
    const AnimatorState* s = State();
    if (!s) return;
    const float dt = (UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * Speed * s->Speed;
    m_Time += dt;
    // One transition per frame at most, the first that holds in list order.
    for (const AnimatorTransition& tr : Controller->Transitions) {
        if (!tr.From.empty() && tr.From != s->Name) continue;
        if (!ConditionsHold(tr)) continue;
        // Uses up just the triggers this transition asked for; others stay set for later frames.
        for (const AnimatorCondition& c : tr.Conditions)
            if (c.Mode == AnimatorCondition::eMode::Trigger) Param(c.Parameter, true).Value = 0;
        const std::string& target = tr.To;
        for (size_t i = 0; i < Controller->States.size(); ++i)
            if (Controller->States[i].Name == target) {
                // The new state starts at 0 and is sampled at once; time played past the exit
                // point is dropped.
                Enter(int(i), 0.0f);
                return;
            }
        // No state has the target's name: the search ends and the current state plays on.
        break;
    }
    SampleCurrent();
}

} // namespace engine
