/*
 * Keeps one PartCaller per touching collider. Enter filters by tag and adds; PartOf and StopDamage
 * look up by collider, so one that was turned away gives null or does nothing. FirstGonePart
 * serves DropOneGonePart in the header.
 */
#include "vehicles/PartContactTable.h"

#include "engine/physics/Physics.h"
#include "vehicles/CarParts.h"
#include "vehicles/PartCaller.h"
#include "vehicles/eTags.h"

void PartContactTable::Enter(engine::Collider* i_Other) {
    engine::GameObject* other = i_Other->GetGameObject();
    if (!other->CompareTag(TagName(eTags::CarPart))) return;
    PartCaller* caller = other->GetComponent<PartCaller>();
    if (!caller || m_Entries.ContainsKey(i_Other)) return;
    m_Entries.Add(i_Other, caller);
}

CarParts* PartContactTable::PartOf(const engine::Collider* i_Other) const {
    PartCaller* caller = m_Entries.TryGetValue(i_Other);
    return caller ? caller->CarPart() : nullptr;
}

void PartContactTable::StopDamage(const engine::Collider* i_Other) const {
    PartCaller* caller = m_Entries.TryGetValue(i_Other);
    if (CarParts* part = caller ? caller->CarPart() : nullptr) part->StoppedTakingDamage();
}

// A missing caller or an unbound part counts as gone, so such an entry gets dropped as well.
int PartContactTable::FirstGonePart() const {
    for (int i = 0; i < m_Entries.Count(); ++i) {
        const DictionaryColiidedVehicles::Entry& entry = m_Entries.At(i);
        const CarParts* part = entry.Value ? entry.Value->CarPart() : nullptr;
        if (!part || part->IsPartDestroyed()) return i;
    }
    return -1;
}
