// The album command's handlers for albums and their settings.
#include "cli/album_handlers.h"
#include "cli/json_line.h"
#include "cli/album_text.h"

#include "cli/command_options.h"
#include "core/fields/read_field.h"
#include "core/text/german_count.h"

namespace {

using nlohmann::ordered_json;

// The settings typed, over `settings`.
TAlbumSettings ReadSettings(const TAlbumSettingsOptions& typed, TAlbumSettings settings)
{
    // A field changes only when its option was typed, so everything else keeps the value it had in
    // the `settings` passed in: the defaults for a new album, the stored values for an existing
    // one.
    if (typed.Packet)
        settings.PacketSize = GermanWholeOption(*typed.Packet);
    if (typed.OrderCap)
        settings.OrderCap = GermanWholeOption(*typed.OrderCap);
    if (typed.PacketPrice)
        settings.PacketPrice = MoneyOption(typed.PacketPrice);
    if (typed.OrderPrice)
        settings.OrderPrice = MoneyOption(typed.OrderPrice);
    if (typed.OrderFee)
        settings.OrderFee = MoneyOption(typed.OrderFee);
    if (typed.Budget)
        settings.Budget = MoneyOption(typed.Budget);
    return settings;  // checked by the store, as for an imported album
}

// Decides whether `settings` writes anything or only shows. It asks whether an option was typed,
// not whether its value differs, so retyping the stored price still counts as a change. An option
// left out of this list would have no effect when typed alone.
bool AnyGiven(const TAlbumSettingsOptions& typed)
{
    return typed.Layout || typed.Packet || typed.PacketPrice || typed.OrderPrice || typed.OrderFee
           || typed.OrderCap || typed.Budget;
}

// An amount not given is written as null, so a reader of the JSON can tell it from a price of 0,
// and the key is present either way.
ordered_json Money(const std::optional<double>& euros)
{
    return euros ? ordered_json(*euros) : ordered_json(nullptr);
}

std::string MoneyLine(const std::string& name, const std::optional<double>& euros)
{
    return name + ": " + (euros ? EuroText(*euros) : std::string("nicht angegeben")) + '\n';
}

// Shared by `new` and `settings`, so both report an album in the same form.
std::string SettingsOutput(const TAlbum& album, TOutputFormat format)
{
    const TAlbumSettings& s = album.Settings;
    if (format == TOutputFormat::Json) {
        // An ordered_json keeps its keys in the order written here, which is therefore the order
        // in the output.
        const ordered_json json = {
            {"Album", album.Name},
            {"Layout", album.Layout.Text()},
            {"Pictures", album.Layout.PictureCount()},
            {"PacketSize", s.PacketSize},
            {"PacketPrice", Money(s.PacketPrice)},
            {"OrderPrice", Money(s.OrderPrice)},
            {"OrderFee", Money(s.OrderFee)},
            {"OrderCap", s.OrderCap ? ordered_json(*s.OrderCap) : ordered_json(nullptr)},
            {"Budget", Money(s.Budget)},
        };
        return JsonLine(json);
    }
    std::string text = "Album „" + album.Name + "“: " + Counted(album.Layout.PictureCount(), "Bild", "Bilder")
                       + " (" + album.Layout.Text() + ")\n";
    text += "Bilder pro Tüte: " + std::to_string(s.PacketSize) + '\n';
    text += MoneyLine("Preis einer Tüte", s.PacketPrice);
    text += MoneyLine("Preis eines nachbestellten Bildes", s.OrderPrice);
    text += MoneyLine("Versand je Bestellung", s.OrderFee);
    // No cap means that reordering is unlimited, hence wording of its own instead of the "nicht
    // angegeben" of the amounts.
    text += "Höchstens nachbestellbar: "
            + (s.OrderCap ? Counted(*s.OrderCap, "Bild", "Bilder") : std::string("ohne Grenze")) + '\n';
    text += MoneyLine("Budget", s.Budget);
    return text;
}

std::string Done(TOutputFormat format, const std::string& text, const ordered_json& json)
{
    return format == TOutputFormat::Json ? JsonLine(json) : text + '\n';
}

} // namespace

