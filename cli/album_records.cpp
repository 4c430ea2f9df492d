// The album command's handlers for what the collector records: packets,
// pictures got or given, undo and redo, and the history of steps.
#include "cli/album_handlers.h"
#include "cli/json_line.h"
#include "cli/album_text.h"

#include "core/album/step_guards.h"
#include "core/text/german_count.h"

#include <algorithm>
#include <map>

namespace {

using nlohmann::ordered_json;

// The sources as the command line and JSON name them.
const std::map<TSource, std::string> Sources = {
    {TSource::Swap, "swap"},
    {TSource::Order, "order"},
    {TSource::Gift, "gift"},
};

// Searches the table by its text rather than its key, since the same table serves StepJson in the
// other direction. A name that matches no entry, the empty one included, counts as a swap.
TSource SourceNamed(const std::string& name)
{
    for (const auto& [source, option] : Sources) {
        if (option == name)
            return source;
    }
    return TSource::Swap;
}

// These words go into the JSON output, so changing one changes what its readers see. The switch
// has no default, which lets a compiler with switch warnings on point out a kind added later
// without a word here.
const char* KindName(TStepKind kind)
{
    switch (kind) {
    case TStepKind::Create: return "create";
    case TStepKind::Packet: return "packet";
    case TStepKind::Add: return "add";
    case TStepKind::Give: return "give";
    case TStepKind::Swap: return "swap";
    case TStepKind::Undo: return "undo";
    case TStepKind::Redo: return "redo";
    case TStepKind::Settings: return "settings";
    }
    return "";
}

// The one place that fixes a step's JSON fields; history, undo, redo and the import's left-out
// steps all use it. An ordered_json keeps the order of insertion, so the order of the statements
// is the order of the output.
ordered_json StepJson(const TAlbumLayout& layout, const TStep& step)
{
    ordered_json json = {{"Id", step.Id}, {"Time", step.Time}, {"Kind", KindName(step.Kind)},
                         {"Added", CodeJson(layout, step.Added)},
                         {"Removed", CodeJson(layout, step.Removed)}};
    // Only an added picture carries a source in the output. The lookup with at throws for a source
    // that Sources lacks, so a new TSource value needs an entry there too.
    if (step.Kind == TStepKind::Add)
        json["Via"] = Sources.at(step.Source);
    json["Cost"] = step.Cost;
    // Both branches are wrapped in ordered_json because the conditional needs one common type; a
    // step without a target gets an explicit null instead of a missing field.
    json["Target"] = step.Target ? ordered_json(*step.Target) : ordered_json(nullptr);
    json["Note"] = step.Note;
    // The core's words for the step, so that no front end words it anew.
    json["Text"] = StepText(layout, step);
    return json;
}

// Copies holds a count per picture, and a zero is a picture still missing. Counts of 2, 0, 1, 0
// give "Noch 2 fehlen.", and 1, 0 gives the singular "Noch 1 fehlt.".
std::string Missing(const TAlbum& album)
{
    const auto missing = std::count(album.Copies.begin(), album.Copies.end(), 0);
    return missing == 0 ? "Das Album ist voll!\n" : "Noch " + std::to_string(missing) + (missing == 1 ? " fehlt.\n" : " fehlen.\n");
}

// Undo or redo, told with the step it reversed or repeated.
std::string Reversal(const TAlbumContext& context, const TStep& step, TReversal reversal)
{
    // The caller's Undo or Redo has already returned when this runs, because it is evaluated as an
    // argument, so the album and history are read after the change.
    const TAlbum album = context.Store.Load(context.Options.Name);
    const std::vector<TStep> history = context.Store.History(context.Options.Name);
    // An undo of a redo reverses the step that the redo repeated: name that one.
    auto target = history.end();
    // Follows targets until one is not a redo. If step 9 undoes redo 8, which repeated packet 5,
    // the id goes from 8 to 5 and then empty, leaving target on step 5. An id not in the history
    // ends the loop with target at the end, as does a step without any target.
    for (std::optional<std::int64_t> id = step.Target; id;) {
        target = std::find_if(history.begin(), history.end(), [&](const TStep& s) { return s.Id == *id; });
        id = target != history.end() && target->Kind == TStepKind::Redo ? target->Target : std::nullopt;
    }
    // Without a step to describe, the number has to do: "Schritt 7", or "Schritt 0" if there was
    // no target at all.
    const std::string what = target == history.end() ? "Schritt " + std::to_string(step.Target.value_or(0))
                                                      : StepText(album.Layout, *target);
    if (context.Format == TOutputFormat::Json) {
        ordered_json json = {{"Album", album.Name}, {"Step", StepJson(album.Layout, step)}};
        json["Target"] = target == history.end() ? ordered_json(nullptr) : StepJson(album.Layout, *target);
        json["Text"] = ReversalDone(reversal, what);
        return JsonLine(json);
    }
    return ReversalDone(reversal, what) + '\n' + Missing(album);
}

} // namespace

