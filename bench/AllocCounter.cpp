// The benchmark executable defines the C allocation functions itself, so that every allocation of the process
// passes through here whoever makes it (operator new, Bullet, SQLite, SDL), and forwards them to the C library's
// own allocator.
#include "AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t i_Size);
void* __libc_calloc(size_t i_Count, size_t i_Size);
void* __libc_realloc(void* i_Block, size_t i_Size);
void* __libc_memalign(size_t i_Alignment, size_t i_Size);
void __libc_free(void* i_Block);
}

namespace {
std::atomic<uint64_t> g_Allocs{0};
void Count() { g_Allocs.fetch_add(1, std::memory_order_relaxed); }
} // namespace

namespace engine_bench {
uint64_t AllocCount() { return g_Allocs.load(std::memory_order_relaxed); }
} // namespace engine_bench

extern "C" {
void* malloc(size_t i_Size) {
    Count();
    return __libc_malloc(i_Size);
}
void* calloc(size_t i_Count, size_t i_Size) {
    Count();
    return __libc_calloc(i_Count, i_Size);
}
void* realloc(void* i_Block, size_t i_Size) {
    // realloc to size zero frees; every other call may allocate.
    if (i_Size != 0) Count();
    return __libc_realloc(i_Block, i_Size);
}
void free(void* i_Block) { __libc_free(i_Block); }
void* memalign(size_t i_Alignment, size_t i_Size) {
    Count();
    return __libc_memalign(i_Alignment, i_Size);
}
void* aligned_alloc(size_t i_Alignment, size_t i_Size) {
    Count();
    return __libc_memalign(i_Alignment, i_Size);
}
int posix_memalign(void** o_Block, size_t i_Alignment, size_t i_Size) {
    if (i_Alignment < sizeof(void*) || (i_Alignment & (i_Alignment - 1)) != 0) return EINVAL;
    Count();
    void* block = __libc_memalign(i_Alignment, i_Size);
    if (!block) return ENOMEM;
    *o_Block = block;
    return 0;
}
}
