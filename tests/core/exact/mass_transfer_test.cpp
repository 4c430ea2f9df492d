/*
 * Checks the mass transfer, dot product and sum functions against reference results computed here
 * with plain loops. TTransfer builds the padded input and also the expected output, and the same
 * input goes to the plain and the vector function. Doubles are compared with EXPECT_EQ, so a
 * different order of additions can fail a test. A vector function that returns false is left
 * uncompared.
 */
#include "core/exact/mass_transfer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace MassTransferVariants;

// Awkward positive numbers of every size, the same on every run.
double Value(std::uint64_t& state)
{
    // Unsigned arithmetic wraps modulo 2^64, which this generator relies on; the caller's state
    // advances with each call.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits fit a double exactly and scale to [0, 1), then to between 1e-9 and about
    // 1e-3, so no value is 0.
    return static_cast<double>(state >> 11) * 0x1.0p-53 * 1e-3 + 1e-9;
}

constexpr std::size_t Pad = MassTransferPadding;

// A live range of `width` states with `count` diagonals, padded as the
// vector code needs: zeros around the mass, readable numbers around the
// diagonals.
struct TTransfer {
    std::vector<double> Mass;
    std::vector<std::vector<double>> Diagonals;
    // These point into the inner vectors' buffers, which stay in place when Diagonals grows
    // because its elements are moved. A copied TTransfer would still point into the original.
    std::vector<const double*> Pointers;

    TTransfer(std::size_t width, std::size_t count)
        : Mass(Pad + width + Pad, 0.0)
    {
        std::uint64_t state = width * 131 + count;
        for (std::size_t i = 0; i < width; ++i)
            Mass[Pad + i] = Value(state);
        for (std::size_t d = 0; d < count; ++d) {
            Diagonals.emplace_back(Pad + width + Pad);
            // The padding is filled too: a diagonal's padding then contributes nothing only
            // because the mass beside it is 0.
            for (double& g : Diagonals.back())
                g = Value(state);
            Pointers.push_back(Diagonals.back().data() + Pad);
        }
    }

    // The definition, term by term in the order of d.
    std::vector<double> Expected(std::size_t width, std::size_t count) const
    {
        std::vector<double> next(Pad + (count == 0 ? 0 : width + count - 1) + Pad, 0.0);
        // Writing o + 1 on the left avoids wrapping below zero when width and count are both 0.
        for (std::size_t o = 0; o + 1 < width + count; ++o) {
            for (std::size_t d = 0; d < count; ++d) {
                // Testing o >= d first keeps the unsigned difference from wrapping. With width 3
                // and count 2, o = 3 skips d = 0 and takes mass 2 times diagonal 1 at 2.
                if (o >= d && o - d < width)
                    next[Pad + o] += Mass[Pad + o - d] * Diagonals[d][Pad + o - d];
            }
        }
        return next;
    }
};

TEST(MassTransfer, VectorAndPlainCodeGiveTheDefinitionToTheLastBit)
{
    bool vectorRan = false;
    for (const std::size_t width : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 161}) {
        for (const std::size_t count : {0, 1, 2, 7, 8, 9, 11, 17}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", diagonals "
                         + std::to_string(count));
            const TTransfer transfer(width, count);
            const std::vector<double> expected = transfer.Expected(width, count);
            const std::size_t size = expected.size();

            std::vector<double> plain(size, 0.0);
            TransferMassPlain(transfer.Mass.data() + Pad, width, transfer.Pointers.data(), count,
                              plain.data() + Pad);
            EXPECT_EQ(plain, expected);

            std::vector<double> vector(size, 0.0);
            if (TransferMassVector(transfer.Mass.data() + Pad, width, transfer.Pointers.data(),
                                   count, vector.data() + Pad)) {
                vectorRan = true;
                EXPECT_EQ(vector, expected) << "the padding stays 0 and every sum is the same";
            }
        }
    }
    if (!vectorRan)
        GTEST_SKIP() << "this processor has no vector code for the transfer";
}

TEST(MassTransfer, SumsAddInTheDocumentedOrder)
{
    for (const std::size_t size : {0, 1, 3, 4, 5, 8, 13, 100}) {
        std::uint64_t state = size;
        std::vector<double> a(size);
        std::vector<double> b(size);
        for (std::size_t i = 0; i < size; ++i) {
            // Every third value is far larger, so that adding in another order tends to round
            // differently.
            a[i] = Value(state) * (i % 3 == 0 ? 1e8 : 1);
            b[i] = Value(state);
        }
        // Four interleaved partial sums, paired, then the rest in order.
        double dotLanes[4] = {0, 0, 0, 0};
        double sumLanes[4] = {0, 0, 0, 0};
        // Size 13 gives 12 here, leaving one element for the last loop.
        const std::size_t whole = size / 4 * 4;
        std::size_t i = 0;
        for (; i < whole; ++i) {
            dotLanes[i % 4] += a[i] * b[i];
            sumLanes[i % 4] += a[i];
        }
        double dot = (dotLanes[0] + dotLanes[1]) + (dotLanes[2] + dotLanes[3]);
        double sum = (sumLanes[0] + sumLanes[1]) + (sumLanes[2] + sumLanes[3]);
        for (; i < size; ++i) {
            dot += a[i] * b[i];
            sum += a[i];
        }
        EXPECT_EQ(DotProductPlain(a.data(), b.data(), size), dot) << size;
        EXPECT_EQ(SumPlain(a.data(), size), sum) << size;
        double vector = 0;
        if (DotProductVector(a.data(), b.data(), size, vector)) {
            EXPECT_EQ(vector, dot) << size;
        }
        if (SumVector(a.data(), size, vector)) {
            EXPECT_EQ(vector, sum) << size;
        }
    }
}

} // namespace
