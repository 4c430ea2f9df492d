/*
 * Checks TRandomSource against std::mt19937 and against fixed numbers. SeedFromClock only stores a
 * tick as the seed; the next draw or skip starts that seed's sequence and leaves its complement in
 * both Seed and SeedMark. FixedTick and TickSequence stand in for the clock, so each test knows
 * its seeds. Tests that compare two streams have to take equally many outputs from both, since one
 * draw more or less shifts everything after it.
 */
#include "tests/support/fixed_tick.h"
#include "core/simulation/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(TRandomSource& source, std::int32_t n, std::size_t count)
{
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(source.DrawPicture(n));
    return out;
}

// Five outputs are compared and the loop drops 9,994 more (i from 6 to 9999), so the last check
// reads output number 10,000.
TEST(RandomSource, KnownOutputsForSeed5489)
{
    TRandomSource source(FixedTick(5489));
    source.SeedFromClock();
    const std::vector<std::uint32_t> first = {3499211612U, 581869302U, 3890346734U, 3586334585U,
                                              545404204U};
    for (const std::uint32_t expected : first)
        EXPECT_EQ(source.NextWord(), expected);
    for (int i = 6; i < 10000; ++i)
        source.NextWord();
    EXPECT_EQ(source.NextWord(), 4123659995U);
}

// A picture is the output scaled to 0..n-1 by (u * n) >> 32. The first output, 3499211612, is
// about 0.8147 of 2^32: times 980 that gives picture 798, times 5 it gives 4.
TEST(RandomSource, KnownPictureDraws)
{
    TRandomSource source(FixedTick(5489));
    source.SeedFromClock();
    EXPECT_EQ(Draws(source, 980, 10),
              (std::vector<std::int32_t>{798, 132, 887, 818, 124, 949, 895, 216, 619, 302}));

    TRandomSource again(FixedTick(5489));
    again.SeedFromClock();
    EXPECT_EQ(Draws(again, 5, 12), (std::vector<std::int32_t>{4, 0, 4, 4, 0, 4, 4, 1, 3, 1, 0, 2}));
}

TEST(RandomSource, MatchesStandardGeneratorOverLongStreams)
{
    for (const std::uint32_t seed : {0U, 1U, 5489U, 123456789U, 0xFFFFFFFFU}) {
        TRandomSource source(FixedTick(seed));
        source.SeedFromClock();
        std::mt19937 reference(seed);
        // The state is renewed in blocks of 624 outputs, so 3,137 outputs cross five block ends
        // and go 17 into the sixth block.
        for (int i = 0; i < 5 * 624 + 17; ++i) {
            const std::uint32_t expected = reference();
            ASSERT_EQ(source.NextWord(), expected) << "seed " << seed << ", output " << i;
        }
        // Far into the stream, every mapping of the same output agrees.
        reference.discard(100000);
        for (int i = 0; i < 100000; ++i)
            source.NextWord();
        for (const std::int32_t n : {980, 7, 1, 0, 2147483647}) {
            // Held in 64 bits because the product with n needs them: with n = 2147483647 it comes
            // close to 2^63, and a 32-bit product would lose the high half that is the picture.
            const std::uint64_t u = reference();
            EXPECT_EQ(source.DrawPicture(n), static_cast<std::int32_t>((u * std::uint64_t(n)) >> 32));
        }
    }
}

TEST(RandomSource, FirstDrawOfTheProcessSeedsEvenWithoutStoredSeed)
{
    TRandomSource source(FixedTick(777));
    EXPECT_EQ(source.Index(), TRandomSource::Unseeded);
    EXPECT_EQ(source.Seed(), 0U);
    EXPECT_EQ(source.SeedMark(), 0U);
    // Seed equals SeedMark, yet the never-seeded generator seeds from 0.
    EXPECT_EQ(source.NextWord(), std::mt19937(0)());
    EXPECT_EQ(source.Seed(), 0xFFFFFFFFU);
    EXPECT_EQ(source.SeedMark(), 0xFFFFFFFFU);
}

