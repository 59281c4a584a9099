// The store's memory. SQLite makes and frees small blocks for every statement it runs (its cells, cursors and
// pages), a few for each write of a coin or a setting. Every block it asks for comes from a recycled block pool
// instead of the C heap, so once the store has written a few values a write allocates nothing, and a frame in
// which the player earns something stays free of heap allocations. The writes themselves are unchanged: each goes
// to the file at once, so nothing earned is lost if the game is killed.
#include <sqlite3.h>

#include <cstring>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

// Never destroyed: SQLite may free into it while the program ends.
BlockPool& Pool() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

[[maybe_unused]] void* Allocate(int i_Size) { return i_Size > 0 ? Pool().Allocate(size_t(i_Size)) : nullptr; }
[[maybe_unused]] void Free(void* i_Block) { Pool().Free(i_Block); }
[[maybe_unused]] void* Reallocate(void* i_Block, int i_Size) {
    if (!i_Block) return Allocate(i_Size);
    const size_t usable = BlockPool::UsableSize(i_Block);
    if (i_Size > 0 && size_t(i_Size) <= usable) return i_Block; // still fits
    void* grown = Allocate(i_Size);
    if (!grown) return nullptr; // the old block stays as it was
    std::memcpy(grown, i_Block, usable < size_t(i_Size) ? usable : size_t(i_Size));
    Pool().Free(i_Block);
    return grown;
}
[[maybe_unused]] int Size(void* i_Block) { return int(BlockPool::UsableSize(i_Block)); }
[[maybe_unused]] int RoundUp(int i_Size) { return int(BlockPool::RoundUp(size_t(i_Size > 0 ? i_Size : 1))); }
[[maybe_unused]] int Init(void*) { return SQLITE_OK; }
[[maybe_unused]] void Shutdown(void*) {}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer SQLite keeps the C heap, so that the sanitizer still sees each of its blocks.
const bool g_Installed = true;
#else
// Installed while the program starts, before SQLite is first used (it accepts an allocator only then).
const bool g_Installed = [] {
    static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, Size, RoundUp, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();
#endif

} // namespace

/// Referenced by the store so that the linker keeps this file, and with it the installation above.
bool StoreMemoryInstalled() { return g_Installed; }

} // namespace engine
