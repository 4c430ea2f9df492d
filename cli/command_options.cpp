#include "cli/command_options.h"

#include <CLI/CLI.hpp>

#include <map>

namespace {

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

void AddFormatOption(CLI::App& command, std::string& format)
{
    command.add_option("--format", format, "text (German lines), csv or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(Formats))
        ->capture_default_str();
}

TOutputFormat FormatNamed(const std::string& name)
{
    return Formats.at(name);
}
