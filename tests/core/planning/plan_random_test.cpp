/*
 * Pins the random generators to fixed outputs and checks the properties that callers build on. The
 * scalar generator is tested from a given state, then from a seed and a stream, then through its
 * draws of bounded integers and of fractions. The lanes hold many 32-bit generators side by side
 * in the arrays S0 to S3; NextWords fills one block of words and advances that state. Seeding the
 * lanes draws on a scalar generator, so a seed and a stream fix the whole block.
 */
#include "core/planning/plan_lanes.h"
#include "core/planning/plan_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

TEST(PlanRandom, SplitMix64KnownAnswersFromZero)
{
    // SplitMix64 adds its increment before it mixes, so a seed of zero still gives a nonzero first
    // word.
    TSplitMix64 mix(0);
    EXPECT_EQ(mix(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(mix(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(mix(), 0x06C45D188009454FULL);
}

TEST(PlanRandom, XoshiroKnownAnswersFromOneTwoThreeFour)
{
    // The array is the state itself, not a seed. The first output is rotl(2 * 5, 7) * 9 = 1280 * 9
    // = 11520; the step then leaves the second state word at 2 ^ (3 ^ 1) = 0, which is why the
    // next output is 0.
    TPlanRandom random(std::array<std::uint64_t, 4>{1, 2, 3, 4});
    EXPECT_EQ(random(), 11520ULL);
    EXPECT_EQ(random(), 0ULL);
    EXPECT_EQ(random(), 1509978240ULL);
    EXPECT_EQ(random(), 1215971899390074240ULL);
}

TEST(PlanRandom, SameSeedAndStreamSameNumbersOtherwiseDifferent)
{
    const auto first = [](std::uint64_t seed, std::uint64_t stream) {
        TPlanRandom random(seed, stream);
        std::vector<std::uint64_t> words;
        for (int i = 0; i < 4; ++i)
            words.push_back(random());
        return words;
    };
    EXPECT_EQ(first(7, 3), first(7, 3));
    // The set merges equal sequences, so 16 entries mean that no two pairs coincide. Mixing seed
    // and stream by a plain sum would fail, as (1, 2) and (2, 1) would then be equal.
    std::set<std::vector<std::uint64_t>> distinct;
    for (std::uint64_t seed = 0; seed < 4; ++seed)
        for (std::uint64_t stream = 0; stream < 4; ++stream)
            distinct.insert(first(seed, stream));
    EXPECT_EQ(distinct.size(), 16u);
}

TEST(PlanRandom, BelowStaysInRangeAndHitsEveryValueEvenly)
{
    TPlanRandom random(1, 0);
    EXPECT_EQ(random.Below(1), 0u);
    std::array<int, 7> counts{};
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) {
        const std::uint32_t x = random.Below(7);
        // Must end the test on failure, as x indexes the seven counters next.
        ASSERT_LT(x, 7u);
        ++counts[x];
    }
    // Each value is expected 10000 times with a deviation of sqrt(70000 * 1/7 * 6/7), so 500 is
    // more than five deviations; the fixed seed makes the outcome repeatable.
    for (const int count : counts)
        EXPECT_NEAR(count, draws / 7, 5 * 100);  // sd about 92
    for (int i = 0; i < 1000; ++i) {
        const double u = random.Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

// Every lane is the published xoshiro128**, whatever the others hold; the
// first outputs from the state (1, 2, 3, 4) as the published algorithm
// gives them.
TEST(PlanLanes, EveryLaneIsXoshiro128StarStar)
{
    TPlanLanes lanes;
    // Only lane 5 gets the state with known outputs. The others hold different values, so anything
    // leaking between lanes would change its words.
    for (std::uint32_t l = 0; l < TPlanLanes::Lanes; ++l) {
        lanes.S0[l] = l == 5 ? 1 : l + 100;
        lanes.S1[l] = l == 5 ? 2 : l + 200;
        lanes.S2[l] = l == 5 ? 3 : l + 300;
        lanes.S3[l] = l == 5 ? 4 : l + 400;
    }
    std::vector<std::uint32_t> words(2 * TPlanLanes::Words);
    NextWords(lanes, words.data());
    NextWords(lanes, words.data() + TPlanLanes::Words);
    // The last two come from the second block: the state carries over.
    const std::uint32_t expected[] = {11520,      0,          5927040,    70819200,   2031721883,
                                      1637235492, 1287239034, 3734860849, 3729100597, 4258142804};
    // A block is laid out round by round, one word per lane, so word k of lane 5 lies at k * Lanes
    // + 5.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(words[k * TPlanLanes::Lanes + 5], expected[k]) << k;
}

TEST(PlanLanes, SeededFromTheRunsGeneratorOnlyAndNeverZero)
{
    const auto block = [](std::uint64_t seed, std::uint64_t stream) {
        TPlanRandom random(seed, stream);
        TPlanLanes lanes;
        lanes.Seed(random);
        // The OR is zero only if all four state words are. Xoshiro never leaves that state and
        // would return 0 forever.
        for (std::size_t l = 0; l < TPlanLanes::Lanes; ++l)
            EXPECT_NE(lanes.S0[l] | lanes.S1[l] | lanes.S2[l] | lanes.S3[l], 0u);
        std::vector<std::uint32_t> words(TPlanLanes::Words);
        NextWords(lanes, words.data());
        return words;
    };
    EXPECT_EQ(block(7, 3), block(7, 3));
    EXPECT_NE(block(7, 3), block(7, 4));
    EXPECT_NE(block(8, 3), block(7, 3));
    // The lanes differ from one another.
    const std::vector<std::uint32_t> words = block(1, 1);
    // The first Lanes words are one output from each lane; two lanes with the same state would
    // repeat a word and shrink the set.
    std::set<std::uint32_t> firstRound(words.begin(), words.begin() + TPlanLanes::Lanes);
    EXPECT_EQ(firstRound.size(), TPlanLanes::Lanes);
}
