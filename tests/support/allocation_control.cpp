/*
 * Replaces the program's unaligned operator new and delete with versions on malloc and free that
 * can be made to fail. Each form of new ends in `Allocate`, which decides between memory and
 * failure; the nothrow forms go through `AllocateOrNull`, which turns the exception into nullptr.
 * A failure ordered by `FailNextAllocation` is used up by the request it hits.
 */
#include "tests/support/allocation_control.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

// One flag per thread, so that an allocation on another thread cannot use up the failure meant for
// this one.
thread_local bool failNext = false;

void* Allocate(std::size_t size)
{
    // The size is tested first: an oversized request fails on its own account and leaves an
    // ordered failure waiting for the next smaller one.
    if (size >= AllocationLimit || std::exchange(failNext, false))
        throw std::bad_alloc();
    // malloc(0) may return a null pointer, which would look like exhausted memory here, whereas
    // operator new must return a real pointer for size 0.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void FailNextAllocation()
{
    failNext = true;
}

// Every form of new and delete that is not aligned, so that no memory from
// malloc reaches another allocator's delete.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
