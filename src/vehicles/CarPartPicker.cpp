/*
 * Switches between the alternative parts below one object, showing the one at m_ActivePart.
 * SetRefs gathers the parts and must run first, since the other methods work on that list.
 */
#include "vehicles/CarPartPicker.h"

#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "vehicles/CarParts.h"

engine::GameObject* CarPartPicker::GetActivePart() const {
    CarParts* part = GetActiveCarPart();
    return part ? part->GetGameObject() : nullptr;
}

CarParts* CarPartPicker::GetActiveCarPart() const { return GetPartWithIndex(m_ActivePart); }

CarParts* CarPartPicker::GetPartWithIndex(int i_Index) const {
    if (i_Index < 0 || i_Index >= m_PartCount) return nullptr;
    return m_CarParts[size_t(i_Index)].Get();
}

void CarPartPicker::SetActivePart(int i_Index) {
    if (i_Index < 0 || i_Index >= m_PartCount) return;
    // Everything is switched off first, so parts left active in the hierarchy cannot stay visible
    // beside the chosen one.
    for (auto& part : m_CarParts)
        if (part) part->GetGameObject()->SetActive(false);
    if (CarParts* part = m_CarParts[size_t(i_Index)].Get()) part->GetGameObject()->SetActive(true);
    m_ActivePart = i_Index;
}

void CarPartPicker::SetRandomPart() { SetActivePart(engine::Random::Range(0, m_PartCount)); }

float CarPartPicker::GetActivePartHealth() {
    // The index is refreshed first, because a part may have been activated without going through
    // SetActivePart.
    FindActivePart();
    CarParts* part = GetActiveCarPart();
    return part ? part->GetPartHealth() : 0.0f;
}

void CarPartPicker::ResetPartPositions() {
    for (auto& part : m_CarParts)
        if (part) part->ResetPosition();
}

void CarPartPicker::FindActivePart() {
    // There is no early exit, so the last active part in the list wins. If none is active, the
    // previous index stays.
    for (int i = 0; i < m_PartCount; ++i)
        if (CarParts* part = m_CarParts[size_t(i)].Get(); part && part->GetGameObject()->ActiveSelf()) m_ActivePart = i;
}

void CarPartPicker::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<CarParts*> parts;
    GetComponentsInChildren(parts, true);
    m_CarParts.assign(parts.begin(), parts.end());
    m_PartCount = int(m_CarParts.size());
    if (m_PartCount == 0) i_Context.AddError("part picker \"" + Name() + "\" has no CarParts below it");
    FindActivePart();
}
