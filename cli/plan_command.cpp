/*
 * Turns the text options of the plan command into a TPlanInput, has ComputePlan work it out and
 * writes the result as German lines, CSV or JSON. The options stay text until the command runs, so
 * a malformed number surfaces as an error of the run, while a malformed seed is already refused by
 * the parser. PlanCommand goes through Input, ComputePlan and PlanOutput in that order. Both
 * machine formats come from the one object Json builds: CsvRows flattens it, so a new member shows
 * up in both, whereas Text reads the result directly. The registering functions bind the parser to
 * the caller's TPlanOptions, which must outlive the parsing.
 */
#include "cli/plan_command.h"

#include "cli/command_options.h"
#include "core/text/float_chars.h"

#include "core/text/decimal_text.h"
#include "presentation/plan_wording.h"
#include "core/errors.h"
#include "core/planning/german_number.h"
#include "core/planning/plan.h"
#include "core/planning/read_seed.h"
#include "core/text/excerpt.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <map>

namespace {

using nlohmann::ordered_json;

// Labels for the quantile loops in Text, matched by position only. The result's quantile vectors
// must therefore hold at most three entries, in this order.
constexpr const char* Percents[] = {"90", "95", "99"};

// "0,90" and "0.90" both become 0.9. Text that ReadGermanNumber cannot read is quoted in the error
// only as an excerpt, so a long argument cannot flood the message.
double Money(const std::string& text)
{
    const std::optional<double> value = ReadGermanNumber(text);
    if (!value)
        throw EConvertError("\"" + Excerpt(text) + "\" ist kein Geldbetrag wie 0,90 oder 0.90");
    return *value;
}

// An amount that was not given stays empty instead of becoming 0, so the planning can tell "no
// price" from "free". The dereferenced string picks the overload above, not this one again.
std::optional<double> Money(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return Money(*text);
}

// Splits at the first colon: "20:0,5" gives Count 20 and Factor 0.5. The limits on the factor
// named in the help are not tested here.
TRareClass Rare(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw EConvertError("\"" + Excerpt(text) + "\" ist keine Angabe seltener Bilder wie 20:0,5 (ANZAHL:FAKTOR)");
    TRareClass rare;
    rare.Count = GermanWholeOption(std::string_view(text).substr(0, colon));
    // With "20:" the position after the colon equals the text's length, for which substr gives an
    // empty view rather than throwing.
    const std::optional<double> factor = ReadGermanNumber(std::string_view(text).substr(colon + 1));
    if (!factor)
        throw EConvertError("\"" + Excerpt(std::string_view(text).substr(colon + 1)) + "\" ist kein Faktor wie 0,5 oder 2");
    rare.Factor = *factor;
    return rare;
}

// Converts field by field and stops at the first error, so with several bad options the order of
// these lines decides which one the user hears about.
TPlanInput Input(const TPlanOptions& options, const std::function<std::uint32_t()>& tick)
{
    TPlanInput input;
    input.AlbumSize = GermanWholeOption(options.Album);
    input.PacketSize = GermanWholeOption(options.Packet);
    input.Owned = GermanWholeOption(options.Owned);
    for (const std::string& text : options.Rare)
        input.RareClasses.push_back(Rare(text));
    input.PacketPrice = Money(options.PacketPrice);
    input.OrderPrice = Money(options.OrderPrice);
    input.OrderFee = Money(options.OrderFee);
    input.Budget = Money(options.Budget);
    // Fills in friends, ordering, runs and seed through the same function that the album's
    // forecast uses, so both commands read them alike.
    ReadPlanRunOptions(options, input, tick);
    return input;
}

// "1 fehlenden Bild", "12 fehlenden Bildern"
std::string AtMissing(std::int32_t count)
{
    // The dative forms fit only after "bei", as in "bei 1 fehlenden Bild"; PictureCount serves the
    // other sentences.
    return count == 1 ? "1 fehlenden Bild" : std::to_string(count) + " fehlenden Bildern";
}

std::string Euros(double value)
{
    return DecimalText(value, 2) + " €";
}

// Whether the spread of the runs can be estimated: a simulation of at
// least two runs.
bool HasSpread(const TPlanResult& result)
{
    return result.Method == TPlanMethod::Simulation && result.Runs >= 2;
}

// " (± 1,23)" for a simulated mean; nothing for an exact one, nor for one
// run, which cannot tell how far its mean may be off, nor for a mean that
// every run gave alike (its interval rounds to nothing).
std::string Plus(const TPlanResult& result, const TPlanMean& mean, const std::string& unit = "")
{
    // The rounded text decides, not the number: an interval of 0.004 becomes "0,00", which holds
    // nothing but zeros and the comma, so no "±" is shown, while 0.01 becomes "0,01" and is kept.
    const std::string interval = DecimalText(mean.Interval95(), 2);
    if (!HasSpread(result) || interval.find_first_not_of("0,") == std::string::npos)
        return "";
    return " (± " + interval + unit + ")";
}

// Each sentence is a line of its own ending in a line break, so PlanOutput can append extra text
// directly. Sentences on ordering and cost appear only where the result has such figures.
std::string Text(const TPlanInput& input, const TPlanResult& result)
{
    std::string text;
    if (result.Method == TPlanMethod::Exact) {
        text += "Berechnung: exakt\n";
    } else {
        // The seed is printed even when it came from the tick counter, so that the user can repeat
        // the run with --seed.
        text += "Berechnung: Simulation mit " + std::to_string(result.Runs)
                + (result.Runs == 1 ? " Durchlauf" : " Durchläufen") + ", Startwert "
                + std::to_string(result.Seed)
                + (HasSpread(result) ? "; ± ist der 95-%-Bereich des Mittelwerts\n"
                                     : "; aus einem Durchlauf lässt sich die Streuung nicht schätzen\n");
    }
    if (input.Friends > 1)
        text += std::to_string(input.Friends)
                + " Sammler tauschen; alle Zahlen je Sammler, außer der nächsten Tüte der Gruppe\n";

    // The verb follows the number: a stop at 1 ends in "fehlt", a stop at 3 in "fehlen", and 0
    // means buying until the album is full.
    const std::string goal = result.StopAtMissing == 0
                                 ? "bis das Album voll ist"
                                 : "bis höchstens " + PictureCount(result.StopAtMissing)
                                       + (result.StopAtMissing == 1 ? " fehlt" : " fehlen");
    text += "Im Mittel " + DecimalText(result.Packets.Mean, 2) + " Tüten" + Plus(result, result.Packets)
            + ", " + goal + '\n';
    // HasSpread is false for an exact result too, yet its deviation is calculated and not
    // estimated from runs, so Exact has to be tested separately.
    if (result.Method == TPlanMethod::Exact || HasSpread(result))
        text += "Standardabweichung: " + DecimalText(result.PacketsStandardDeviation, 2) + " Tüten\n";
    else
        text += "Standardabweichung: nicht schätzbar aus einem Durchlauf\n";
    text += "Median: " + PacketCount(result.PacketsMedian) + '\n';
    for (std::size_t i = 0; i < result.PacketsQuantiles.size(); ++i) {
        text += std::string("Mit ") + Percents[i] + " % Wahrscheinlichkeit "
                + PacketsSuffice(result.PacketsQuantiles[i].Value) + '\n';
    }
    // A stop at 0 means that no pictures are left to order, so the line would say nothing.
    if (result.StopAtMissing > 0) {
        text += "Halt bei " + AtMissing(result.StopAtMissing) + "; im Mittel nachbestellt: "
                + DecimalText(result.Ordered.Mean, 2) + " Bilder" + Plus(result, result.Ordered) + '\n';
    }
    // All the money sentences, the budget included, hang on HasCost; without it the cost fields
    // are not read.
    if (result.HasCost) {
        text += "Kosten im Mittel: " + Euros(result.Cost.Mean) + Plus(result, result.Cost, " €") + '\n';
        text += "Kosten im Median: " + Euros(result.CostMedian) + '\n';
        for (std::size_t i = 0; i < result.CostQuantiles.size(); ++i) {
            text += std::string("Mit ") + Percents[i] + " % Wahrscheinlichkeit reichen "
                    + Euros(result.CostQuantiles[i].Value) + '\n';
        }
        text += "Nur Tüten kaufen kostet im Mittel " + Euros(result.CostWithoutOrdering.Mean)
                + Plus(result, result.CostWithoutOrdering, " €") + '\n';
        // Tested on its own, because a result can have costs without a cheapest stop.
        if (result.HasCheapestStop) {
            text += "Günstigster Halt: bei " + AtMissing(result.CheapestStopAtMissing)
                    + " (höchstens " + std::to_string(result.OrderCap)
                    + " nachbestellbar), spart im Mittel " + Euros(result.CheapestSaving)
                    + " gegenüber nur Tüten\n";
        }
        // An empty sentence means there is nothing to say about a budget; the test keeps a blank
        // line out of the output.
        if (const std::string budget = BudgetSentence(input, result); !budget.empty())
            text += budget + '\n';
    }
    text += "Doppelte am Ende: im Mittel " + DecimalText(result.DuplicatesMean, 2) + " Bilder\n";
    text += NextPacketSentence(input.Friends, result.NextPacketNewMean) + '\n';
    return text;
}

// The order of insertion here is the order of the JSON members and of the CSV rows. The names are
// read by other programs, so renaming one breaks them.
ordered_json Json(const TPlanResult& result)
{
    const bool exact = result.Method == TPlanMethod::Exact;
    // One run has no spread: its standard error and deviation are unknown.
    const bool spread = exact || HasSpread(result);
    // Unknown figures become null rather than 0, which a reader would take for a perfectly certain
    // mean. Both branches are spelled as ordered_json because the conditional needs a common type.
    const auto known = [spread](double value) { return spread ? ordered_json(value) : ordered_json(nullptr); };
    ordered_json packetQuantiles = ordered_json::array();
    // Every inner pair starts with a string, so the library builds an object for each quantile.
    // CsvRows looks up "Probability" by this name.
    for (const TPlanQuantile& q : result.PacketsQuantiles)
        packetQuantiles.push_back({{"Probability", q.Probability}, {"Packets", q.Value}});
    // An exact calculation uses neither runs nor a seed, so both are null there; the members stay,
    // which keeps the set of names the same for both methods.
    ordered_json object = {
        {"Method", exact ? "exact" : "simulation"},
        {"Runs", exact ? ordered_json(nullptr) : ordered_json(result.Runs)},
        {"Seed", exact ? ordered_json(nullptr) : ordered_json(result.Seed)},
        {"StopAtMissing", result.StopAtMissing},
        {"Packets",
         {{"Mean", result.Packets.Mean},
          {"StandardError", known(result.Packets.StandardError)},
          {"StandardDeviation", known(result.PacketsStandardDeviation)},
          {"Median", result.PacketsMedian},
          {"Quantiles", packetQuantiles}}},
        {"OrderedMean", result.Ordered.Mean},
    };
    // Unlike the unknown figures above, costs that were not calculated are left out altogether, so
    // a reader must test for the member and not for null.
    if (result.HasCost) {
        ordered_json costQuantiles = ordered_json::array();
        for (const TPlanQuantile& q : result.CostQuantiles)
            costQuantiles.push_back({{"Probability", q.Probability}, {"Cost", q.Value}});
        object["Cost"] = {{"Mean", result.Cost.Mean},
                          {"StandardError", known(result.Cost.StandardError)},
                          {"Median", result.CostMedian},
                          {"Quantiles", costQuantiles}};
        object["CostWithoutOrdering"] = result.CostWithoutOrdering.Mean;
        // The test is on presence, not on the value: a probability of 0 is a real answer and is
        // written.
        if (result.BudgetProbability)
            object["BudgetProbability"] = *result.BudgetProbability;
    }
    object["DuplicatesMean"] = result.DuplicatesMean;
    object["NextPacketNewMean"] = result.NextPacketNewMean;
    return object;
}

// The shortest text that reads back as the same double, with a point.
std::string MachineNumber(double value)
{
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 suffice and the error needs no handling. Nothing terminates the buffer, hence the
    // string is built from the returned end.
    const auto [end, error] = FloatChars::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The JSON object's leaves, one row each; a quantile row is named by its
// percentage.
void CsvRows(const ordered_json& node, const std::string& path, std::string& text)
{
    // Descends member by member, joining the names with points: "Packets" at the top, then
    // "Packets.Mean". The root comes with an empty path, so its members get no leading point.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            CsvRows(value, path.empty() ? key : path + '.' + key, text);
    } else if (node.is_array()) {
        // An array is taken to be a list of quantiles, with a path ending in "Quantiles" and a
        // numeric "Probability" in each entry. Arrays that a caller puts into extraJson have to
        // keep to this shape.
        for (const ordered_json& quantile : node) {
            // Cuts the plural off and puts the percentage on: "Packets.Quantiles" loses 9
            // characters, leaving "Packets.", and with 0.9 becomes "Packets.Quantile90". Rounding
            // matters because a product such as 0.29 * 100 falls just below the whole number and
            // would be cut to 28.
            const std::string name = path.substr(0, path.size() - std::string("Quantiles").size())
                                     + "Quantile"
                                     + std::to_string(std::lround(quantile["Probability"].get<double>() * 100));
            // The probability is already part of the row's name, so only the other member gives a
            // row, under that name and without its own key.
            for (const auto& [key, value] : quantile.items()) {
                if (key != "Probability")
                    CsvRows(value, name, text);
            }
        }
    } else if (node.is_null()) {
        // An unknown figure keeps its row with an empty value, as in "Seed,", so it differs from a
        // figure of 0.
        text += path + ",\n";
    } else if (node.is_number_float()) {
        text += path + ',' + MachineNumber(node.get<double>()) + '\n';
    } else if (node.is_string()) {
        // get returns the bare text, whereas dump would add JSON's quotation marks: the row reads
        // "Method,exact".
        text += path + ',' + node.get<std::string>() + '\n';
    } else {
        // What remains, such as whole numbers, looks the same in CSV as in JSON.
        text += path + ',' + node.dump() + '\n';
    }
}

} // namespace

