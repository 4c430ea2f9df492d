/*
 * Registers command-line options with CLI11 and turns their texts into values. The thread count is
 * checked and stored as a number while the command line is parsed. Field options and the format
 * stay text until a command calls the reading functions here, so conversion errors of a field
 * arise only when the command runs.
 */
#include "cli/command_options.h"

#include "core/errors.h"
#include "core/fields/read_field.h"
#include "core/planning/german_number.h"
#include "core/text/excerpt.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <map>

namespace {

// Serves both the check in AddFormatOption and the lookup in FormatNamed, so a name that passes
// the first is found by the second.
const std::map<std::string, TOutputFormat> Formats = {
    {"text", TOutputFormat::Text},
    {"csv", TOutputFormat::Csv},
    {"json", TOutputFormat::Json},
};

} // namespace

void AddFieldOption(CLI::App& command, const std::string& name, std::string& text,
                    const std::string& help, const std::string& typeName)
{
    command.add_option(name, text, help)->type_name(typeName)->capture_default_str();
}

CLI::Option* AddThreadsOption(CLI::App& command, int& threads, int least, const std::string& help,
                              bool german)
{
    constexpr int Most = 1024;
    const auto check = [least, german](std::string& text) -> std::string {
        // from_chars alone would accept "-5" and read "12x" as 12, so the characters are tested
        // one by one.
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // An overflow is let through here: 99999999999 is a number, and the next test reports it
        // as out of range.
        if (!digits || (error != std::errc() && error != std::errc::result_out_of_range))
            return "\"" + Excerpt(text) + (german ? "\" ist keine Zahl" : "\" is not a number");
        if (error != std::errc() || value < least || value > Most)
            return (german ? "\"" + Excerpt(text) + "\" liegt nicht zwischen " : "Value " + Excerpt(text) + " not in range ")
                   + std::to_string(least) + (german ? " und " : " to ") + std::to_string(Most);
        return {};
    };
    return command.add_option("--threads", threads, help)
        ->type_name("N")
        ->check(CLI::Validator(check, "", "thread count"));
}

void AddFormatOption(CLI::App& command, std::string& format, const std::string& help)
{
    command.add_option("--format", format, help)
        ->type_name("FORMAT")
        ->check(CLI::IsMember(Formats))
        ->capture_default_str();
}

TOutputFormat FormatNamed(const std::string& name)
{
    return Formats.at(name);
}

std::int32_t GermanWholeOption(std::string_view text)
{
    const TWholeReading reading = ReadGermanWhole(text);
    if (!reading.Value)
        throw EConvertError(WholeProblemMessage(reading, "\"" + Excerpt(text) + "\""));
    return *reading.Value;
}

std::int32_t ReadFieldOption(std::string_view text)
{
    // Only the conversion error is reworded, to quote an excerpt; other errors pass unchanged.
    try {
        return ReadField(text);
    } catch (const EConvertError&) {
        throw EConvertError(InvalidIntegerMessage(Excerpt(text)));
    }
}
