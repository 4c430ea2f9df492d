// The options that several of the companion's commands share: a whole
// number in any form that the window's fields accept (read by `ReadField`
// when the command runs, so with the fields' errors), and the output format.
#pragma once

#include "cli/output_format.h"

#include <string>

namespace CLI {
class App;
}

void AddFieldOption(CLI::App& command, const std::string& name, std::string& text,
                    const std::string& help, const std::string& typeName = "N");

// "--format": text, csv or json, into `format`.
void AddFormatOption(CLI::App& command, std::string& format);

// The format named by a value that `AddFormatOption` accepted.
TOutputFormat FormatNamed(const std::string& name);
