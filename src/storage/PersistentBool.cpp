/*
 * Keeps flags as integers in the shared progress store, checking for the key first so that an
 * absent flag and a stored 0 stay distinct.
 */
#include "storage/PersistentBool.h"

#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

bool PersistentBool::GetBool(std::string_view i_Key, bool i_Default) {
    const engine::KeyValueStore& store = ProgressStore::Get();
    if (!store.HasKey(i_Key)) return i_Default;
    return store.GetInt(i_Key, 0) == 1;
}

void PersistentBool::SetBool(std::string_view i_Key, bool i_State) {
    ProgressStore::Get().SetInt(i_Key, i_State ? 1 : 0);
}
