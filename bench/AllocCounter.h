// Counts heap allocations made by the benchmark process, so benchmarks can report allocations per step.
#pragma once
#include <cstdint>

namespace engine_bench {

/// Allocations (operator new of any form) since the process started.
uint64_t AllocCount();

} // namespace engine_bench
