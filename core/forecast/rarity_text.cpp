/*
 * Turns a finished rarity report into German sentences: a line for each section, one sentence over
 * all of them, and a note on the adjustment when several tests were made. The text only reads the
 * report, so verdicts and adjusted p-values must be set before RarityText is called. Where data
 * are too few, the number of further packets comes from MorePacketsFor for a section and
 * MorePacketsNeeded for the whole.
 */
#include "core/forecast/rarity_text.h"

#include "core/text/decimal_text.h"

#include <cmath>

namespace {

std::string FactorText(double factor)
{
    return std::isfinite(factor) ? DecimalText(factor, 2) : "unbegrenzt";
}

std::string PText(double p)
{
    // Three decimals cannot show a value such as 0.0004, so small ones are given as a bound.
    if (p < 0.001)
        return "p < 0,001";
    return "p = " + DecimalText(p, 3);
}

std::string TooFewText(std::int64_t more)
{
    // A negative count means that no packet tells how full one is, so the sentence leaves out the
    // estimate.
    if (more < 0)
        return "Noch zu wenige Tüten, um das zu sagen";
    return "Noch zu wenige Tüten, um das zu sagen (etwa " + (more == 1 ? std::string("1 weitere Tüte") : std::to_string(more) + " weitere")
           + " nötig)";
}

std::string PText(double p, double adjusted)
{
    return PText(p) + ", berichtigt " + (adjusted < 0.001 ? "< 0,001" : DecimalText(adjusted, 3));
}

std::string SectionText(const TRarityReport& report, const TSectionRarity& section)
{
    // TooFew is also the verdict a section starts with, so one that AdjustForTests has not judged
    // ends here too.
    if (section.Verdict == TRarityVerdict::TooFew || !section.EnoughData)
        return section.Name + ": " + TooFewText(MorePacketsFor(report, section)) + ".";
    std::string verdict;
    if (section.Verdict == TRarityVerdict::Rarer)
        verdict = " kommt seltener vor";
    else if (section.Verdict == TRarityVerdict::MoreFrequent)
        verdict = " kommt häufiger vor";
    else
        verdict = " kommt nicht erkennbar seltener oder häufiger vor";
    return section.Name + verdict + ": etwa " + FactorText(section.Factor)
           + "-mal so oft wie die übrigen (95 %: " + FactorText(section.FactorLow) + " bis "
           + FactorText(section.FactorHigh) + "), " + PText(section.PValue, section.AdjustedPValue) + ".";
}

// What the adjusted p-values mean, in words.
std::string AdjustmentText(const TRarityReport& report)
{
    // Holm's method leaves a single p-value as it is, so there is nothing to explain.
    if (report.Tests < 2)
        return {};
    return "\nBerichtigt für " + std::to_string(report.Tests)
           + " Prüfungen zugleich (Holm): Bei gleichen Chancen schlägt der Zufall allein in "
             "höchstens etwa 5 % der Alben irgendwo Alarm.";
}

}  // namespace

std::string RarityText(const TRarityReport& report)
{
    if (report.Sections.size() < 2)
        return "Das Album hat nur einen Teil, es gibt nichts zu vergleichen.";
    std::string text;
    for (const TSectionRarity& section : report.Sections)
        text += SectionText(report, section) + "\n";
    // Asked before the p-value: its default of 1 would otherwise read as a finding of equal odds.
    if (!report.EnoughData)
        text += "Insgesamt: " + TooFewText(MorePacketsNeeded(report)) + ".";
    else if (report.AdjustedPValue < RaritySignificance)
        text += "Insgesamt kommen die Teile unterschiedlich oft vor, "
                + PText(report.PValue, report.AdjustedPValue) + ".";
    else
        text += "Insgesamt kein Hinweis, dass ein Teil seltener oder häufiger vorkommt, "
                + PText(report.PValue, report.AdjustedPValue) + ".";
    return text + AdjustmentText(report);
}
