/*
 * Owns the single key-value store in a function-local static: the first Get creates and opens it,
 * and after Close empties the slot the next Get starts afresh.
 */
#include "storage/ProgressStore.h"

#include <memory>

#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"

namespace {
std::unique_ptr<engine::KeyValueStore>& Slot() {
    static std::unique_ptr<engine::KeyValueStore> store;
    return store;
}
} // namespace

engine::KeyValueStore& ProgressStore::Get() {
    auto& store = Slot();
    if (!store) {
        store = std::make_unique<engine::KeyValueStore>();
        store->Open((engine::DataDir::Get() / kFileName).string());
    }
    return *store;
}

void ProgressStore::Close() { Slot().reset(); }
