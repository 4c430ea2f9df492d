/*
 * Writes the text report of a simulation into a memo, line by line, after emptying it. The mean is
 * calculated only when its line is due, so an error there leaves the lines before it in place.
 */
#include "presentation/report.h"

#include "core/errors.h"

#include <cstddef>

using std::to_string;

void ClearReport(TMemoLines& memo)
{
    memo.Clear();
}

std::int64_t RoundedMean(std::int64_t total, std::int32_t count)
{
    if (count == 0) {
        if (total == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    // Work on magnitudes so that the rounding is symmetric around zero.
    const bool negative = (total < 0) != (count < 0);
    // Subtracting from 0 in unsigned arithmetic also gives the magnitude of the smallest negative
    // value, which has no positive counterpart in the signed type.
    const std::uint64_t magnitude =
        total < 0 ? 0 - static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total);
    const std::uint64_t divisor = count < 0 ? 0 - static_cast<std::uint64_t>(std::int64_t{count})
                                            : static_cast<std::uint64_t>(count);
    std::uint64_t quotient = magnitude / divisor;
    // Rounds up from half the divisor on: 2089 / 2 gives 1044 remainder 1, and 2 >= 2 makes it
    // 1045. The remainder is below the divisor, at most 2^31, so doubling it cannot overflow.
    if (2 * (magnitude % divisor) >= divisor)
        ++quotient;
    const auto rounded = static_cast<std::int64_t>(quotient);
    return negative ? -rounded : rounded;
}

void WriteReport(TMemoLines& memo, const TSimulationInput& input, const TSimulationResult& result)
{
    ClearReport(memo);
    ForEachPacketCount(result.Histogram, [&memo](std::size_t packets, std::int32_t runs) {
        memo.Append(to_string(packets) + " Tüten: " + to_string(runs) + " mal");
    });
    memo.Append("");
    memo.Append(to_string(input.AlbumSize) + " Bilder pro Album");
    memo.Append(to_string(input.PacketSize) + " Bilder pro Tüte");
    memo.Append(to_string(input.RunCount) + " Simulationsdurchgänge");
    memo.Append("");
    // Throws for a run count of 0, before either of the last two lines is appended.
    const std::int64_t mean = RoundedMean(result.TotalPackets, input.RunCount);
    memo.Append("Im Mittel " + to_string(mean) + " Tüten bis Album voll");
    memo.Append("Häufigster Wert: " + to_string(result.ModePackets) + " Tüten ("
                + to_string(result.ModeCount) + "-mal)");
}
