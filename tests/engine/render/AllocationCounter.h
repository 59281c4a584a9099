// Counts the program's own heap allocations (operator new) while counting is on; the GL driver's mallocs are not
// counted. The replacement operators live in AllocationCounter.cpp, alone, so no caller inlines them.
#pragma once

namespace test {

void StartCountingAllocations();
/// Stops counting; returns the number of allocations since the start.
long StopCountingAllocations();

} // namespace test
