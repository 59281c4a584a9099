// Counts heap allocations made by the benchmark process, so benchmarks can report allocations per frame or step.
#pragma once
#include <cstdint>

namespace engine_bench {

/// Heap allocations since the process started: every malloc, calloc, realloc and aligned allocation, which
/// includes every operator new (it allocates through malloc) and Bullet's own allocator (malloc underneath).
uint64_t AllocCount();

} // namespace engine_bench
