/*
 * A linear table keyed by collider address: adding and removing both scan the entries, so each
 * collider has at most one.
 */
#include "vehicles/DictionaryColiidedVehicles.h"

#include "vehicles/PartCaller.h"

void DictionaryColiidedVehicles::Add(const engine::Collider* i_Key, PartCaller* i_Value) {
    // A collider already listed keeps its first part caller; the new value is dropped.
    if (ContainsKey(i_Key)) return;
    Entry e;
    e.Key = i_Key;
    e.Value = i_Value;
    m_Entries.push_back(std::move(e));
}

void DictionaryColiidedVehicles::Remove(const engine::Collider* i_Key) {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].Key == i_Key) {
            // Order is kept: the per-frame clean-up drops the first destroyed entry.
            m_Entries.erase(m_Entries.begin() + long(i));
            return;
        }
}
