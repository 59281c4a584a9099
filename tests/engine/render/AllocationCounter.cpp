/*
 * Replaces the global operator new and delete with versions built on malloc and free, adding one
 * to a shared counter for each allocation made while a flag is up. The array forms forward to the
 * single-object ones, so an array counts once. Starting clears the counter before raising the
 * flag; stopping lowers the flag before reading the total.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
} // namespace

void* operator new(std::size_t i_Size) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(i_Size ? i_Size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t i_Size) { return operator new(i_Size); }
void* operator new(std::size_t i_Size, const std::nothrow_t&) noexcept {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(i_Size ? i_Size : 1);
}
void* operator new[](std::size_t i_Size, const std::nothrow_t& i_Tag) noexcept { return operator new(i_Size, i_Tag); }
void operator delete(void* i_Pointer) noexcept { std::free(i_Pointer); }
void operator delete[](void* i_Pointer) noexcept { std::free(i_Pointer); }
void operator delete(void* i_Pointer, std::size_t) noexcept { std::free(i_Pointer); }
void operator delete[](void* i_Pointer, std::size_t) noexcept { std::free(i_Pointer); }

namespace test {

void StartCountingAllocations() {
    g_Allocations = 0;
    g_Counting = true;
}

long StopCountingAllocations() {
    g_Counting = false;
    return g_Allocations.load();
}

} // namespace test
