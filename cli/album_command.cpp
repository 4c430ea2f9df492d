#include "cli/album_command.h"

#include "cli/album_handlers.h"
#include "cli/command_options.h"

#include <CLI/CLI.hpp>

#include <map>
#include <memory>

namespace {

// The money and order options of a plan, as an album's settings.
void AddSettingsOptions(CLI::App& command, TAlbumSettingsOptions& settings)
{
    command.add_option("--packet", settings.Packet, "Pictures per packet")->type_name("P");
    command.add_option("--packet-price", settings.PacketPrice, "Price of a packet in euros")
        ->type_name("EUR");
    command.add_option("--order-price", settings.OrderPrice, "Price of an ordered picture in euros")
        ->type_name("EUR");
    command.add_option("--order-fee", settings.OrderFee, "Fee for an order of at least one picture")
        ->type_name("EUR");
    command.add_option("--order-cap", settings.OrderCap,
                       "At most C pictures can be ordered from the publisher")
        ->type_name("C");
    command.add_option("--budget", settings.Budget, "Money for the whole album in euros")
        ->type_name("EUR");
}

// Text or JSON: the album's outputs have no table to write as CSV.
void AddFormat(CLI::App& command, std::string& format)
{
    command.add_option("--format", format, "text (German lines) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
}

CLI::App* AddNamed(CLI::App& album, const std::string& name, const std::string& help,
                   TAlbumOptions& options)
{
    CLI::App* command = album.add_subcommand(name, help);
    command->add_option("name", options.Name, "The album's name")->required();
    AddFormat(*command, options.Format);
    return command;
}

void AddCodes(CLI::App& command, TAlbumOptions& options)
{
    command.add_option("codes", options.Codes, "Picture codes as written in the album (12, MEX 1, ...)")
        ->required();
}

} // namespace

TAlbumCommand AddAlbumCommand(CLI::App& app, TAlbumOptions& options)
{
    CLI::App* album = app.add_subcommand(
        "album",
        "The collector's own albums, kept in a database: packets opened, swaps, lists to "
        "send, forecasts from where the album stands.");
    album->add_option("--db", options.Db,
                      "The database file (default: SAMMELBILDER_DB, else the user's data folder)")
        ->type_name("FILE");
    album->fallthrough();
    album->require_subcommand(1);

    auto handlers = std::make_shared<std::map<const CLI::App*, TAlbumHandler>>();
    const auto add = [&](CLI::App* command, TAlbumHandler handler) {
        (*handlers)[command] = handler;
        return command;
    };

    CLI::App* list = album->add_subcommand("list", "The albums with their state");
    AddFormat(*list, options.Format);
    add(list, ListAlbums);

    CLI::App* create = AddNamed(*album, "new", "A new album", options);
    create->add_option("--layout", options.Settings.Layout,
                       "Its pictures: 1-980, or 00, FWC 1-29, MEX 1-20 (x0.5 after a range: rarer)")
        ->type_name("TEXT")
        ->required();
    AddSettingsOptions(*create, options.Settings);
    create->get_option("--packet")->required();
    add(create, NewAlbum);

    CLI::App* settings = AddNamed(*album, "settings", "Shows or changes an album's settings", options);
    settings->add_option("--layout", options.Settings.Layout,
                         "A new layout: only factors may change once something is recorded")
        ->type_name("TEXT");
    AddSettingsOptions(*settings, options.Settings);
    add(settings, AlbumSettings);

    CLI::App* rename = album->add_subcommand("rename", "Gives an album a new name");
    rename->add_option("old", options.Name, "The album's name")->required();
    rename->add_option("new", options.Other, "Its new name")->required();
    AddFormat(*rename, options.Format);
    add(rename, RenameAlbum);

    CLI::App* remove = AddNamed(*album, "delete", "Deletes an album with everything recorded", options);
    remove->add_flag("--yes", options.Yes, "Yes, delete it");
    add(remove, DeleteAlbum);

    CLI::App* packet = AddNamed(*album, "packet", "A packet opened: its picture codes", options);
    AddCodes(*packet, options);
    add(packet, RecordPacket);

    CLI::App* gain = AddNamed(*album, "add", "Pictures got otherwise (swapped, ordered, a gift)", options);
    AddCodes(*gain, options);
    gain->add_option("--via", options.Via, "swap, order (costs the order price and fee) or gift")
        ->check(CLI::IsMember({"swap", "order", "gift"}))
        ->capture_default_str();
    add(gain, AddPictures);

    CLI::App* give = AddNamed(*album, "give", "Pictures given away (doubles swapped out)", options);
    AddCodes(*give, options);
    add(give, GivePictures);

    add(AddNamed(*album, "undo", "Takes back the last step", options), UndoStep);
    add(AddNamed(*album, "redo", "Repeats the last step taken back", options), RedoStep);
    add(AddNamed(*album, "history", "Every step with its time", options), StepHistory);
    add(AddNamed(*album, "show", "The album as a grid of counts", options), ShowAlbum);
    add(AddNamed(*album, "missing", "The missing pictures, as a list to send", options), MissingList);
    add(AddNamed(*album, "doubles", "The doubles with their spare copies, as a list to send", options),
        DoublesList);

    CLI::App* swap = AddNamed(*album, "swap", "A swap with a friend from their pasted lists", options);
    swap->add_option("--friend", options.Friend,
                     "The friend's lists (missing and doubles); - reads standard input")
        ->type_name("FILE")
        ->required();
    swap->add_flag("--apply", options.Apply, "The proposed swap took place: record it");
    add(swap, SwapWithFriend);

    CLI::App* forecast = album->add_subcommand(
        "forecast", "Packets and money still to come, from where the album stands");
    forecast->add_option("name", options.Name, "The album's name")->required();
    AddPlanRunOptions(*forecast, options.Plan);
    add(forecast, ForecastAlbum);

    CLI::App* rarity = AddNamed(*album, "rarity", "Whether some sections turn up less often", options);
    rarity->add_option("--with", options.With, "Also count the packets of this album (repeatable)")
        ->type_name("ALBUM")
        ->allow_extra_args(false);
    rarity->add_option("--take", options.Take,
                       "Take the estimated factor of this section (its label or number) into the layout")
        ->type_name("SECTION");
    add(rarity, AlbumRarity);

    CLI::App* out = AddNamed(*album, "export", "The album as JSON, to keep or to move", options);
    out->add_option("--output", options.Output, "Write to FILE instead of standard output")
        ->type_name("FILE");
    add(out, ExportAlbum);

    CLI::App* in = album->add_subcommand("import", "An album exported before; adds only what is new");
    in->add_option("file", options.File, "The exported file; - reads standard input")->required();
    AddFormat(*in, options.Format);
    add(in, ImportAlbum);

    TAlbumCommand command;
    command.Command = album;
    command.Run = [album, handlers, &options](std::istream& input,
                                             const std::function<std::uint32_t()>& tick) {
        const CLI::App* chosen = album->get_subcommands().front();
        TAlbumStore store(options.Db ? *options.Db : TAlbumStore::DefaultPath());
        const std::string format = chosen->get_name() == "forecast" ? options.Plan.Format : options.Format;
        const TAlbumContext context{store, options, FormatNamed(format), input, tick};
        return handlers->at(chosen)(context);
    };
    return command;
}
