// The planner window's inputs as texts, read and checked field by field.
//
// `ReadEntries` never throws for a user's text: every field that cannot be
// used yields a `TEntryProblem` naming the field (and the row of the rare
// pictures' table) with a German explanation, and the entries are usable
// only when there is no problem. The checks are those that make a plan
// computable: whole numbers read like the window's fields (`ReadField`),
// money and factors as decimals with a comma or a point, the counts within
// the album, a stop point within the publisher's cap.
//
// Empty texts mean "not given" where that makes sense: no packet price (no
// money figures), no order price or fee (0), no budget, no cap (the whole
// album). Every other empty field is a problem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TEntryField {
    Album,
    Packet,
    Owned,
    Friends,
    RareCount,
    RareFactor,
    PacketPrice,
    OrderPrice,
    OrderFee,
    Budget,
    Stop,
    Cap,
    Runs,
    Seed,
};

enum class TOrdering { Never, AtMissing, Cheapest };

struct TRareRowTexts {
    std::string Count;
    std::string Factor;
};

struct TEntryTexts {
    std::string Album = "980";
    std::string Packet = "7";
    std::string Owned = "0";
    std::string Friends = "1";
    std::vector<TRareRowTexts> Rare;
    std::string PacketPrice = "1,00";
    std::string OrderPrice;
    std::string OrderFee;
    std::string Budget;
    TOrdering Ordering = TOrdering::Never;
    std::string Stop;
    std::string Cap;
    std::string Runs = "10000";
    std::string Seed = "1";
};

struct TRareClass {
    std::int32_t Count = 0;
    double Factor = 1;
};

struct TEntries {
    std::int32_t Album = 0;
    std::int32_t Packet = 0;
    std::int32_t Owned = 0;
    std::int32_t Friends = 1;
    std::vector<TRareClass> Rare;
    std::optional<double> PacketPrice;
    double OrderPrice = 0;
    double OrderFee = 0;
    std::optional<double> Budget;
    TOrdering Ordering = TOrdering::Never;
    std::int32_t Stop = 0;  // with TOrdering::AtMissing
    std::int32_t Cap = 0;   // the whole album when not given
    std::int32_t Runs = 0;
    std::uint64_t Seed = 0;
};

struct TEntryProblem {
    TEntryField Field;
    std::string Message;
    int RareRow = -1;  // the table row for RareCount and RareFactor
};

struct TReadEntries {
    TEntries Entries;
    std::vector<TEntryProblem> Problems;
    bool Usable() const { return Problems.empty(); }
};

TReadEntries ReadEntries(const TEntryTexts& texts);

// A decimal with a comma or a point ("0,90", "0.90", "2", ",5"), blanks
// around it and an optional "€" after it allowed; nothing for anything else
// (thousands separators included). Negative numbers are read as such.
std::optional<double> ReadDecimal(const std::string& text);
