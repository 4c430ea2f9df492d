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
// multiplication. Not safe for concurrent callers.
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

    class TDrawSession;

    std::uint32_t Seed() const { return Seed_; }
    std::uint32_t SeedMark() const { return SeedMark_; }
    std::uint32_t Index() const { return Index_; }

private:
    std::uint32_t NextWordSlow();
    void Initialise(std::uint32_t seed);
    void GenerateBlock();

    std::uint32_t Seed_ = 0;
    std::uint32_t SeedMark_ = 0;
    std::uint32_t Index_ = Unseeded;
    TTickSource TickSource_;
    // The MT19937 state vector and the tempered outputs made from it.
    alignas(64) std::array<std::uint32_t, StateSize> Words_{};
    alignas(64) std::array<std::uint32_t, StateSize> Block_{};
};

// TDrawSession: the draws of a hot loop, without the per-draw checks.
//
// While a session is open nothing else may draw from or seed its source; it
// keeps the read position in a register and writes it back on `Pause` and on
// destruction. The outputs and the seeding rule are exactly those of
// `TRandomSource::DrawPicture`. Pause before running code that may draw
// itself (a progress step), `Resume` afterwards.
class TRandomSource::TDrawSession {
public:
    explicit TDrawSession(TRandomSource& source) : Source_(source) { Resume(); }
    ~TDrawSession()
    {
        if (Open_)
            Pause();
    }
    TDrawSession(const TDrawSession&) = delete;
    TDrawSession& operator=(const TDrawSession&) = delete;

    std::int32_t DrawPicture(std::int32_t n)
    {
        const std::uint32_t u = Index_ < Limit_ ? Block_[Index_++] : Refill();
        return static_cast<std::int32_t>((std::uint64_t{u} * static_cast<std::uint32_t>(n)) >> 32);
    }

    void Pause()
    {
        Source_.Index_ = Index_;
        Open_ = false;
    }

    void Resume()
    {
        Open_ = true;
        Index_ = Source_.Index_;
        // A pending seed sends the next draw through the seeding rule.
        Limit_ = Source_.Seed_ == Source_.SeedMark_ ? StateSize : 0;
    }

private:
    std::uint32_t Refill()
    {
        Source_.Index_ = Index_;
        const std::uint32_t u = Source_.NextWordSlow();
        Index_ = Source_.Index_;
        Limit_ = StateSize;
        return u;
    }

    TRandomSource& Source_;
    const std::uint32_t* const Block_ = Source_.Block_.data();
    std::uint32_t Index_ = 0;
    std::uint32_t Limit_ = 0;
    bool Open_ = false;
};

// The one record of the process, shared by every computation (also by one
// started from inside another's progress step). Never reset.
TRandomSource& ProcessRandomSource();
