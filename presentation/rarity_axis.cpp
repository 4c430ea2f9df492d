#include "presentation/rarity_axis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LowestTop = 2;
constexpr double HighestTop = 100;
constexpr double Headroom = 1.1;
// How far above the well-measured sections a section with too little data
// may still set the scale.
constexpr double SparseReach = 2;

} // namespace

double RarityAxisTop(const std::vector<TSectionRarity>& sections)
{
    double measured = LowestTop;
    for (const TSectionRarity& s : sections) {
        if (!s.EnoughData)
            continue;
        for (const double value : {s.Factor, s.FactorHigh}) {
            if (std::isfinite(value))
                measured = std::max(measured, value);
        }
    }
    double top = measured;
    for (const TSectionRarity& s : sections) {
        if (!s.EnoughData && std::isfinite(s.Factor))
            top = std::max(top, std::min(s.Factor, SparseReach * measured));
    }
    return std::min(top * Headroom, HighestTop);
}

bool ReachesAbove(const TSectionRarity& section, double top)
{
    // An infinite end reaches above too; NaN does not count.
    return section.FactorHigh > top || section.Factor > top;
}

TAxisTicks FactorTicks(double top, double length, double lineHeight)
{
    TAxisTicks ticks{0.1, 1};
    if (!(top > 0) || !(length > 0))
        return RoundTicks(top);
    while (ticks.Interval < top && ticks.Interval / top * length < 2 * lineHeight)
        ticks = CoarserTicks(ticks);
    return ticks;
}

int LabelStep(const std::vector<double>& widths, double length, double gap)
{
    const int count = static_cast<int>(widths.size());
    for (int step = 1; step < count; ++step) {
        const int shown = (count - 1) / step + 1;
        // The axis divides its length among the labels shown and its start.
        const double room = length / (shown + 1) - gap;
        bool fits = true;
        for (int i = 0; i < count && fits; i += step)
            fits = widths[static_cast<std::size_t>(i)] <= room;
        if (fits)
            return step;
    }
    return std::max(count, 1);
}