// Only registers the options; their values are converted later by ReadPlanRunOptions. A new shared
// option therefore needs a line in both functions.
void AddPlanRunOptions(CLI::App& command, TPlanOptions& options)
{
    AddFieldOption(command, "--friends", options.Friends,
                   "Sammler, die ihre Tüten zusammenlegen und tauschen", "K");
    CLI::Option* last = command.add_option("--order-last", options.OrderLast,
                                           "Nicht mehr kaufen, sobald höchstens S Bilder fehlen, und diese nachbestellen")
                            ->type_name("S");
    CLI::Option* cheapest = command.add_flag("--order-cheapest", options.OrderCheapest,
                                             "Dort aufhören zu kaufen, wo die erwarteten Kosten am kleinsten sind");
    // CLI11 makes the exclusion mutual, so giving both is a usage error in either order.
    // ReadPlanRunOptions relies on this when it tests one after the other.
    last->excludes(cheapest);
    command.add_option("--order-cap", options.OrderCap,
                       "Höchstens C Bilder je Sammler sind nachbestellbar (sonst: das ganze Album)")
        ->type_name("C");
    AddFieldOption(command, "--runs", options.Runs,
                   "Simulierte Durchläufe (wenn nicht exakt gerechnet wird)", "R");
    command.add_option("--seed", options.Seed,
                       "Startwert der Simulation (0 bis 18446744073709551615); sonst der Millisekundenzähler")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& text) {
                // For CLI11 an empty string means the value is valid; any other text is the error
                // message. The number read here is dropped and read again when the command runs.
                return ReadSeed(text) ? std::string()
                                       : "\"" + Excerpt(text) + "\" ist keine Dezimalzahl von 0 bis 18446744073709551615";
            },
            "", "decimal seed"));
    AddThreadsOption(command, options.Threads, 0,
                     "Threads der Simulation, 0: jeder Prozessor; das Ergebnis bleibt gleich", true)
        ->capture_default_str();
    AddFormatOption(command, options.Format, "text (deutsche Zeilen), csv oder json");
}

