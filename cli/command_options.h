// The options that several of the companion's commands share: a whole
// number in any form that the window's fields accept (read by `ReadField`
// when the command runs, so with the fields' errors), and the output format.
#pragma once

#include "cli/output_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}

void AddFieldOption(CLI::App& command, const std::string& name, std::string& text,
                    const std::string& help, const std::string& typeName = "N");

// "--threads": plain decimal digits from `least` to 1024 (nothing else, not
// even blanks), into `threads`. A text that is not such a number is
// refused as not a number, a number outside as out of range.
// `german`: its complaints in German (the collector's commands).
CLI::Option* AddThreadsOption(CLI::App& command, int& threads, int least, const std::string& help,
                              bool german = false);

// "--format": text, csv or json, into `format`.
void AddFormatOption(CLI::App& command, std::string& format,
                     const std::string& help = "text (German lines), csv or json");

// The format named by a value that `AddFormatOption` accepted.
TOutputFormat FormatNamed(const std::string& name);

// The value of a field option, read as the window's fields are read; its
// error quotes only an excerpt of the text (EConvertError).
std::int32_t ReadFieldOption(std::string_view text);

// A whole number as a German writes it ("1.000"), or any form the window's
// fields take; a German error quoting an excerpt otherwise (EConvertError).
// The collector's commands read their whole numbers with it.
std::int32_t GermanWholeOption(std::string_view text);
