// The car parts a damaging trigger (a saw, a spike) is touching: a part comes in when its collider enters, stops
// taking damage and leaves when the collider exits, and is dropped once gone, one a frame. Each owner keeps its own
// damage rule; the hooks let it act at the exact point of a leave without allocating.
#pragma once
#include "engine/core/Object.h"
#include "vehicles/DictionaryColiidedVehicles.h"

class CarParts;

class PartContactTable {
public:
    /// Takes the collider in when its object is tagged CarPart and carries a part caller; once per collider.
    void Enter(engine::Collider* i_Other);
    /// The part of a collider in the table; null when the collider is not in it or its part is gone.
    CarParts* PartOf(const engine::Collider* i_Other) const;
    /// For a collider in the table: its part stops taking damage, `i_OnLeave()` runs, then the entry leaves.
    template <class OnLeave> void Exit(const engine::Collider* i_Other, OnLeave&& i_OnLeave) {
        if (!m_Entries.ContainsKey(i_Other)) return;
        StopDamage(i_Other);
        i_OnLeave();
        m_Entries.Remove(i_Other);
    }
    /// Drops the first entry whose part is gone (destroyed, or its object with it), `i_OnDrop()` running just
    /// before; at most one entry per call, the rest wait for the next frames.
    template <class OnDrop> void DropOneGonePart(OnDrop&& i_OnDrop) {
        const int gone = FirstGonePart();
        if (gone < 0) return;
        i_OnDrop();
        m_Entries.Remove(m_Entries.At(gone).Key);
    }
    bool Empty() const { return m_Entries.Empty(); }
    const DictionaryColiidedVehicles& Entries() const { return m_Entries; }

private:
    void StopDamage(const engine::Collider* i_Other) const;
    /// The index of the first entry whose part is gone or destroyed; -1 when every part is whole.
    int FirstGonePart() const;

    DictionaryColiidedVehicles m_Entries;
};
