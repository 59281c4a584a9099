/*
 * Passes a component's questions to its scene object, and a behaviour's delayed calls and routines
 * to the scene that object belongs to. Nothing is queued here: the behaviour hands itself over as
 * the key by which the scene finds its calls again. Apart from SetEnabled, these methods follow
 * the object pointer unchecked, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Out of line so that any file holding a component can ask for these without the scene object's header.
Transform* Component::GetTransform() const { return m_GameObject->GetTransform(); }
const std::string& Component::Name() const { return m_GameObject->Name(); }
bool Component::CompareTag(std::string_view i_Tag) const { return m_GameObject->CompareTag(i_Tag); }

void Behaviour::SetEnabled(bool i_Enabled) {
    if (m_Enabled == i_Enabled) return;
    m_Enabled = i_Enabled;
    // Before attachment there is no object, so only the flag is stored; it is set first so the
    // scene sees the new state.
    if (GameObject* go = GetGameObject()) go->GetScene()->OnBehaviourEnabledChanged(this);
}

bool Behaviour::IsActiveAndEnabled() const { return m_Enabled && GetGameObject()->ActiveInHierarchy(); }

void Behaviour::Invoke(std::string_view i_Name, float i_Delay, std::function<void()> i_Action) {
    GetGameObject()->GetScene()->AddInvoke(this, i_Name, i_Delay, 0.0f, std::move(i_Action));
}

void Behaviour::InvokeRepeating(std::string_view i_Name, float i_Delay, float i_Rate, std::function<void()> i_Action) {
    // A zero or negative rate becomes 0, the value Invoke passes for a single call.
    GetGameObject()->GetScene()->AddInvoke(this, i_Name, i_Delay, i_Rate > 0.0f ? i_Rate : 0.0f, std::move(i_Action));
}

void Behaviour::CancelInvoke(std::string_view i_Name) {
    GetGameObject()->GetScene()->CancelInvokes(this, i_Name, false);
}
// The true flag asks for every name, so the empty name is not matched.
void Behaviour::CancelInvoke() { GetGameObject()->GetScene()->CancelInvokes(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view i_Name) const {
    return GetGameObject()->GetScene()->HasInvoke(this, i_Name, false);
}
bool Behaviour::IsInvoking() const { return GetGameObject()->GetScene()->HasInvoke(this, {}, true); }

RoutineHandle Behaviour::StartRoutine(Routine i_Routine) {
    return GetGameObject()->GetScene()->StartRoutine(this, std::move(i_Routine));
}
void Behaviour::StopRoutine(RoutineHandle i_Handle) { GetGameObject()->GetScene()->StopRoutine(i_Handle); }
void Behaviour::StopAllRoutines() { GetGameObject()->GetScene()->StopRoutines(this); }

} // namespace engine
