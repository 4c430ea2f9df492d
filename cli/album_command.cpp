/*
 * Builds the parser for `album` and its subcommands and returns the function that runs the one
 * chosen. Each subcommand binds its options to fields of one shared TAlbumOptions and is entered,
 * with its handler, in a map keyed by its CLI::App pointer. Parsing fills the fields; Run, called
 * afterwards, finds the chosen subcommand, opens the store and passes store, options, format and
 * input to the handler as a context. The options are bound by reference, so the caller's object
 * must outlive both parsing and Run. Several subcommands share a field, which works because only
 * one of them runs per call.
 */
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
    // The values are kept as typed text in optionals: the handlers read the numbers in them, and
    // an empty optional means that the option was not given. None is required here, since
    // `settings` may change just one of them.
    command.add_option("--packet", settings.Packet, "Bilder pro Tüte")->type_name("P");
    command.add_option("--packet-price", settings.PacketPrice, "Preis einer Tüte in Euro")
        ->type_name("EUR");
    command.add_option("--order-price", settings.OrderPrice, "Preis eines nachbestellten Bildes in Euro")
        ->type_name("EUR");
    command.add_option("--order-fee", settings.OrderFee, "Versand je Bestellung (mindestens ein Bild)")
        ->type_name("EUR");
    command.add_option("--order-cap", settings.OrderCap,
                       "Höchstens C Bilder kann man beim Verlag nachbestellen")
        ->type_name("C");
    command.add_option("--budget", settings.Budget, "Geld für das ganze Album in Euro")
        ->type_name("EUR");
}

// Text or JSON: the album's outputs have no table to write as CSV.
void AddFormat(CLI::App& command, std::string& format)
{
    // IsMember turns away other formats while parsing, before a handler runs. The default shown in
    // the help is taken from the bound string at this moment, so the string must already hold it.
    command.add_option("--format", format, "text (deutsche Zeilen) oder json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
}

// The common start of most subcommands: the album's name as first positional, and --format.
// Positionals are filled in the order they are registered, so the name has to be added before any
// others.
CLI::App* AddNamed(CLI::App& album, const std::string& name, const std::string& help,
                   TAlbumOptions& options)
{
    CLI::App* command = album.add_subcommand(name, help);
    command->add_option("name", options.Name, "Der Name des Albums")->required();
    AddFormat(*command, options.Format);
    return command;
}

// Takes one or more words after the name, so it must be called once the name is registered:
// `packet A 12 13` gives the name A and the codes 12 and 13.
void AddCodes(CLI::App& command, TAlbumOptions& options)
{
    command.add_option("codes", options.Codes, "Bildnummern, wie sie im Album stehen (12, MEX 1, …)")
        ->required();
}

} // namespace

