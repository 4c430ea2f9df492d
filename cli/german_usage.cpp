/*
 * Gives CLI11's help and parse errors a German wording. MakeGerman prepares a command tree, and
 * the formatter it installs doubles as the mark by which SpeaksGerman recognises such a tree.
 * GermanUsageMessage chooses a sentence by the error's type and cuts option names out of CLI11's
 * English text, so its patterns must match the library's wording. What fits no pattern ends in a
 * general German sentence with an excerpt of the original message.
 */
#include "cli/german_usage.h"

#include "core/text/closest_name.h"
#include "core/text/excerpt.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

namespace {

const std::string GermanGroup = "Befehle";
const std::string GermanOptions = "Optionen";

std::shared_ptr<CLI::Formatter> MakeFormatter()
{
    // The first argument of each label is the word that CLI11's formatter looks up; a word without
    // an entry is printed as it is.
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->label("Usage", "Aufruf");
    formatter->label("OPTIONS", "OPTIONEN");
    formatter->label("SUBCOMMAND", "BEFEHL");
    formatter->label("SUBCOMMANDS", "BEFEHLE");
    formatter->label("Positionals", "Argumente");
    formatter->label("REQUIRED", "NÖTIG");
    formatter->label("Needs", "Braucht");
    formatter->label("Excludes", "Nicht mit");
    formatter->label("Env", "Umgebung");
    return formatter;
}

std::string Quoted(const std::string& text)
{
    return "„" + Excerpt(text) + "“";
}

// The words of `command`'s subcommands, comma-separated.
std::string CommandWords(const CLI::App& command, std::vector<std::string>& names)
{
    std::string words;
    // With an empty filter CLI11 returns all subcommands, not just the parsed ones. Its option
    // groups are among them as nameless apps, which nobody can type as a command.
    for (const CLI::App* sub : command.get_subcommands({})) {
        if (sub->get_name().empty())
            continue;
        names.push_back(sub->get_name());
        words += (words.empty() ? "" : ", ") + sub->get_name();
    }
    return words;
}

// "sammelbilder-cli album new" for the command `album new`.
std::string PathOf(const CLI::App& command)
{
    std::string path = command.get_name();
    // Ends before the app that has no parent, whose name is not put in front. For `new` below
    // `album` below the top, the path grows from "new" to "album new".
    for (const CLI::App* up = command.get_parent(); up != nullptr && up->get_parent() != nullptr;
         up = up->get_parent())
        path = up->get_name() + " " + path;
    return path;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "--format: xml not in {text,json}" and the like, from a validator.
std::string ValidationMessage(const std::string& message)
{
    const std::size_t colon = message.find(": ");
    if (colon == std::string::npos)
        return "Ungültiger Wert: " + Excerpt(message);
    const std::string option = message.substr(0, colon);
    const std::string detail = message.substr(colon + 2);
    // In "xml not in {text,json}" the marker stands at 3; skipping its 9 characters and dropping
    // the closing brace leaves the 9 characters from position 12, "text,json". The last marker
    // counts, because the refused value before it may contain the same words.
    const std::size_t notIn = detail.rfind(" not in {");
    if (notIn != std::string::npos && EndsWith(detail, "}")) {
        std::string allowed = detail.substr(notIn + 9, detail.size() - notIn - 10);
        // Searches on from 2 past each comma, behind the blank just inserted; from the same place
        // it would find that comma again without end.
        for (std::size_t at = allowed.find(','); at != std::string::npos; at = allowed.find(',', at + 2))
            allowed.replace(at, 1, ", ");
        return Quoted(detail.substr(0, notIn)) + " ist für " + Quoted(option) + " nicht möglich; möglich: "
               + allowed;
    }
    // Our own validators say it in German already.
    return option + ": " + detail;
}

}  // namespace

std::shared_ptr<CLI::Formatter> GermanFormatter()
{
    // One shared instance, because SpeaksGerman compares pointers: with a new formatter per call,
    // no command would be recognised as German.
    static const std::shared_ptr<CLI::Formatter> formatter = MakeFormatter();
    return formatter;
}

// Works down the tree as it stands, so options and subcommands must be added before the call to
// get German headings. The help flag is replaced first, so that it is among the options regrouped
// below; options in a group of their own keep it.
void MakeGerman(CLI::App& command)
{
    command.formatter(GermanFormatter());
    command.set_help_flag("-h,--help", "Diese Hilfe zeigen");
    for (CLI::Option* option : command.get_options()) {
        if (option->get_group() == "Options")
            option->group(GermanOptions);
    }
    for (CLI::App* sub : command.get_subcommands({})) {
        sub->group(GermanGroup);
        MakeGerman(*sub);
    }
}

bool SpeaksGerman(const CLI::App& command)
{
    // A command counts as German when it or one of its ancestors has the shared formatter.
    for (const CLI::App* up = &command; up != nullptr; up = up->get_parent()) {
        if (up->get_formatter() == GermanFormatter())
            return true;
    }
    return false;
}

std::string WithArgumentExcerpts(std::string message, const std::vector<std::string>& arguments)
{
    // Enough of them to recognise, on one short line.
    for (const auto& argument : arguments) {
        // Tested before each argument, so the message may pass 160 bytes by one excerpt, and the
        // ellipsis appears only when an argument is really left out.
        if (message.size() > 160) {
            message.append(" …");
            break;
        }
        message.append(" ").append(Excerpt(argument));
    }
    return message;
}

std::string GermanNotExpected(const std::vector<std::string>& arguments)
{
    return WithArgumentExcerpts("Nicht erwartet:", arguments);
}

std::string GermanNeedsValue(const std::string& option)
{
    return Quoted(option) + " braucht einen Wert";
}

std::string GermanUsageMessage(const CLI::ParseError& error, const CLI::App& command,
                               const std::vector<std::string>& remaining)
{
    const std::string message = error.what();
    const std::string path = PathOf(command);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        // This text covers both a missing and a mistyped command; `remaining` tells them apart.
        // For a mistyped one, the closest name is suggested, or all names are listed if none is
        // close.
        if (message == "A subcommand is required") {
            std::vector<std::string> names;
            const std::string words = CommandWords(command, names);
            if (remaining.empty())
                return "Nach „" + path + "“ fehlt der Befehl (" + words + ")";
            std::string text = Quoted(remaining.front()) + " ist kein Befehl von „" + path + "“";
            if (const auto closest = ClosestName(remaining.front(), names))
                return text + ". Meintest du „" + *closest + "“?";
            return text + " (" + words + ")";
        }
        if (EndsWith(message, " is required")) {
            // " is required" has 12 characters, so "--file is required" leaves "--file". A name
            // without the dashes is a positional and gets its own sentence from the table.
            const std::string name = message.substr(0, message.size() - 12);
            if (name.rfind("--", 0) == 0)
                return Quoted(name) + " fehlt";
            static const std::map<std::string, std::string> positionals = {
                {"name", "Es fehlt der Name des Albums"}, {"codes", "Es fehlen die Bildnummern"},
                {"old", "Es fehlt der bisherige Name"},   {"new", "Es fehlt der neue Name"},
                {"file", "Es fehlt die Datei"},
            };
            const auto known = positionals.find(name);
            return known != positionals.end() ? known->second : "Es fehlt " + Quoted(name);
        }
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr)
        return GermanNotExpected(remaining);
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
        return ValidationMessage(message);
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        const std::size_t at = message.find(" excludes ");
        if (at != std::string::npos)
            return Quoted(message.substr(0, at)) + " und " + Quoted(message.substr(at + 10))
                   + " gehen nicht zusammen";
    }
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        const std::size_t at = message.find(" requires ");
        if (at != std::string::npos)
            return Quoted(message.substr(0, at)) + " geht nur zusammen mit " + Quoted(message.substr(at + 10));
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const std::size_t colon = message.find(':');
        const std::size_t blank = message.find(' ');
        // npos is the largest value, so the minimum is whichever separator comes first, or npos if
        // there is neither. "--within: ..." gives "--within".
        const std::size_t end = std::min(colon, blank);
        if (end != std::string::npos && message.rfind("-", 0) == 0)
            return Quoted(message.substr(0, end)) + ": falsche Zahl von Werten";
    }
    return "Der Aufruf ist nicht verständlich: " + Excerpt(message);
}
