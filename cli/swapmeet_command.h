// The swap meet command: collectors' albums from the database and their
// lists from files in, the swaps out.
//
//   sammelbilder-cli swapmeet [--db FILE] [--album NAME]... [--lists FILE]...
//       [--layout TEXT] [--packet P] [--mode fair|family] [--priority NAME]...
//       [--format text|json] [--apply]
//
// A participant from an album is named as the album; one from a list file
// by a "Name:" line in it, else by the file's name without its extension
// ("-" reads standard input once). The layout comes from the albums (all
// must number the same pictures) or from --layout, which is then required.
// --packet is the packet size of list participants (default: the first
// album's, else 7). --priority gives family mode's order, first named
// first. --apply records every album participant's swap as one step of
// that album (never anything for a list), the whole meet in one
// transaction that a changed album refuses. A refused input (a list with
// something unreadable names its participant and line) is an error of the
// computation: exit status 1, nothing recorded.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct TSwapMeetOptions {
    std::optional<std::string> Db;
    std::vector<std::string> Albums;
    std::vector<std::string> Lists;
    std::optional<std::string> Layout;
    std::optional<std::string> Packet;
    std::string Mode = "fair";
    std::vector<std::string> Priorities;
    std::string Format = "text";
    bool Apply = false;
};

struct TSwapMeetCommand {
    CLI::App* Command = nullptr;
    // What is wrong with the options as a whole (a usage error), or "".
    std::function<std::string()> Check;
    // Runs the meet and returns the text for standard output; `in` is
    // standard input for a list "-".
    std::function<std::string(std::istream& in)> Run;
};
TSwapMeetCommand AddSwapMeetCommand(CLI::App& app, TSwapMeetOptions& options);
