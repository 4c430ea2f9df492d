/*
 * Checks that DistinctDraws accepts a packet exactly when its first pictures all differ and none
 * is "no picture". Both tests start from the same eight different numbers and send them through
 * Distinct, which turns a run-time count into the template argument. The first changes only slots
 * after the packet and expects true; the second spoils one slot inside it and expects false.
 */
#include "core/planning/distinct_draws.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t None = 980;

// DistinctDraws for a count known only at run time.
template <std::int32_t... Counts>
bool DistinctFor(std::int32_t count, const std::uint32_t* drawn,
                 std::integer_sequence<std::int32_t, Counts...>)
{
    bool distinct = false;
    // The comma yields true on a match whatever the check returned, so || stops there and the
    // answer travels in distinct. With count 3, Counts 0 and 1 give false and Counts 2 calls
    // DistinctDraws<3>. A count that matches nothing leaves distinct false.
    static_cast<void>(((count == Counts + 1 ? (distinct = DistinctDraws<Counts + 1>(drawn, None), true)
                                             : false)
                       || ...));
    return distinct;
}

bool Distinct(std::int32_t count, const std::array<std::uint32_t, 8>& drawn)
{
    return DistinctFor(count, drawn.data(), std::make_integer_sequence<std::int32_t, DistinctDrawsUpTo>());
}

// Eight different pictures, lanes beyond a count included.
std::array<std::uint32_t, 8> Different()
{
    return {0, 979, 17, 512, 3, 978, 64, 1};
}

}  // namespace

TEST(DistinctDraws, DifferentPicturesAreAPacketWhateverLiesPastIt)
{
    if (!DistinctDrawsInVectors)
        GTEST_SKIP() << "no vector types: every packet goes slot by slot";
    for (std::int32_t count = 1; count <= DistinctDrawsUpTo; ++count) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(Distinct(count, Different()));
        // Past the packet: a repeat of its first picture, "no picture", the
        // numbers the check itself puts there.
        for (const std::uint32_t past : {Different()[0], None, ~std::uint32_t{7}, ~std::uint32_t{0}}) {
            auto drawn = Different();
            for (std::int32_t k = count; k < 8; ++k)
                drawn[static_cast<std::size_t>(k)] = past;
            EXPECT_TRUE(Distinct(count, drawn)) << past;
        }
    }
}

TEST(DistinctDraws, EveryPairThatRepeatsAndEveryNoPictureIsSeen)
{
    for (std::int32_t count = 1; count <= DistinctDrawsUpTo; ++count) {
        for (std::int32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(testing::Message() << count << " pictures, slot " << i);
            auto drawn = Different();
            drawn[static_cast<std::size_t>(i)] = None;
            EXPECT_FALSE(Distinct(count, drawn));
            for (std::int32_t j = i + 1; j < count; ++j) {
                // Start afresh, so that neither None nor an earlier repeat remains and the one
                // pair i, j alone decides.
                drawn = Different();
                drawn[static_cast<std::size_t>(j)] = drawn[static_cast<std::size_t>(i)];
                EXPECT_FALSE(Distinct(count, drawn)) << "repeated in slot " << j;
            }
        }
    }
}
