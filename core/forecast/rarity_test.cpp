#include "core/forecast/rarity_test.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Expected counts below this make the chi-square approximation unreliable.
constexpr double EnoughExpected = 5;
constexpr double Infinite = std::numeric_limits<double>::infinity();

double Upper(double chiSquare, int degreesOfFreedom)
{
    if (degreesOfFreedom < 1 || !(chiSquare > 0))
        return 1;
    const boost::math::chi_squared law(degreesOfFreedom);
    return std::clamp(static_cast<double>(boost::math::cdf(boost::math::complement(law, chiSquare))), 0.0, 1.0);
}

// The exact (Clopper-Pearson) 95 % interval of a share `drawn` of `total`.
struct TShareInterval {
    double Low = 0;
    double High = 1;
};

TShareInterval ShareInterval(std::int64_t drawn, std::int64_t total)
{
    TShareInterval share;
    const auto x = static_cast<double>(drawn);
    const auto n = static_cast<double>(total);
    if (drawn > 0)
        share.Low = boost::math::quantile(boost::math::beta_distribution<double>(x, n - x + 1), 0.025);
    if (drawn < total)
        share.High = boost::math::quantile(boost::math::beta_distribution<double>(x + 1, n - x), 0.975);
    return share;
}

// The factor of a section from its share p of the pictures drawn:
// f = p / (1 - p) * rest / section.
double FactorOfShare(double share, double sectionPictures, double restPictures)
{
    if (share >= 1)
        return Infinite;
    return share / (1 - share) * restPictures / sectionPictures;
}

// The chi-square contribution of an observed count against its expectation.
double Term(double observed, double expected)
{
    return expected > 0 ? (observed - expected) * (observed - expected) / expected : 0;
}

}  // namespace

// Holm's step-down adjustment over the tests that were made: the i-th
// smallest of m p-values is multiplied by m - i + 1, and the adjusted
// values are made non-decreasing in that order (capped at 1).
void AdjustForTests(TRarityReport& report)
{
    std::vector<double*> pValues;
    std::vector<double*> adjusted;
    for (TSectionRarity& section : report.Sections) {
        if (section.EnoughData) {
            pValues.push_back(&section.PValue);
            adjusted.push_back(&section.AdjustedPValue);
        }
    }
    if (report.EnoughData) {
        pValues.push_back(&report.PValue);
        adjusted.push_back(&report.AdjustedPValue);
    }
    // Two sections: each against the rest and the overall test are one
    // and the same comparison, so it counts once.
    if (report.Sections.size() == 2 && pValues.size() == 3)
        pValues.resize(1), adjusted.resize(1);
    const std::size_t tests = pValues.size();
    std::vector<std::size_t> order(tests);
    for (std::size_t i = 0; i < tests; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return *pValues[a] < *pValues[b]; });
    double running = 0;
    for (std::size_t rank = 0; rank < tests; ++rank) {
        const std::size_t i = order[rank];
        running = std::max(running, std::min(1.0, static_cast<double>(tests - rank) * *pValues[i]));
        *adjusted[i] = running;
    }
    report.Tests = static_cast<int>(tests);
    if (report.Sections.size() == 2 && tests == 1)
        report.AdjustedPValue = report.Sections[1].AdjustedPValue = report.Sections[0].AdjustedPValue;
    for (TSectionRarity& section : report.Sections) {
        if (!section.EnoughData)
            section.Verdict = TRarityVerdict::TooFew;
        else if (section.AdjustedPValue < RaritySignificance && section.FactorHigh < 1)
            section.Verdict = TRarityVerdict::Rarer;
        else if (section.AdjustedPValue < RaritySignificance && section.FactorLow > 1)
            section.Verdict = TRarityVerdict::MoreFrequent;
        else
            section.Verdict = TRarityVerdict::Unremarkable;
    }
}

const char* VerdictWord(TRarityVerdict verdict)
{
    switch (verdict) {
    case TRarityVerdict::Rarer:
        return "seltener";
    case TRarityVerdict::MoreFrequent:
        return "häufiger";
    case TRarityVerdict::Unremarkable:
        return "unauffällig";
    case TRarityVerdict::TooFew:
        break;
    }
    return "zu wenige Tüten";
}

