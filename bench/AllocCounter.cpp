// The benchmark executable defines the C allocation functions itself, so that every allocation of the process
// passes through here whoever makes it (operator new, Bullet, SQLite, SDL), and forwards them to the C library's
// own allocator.
#include "AllocCounter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t i_Size);
void* __libc_calloc(size_t i_Count, size_t i_Size);
void* __libc_realloc(void* i_Block, size_t i_Size);
void* __libc_memalign(size_t i_Alignment, size_t i_Size);
void __libc_free(void* i_Block);
}

namespace {
std::atomic<uint64_t> g_Allocs{0};
std::atomic<bool> g_Tracing{false};
int g_TraceFile = -1;
thread_local bool t_InTrace = false;

// Writes the caller's stack without allocating: the addresses go through a buffer on the stack.
void Trace() {
    if (t_InTrace) return;
    t_InTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[24 * 19 + 2];
    int used = 0;
    for (int i = 2; i < n; ++i) used += std::snprintf(line + used, sizeof(line) - size_t(used), "%p ", frames[i]);
    line[used++] = '\n';
    (void)!write(g_TraceFile, line, size_t(used));
    t_InTrace = false;
}

void Count() {
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    if (g_Tracing.load(std::memory_order_relaxed)) Trace();
}
} // namespace

namespace engine_bench {
uint64_t AllocCount() { return g_Allocs.load(std::memory_order_relaxed); }

void TraceAllocs(bool i_On) {
    if (i_On && g_TraceFile < 0) {
        const char* path = std::getenv("GEARSAW_ALLOC_TRACE");
        if (!path || !*path) return;
        void* warm[2];
        backtrace(warm, 2); // loads the unwinder now, not inside the first traced allocation
        g_TraceFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        if (g_TraceFile < 0) return;
        // The process's map first, each line marked "M ", so the addresses can be put back to functions.
        if (const int maps = open("/proc/self/maps", O_RDONLY); maps >= 0) {
            char buffer[4096];
            bool lineStart = true;
            for (ssize_t n; (n = read(maps, buffer, sizeof(buffer))) > 0;)
                for (ssize_t i = 0; i < n; ++i) {
                    if (lineStart) (void)!write(g_TraceFile, "M ", 2);
                    (void)!write(g_TraceFile, buffer + i, 1);
                    lineStart = buffer[i] == '\n';
                }
            close(maps);
        }
    }
    g_Tracing.store(i_On && g_TraceFile >= 0, std::memory_order_relaxed);
}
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
