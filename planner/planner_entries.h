// The planner window's inputs as texts, read into a plan input.
//
// `ReadEntries` never throws for a user's text. Every field that cannot be
// used yields a `TEntryProblem` naming the field (and the row of the rare
// pictures' table) with a German explanation; the plan input is usable only
// when there is none. Reading comes first: whole numbers and decimals as a
// German writes them (`ReadGermanWhole`, `ReadGermanNumber`: "1.000" is a
// thousand, "0,90" and "0.90" are decimals; a trailing "€" is allowed after
// money and factors), the seed as a decimal number from
// 0 to 18446744073709551615. Once every text reads, the planning library's
// own checks (`ValidatePlanInput`) judge the values, so the window accepts
// the values that the companion accepts (and blanks around a text, and a
// trailing "€", besides).
//
// Empty texts mean "not given" where the plan allows it: a price, the fee,
// the budget, the publisher's cap (then the whole album). Every other empty
// field is a problem.
#pragma once

#include "core/planning/plan.h"

#include <optional>
#include <string>
#include <string_view>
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

struct TRareRowTexts {
    std::string Count;
    std::string Factor;
};

struct TEntryTexts {
    std::string Album;
    std::string Packet;
    std::string Owned;
    std::string Friends;
    std::vector<TRareRowTexts> Rare;
    std::string PacketPrice;
    std::string OrderPrice;
    std::string OrderFee;
    std::string Budget;
    TOrderMode Ordering = TOrderMode::None;
    std::string Stop;
    std::string Cap;
    std::string Runs;
    std::string Seed;
};

struct TEntryProblem {
    TEntryField Field;
    std::string Message;  // German, without a final period
    int RareRow = -1;     // for RareCount and RareFactor: the row, or -1 for every row
};

struct TReadEntries {
    TPlanInput Input;
    std::vector<TEntryProblem> Problems;
    bool Usable() const { return Problems.empty(); }
};

TReadEntries ReadEntries(const TEntryTexts& texts);

// One money (or factor) text as `ReadEntries` reads it: blanks around and
// a trailing "€" allowed; nothing for an empty text or one that does not
// read.
std::optional<double> ReadMoneyText(std::string_view text);