TRarityReport TestRarity(const std::vector<TRaritySectionInput>& sections, std::int64_t packets)
{
    if (packets < 0)
        throw ERarityError("Die Zahl der Tüten darf nicht negativ sein");
    std::int64_t album = 0;
    std::int64_t drawn = 0;
    for (const TRaritySectionInput& section : sections) {
        if (section.Pictures < 1)
            throw ERarityError("Der Teil „" + section.Name + "“ braucht mindestens 1 Bild");
        if (section.Drawn < 0)
            throw ERarityError("Der Teil „" + section.Name + "“ kann nicht weniger als 0 Bilder haben");
        album += section.Pictures;
        drawn += section.Drawn;
    }

    TRarityReport report;
    report.Packets = packets;
    report.Drawn = drawn;
    report.DegreesOfFreedom = std::max(0, static_cast<int>(sections.size()) - 1);
    const auto total = static_cast<double>(drawn);
    bool overallEnough = sections.size() >= 2 && drawn > 0;
    for (const TRaritySectionInput& input : sections) {
        TSectionRarity section;
        section.Name = input.Name;
        section.Pictures = input.Pictures;
        section.Drawn = input.Drawn;
        const auto pictures = static_cast<double>(input.Pictures);
        const auto rest = static_cast<double>(album - input.Pictures);
        section.Expected = total * pictures / static_cast<double>(album);
        const double restExpected = total - section.Expected;
        const auto observed = static_cast<double>(input.Drawn);
        section.ChiSquare = Term(observed, section.Expected) + Term(total - observed, restExpected);
        section.EnoughData = section.Expected >= EnoughExpected && restExpected >= EnoughExpected;
        overallEnough = overallEnough && section.Expected >= EnoughExpected;
        report.ChiSquare += Term(observed, section.Expected);
        if (rest > 0 && drawn > 0) {
            section.PValue = Upper(section.ChiSquare, 1);
            section.Factor = FactorOfShare(observed / total, pictures, rest);
            const TShareInterval share = ShareInterval(input.Drawn, drawn);
            section.FactorLow = FactorOfShare(share.Low, pictures, rest);
            section.FactorHigh = FactorOfShare(share.High, pictures, rest);
        } else {
            // Nothing to compare with: no rest of the album, or nothing drawn.
            section.ChiSquare = 0;
            section.FactorHigh = Infinite;
        }
        report.Sections.push_back(std::move(section));
    }
    report.PValue = Upper(report.ChiSquare, report.DegreesOfFreedom);
    report.EnoughData = overallEnough;
    AdjustForTests(report);
    return report;
}

namespace {

// The packets to open beyond `report.Packets` until a section holding
// `share` of the album, and the rest beside it, both expect
// EnoughExpected pictures; -1 while no packet tells how full one is.
std::int64_t MorePackets(const TRarityReport& report, double share)
{
    if (report.Drawn <= 0 || report.Packets <= 0 || !(share > 0 && share < 1))
        return -1;
    const double pictures = EnoughExpected / std::min(share, 1 - share);
    const double perPacket = static_cast<double>(report.Drawn) / static_cast<double>(report.Packets);
    const double packets = std::ceil(pictures / perPacket - 1e-9);
    if (packets >= 9e18)
        return -1;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(packets) - report.Packets);
}

double AlbumShare(const TRarityReport& report, const TSectionRarity& section)
{
    double album = 0;
    for (const TSectionRarity& each : report.Sections)
        album += each.Pictures;
    return album > 0 ? section.Pictures / album : 0;
}

}  // namespace

std::int64_t MorePacketsNeeded(const TRarityReport& report)
{
    if (report.EnoughData || report.Sections.size() < 2)
        return 0;
    // Every section must expect enough; the smallest share decides.
    double smallest = 1;
    for (const TSectionRarity& section : report.Sections)
        smallest = std::min(smallest, AlbumShare(report, section));
    return MorePackets(report, smallest);
}

std::int64_t MorePacketsFor(const TRarityReport& report, const TSectionRarity& section)
{
    return MorePackets(report, AlbumShare(report, section));
}
