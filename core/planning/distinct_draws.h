// DistinctDraws: whether the draws a packet takes as they come are its
// pictures, which is so when they differ from each other and none is "no
// picture" (a rejected draw). Then the packet needs nothing to tell a
// repeat, and the packet loop takes it at once; otherwise it draws again
// slot by slot.
//
// `DistinctDraws<Count>` reads eight words at `drawn` (the caller keeps
// them readable) and looks at the first `Count`, at most
// DistinctDrawsUpTo. All pairs are compared at once, in two vectors of
// four words that every x86-64 processor has: each half against itself
// turned by one and by two places, and the halves against each other
// turned by none to three places. Where the compiler has no vector types
// it says false, and every packet goes slot by slot.
#pragma once

#include <cstdint>
#include <cstring>

inline constexpr std::int32_t DistinctDrawsUpTo = 8;

#if defined(__GNUC__)
inline constexpr bool DistinctDrawsInVectors = true;

template <std::int32_t Count>
__attribute__((always_inline)) inline bool DistinctDraws(const std::uint32_t* drawn,
                                                         std::uint32_t none)
{
    static_assert(Count >= 1 && Count <= DistinctDrawsUpTo);
    using TFour = std::uint32_t __attribute__((vector_size(16)));
    TFour low, high;
    std::memcpy(&low, drawn, sizeof low);
    std::memcpy(&high, drawn + 4, sizeof high);
    // The lanes past the packet hold numbers no picture has (its lane's
    // complement), all different: they match nothing.
    const TFour lane{4, 5, 6, 7};
    const TFour past = lane >= static_cast<std::uint32_t>(Count);
    high = (high & ~past) | (past & ~lane);
    const TFour lowPast = TFour{0, 1, 2, 3} >= static_cast<std::uint32_t>(Count);
    low = (low & ~lowPast) | (lowPast & ~TFour{0, 1, 2, 3});
    TFour same = (low == none) | (high == none);
    same |= low == __builtin_shufflevector(low, low, 1, 2, 3, 0);
    same |= low == __builtin_shufflevector(low, low, 2, 3, 0, 1);
    same |= high == __builtin_shufflevector(high, high, 1, 2, 3, 0);
    same |= high == __builtin_shufflevector(high, high, 2, 3, 0, 1);
    same |= low == high;
    same |= low == __builtin_shufflevector(high, high, 1, 2, 3, 0);
    same |= low == __builtin_shufflevector(high, high, 2, 3, 0, 1);
    same |= low == __builtin_shufflevector(high, high, 3, 0, 1, 2);
    std::uint64_t halves[2];
    std::memcpy(halves, &same, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}
#else
inline constexpr bool DistinctDrawsInVectors = false;

template <std::int32_t Count>
bool DistinctDraws(const std::uint32_t*, std::uint32_t)
{
    return false;
}
#endif
