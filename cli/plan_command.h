// The plan command: the collector's questions (money, the cheapest point to
// stop buying, friends who swap, rare pictures) answered by the planning
// library (see core/planning/plan.h), per collector.
//
// Numbers are read as a German writes them (core/planning/german_number.h):
// whole numbers with or without thousands points ("1.000") or in any form
// the window's fields take, money and factors with a decimal comma or a
// decimal point ("0,90", "0.90", "1.000,50"); the errors are German.
#pragma once

#include "cli/output_format.h"
#include "core/planning/plan.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct TPlanOptions {
    std::string Album = "980";
    std::string Packet = "7";
    std::string Owned = "0";
    std::string Friends = "1";
    std::vector<std::string> Rare;  // COUNT:FACTOR each
    std::optional<std::string> OrderLast;
    bool OrderCheapest = false;
    std::optional<std::string> OrderCap;
    std::optional<std::string> PacketPrice;
    std::optional<std::string> OrderPrice;
    std::optional<std::string> OrderFee;
    std::optional<std::string> Budget;
    std::string Runs = "100000";
    std::optional<std::string> Seed;  // decimal digits; none: the tick counter's reading
    int Threads = 0;                    // 0: every processor
    std::string Format = "text";
};

// Registers `plan` with its options on `app`; the values land in `options`.
CLI::App* AddPlanCommand(CLI::App& app, TPlanOptions& options);

// The options that plan shares with the album's forecast: friends,
// ordering (last, cheapest, cap), runs, seed, threads and format; and their
// reading into an input.
void AddPlanRunOptions(CLI::App& command, TPlanOptions& options);
void ReadPlanRunOptions(const TPlanOptions& options, TPlanInput& input,
                        const std::function<std::uint32_t()>& tick);

// A money amount as typed ("0,90", "0.90", "1.000"); throws EConvertError for
// anything else.
std::optional<double> MoneyOption(const std::optional<std::string>& text);

// A plan's results in `format`; `extraJson`'s members are added to the JSON
// object (and so to the CSV rows), `extraText` to the end of the text.
std::string PlanOutput(const TPlanInput& input, const TPlanResult& result, TOutputFormat format,
                       const nlohmann::ordered_json& extraJson = nlohmann::ordered_json::object(),
                       const std::string& extraText = {});

// The text for standard output, each line ending with a line break:
// - Text: German lines with a decimal comma and "€";
// - Csv: "figure,value", then one row per figure of the JSON object, named
//   by its path ("Packets.Mean", "Cost.Quantile90", ...);
// - Json: one object, the contract for other programs.
// Throws the core's errors (Exception); nothing is returned then.
std::string PlanCommand(const TPlanOptions& options, const std::function<std::uint32_t()>& tick);