TEST(RandomSource, SeedingIsLazyAndLeavesTheComplement)
{
    TRandomSource source(FixedTick(5489));
    source.SeedFromClock();
    EXPECT_EQ(source.Seed(), 5489U);
    EXPECT_EQ(source.SeedMark(), 0U);
    EXPECT_EQ(source.Index(), TRandomSource::Unseeded);
    source.NextWord();
    EXPECT_EQ(source.Seed(), 4294961806U);
    EXPECT_EQ(source.SeedMark(), 4294961806U);
    EXPECT_EQ(source.Index(), 1U);
}

// A stored tick starts a new sequence only if it differs from SeedMark. After the first draw from
// 5489 the mark is 4294961806, so that very tick changes nothing, while 5489 differs from it and
// restarts.
TEST(RandomSource, StoredComplementContinuesOtherSeedsRestart)
{
    std::mt19937 reference(5489);
    std::vector<std::uint32_t> expected(700);
    for (auto& value : expected)
        value = reference();

    TRandomSource source(TickSequence({5489, 4294961806U, 5489}));
    source.SeedFromClock();
    for (int i = 0; i < 650; ++i)
        ASSERT_EQ(source.NextWord(), expected[static_cast<std::size_t>(i)]);
    source.SeedFromClock(); // the complement: goes unnoticed
    EXPECT_EQ(source.NextWord(), expected[650]);
    source.SeedFromClock(); // 5489 again: a fresh start, however far the sequence got
    EXPECT_EQ(source.NextWord(), expected[0]);
    EXPECT_EQ(source.NextWord(), expected[1]);
}

// n runs through 0, 1 and 980. If a draw with n = 0 or 1 took no output, the mixed stream would
// fall behind the plain one and the next 980 draw would differ.
TEST(RandomSource, EveryDrawConsumesOneOutputWhateverN)
{
    TRandomSource plain(FixedTick(42));
    plain.SeedFromClock();
    TRandomSource mixed(FixedTick(42));
    mixed.SeedFromClock();
    for (int i = 0; i < 1300; ++i) {
        const std::int32_t n = (i % 3 == 0) ? 0 : (i % 3 == 1) ? 1 : 980;
        const std::int32_t picture = mixed.DrawPicture(n);
        const std::int32_t reference = plain.DrawPicture(980);
        if (n == 980)
            ASSERT_EQ(picture, reference);
        else
            ASSERT_EQ(picture, 0) << "n = " << n;
    }
}

} // namespace

namespace {

// Skipping outputs lands where drawing them one by one would, from any
// point of a block and across block ends, also straight after a seed.
TEST(RandomSource, DiscardAndPositionFollowTheStandardSequence)
{
    // Lengths just below, at and above one block (624) and two blocks (1248), where an error of
    // one in the index would show, and one that spans many blocks.
    const std::vector<std::uint64_t> skips = {0, 1, 622, 623, 624, 625, 1247, 1248, 1249, 100003};
    for (const std::uint64_t first : {0ULL, 1ULL, 623ULL, 624ULL, 5000ULL}) {
        for (const std::uint64_t skip : skips) {
            SCOPED_TRACE("drawn " + std::to_string(first) + ", skipped " + std::to_string(skip));
            TRandomSource source(FixedTick(2026));
            source.SeedFromClock();
            EXPECT_EQ(source.Position(), 0U);
            for (std::uint64_t i = 0; i < first; ++i)
                source.NextWord();
            EXPECT_EQ(source.Position(), first);
            source.Discard(skip);
            EXPECT_EQ(source.Position(), first + skip);
            std::mt19937 reference(2026);
            reference.discard(first + skip);
            EXPECT_EQ(source.NextWord(), reference());
            EXPECT_EQ(source.NextWord(), reference());
            EXPECT_EQ(source.Position(), first + skip + 2);
        }
    }
}

// Skipping before seeding would move on in the sequence of seed 1, and the next draw would then
// return the first output of seed 2 instead of number 700, counted from 0.
TEST(RandomSource, DiscardSeedsAPendingSeedFirst)
{
    TRandomSource source(TickSequence({1, 2}));
    source.SeedFromClock();
    source.Discard(10);
    source.SeedFromClock(); // a new seed: the next skip starts its sequence
    source.Discard(700);
    std::mt19937 reference(2);
    reference.discard(700);
    EXPECT_EQ(source.NextWord(), reference());
    EXPECT_EQ(source.Seed(), ~2U);
}

} // namespace
