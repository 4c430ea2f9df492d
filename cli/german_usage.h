// The companion's collector commands (album, plan, swapmeet) speak German
// in their help and their usage errors; the window's own command,
// simulate, keeps its texts.
//
// MakeGerman relabels a command and everything below it once its options
// and subcommands are added: the help's headings, its help flag, the
// groups of options and subcommands. GermanUsageMessage says in one short
// German line what the parser found wrong, naming the word it did not
// understand, with every quoted argument as a short excerpt.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
class Formatter;
class ParseError;
}  // namespace CLI

void MakeGerman(CLI::App& command);

// Whether `command` or a command above it was made German.
bool SpeaksGerman(const CLI::App& command);

// The formatter of the German commands (its "Aufruf:" line).
std::shared_ptr<CLI::Formatter> GermanFormatter();

// `remaining`: the arguments the command did not use, in the order given.
std::string GermanUsageMessage(const CLI::ParseError& error, const CLI::App& command,
                               const std::vector<std::string>& remaining);

// `message` followed by short excerpts of `arguments`, as many as one short
// line holds, then "…".
std::string WithArgumentExcerpts(std::string message, const std::vector<std::string>& arguments);

// "Nicht erwartet: 5 x" for arguments no option or command takes.
std::string GermanNotExpected(const std::vector<std::string>& arguments);

// "„--album“ braucht einen Wert".
std::string GermanNeedsValue(const std::string& option);