// Overwrites only what the options name: without an ordering option or a cap, the input keeps the
// defaults it came with.
void ReadPlanRunOptions(const TPlanOptions& options, TPlanInput& input,
                        const std::function<std::uint32_t()>& tick)
{
    input.Friends = GermanWholeOption(options.Friends);
    // Should a caller that fills the options without the parser set both, --order-last wins.
    if (options.OrderLast) {
        input.OrderMode = TOrderMode::StopAt;
        input.StopAtMissing = GermanWholeOption(*options.OrderLast);
    } else if (options.OrderCheapest) {
        input.OrderMode = TOrderMode::Cheapest;
    }
    if (options.OrderCap)
        input.OrderCap = GermanWholeOption(*options.OrderCap);
    input.Runs = GermanWholeOption(options.Runs);
    // The parser has already checked the seed, so the fallback to 0 matters only for options
    // filled in some other way. The tick counter is asked only if no seed was given.
    input.Seed = options.Seed ? ReadSeed(*options.Seed).value_or(0) : tick();
}

CLI::App* AddPlanCommand(CLI::App& app, TPlanOptions& options)
{
    CLI::App* command = app.add_subcommand(
        "plan",
        "Die Fragen der Sammler, je Sammler: Tüten und Geld, der günstigste Punkt zum "
        "Aufhören, Freunde, die tauschen, seltene Bilder. Exakt für einen Sammler mit Bildern "
        "gleicher Chance, sonst eine Simulation mit Startwert. Zahlen wie auf Deutsch: "
        "Dezimalkomma, Tausenderpunkte (1.000 ist tausend), 0.90 geht auch.");
    // Binds the amounts to optional strings, so an option left out stays distinguishable from one
    // given as "0".
    const auto optionalText = [command](const std::string& name, std::optional<std::string>& text,
                                        const std::string& help, const std::string& typeName) {
        return command->add_option(name, text, help)->type_name(typeName);
    };
    AddFieldOption(*command, "--album", options.Album, "Bilder pro Album");
    AddFieldOption(*command, "--packet", options.Packet, "Verschiedene Bilder pro Tüte");
    AddFieldOption(*command, "--owned", options.Owned,
                   "Verschiedene Bilder, die jeder Sammler schon hat", "M");
    // An option bound to a vector would otherwise also take the arguments that follow it; now each
    // --rare takes one value and is repeated for more.
    command->add_option("--rare", options.Rare,
                        "ANZAHL Bilder, die FAKTOR-mal so oft vorkommen wie die übrigen "
                        "(0 < FAKTOR <= 100; wiederholbar)")
        ->type_name("ANZAHL:FAKTOR")
        ->allow_extra_args(false);
    optionalText("--packet-price", options.PacketPrice, "Preis einer Tüte in Euro", "EUR");
    optionalText("--order-price", options.OrderPrice, "Preis eines nachbestellten Bildes in Euro", "EUR");
    optionalText("--order-fee", options.OrderFee, "Versand je Bestellung (mindestens ein Bild)", "EUR");
    optionalText("--budget", options.Budget, "Geld je Sammler; zeigt die Chance, dass es reicht",
                 "EUR");
    AddPlanRunOptions(*command, options);
    return command;
}

