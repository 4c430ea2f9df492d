/*
 * Answers one exact query as a finished string: the option texts become numbers, the core computes
 * the law and its moments, and a formatter for the chosen output lays them out. The formatters
 * read their figures from those results and from the converted input. As the string is returned
 * whole, an error on the way yields no partial text. Asking for the mean alone skips the law and
 * has its own output in each format.
 */
#include "cli/exact_command.h"

#include "cli/command_options.h"
#include "core/exact/exact_law.h"
#include "core/fields/read_field.h"
#include "core/text/float_chars.h"
#include "core/text/decimal_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using nlohmann::ordered_json;

// The certainties of the "Mit ... % Wahrscheinlichkeit reichen" lines.
constexpr std::pair<double, const char*> Certainties[] = {
    {0.90, "90"},
    {0.95, "95"},
    {0.99, "99"},
};

// The CSV distribution ends at this quantile.
constexpr double CsvEnd = 0.9999;

std::string Packets(std::int64_t t)
{
    return std::to_string(t) + " Tüten";
}

// The shortest text that reads back as the same double, with a point.
std::string MachineNumber(double value)
{
    // The shortest text of a double takes at most 24 characters, so 32 suffice. The string is cut
    // at `end`, without relying on a terminator.
    char buffer[32];
    const auto [end, error] = FloatChars::ToChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// These two lines open the full text and are the whole text when only the mean is wanted. With
// OrderLast 0 the goal is a full album; with 20 it reads "bis höchstens 20 Bilder fehlen".
std::string MomentsText(const TExactInput& input, const TExactMoments& moments)
{
    const std::string goal = input.OrderLast == 0
                                 ? "bis Album voll"
                                 : "bis höchstens " + std::to_string(input.OrderLast)
                                       + " Bilder fehlen";
    return "Im Mittel " + DecimalText(moments.Mean, 2) + " Tüten " + goal + '\n'
           + "Standardabweichung: " + DecimalText(moments.StandardDeviation, 2) + " Tüten\n";
}

std::string Text(const TExactInput& input, const TExactMoments& moments, const TExactLaw& law,
                 const std::vector<std::int32_t>& within)
{
    std::string text = MomentsText(input, moments);
    text += "Häufigster Wert: " + Packets(law.ModePackets()) + '\n';
    text += "Median: " + Packets(law.Median()) + '\n';
    for (const auto& [certainty, percent] : Certainties) {
        text += std::string("Mit ") + percent + " % Wahrscheinlichkeit reichen "
                + Packets(law.Quantile(certainty)) + '\n';
    }
    for (const std::int32_t t : within) {
        text += Packets(t) + " reichen mit "
                + PercentText(law.Cumulative(t), law.Survival(t)) + " Wahrscheinlichkeit\n";
    }
    return text;
}

std::string Csv(const TExactLaw& law)
{
    std::string text = "packets,probability,cumulative\n";
    std::int64_t first = 0;
    // Leading packet counts with probability 0 get no row. The horizon bounds the search, so it
    // ends even if no probability above 0 turns up.
    while (law.Probability(first) == 0 && first < law.Horizon())
        ++first;
    const std::int64_t last = law.Quantile(CsvEnd);
    for (std::int64_t t = first; t <= last; ++t) {
        text += std::to_string(t) + ',' + MachineNumber(law.Probability(t)) + ','
                + MachineNumber(law.Cumulative(t)) + '\n';
    }
    return text;
}

// Printed alone when only the mean is wanted, and extended by Json otherwise, so both outputs
// begin with the same keys. ordered_json keeps them in the order written here.
ordered_json JsonMoments(const TExactInput& input, const TExactMoments& moments)
{
    return {
        {"AlbumSize", input.AlbumSize},
        {"PacketSize", input.PacketSize},
        {"Owned", input.Owned},
        {"OrderLast", input.OrderLast},
        {"Mean", moments.Mean},
        {"StandardDeviation", moments.StandardDeviation},
    };
}

std::string Json(const TExactInput& input, const TExactMoments& moments, const TExactLaw& law,
                 const std::vector<std::int32_t>& within)
{
    ordered_json quantiles = ordered_json::array();
    for (const auto& [certainty, percent] : Certainties)
        quantiles.push_back({{"Probability", certainty}, {"Packets", law.Quantile(certainty)}});
    // Made an array from the start, so that without any --within value the output has [] and not
    // null.
    ordered_json withinList = ordered_json::array();
    for (const std::int32_t t : within)
        withinList.push_back({{"Packets", t}, {"Probability", law.Cumulative(t)}});
    ordered_json object = JsonMoments(input, moments);
    object["ModePackets"] = law.ModePackets();
    object["Median"] = law.Median();
    object["Quantiles"] = quantiles;
    object["Within"] = withinList;
    return object.dump() + '\n';
}

} // namespace

std::string ExactCommand(const TExactOptions& options, const TExactControl& control)
{
    TExactInput input;
    input.AlbumSize = ReadFieldOption(options.Album);
    input.PacketSize = ReadFieldOption(options.Packet);
    input.Owned = ReadFieldOption(options.Owned);
    input.OrderLast = ReadFieldOption(options.OrderLast);
    std::vector<std::int32_t> within;
    // Converted before the mode and format are looked at, so a malformed value is an error even
    // where it is not printed: with only the mean, or as CSV.
    for (const auto& text : options.Within)
        within.push_back(ReadFieldOption(text));

    if (options.OnlyMean) {
        const TExactMoments moments = ComputeExactMoments(input, control);
        // Without a default, a compiler that checks enum switches can point out a format added
        // later. Text leaves the switch for the return below it.
        switch (options.Format) {
        case TOutputFormat::Csv:
            return "mean,standard_deviation\n" + MachineNumber(moments.Mean) + ','
                   + MachineNumber(moments.StandardDeviation) + '\n';
        case TOutputFormat::Json:
            return JsonMoments(input, moments).dump() + '\n';
        case TOutputFormat::Text:
            break;
        }
        return MomentsText(input, moments);
    }

    // The law first: when its storage cannot be had, it says so at once.
    const TExactLaw law = ComputeExactLaw(input, control);
    const TExactMoments moments = ComputeExactMoments(input, control);
    switch (options.Format) {
    case TOutputFormat::Csv:
        // The distribution alone: the moments and the --within values have no place in these rows.
        return Csv(law);
    case TOutputFormat::Json:
        return Json(input, moments, law, within);
    case TOutputFormat::Text:
        break;
    }
    return Text(input, moments, law, within);
}
