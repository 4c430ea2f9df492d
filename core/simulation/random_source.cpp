#include "core/simulation/random_source.h"

#include "core/simulation/tick_counter.h"
#include "core/simulation/vector_clones.h"

#include <utility>

namespace {

constexpr std::uint32_t N = TRandomSource::StateSize;
constexpr std::uint32_t M = 397;
constexpr std::uint32_t MatrixA = 0x9908b0dfU;
constexpr std::uint32_t UpperMask = 0x80000000U;
constexpr std::uint32_t LowerMask = 0x7fffffffU;

inline std::uint32_t Twist(std::uint32_t current, std::uint32_t next, std::uint32_t far)
{
    const std::uint32_t y = (current & UpperMask) | (next & LowerMask);
    return far ^ (y >> 1) ^ ((0U - (y & 1U)) & MatrixA);
}

// The block loops are written without data-dependent branches so that the
// compiler vectorises them. The twist is inlined into each clone, so that
// it is vectorised for that clone's processor.
[[gnu::always_inline]] inline void TwistWords(std::uint32_t* __restrict words)
{
    // words[i + M] is read before it is rewritten in the first loop; in the
    // second, words[i + M - N] lies N - M = 227 words back, further than any
    // vector is wide.
    for (std::uint32_t i = 0; i < N - M; ++i)
        words[i] = Twist(words[i], words[i + 1], words[i + M]);
    for (std::uint32_t i = N - M; i < N - 1; ++i)
        words[i] = Twist(words[i], words[i + 1], words[i + M - N]);
    words[N - 1] = Twist(words[N - 1], words[0], words[M - 1]);
}

SAMMELBILDER_CLONES
void TwistBlock(std::uint32_t* __restrict words)
{
    TwistWords(words);
}

// The twist and the tempering in one call, so that the tempering finds the
// new words still at hand.
SAMMELBILDER_CLONES
void GenerateAndTemper(std::uint32_t* __restrict words, std::uint32_t* __restrict out)
{
    TwistWords(words);
    for (std::uint32_t i = 0; i < N; ++i) {
        std::uint32_t y = words[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680U;
        y ^= (y << 15) & 0xefc60000U;
        y ^= y >> 18;
        out[i] = y;
    }
}

} // namespace

TRandomSource::TRandomSource() : TickSource_(PlatformTickCount) {}

TRandomSource::TRandomSource(TTickSource tickSource) : TickSource_(std::move(tickSource)) {}

void TRandomSource::SetTickSource(TTickSource tickSource)
{
    TickSource_ = std::move(tickSource);
}

void TRandomSource::SeedFromClock()
{
    Seed_ = TickSource_();
}

std::uint32_t TRandomSource::NextWordSlow()
{
    PrepareBlock();
    return Block_[Index_++];
}

void TRandomSource::PrepareBlock()
{
    if (Seed_ != SeedMark_ || Index_ >= Unseeded) {
        Initialise(Seed_);
        Seed_ = ~Seed_;
        SeedMark_ = Seed_;
        Index_ = StateSize;
        Blocks_ = 0;
    }
    if (Index_ == StateSize) {
        GenerateBlock();
        Index_ = 0;
    }
}

void TRandomSource::Discard(std::uint64_t count)
{
    if (count == 0)
        return;
    PrepareBlock();
    const std::uint64_t left = StateSize - Index_;
    if (count < left) {
        Index_ += static_cast<std::uint32_t>(count);
        return;
    }
    count -= left;
    // Whole blocks whose outputs are all skipped need no tempering.
    for (; count >= StateSize; count -= StateSize) {
        TwistBlock(Words_.data());
        ++Blocks_;
    }
    Index_ = StateSize;
    if (count > 0) {
        GenerateBlock();
        Index_ = static_cast<std::uint32_t>(count);
    }
}

void TRandomSource::Initialise(std::uint32_t seed)
{
    Words_[0] = seed;
    for (std::uint32_t i = 1; i < N; ++i) {
        const std::uint32_t previous = Words_[i - 1];
        Words_[i] = 1812433253U * (previous ^ (previous >> 30)) + i;
    }
}

void TRandomSource::GenerateBlock()
{
    GenerateAndTemper(Words_.data(), Block_.data());
    ++Blocks_;
}

TRandomSource& ProcessRandomSource()
{
    static TRandomSource source;
    return source;
}