// Makes StepJson, which is local to this file, available to the import handler, so that both write
// a step alike.
ordered_json StepAsJson(const TAlbumLayout& layout, const TStep& step)
{
    return StepJson(layout, step);
}

// Reads the codes with the album's layout, checks the packet against the state before it, and only
// then records it. The split into new pictures and doubles comes from the store's outcome.
std::string RecordPacket(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum before = context.Store.Load(o.Name);
    const std::vector<std::int32_t> pictures = TypedPictures(before.Layout, o.Codes);
    // Thrown before the store is asked to record anything, which is what makes "nichts
    // eingetragen" true. With --partial the short packet passes.
    if (const auto shortPacket = ShortPacket(before, pictures); shortPacket && !o.Partial)
        throw EStoreRefused(ShortPacketText(*shortPacket)
                            + "; nichts eingetragen. Fehlt eine Nummer? Eine angebrochene Tüte mit --partial eintragen");
    const TPacketOutcome outcome = context.Store.RecordPacket(o.Name, pictures);
    if (context.Format == TOutputFormat::Json) {
        const ordered_json json = {{"New", CodeJson(before.Layout, outcome.New)},
                                   {"Doubles", CodeJson(before.Layout, outcome.Doubles)}};
        return JsonLine(json);
    }
    // The album is loaded again for the count, because the copies in before predate this packet.
    return CountedLine("Neu", before.Layout, outcome.New) + CountedLine("Doppelt", before.Layout, outcome.Doubles)
           + Missing(context.Store.Load(o.Name));
}

std::string AddPictures(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum before = context.Store.Load(o.Name);
    const std::vector<std::int32_t> pictures = TypedPictures(before.Layout, o.Codes);
    const TSource source = SourceNamed(o.Via);
    // Unlike packets and giving, adding has no guard to override with an option; only the reading
    // of the codes comes before the store.
    context.Store.AddPictures(o.Name, pictures, source);
    if (context.Format == TOutputFormat::Json) {
        const ordered_json json = {{"Album", o.Name}, {"Added", CodeJson(before.Layout, pictures)}, {"Via", o.Via}};
        return JsonLine(json);
    }
    return Counted(static_cast<std::int64_t>(pictures.size()), "Bild", "Bilder") + " eingetragen (" + SourceText(source)
           + "): " + CodeText(before.Layout, pictures) + '\n' + Missing(context.Store.Load(o.Name));
}

std::string GivePictures(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    const TAlbum before = context.Store.Load(o.Name);
    const std::vector<std::int32_t> pictures = TypedPictures(before.Layout, o.Codes);
    // One last copy among the pictures refuses the whole step, not just that picture, unless
    // --last is given. The check needs the copies from before the step, so it has to precede
    // GivePictures.
    if (const auto last = LastCopiesGiven(before, pictures); !last.empty() && !o.Last)
        throw EStoreRefused(LastCopiesText(before.Layout, last)
                            + "; nichts weggegeben. Mit --last auch das letzte Bild weggeben");
    context.Store.GivePictures(o.Name, pictures);
    if (context.Format == TOutputFormat::Json) {
        const ordered_json json = {{"Album", o.Name}, {"Given", CodeJson(before.Layout, pictures)}};
        return JsonLine(json);
    }
    return Counted(static_cast<std::int64_t>(pictures.size()), "Bild", "Bilder") + " weggegeben: " + CodeText(before.Layout, pictures) + '\n';
}

std::string UndoStep(const TAlbumContext& context)
{
    return Reversal(context, context.Store.Undo(context.Options.Name), TReversal::Undo);
}

std::string RedoStep(const TAlbumContext& context)
{
    return Reversal(context, context.Store.Redo(context.Options.Name), TReversal::Redo);
}

std::string StepHistory(const TAlbumContext& context)
{
    const TAlbum album = context.Store.Load(context.Options.Name);
    const std::vector<TStep> history = context.Store.History(context.Options.Name);
    if (context.Format == TOutputFormat::Json) {
        // Made an array explicitly, so that an empty history is written as [] and not as null. The
        // text form of an empty history is an empty string.
        ordered_json steps = ordered_json::array();
        for (const TStep& step : history)
            steps.push_back(StepJson(album.Layout, step));
        return JsonLine(ordered_json{{"Album", album.Name}, {"Steps", steps}});
    }
    std::string text;
    for (const TStep& step : history)
        text += std::to_string(step.Id) + "  " + LocalTimeText(step.Time) + "  " + StepText(album.Layout, step) + '\n';
    return text;
}
