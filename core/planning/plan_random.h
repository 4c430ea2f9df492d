// The planning simulation's own generator: xoshiro256** seeded through
// SplitMix64.
//
// Every simulated run has a generator of its own, seeded from the plan's
// seed and the run's number, so a run's random numbers never depend on
// which thread ran it, on the runs before it, or on how far it was
// followed. The generator satisfies UniformRandomBitGenerator; the draws
// below use only integer arithmetic or the top 53 bits, so they are the
// same on every platform.
#pragma once

#include <cstdint>
#include <limits>

// SplitMix64: a 64-bit state advanced by a fixed odd constant and mixed.
class TSplitMix64 {
public:
    explicit TSplitMix64(std::uint64_t state) : State_(state) {}
    std::uint64_t operator()();

private:
    std::uint64_t State_;
};

class TPlanRandom {
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    // The generator of run `stream` under `seed`: its state is four outputs
    // of SplitMix64 started from a mix of both.
    TPlanRandom(std::uint64_t seed, std::uint64_t stream);

    result_type operator()();

    // A whole number in 0 .. bound - 1, without bias; bound >= 1.
    std::uint32_t Below(std::uint32_t bound);
    // A number in [0, 1) with 53 random bits.
    double Unit();

private:
    std::uint64_t State_[4];
};
