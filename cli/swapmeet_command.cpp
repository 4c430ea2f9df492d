/*
 * Arranges a swap meet from albums in the database and from lists, and on request enters the swaps
 * into the albums. AddSwapMeetCommand registers the options and returns two functions: Check,
 * which tests the options in combination once they are parsed, and Run, which does the work. Both
 * refer to the caller's TSwapMeetOptions, which must live as long as they do. RunSwapMeet gathers
 * the participants, arranges the meet, records it if asked and writes the text or JSON last.
 */
#include "cli/swapmeet_command.h"

#include "cli/json_line.h"
#include "cli/swapmeet_json.h"
#include "cli/swapmeet_participants.h"
#include "core/store/swap_meet_record.h"
#include "core/swapmeet/swap_meet_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>

namespace {

// Records the swaps of the album participants (the first ones), the whole
// meet in one transaction.
std::vector<std::string> ApplyToAlbums(TAlbumStore& store, const TGatheredMeet& meet, const TSwapMeetResult& result)
{
    std::vector<std::string> albums;
    // Relies on the gathered meet listing its album participants before those with lists; in any
    // other order the wrong names would be passed on for recording.
    for (std::size_t p = 0; p < meet.AlbumParticipants; ++p)
        albums.push_back(meet.Input.Participants[p].Name);
    return RecordSwapMeet(store, meet.Input, result, albums);
}

std::string RunSwapMeet(const TSwapMeetOptions& options, std::istream& in)
{
    std::unique_ptr<TAlbumStore> store;
    // The database is opened only when an album is named, so a meet of lists alone does without it
    // and passes a null store on. The default path is looked up only without --db.
    if (!options.Albums.empty())
        store = std::make_unique<TAlbumStore>(options.Db ? *options.Db : TAlbumStore::DefaultPath());
    TGatheredMeet meet = GatherSwapMeet(options, store.get(), in);
    // The parser admits only "fair" and "family", so whatever is not "family" can be taken as
    // fair.
    meet.Input.Mode = options.Mode == "family" ? TSwapMeetMode::Family : TSwapMeetMode::Fair;
    const TSwapMeetResult result = ArrangeSwapMeet(meet.Input);
    // Recording comes before any output is written, so a refused transaction throws and no swap is
    // reported as done. With lists alone there is no store, and --apply records nothing.
    const std::vector<std::string> applied = options.Apply && store ? ApplyToAlbums(*store, meet, result)
                                                                   : std::vector<std::string>{};
    if (options.Format == "json")
        return JsonLine(SwapMeetJson(meet.Input, result, applied));
    std::string text = WriteSwapMeetText(meet.Input, result);
    if (options.Apply) {
        text += '\n';
        // Covers both a meet without albums and one in which no album took part in a swap, so
        // --apply is answered in either case.
        if (applied.empty())
            text += "Kein Album hat getauscht; nichts eingetragen.\n";
        for (const std::string& name : applied)
            text += "Tausch im Album „" + name + "“ eingetragen.\n";
    }
    return text;
}

}  // namespace

TSwapMeetCommand AddSwapMeetCommand(CLI::App& app, TSwapMeetOptions& options)
{
    CLI::App* command = app.add_subcommand(
        "swapmeet",
        "Ein Tauschtreffen: die Listen aller Teilnehmer hinein, die meisten Bilder wechseln den "
        "Besitzer (faire Ringe oder ein Familienstapel).");
    command->add_option("--db", options.Db,
                        "Die Datenbank-Datei (sonst SAMMELBILDER_DB, sonst der Datenordner des Benutzers)")
        ->type_name("FILE");
    // Without this limit the vector option would take the following arguments as further names;
    // each name needs its own --album.
    command->add_option("--album", options.Albums, "Das Album eines Teilnehmers in der Datenbank (wiederholbar)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    command->add_option("--lists", options.Lists,
                        "Die Listen eines Teilnehmers (fehlende und doppelte, jedes Format; eine Zeile "
                        "\"Name:\" nennt ihn, sonst der Dateiname); - liest die Standardeingabe (wiederholbar)")
        ->type_name("FILE")
        ->allow_extra_args(false);
    command->add_option("--layout", options.Layout, "Die Bilder des Albums, wenn kein --album sie angibt")
        ->type_name("TEXT");
    command->add_option("--packet", options.Packet,
                        "Bilder pro Tüte für die Teilnehmer mit Listen (sonst die des ersten Albums, sonst 7)")
        ->type_name("P");
    command->add_option("--mode", options.Mode, "fair (jeder bekommt so viele, wie er gibt) oder family (ein Stapel)")
        ->check(CLI::IsMember({"fair", "family"}))
        ->capture_default_str();
    command->add_option("--priority", options.Priorities,
                        "Familienstapel: bei Gleichstand zuerst dieser Teilnehmer, dann der nächste genannte (wiederholbar)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    command->add_option("--format", options.Format, "text (deutsche Zeilen) oder json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    command->add_flag("--apply", options.Apply, "Die Tausche fanden statt: in die Alben eintragen");

    TSwapMeetCommand result;
    result.Command = command;
    // Returns the first problem found, so the order matters: once the first test has passed,
    // missing albums mean that there are lists, and only then is --layout asked for.
    result.Check = [&options]() -> std::string {
        if (options.Albums.empty() && options.Lists.empty())
            return "Die Teilnehmer mit --album oder --lists angeben";
        if (options.Albums.empty() && !options.Layout)
            return "--layout fehlt: kein --album gibt die Bilder des Albums an";
        // Standard input can be read to its end only once; a second "-" would find nothing left.
        if (std::count(options.Lists.begin(), options.Lists.end(), "-") > 1)
            return "Die Standardeingabe (-) kann nur eine Liste liefern";
        return "";
    };
    // Captures the options by reference, because they are filled by the parsing, which happens
    // after this function has returned.
    result.Run = [&options](std::istream& in) { return RunSwapMeet(options, in); };
    return result;
}
