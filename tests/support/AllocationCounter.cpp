/*
 * Replaces the global allocation operators with versions that add one to a shared atomic counter
 * and then take the memory from the C library. Plain and aligned requests each have a helper that
 * counts, and the array and nothrow forms end in the same two helpers, so a request is counted
 * once. The counter is never reset: a caller measures a stretch of code by the difference of two
 * readings.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

// Every replaceable form of operator new and delete, so that no allocation of the binary goes
// around the counter. The deletes must match, since the memory now comes from malloc.

namespace {

// Constant-initialized, so it is ready even for allocations made by the constructors of other
// static objects.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size)
{
    // Counted before the attempt, so a request that fails counts too. Relaxed order is enough,
    // since no other data is published through the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure here; asking for one byte
    // avoids that.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    // Windows' C library has no aligned_alloc; its aligned blocks are freed by _aligned_free.
    if (void* memory = _aligned_malloc(size == 0 ? 1 : size, align))
        return memory;
#else
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    // With an alignment of 32, a size of 40 becomes 71 / 32 * 32 = 64. A size of 0 stays 0, so one
    // whole alignment unit is requested instead.
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return memory;
#endif
    throw std::bad_alloc();
}

void FreeAligned(void* memory) noexcept
{
#ifdef _WIN32
    _aligned_free(memory);
#else
    std::free(memory);
#endif
}

} // namespace

std::uint64_t HeapAllocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so a bad_alloc that left it would end the program; nothrow callers
    // expect null.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new(size, alignment, tag);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { FreeAligned(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(memory); }
