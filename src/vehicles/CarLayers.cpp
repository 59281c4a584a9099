/*
 * Gives a car its own pair of layers for parts and saws. SetRefs settles the slot, either the
 * given one or the result of FreeSlot, and ApplySlot records it and walks the car's hierarchy by
 * tag. The recorded slots are what later cars read to avoid a clash.
 */
#include "vehicles/CarLayers.h"

#include <vector>

#include "core/ConfigFields.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/eTags.h"

namespace {

void Assign(engine::GameObject* i_Object, int i_PartLayer, int i_SawLayer) {
    if (i_Object->CompareTag(TagName(eTags::CarPart)))
        i_Object->SetLayer(i_PartLayer);
    else if (i_Object->CompareTag(TagName(eTags::Saw)))
        i_Object->SetLayer(i_SawLayer);
    // The walk continues below tagged objects too, so a saw nested in a part gets its own layer.
    // Objects with neither tag keep theirs.
    for (int i = 0; i < i_Object->ChildCount(); ++i) Assign(i_Object->Child(i), i_PartLayer, i_SawLayer);
}

const engine::GameObject* TopOf(const engine::GameObject* i_Object) {
    while (i_Object->Parent()) i_Object = i_Object->Parent();
    return i_Object;
}

} // namespace

void CarLayers::ApplySlot(int i_Slot) {
    const PhysicsLayers* layers = PhysicsLayers::Instance();
    m_AssignedSlot = i_Slot;
    Assign(GetGameObject(), layers->PartLayer(i_Slot), layers->SawLayer(i_Slot));
}

int CarLayers::FreeSlot() const {
    const engine::GameObject* top = TopOf(GetGameObject());
    std::vector<CarLayers*> cars;
    GetGameObject()->GetScene()->FindObjectsOfType(cars, true);
    uint32_t used = 0;
    for (const CarLayers* other : cars) {
        if (other == this || other->m_AssignedSlot < 0) continue;
        // Cars of a level being unloaded are inactive and give their slots up.
        if (!other->GetGameObject()->ActiveInHierarchy() && TopOf(other->GetGameObject()) != top) continue;
        // One bit per slot: slots 0 and 2 in use give binary 101, so the search below returns 1.
        // The mask has room for 32 slots, which CarSlots.Count must not exceed.
        used |= 1u << (other->m_AssignedSlot % 32);
    }
    const int count = PhysicsLayers::Instance()->CarSlots.Count;
    for (int slot = 0; slot < count; ++slot)
        if (!(used & (1u << slot))) return slot;
    return 0; // more cars than slots: share the first
}

void CarLayers::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    ApplySlot(Slot >= 0 ? Slot : FreeSlot());
}

void CarLayers::Reflect(engine::FieldList<CarLayers>& f) { Fields(f)("Slot", &CarLayers::Slot); }