TAlbumCommand AddAlbumCommand(CLI::App& app, TAlbumOptions& options)
{
    CLI::App* album = app.add_subcommand(
        "album",
        "Die eigenen Alben in einer Datenbank: geöffnete Tüten, Tausche, Listen zum Versenden, "
        "Prognosen vom Stand des Albums aus.");
    album->add_option("--db", options.Db,
                      "Die Datenbank-Datei (sonst SAMMELBILDER_DB, sonst der Datenordner des Benutzers)")
        ->type_name("FILE");
    // Lets --db be written after the subcommand too, as in `album list --db FILE`: an option the
    // subcommand does not know is passed up to `album`. Subcommands inherit this setting when they
    // are created, so it must be set before the first one is added.
    album->fallthrough();
    // Exactly one subcommand per call; Run relies on it when it takes the first one parsed.
    album->require_subcommand(1);

    // Shared ownership keeps the map alive after this function returns: Run holds it, and copies
    // of Run share it.
    auto handlers = std::make_shared<std::map<const CLI::App*, TAlbumHandler>>();
    const auto add = [&](CLI::App* command, TAlbumHandler handler) {
        (*handlers)[command] = handler;
        return command;
    };

    CLI::App* list = album->add_subcommand("list", "Die Alben mit ihrem Stand");
    AddFormat(*list, options.Format);
    add(list, ListAlbums);

    CLI::App* create = AddNamed(*album, "new", "Ein neues Album", options);
    create->add_option("--layout", options.Settings.Layout,
                       "Seine Bilder: 1-980 oder 00, FWC 1-29, MEX 1-20 (x0.5 nach einem Bereich: seltener; "
                       "ein Name danach: GER 1-20 Deutschland 🇩🇪; eine Checkliste, ein Abschnitt je Zeile: "
                       "001-006 Rusija)")
        ->type_name("TEXT")
        ->required();
    AddSettingsOptions(*create, options.Settings);
    // The shared helper leaves --packet optional; only a new album must state it, as it has no
    // stored value to fall back on.
    create->get_option("--packet")->required();
    add(create, NewAlbum);

    CLI::App* settings = AddNamed(*album, "settings", "Zeigt oder ändert die Einstellungen eines Albums", options);
    // Bound to the same field as for `new`, but not required: left out, the layout stays as it is.
    settings->add_option("--layout", options.Settings.Layout,
                         "Eine neue Aufteilung: sobald etwas eingetragen ist, nur andere Faktoren")
        ->type_name("TEXT");
    AddSettingsOptions(*settings, options.Settings);
    add(settings, AlbumSettings);

    CLI::App* rename = album->add_subcommand("rename", "Gibt einem Album einen neuen Namen");
    // Old before new: the order of registration decides which word lands in Name and which in
    // Other.
    rename->add_option("old", options.Name, "Der Name des Albums")->required();
    rename->add_option("new", options.Other, "Sein neuer Name")->required();
    AddFormat(*rename, options.Format);
    add(rename, RenameAlbum);

    CLI::App* remove = AddNamed(*album, "delete", "Löscht ein Album mit allem Eingetragenen", options);
    remove->add_flag("--yes", options.Yes, "Ja, löschen");
    add(remove, DeleteAlbum);

    CLI::App* packet = AddNamed(*album, "packet", "Eine geöffnete Tüte: ihre Bildnummern", options);
    AddCodes(*packet, options);
    packet->add_flag("--partial", options.Partial,
                     "Eine angebrochene Tüte mit weniger Bildern, als eine Tüte hat, trotzdem eintragen");
    add(packet, RecordPacket);

    CLI::App* gain = AddNamed(*album, "add", "Anders bekommene Bilder (getauscht, bestellt, geschenkt)", options);
    AddCodes(*gain, options);
    gain->add_option("--via", options.Via, "swap (getauscht), order (bestellt: kostet Preis und Versand) oder gift (geschenkt)")
        ->check(CLI::IsMember({"swap", "order", "gift"}))
        ->capture_default_str();
    add(gain, AddPictures);

    CLI::App* give = AddNamed(*album, "give", "Weggegebene Bilder (doppelte, vertauscht)", options);
    AddCodes(*give, options);
    give->add_flag("--last", options.Last,
                   "Auch das letzte, eingeklebte Bild weggeben (sonst nur doppelte)");
    add(give, GivePictures);

    // These commands have no options beyond name and format, so the result of AddNamed goes
    // straight to `add`.
    add(AddNamed(*album, "undo", "Nimmt den letzten Schritt zurück", options), UndoStep);
    add(AddNamed(*album, "redo", "Wiederholt den zuletzt zurückgenommenen Schritt", options), RedoStep);
    add(AddNamed(*album, "history", "Jeder Schritt mit seiner Zeit", options), StepHistory);
    add(AddNamed(*album, "show", "Das Album als Raster: wie oft jedes Bild da ist", options), ShowAlbum);
    add(AddNamed(*album, "missing", "Die fehlenden Bilder als Liste zum Versenden", options), MissingList);
    add(AddNamed(*album, "doubles", "Die doppelten Bilder als Liste zum Versenden", options),
        DoublesList);

    CLI::App* swap = AddNamed(*album, "swap", "Ein Tausch nach den Listen der anderen Seite", options);
    // Required, because SwapWithFriend dereferences the optional without a check.
    swap->add_option("--friend", options.Friend,
                     "Die Listen der anderen Seite (fehlende und doppelte); - liest die Standardeingabe")
        ->type_name("FILE")
        ->required();
    // Kept in a variable so that --again can depend on it: --again without --apply is an error of
    // parsing.
    CLI::Option* apply = swap->add_flag("--apply", options.Apply, "Der vorgeschlagene Tausch fand statt: eintragen");
    swap->add_flag("--again", options.Again,
                   "Eine schon eingetragene Liste noch einmal eintragen (ein zweiter Tausch mit ihr)")
        ->needs(apply);
    add(swap, SwapWithFriend);

    // Not built with AddNamed, because its format comes with the plan's options and lands in
    // Plan.Format.
    CLI::App* forecast = album->add_subcommand(
        "forecast", "Tüten und Geld, die noch kommen, vom Stand des Albums aus");
    forecast->add_option("name", options.Name, "Der Name des Albums")->required();
    AddPlanRunOptions(*forecast, options.Plan);
    add(forecast, ForecastAlbum);

    CLI::App* rarity = AddNamed(*album, "rarity", "Ob manche Abschnitte seltener vorkommen", options);
    // One value per --with. Otherwise a list option takes all the words that follow, and `rarity
    // --with B A` would swallow the album's own name A. Several albums are given as --with B
    // --with C.
    rarity->add_option("--with", options.With, "Auch die Tüten dieses Albums zählen (wiederholbar)")
        ->type_name("ALBUM")
        ->allow_extra_args(false);
    rarity->add_option("--take", options.Take,
                       "Den geschätzten Faktor dieses Abschnitts (Kürzel, Name oder Nummer) in die Aufteilung übernehmen")
        ->type_name("SECTION");
    add(rarity, AlbumRarity);

    CLI::App* out = AddNamed(*album, "export", "Das Album als JSON, zum Aufbewahren oder Umziehen", options);
    out->add_option("--output", options.Output, "In DATEI schreiben statt auf die Standardausgabe")
        ->type_name("FILE");
    add(out, ExportAlbum);

    // Its positional is a file, not an album's name, so it is put together by hand as well.
    CLI::App* in = album->add_subcommand("import", "Ein exportiertes Album einlesen; nur Neues kommt dazu");
    in->add_option("file", options.File, "Die exportierte Datei; - liest die Standardeingabe")->required();
    in->add_option("--as", options.As, "Das Album eines anderen unter diesem Namen einlesen, neben dem eigenen");
    AddFormat(*in, options.Format);
    add(in, ImportAlbum);

    TAlbumCommand command;
    command.Command = album;
    command.Run = [album, handlers, &options](std::istream& input,
                                             const std::function<std::uint32_t()>& tick) {
        // get_subcommands without arguments returns the subcommands that were parsed, not all that
        // are registered.
        const CLI::App* chosen = album->get_subcommands().front();
        // Opened only when a command runs, so printing the help or failing to parse does not touch
        // the database. The default path is worked out only without --db.
        TAlbumStore store(options.Db ? *options.Db : TAlbumStore::DefaultPath());
        // `forecast` is the one command whose --format is stored with the plan's options; reading
        // options.Format for it would always give the default.
        const std::string format = chosen->get_name() == "forecast" ? options.Plan.Format : options.Format;
        // The context refers to the store on this call's stack, so a handler must not keep it
        // beyond its return.
        const TAlbumContext context{store, options, FormatNamed(format), input, tick};
        return handlers->at(chosen)(context);
    };
    return command;
}
