/*
 * Turns a seed and a stream number into four state words by chaining three 64-bit mixers.
 */
#include "core/planning/plan_random.h"

std::uint64_t TSplitMix64::operator()()
{
    State_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = State_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

TPlanRandom::TPlanRandom(std::uint64_t seed, std::uint64_t stream)
{
    // Two rounds keep nearby seeds and nearby streams far apart.
    TSplitMix64 mixSeed(seed);
    // Xor and the mixer are both one-to-one, so under one seed different streams always start
    // `fill` differently.
    TSplitMix64 mixStream(mixSeed() ^ stream);
    TSplitMix64 fill(mixStream());
    for (std::uint64_t& word : State_)
        word = fill();
}
