// Bullet's memory. Bullet makes and frees small arrays while it steps: the child lists of a compound pair when
// two cars' boxes begin to overlap, the manifold lists it gathers for each compound pair, the pair tables of two
// compounds. Every block it asks for comes from here instead of the C heap: blocks are kept on free lists by size
// (powers of two) and handed out again, so once the world has been through a few seconds of play the steps take
// all their memory from blocks freed before and a steady frame allocates nothing. Blocks are taken from the heap
// in chunks and never given back; the lists hold about what the busiest step needed at once.
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

constexpr size_t kAlignment = 16; // Bullet's vectors need 16

// Never destroyed: Bullet objects that outlive static destruction may still free into it.
[[maybe_unused]] BlockPool& Pool() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

// Bullet takes a failed allocation for granted: it would write through null, so it is told at once instead.
[[maybe_unused]] void* AllocateBlock(size_t i_Size) {
    void* block = Pool().Allocate(i_Size, kAlignment);
    if (!block) throw std::bad_alloc();
    return block;
}
[[maybe_unused]] void* AllocateAlignedBlock(size_t i_Size, int i_Alignment) {
    void* block = Pool().Allocate(i_Size, i_Alignment > int(kAlignment) ? size_t(i_Alignment) : kAlignment);
    if (!block) throw std::bad_alloc();
    return block;
}
[[maybe_unused]] void FreeBlockTo(void* i_Block) { Pool().Free(i_Block); }

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer Bullet keeps the C heap, so that the sanitizer still sees each of its blocks.
const bool g_Installed = true;
#else
// Installed while the program starts, before any Bullet object exists, so every block Bullet frees came from here.
const bool g_Installed = [] {
    btAlignedAllocSetCustom(AllocateBlock, FreeBlockTo);
    btAlignedAllocSetCustomAligned(AllocateAlignedBlock, FreeBlockTo);
    return true;
}();
#endif

} // namespace

/// Referenced by the physics world so that the linker keeps this file, and with it the installation above.
bool BulletMemoryInstalled() { return g_Installed; }

} // namespace engine