// Gives other commands the conversion that Input uses, so that amounts and their errors are the
// same everywhere.
std::optional<double> MoneyOption(const std::optional<std::string>& text)
{
    return Money(text);
}

std::string PlanOutput(const TPlanInput& input, const TPlanResult& result, TOutputFormat format,
                       const nlohmann::ordered_json& extraJson, const std::string& extraText)
{
    ordered_json json = Json(result);
    // An extra member with a name already in use replaces that figure in its place; a new name
    // goes to the end. This has to happen before the switch for the CSV rows to include it.
    for (const auto& [key, value] : extraJson.items())
        json[key] = value;
    switch (format) {
    case TOutputFormat::Csv: {
        std::string text = "figure,value\n";
        CsvRows(json, "", text);
        return text;
    }
    case TOutputFormat::Json:
        return json.dump() + '\n';
    case TOutputFormat::Text:
        break;
    }
    // extraJson has no effect on the text, nor extraText on the other formats, so a caller must
    // supply both to have its figures in every format.
    return Text(input, result) + extraText;
}

// The output is put together only after the calculation is done, so an error on the way leaves no
// partial text.
std::string PlanCommand(const TPlanOptions& options, const std::function<std::uint32_t()>& tick)
{
    const TPlanInput input = Input(options, tick);
    TPlanControl control;
    // The thread count goes into the control and not into the input, since it changes how the runs
    // are carried out and not what they give.
    control.Threads = options.Threads;
    const TPlanResult result = ComputePlan(input, control);
    return PlanOutput(input, result, FormatNamed(options.Format));
}
