// Marks a benchmark's timed loop for callgrind, so that `scripts/bench-table --instructions` counts the
// instructions of the loop alone (run under `valgrind --tool=callgrind --instr-atstart=no`). Outside valgrind
// the marks cost a few instructions and do nothing.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE() CALLGRIND_START_INSTRUMENTATION
#define GEARSAW_COUNT_INSTRUCTIONS_TO_HERE() CALLGRIND_STOP_INSTRUMENTATION
#else
#define GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE() ((void)0)
#define GEARSAW_COUNT_INSTRUCTIONS_TO_HERE() ((void)0)
#endif
