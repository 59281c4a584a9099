// Counts heap allocations made by the benchmark process, so benchmarks can report allocations per frame or step.
#pragma once
#include <cstdint>

namespace engine_bench {

/// Heap allocations since the process started: every malloc, calloc, realloc and aligned allocation, which
/// includes every operator new (it allocates through malloc) and Bullet's own allocator (malloc underneath).
uint64_t AllocCount();

/// While on, and only when the environment variable GEARSAW_ALLOC_TRACE names a file, every allocation appends
/// the return addresses of its call stack to that file (one line per allocation, hexadecimal), for finding who
/// allocates: `scripts/alloc-callers` turns the file into a table of callers.
void TraceAllocs(bool i_On);

} // namespace engine_bench
