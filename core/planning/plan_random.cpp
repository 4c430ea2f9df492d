#include "core/planning/plan_random.h"

namespace {

std::uint64_t RotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

}  // namespace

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
    TSplitMix64 mixStream(mixSeed() ^ stream);
    TSplitMix64 fill(mixStream());
    for (std::uint64_t& word : State_)
        word = fill();
}

TPlanRandom::result_type TPlanRandom::operator()()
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

std::uint32_t TPlanRandom::Below(std::uint32_t bound)
{
    // Lemire's multiply-and-reject on 32 random bits.
    std::uint64_t product = ((*this)() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = ((*this)() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

double TPlanRandom::Unit()
{
    return static_cast<double>((*this)() >> 11) * 0x1.0p-53;
}
