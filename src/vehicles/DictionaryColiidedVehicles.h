// The car-part colliders inside one saw or spike, each with the part caller found on it. A small flat table with
// room reserved up front, so contacts coming and going allocate nothing.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Collider;
}
class PartCaller;

class DictionaryColiidedVehicles {
public:
    struct Entry {
        /// Compared by address only; never followed.
        const engine::Collider* Key = nullptr;
        engine::Ref<PartCaller> Value;
    };

    DictionaryColiidedVehicles() { m_Entries.reserve(16); }
    bool ContainsKey(const engine::Collider* i_Key) const { return Find(i_Key) != nullptr; }
    /// The part caller of the collider, or null when the collider is not in the table.
    PartCaller* TryGetValue(const engine::Collider* i_Key) const {
        const Entry* e = Find(i_Key);
        return e ? e->Value.Get() : nullptr;
    }
    void Add(const engine::Collider* i_Key, PartCaller* i_Value);
    void Remove(const engine::Collider* i_Key);
    int Count() const { return int(m_Entries.size()); }
    bool Empty() const { return m_Entries.empty(); }
    const Entry& At(int i_Index) const { return m_Entries[size_t(i_Index)]; }
    void Clear() { m_Entries.clear(); }

private:
    const Entry* Find(const engine::Collider* i_Key) const {
        for (const Entry& e : m_Entries)
            if (e.Key == i_Key) return &e;
        return nullptr;
    }
    std::vector<Entry> m_Entries;
};
