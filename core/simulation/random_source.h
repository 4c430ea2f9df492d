// TRandomSource: the program's only source of randomness.
//
// One MT19937 generator (the published 32-bit Mersenne Twister with its
// standard parameters and output tempering), seeded from the single word
// `Seed` by the standard initialisation. After every seeding with seed s,
// `NextWord` hands out exactly the standard MT19937 sequence for s (the same
// as `std::mt19937{s}`), from its first output on.
//
// Seeding is lazy. `SeedFromClock` only stores a tick reading in `Seed`; the
// next draw notices that `Seed` differs from `SeedMark` (or that the
// generator was never seeded) and seeds. A seeding leaves the bitwise
// complement of the seed in both `Seed` and `SeedMark`, so a later seed equal
// to that complement goes unnoticed and the running sequence goes on.
//
// `DrawPicture(n)` maps one output u to the upper half of the 64-bit product
// u * n: picture numbers 0 .. n-1, and 0 for n = 0. It always consumes
// exactly one output and never rejects, so the tiny unevenness for an n that
// does not divide 2^32 is part of the sequence.
//
// Outputs are generated and tempered a whole block of 624 at a time and then
// handed out from the block; a draw is one table read and one
// multiplication. `Position` counts the outputs handed out since the last
// seeding, and `Discard` skips outputs without tempering them, so that a
// second generator can start in the middle of a sequence. Not safe for
// concurrent callers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

class TRandomSource {
public:
    static constexpr std::uint32_t StateSize = 624;
    // `Index` before the first seeding.
    static constexpr std::uint32_t Unseeded = StateSize + 1;

    using TTickSource = std::function<std::uint32_t()>;

    // The tick source defaults to the platform's millisecond counter; tests
    // and reproducible runs put in one of their own.
    TRandomSource();
    explicit TRandomSource(TTickSource tickSource);

    void SetTickSource(TTickSource tickSource);

    // Stores the tick reading in `Seed`. No draw, no seeding yet.
    void SeedFromClock();

    std::uint32_t NextWord()
    {
        if (Index_ < StateSize && Seed_ == SeedMark_) [[likely]]
            return Block_[Index_++];
        return NextWordSlow();
    }

    std::int32_t DrawPicture(std::int32_t n)
    {
        const std::uint64_t product =
            std::uint64_t{NextWord()} * static_cast<std::uint32_t>(n);
        return static_cast<std::int32_t>(product >> 32);
    }

    // Skips `count` outputs as if they had been drawn (seeding first where
    // a draw would).
    void Discard(std::uint64_t count);

    // Outputs handed out since the last seeding; 0 before the first one.
    std::uint64_t Position() const
    {
        return Index_ >= Unseeded ? 0 : Blocks_ * StateSize - (StateSize - Index_);
    }

    friend class TPictureDraws;

    std::uint32_t Seed() const { return Seed_; }
    std::uint32_t SeedMark() const { return SeedMark_; }
    std::uint32_t Index() const { return Index_; }

private:
    std::uint32_t NextWordSlow();
    // Seeds where the next draw would and makes sure that `Index_` points
    // at an output of the current block, without consuming it.
    void PrepareBlock();
    void Initialise(std::uint32_t seed);
    void GenerateBlock();

    std::uint32_t Seed_ = 0;
    std::uint32_t SeedMark_ = 0;
    std::uint32_t Index_ = Unseeded;
    // Blocks generated since the last seeding.
    std::uint64_t Blocks_ = 0;
    TTickSource TickSource_;
    // The MT19937 state vector and the tempered outputs made from it.
    alignas(64) std::array<std::uint32_t, StateSize> Words_{};
    alignas(64) std::array<std::uint32_t, StateSize> Block_{};
};

// The one record of the process, shared by every computation (also by one
// started from inside another's progress step). Never reset.
TRandomSource& ProcessRandomSource();
