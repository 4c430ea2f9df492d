// Whether some pictures turn up less often than others, judged from the
// packets a collector (and friends) opened.
//
// Under equal odds every picture is in a packet with the same chance, so a
// section's share of all pictures drawn should match its share of the
// album. A chi-square test per section (the section against the rest, one
// degree of freedom) and over all sections, with p-values from Boost.Math;
// each section's factor (how many times as often as the rest) is estimated
// with a 95 % interval from the exact (Clopper-Pearson) interval of its
// share. Pictures within one packet are distinct, which makes the counts
// vary slightly less than the test assumes: it errs on the side of calm.
//
// An album of 50 sections tested one by one at 5 % would find a "rare"
// section in most albums by chance alone. The sections' tests and the
// overall test therefore form one family whose p-values are adjusted by
// Holm's step-down method: the chance that equal odds raise any alarm at
// all stays at 5 %. A section is called rarer or more frequent only when
// its adjusted p-value is below 5 % and its 95 % interval leaves out 1.
#pragma once

#include "core/errors.h"

#include <cstdint>
#include <string>
#include <vector>

// Sections or counts that cannot be tested: the message says why.
class ERarityError : public Exception {
public:
    using Exception::Exception;
};

struct TRaritySectionInput {
    std::string Name;            // as the collector knows it ("MEX 1-20")
    std::int32_t Pictures = 0;   // pictures in the section
    std::int64_t Drawn = 0;      // pictures of this section found in the packets
};

// What the report says of a section.
enum class TRarityVerdict {
    Rarer,         // "seltener"
    MoreFrequent,  // "häufiger"
    Unremarkable,  // "unauffällig"
    TooFew,        // "zu wenige Tüten": expected counts too small to test
};

// The verdict's word as the JSON output gives it.
const char* VerdictWord(TRarityVerdict verdict);

struct TSectionRarity {
    std::string Name;
    std::int32_t Pictures = 0;
    std::int64_t Drawn = 0;
    double Expected = 0;     // under equal odds
    double ChiSquare = 0;
    double PValue = 1;
    double AdjustedPValue = 1;  // for the number of tests made (Holm)
    TRarityVerdict Verdict = TRarityVerdict::TooFew;
    double Factor = 1;       // estimated, relative to the rest of the album
    double FactorLow = 0;    // 95 % interval
    double FactorHigh = 0;   // may be infinite when nothing else was drawn
    bool EnoughData = false; // expected counts of at least 5 on both sides
};

struct TRarityReport {
    std::int64_t Packets = 0;
    std::int64_t Drawn = 0;   // pictures in all packets
    std::vector<TSectionRarity> Sections;
    double ChiSquare = 0;     // over all sections
    int DegreesOfFreedom = 0;
    double PValue = 1;
    double AdjustedPValue = 1;  // for the number of tests made (Holm)
    bool EnoughData = false;
    int Tests = 0;              // the sections with enough data, and the overall test
};

// Tests the counts of `packets` opened packets. A single section, or
// nothing drawn, has nothing to compare: p-values 1, factor 1 with the
// interval 0 to infinity, and not EnoughData. Throws ERarityError for a
// section without pictures, a negative count or negative packets.
TRarityReport TestRarity(const std::vector<TRaritySectionInput>& sections, std::int64_t packets);

// Sets the adjusted p-values of the sections with enough data and of the
// overall test (when it has enough data), the number of tests and every
// section's verdict. TestRarity calls it.
void AdjustForTests(TRarityReport& report);

// Roughly how many more packets, as full as those opened so far, give
// every section EnoughData: 0 when they already have it (or there is only
// one section), -1 when no packet has been opened yet to tell.
std::int64_t MorePacketsNeeded(const TRarityReport& report);
// The packets to open beyond `report.Packets` until `section` and the
// rest beside it both expect enough pictures to test (at least 1 packet,
// also when they already do); -1 while no packet tells how full one is.
std::int64_t MorePacketsFor(const TRarityReport& report, const TSectionRarity& section);

// The level below which an adjusted p-value raises an alarm.
constexpr double RaritySignificance = 0.05;
