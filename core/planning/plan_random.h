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

#include <array>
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
    // A generator in the given state (not all zero), for known-answer checks.
    explicit TPlanRandom(const std::array<std::uint64_t, 4>& state)
        : State_{state[0], state[1], state[2], state[3]}
    {
    }

    result_type operator()()
    {
        const std::uint64_t result = RotateLeft(State_[1] * 5, 7) * 9;
        const std::uint64_t t = State_[1] << 17;
        State_[2] ^= State_[0];
        State_[3] ^= State_[1];
        State_[1] ^= State_[2];
        State_[0] ^= State_[3];
        State_[2] ^= t;
        State_[3] = RotateLeft(State_[3], 45);
        return result;
    }

    // A whole number in 0 .. bound - 1, without bias; bound >= 1.
    std::uint32_t Below(std::uint32_t bound)
    {
        // Lemire's multiply-and-reject on 32 random bits.
        std::uint64_t product = std::uint64_t{Next32()} * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                product = std::uint64_t{Next32()} * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    // 32 random bits: the upper half of an output, then its lower half.
    std::uint32_t Next32()
    {
        if (HasHalf_) {
            HasHalf_ = false;
            return Half_;
        }
        const std::uint64_t word = (*this)();
        Half_ = static_cast<std::uint32_t>(word);
        HasHalf_ = true;
        return static_cast<std::uint32_t>(word >> 32);
    }

    // A number in [0, 1) with 53 random bits.
    double Unit() { return static_cast<double>((*this)() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t State_[4];
    std::uint32_t Half_ = 0;
    bool HasHalf_ = false;
};
