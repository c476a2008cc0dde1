#pragma once

// Counts the heap allocations of the whole process through the global operator new, which
// AllocationCounter.cpp replaces: link it into a binary to count that binary's allocations.
// Allocations made with malloc directly (the C library's own) are not seen.

#include <cstdint>

std::uint64_t HeapAllocationCount() noexcept;

// The allocations made while `action` runs.
template <typename Action>
std::uint64_t HeapAllocationsDuring(Action&& action)
{
    const std::uint64_t before = HeapAllocationCount();
    action();
    return HeapAllocationCount() - before;
}
