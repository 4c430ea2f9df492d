// Control over the window tests' memory allocations.
//
// The window tests replace the global operator new: a single request of
// 1 GiB or more fails at once with std::bad_alloc, so a computation that
// asks for gigabytes meets "out of memory" without touching any memory,
// and `FailNextAllocation` makes the next request of the calling thread
// fail, to reach failures that real programs meet only when memory is gone.
#pragma once

#include <cstddef>

inline constexpr std::size_t AllocationLimit = std::size_t{1} << 30;

void FailNextAllocation();
