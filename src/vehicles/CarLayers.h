// Puts a car's part colliders and saws on the layers of the car's slot, at authoring time. Unless a slot is given,
// the car takes the lowest slot no other car in play (or in the template being built) holds.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

class CarLayers : public engine::Component {
public:
    /// The slot; -1 (the default) takes a free one.
    int Slot = -1;
    /// The slot in use after authoring.
    int AssignedSlot() const { return m_AssignedSlot; }
    /// Moves every object below tagged "CarPart" to the slot's part layer and every one tagged "Saw" to its saw
    /// layer.
    void ApplySlot(int i_Slot);

    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CarLayers>& f);

private:
    int FreeSlot() const;
    int m_AssignedSlot = -1;
};
