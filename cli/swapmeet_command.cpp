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
    for (std::size_t p = 0; p < meet.AlbumParticipants; ++p)
        albums.push_back(meet.Input.Participants[p].Name);
    return RecordSwapMeet(store, meet.Input, result, albums);
}

std::string RunSwapMeet(const TSwapMeetOptions& options, std::istream& in)
{
    std::unique_ptr<TAlbumStore> store;
    if (!options.Albums.empty())
        store = std::make_unique<TAlbumStore>(options.Db ? *options.Db : TAlbumStore::DefaultPath());
    TGatheredMeet meet = GatherSwapMeet(options, store.get(), in);
    meet.Input.Mode = options.Mode == "family" ? TSwapMeetMode::Family : TSwapMeetMode::Fair;
    const TSwapMeetResult result = ArrangeSwapMeet(meet.Input);
    const std::vector<std::string> applied = options.Apply && store ? ApplyToAlbums(*store, meet, result)
                                                                   : std::vector<std::string>{};
    if (options.Format == "json")
        return JsonLine(SwapMeetJson(meet.Input, result, applied));
    std::string text = WriteSwapMeetReport(meet.Input, result);
    for (std::size_t p = 0; p < meet.Input.Participants.size(); ++p)
        text += "\nNachricht an " + meet.Input.Participants[p].Name + ":\n" +
                WriteSwapMeetLetter(meet.Input, result, p);
    if (options.Apply) {
        text += '\n';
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
        "A swap meet: everyone's missing lists and doubles in, the most pictures change hands "
        "(fair rings, or one family pile).");
    command->add_option("--db", options.Db,
                        "The database file (default: SAMMELBILDER_DB, else the user's data folder)")
        ->type_name("FILE");
    command->add_option("--album", options.Albums, "A participant's album in the database (repeatable)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    command->add_option("--lists", options.Lists,
                        "A participant's lists (missing and doubles, any format; a \"Name:\" line names "
                        "them, else the file's name); - reads standard input (repeatable)")
        ->type_name("FILE")
        ->allow_extra_args(false);
    command->add_option("--layout", options.Layout, "The album's pictures, when no --album gives them")
        ->type_name("TEXT");
    command->add_option("--packet", options.Packet,
                        "Pictures per packet for the lists' participants (default: the first album's, else 7)")
        ->type_name("P");
    command->add_option("--mode", options.Mode, "fair (everyone gets as many as they give) or family (one pile)")
        ->check(CLI::IsMember({"fair", "family"}))
        ->capture_default_str();
    command->add_option("--priority", options.Priorities,
                        "Family mode: this participant comes first on a tie, then the next named (repeatable)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    command->add_option("--format", options.Format, "text (German lines) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    command->add_flag("--apply", options.Apply, "The swaps took place: record them in the albums");

    TSwapMeetCommand result;
    result.Command = command;
    result.Check = [&options]() -> std::string {
        if (options.Albums.empty() && options.Lists.empty())
            return "Name the participants with --album or --lists";
        if (options.Albums.empty() && !options.Layout)
            return "--layout is needed when no --album gives the album's pictures";
        if (std::count(options.Lists.begin(), options.Lists.end(), "-") > 1)
            return "Standard input (-) can be read for one list only";
        return "";
    };
    result.Run = [&options](std::istream& in) { return RunSwapMeet(options, in); };
    return result;
}
