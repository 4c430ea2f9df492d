// The album command: the collector's own albums in the database, from the
// command line.
//
//   sammelbilder-cli album [--db FILE] COMMAND ...
//     list | new NAME --layout TEXT --packet P [money and order options]
//     settings NAME [options] | rename OLD NEW | delete NAME --yes
//     packet NAME CODE... [--partial] | add NAME CODE... [--via swap|order|gift]
//     give NAME CODE... [--last] | undo NAME | redo NAME | history NAME
//     show NAME | missing NAME | doubles NAME
//     swap NAME --friend FILE [--apply [--again]] | forecast NAME [plan's options]
//     rarity NAME [--with OTHER]... [--take SECTION]
//     export NAME [--output FILE] | import FILE
//
// Every command that prints results takes --format text|json. The database
// is --db FILE, else SAMMELBILDER_DB, else the user's data folder. A refused
// input (an unknown album or code, a packet too large, a busy or unreadable
// database) is an error of the computation: its message on standard error,
// exit status 1, and nothing recorded.
#pragma once

#include "cli/plan_command.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// The settings as typed; only those given change.
struct TAlbumSettingsOptions {
    std::optional<std::string> Layout;
    std::optional<std::string> Packet;
    std::optional<std::string> PacketPrice;
    std::optional<std::string> OrderPrice;
    std::optional<std::string> OrderFee;
    std::optional<std::string> OrderCap;
    std::optional<std::string> Budget;
};

struct TAlbumOptions {
    std::optional<std::string> Db;
    std::string Format = "text";
    std::string Name;                 // the album (or OLD for rename)
    std::string Other;                // NEW for rename
    std::string File;                 // import's file
    std::optional<std::string> As;    // import under this name, as someone else's album
    std::vector<std::string> Codes;   // packet, add, give
    std::string Via = "swap";         // add: swap, order or gift
    TAlbumSettingsOptions Settings;
    bool Yes = false;                 // delete
    bool Last = false;                // give: the last copy too
    bool Partial = false;             // packet: fewer pictures than a packet holds
    std::optional<std::string> Friend;  // swap: a file, or "-" for standard input
    bool Apply = false;               // swap
    bool Again = false;               // swap: a list applied before, once more
    std::optional<std::string> Output;  // export
    std::vector<std::string> With;    // rarity: other albums of the same layout
    std::optional<std::string> Take;  // rarity: the section whose factor goes into the layout
    TPlanOptions Plan;                // forecast
};

// Registers `album` and its commands on `app`. The returned function runs
// the command that was parsed and returns the text for standard output;
// `in` is standard input, `tick` seeds a forecast without --seed.
struct TAlbumCommand {
    CLI::App* Command = nullptr;
    std::function<std::string(std::istream& in, const std::function<std::uint32_t()>& tick)> Run;
};
TAlbumCommand AddAlbumCommand(CLI::App& app, TAlbumOptions& options);