std::string ListAlbums(const TAlbumContext& context)
{
    const std::vector<TAlbumSummary> albums = context.Store.List();
    if (context.Format == TOutputFormat::Json) {
        ordered_json json = ordered_json::array();
        for (const TAlbumSummary& a : albums) {
            json.push_back({{"Name", a.Name}, {"Pictures", a.Pictures}, {"Missing", a.Missing},
                            {"Doubles", a.Doubles}, {"Packets", a.Packets}, {"Spent", a.Spent}});
        }
        return JsonLine(json);
    }
    // Only the text form gives this hint; as JSON, no albums are an empty array, returned above.
    if (albums.empty())
        return "Noch kein Album. Anlegen mit: sammelbilder-cli album new NAME --layout 1-980 --packet 7\n";
    std::string text;
    for (const TAlbumSummary& a : albums) {
        // The verb follows the number of missing pictures: 1 gives "1 fehlt", while 0 and 2 give
        // "0 fehlen" and "2 fehlen".
        text += a.Name + ": " + Counted(a.Pictures, "Bild", "Bilder") + ", " + std::to_string(a.Missing)
                + (a.Missing == 1 ? " fehlt, " : " fehlen, ") + std::to_string(a.Doubles) + " doppelt, "
                + Counted(a.Packets, "Tüte", "Tüten") + ", " + EuroText(a.Spent) + " ausgegeben\n";
    }
    return text;
}

std::string NewAlbum(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    // The option can be dereferenced unchecked because the parser requires --layout for `new`.
    const TAlbumLayout layout = TAlbumLayout::Parse(*o.Settings.Layout);
    // Layout and settings are both read before Create is entered, so an exception from either
    // leaves the store as it was. The empty braces start from default settings, over which the
    // typed ones go.
    context.Store.Create(o.Name, layout, ReadSettings(o.Settings, {}));
    // Loaded again so that the answer shows what the store holds, not what was typed.
    return SettingsOutput(context.Store.Load(o.Name), context.Format);
}

std::string AlbumSettings(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    // Without a settings option nothing is written and no step is noted; the command then only
    // prints the settings.
    if (AnyGiven(o.Settings)) {
        // The stored settings are the base for ReadSettings; starting from empty ones would reset
        // every field not typed.
        const TAlbum album = context.Store.Load(o.Name);
        // Stays empty unless --layout was typed, so that the store and the note can tell a change
        // of layout from a change of settings alone.
        std::optional<TAlbumLayout> layout;
        if (o.Settings.Layout)
            layout = TAlbumLayout::Parse(*o.Settings.Layout);
        context.Store.ChangeSettings(o.Name, ReadSettings(o.Settings, album.Settings), layout, SettingsNote(layout));
    }
    return SettingsOutput(context.Store.Load(o.Name), context.Format);
}

std::string RenameAlbum(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    context.Store.Rename(o.Name, o.Other);
    // "Album" carries the new name, the one to use from now on, and "Renamed" the old one.
    return Done(context.Format, "Album „" + o.Name + "“ heißt jetzt „" + o.Other + "“.",
                {{"Album", o.Other}, {"Renamed", o.Name}});
}

std::string DeleteAlbum(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    // Refused before the store is asked anything, so the same message appears for a name that no
    // album has.
    if (!o.Yes) {
        throw EStoreRefused("Das Album „" + o.Name
                            + "“ wird mit allem Eingetragenen gelöscht; zum Bestätigen --yes angeben");
    }
    context.Store.Delete(o.Name);
    return Done(context.Format, "Album „" + o.Name + "“ gelöscht.", {{"Album", o.Name}, {"Deleted", true}});
}
