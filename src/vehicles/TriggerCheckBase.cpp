/*
 * Enter and stay callbacks share one path that switches the trigger on, while an exit switches it
 * off. IsActive acts as a latch, so the callbacks fire on changes only and not on every stay.
 */
#include "vehicles/TriggerCheckBase.h"

#include <algorithm>

#include "core/ConfigFields.h"
#include "engine/physics/Physics.h"

namespace QuorvelSDKSlim {

// Clears the state silently, without calling OnIsNotActive. A matching object still inside
// switches the trigger on again at its next stay.
void TriggerCheckBase::Reset() {
    IsActive = false;
    ObjectsInsideTrigger.clear();
}

bool TriggerCheckBase::Matches(const engine::GameObject* i_Object) const {
    for (eTags tag : TagsToCheck)
        if (i_Object->CompareTag(TagName(tag))) return true;
    return false;
}

// While active, further objects are neither listed nor announced. If A enters, then B enters and
// leaves, the trigger turns inactive with A still listed; A's next stay turns it active again, and
// the search keeps A from being listed twice.
void TriggerCheckBase::Entered(engine::GameObject* i_Object) {
    if (!Matches(i_Object) || IsActive) return;
    IsActive = true;
    if (std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), i_Object) == ObjectsInsideTrigger.end())
        ObjectsInsideTrigger.emplace_back(i_Object);
    if (OnIsActive) OnIsActive();
}

void TriggerCheckBase::OnTriggerEnter(engine::Collider* i_Other) { Entered(i_Other->GetGameObject()); }

void TriggerCheckBase::OnTriggerStay(engine::Collider* i_Other) { Entered(i_Other->GetGameObject()); }

void TriggerCheckBase::OnTriggerExit(engine::Collider* i_Other) {
    engine::GameObject* object = i_Other->GetGameObject();
    if (!Matches(object) || !IsActive) return;
    // Inactive as soon as one matching object leaves, even while others are still inside.
    IsActive = false;
    if (auto it = std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), object);
        it != ObjectsInsideTrigger.end())
        ObjectsInsideTrigger.erase(it);
    if (OnIsNotActive) OnIsNotActive();
}

void TriggerCheckBase::Reflect(engine::FieldList<TriggerCheckBase>& f) {
    Fields(f)("TagsToCheck", &TriggerCheckBase::TagsToCheck);
}

} // namespace QuorvelSDKSlim
