/*
 * Turns an album into JSON text and takes such text back into the database rows. ImportJson bounds
 * the raw text, parses it, gives it new ids when it is taken under another name, and passes it to
 * ImportParsed. There the whole history is replayed in memory and compared with the counts and
 * money the text states before a row is written. The steps stored are those the replay returns,
 * which then either found a new album, extend the one here, or are merged with it. Some refusals
 * come after rows were written, so the caller has to run an import inside a transaction that is
 * rolled back on an exception.
 */
#include "core/store/album_transfer.h"

#include "core/album/album_history.h"
#include "core/album/history_merge.h"
#include "core/collection/layout.h"
#include "core/store/album_checks.h"
#include "core/album/settings_state.h"
#include "core/text/excerpt.h"
#include "core/text/names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <utility>

using TJson = nlohmann::ordered_json;

namespace {

const char* const FormatName = "sammelbilder-album";

// Ends in an exception, so the checks below can use a value right after the test that would have
// refused it. RefuseField adds the field name and ends here too.
[[noreturn]] void RefuseText(const std::string& why)
{
    throw EStoreRefused("Der Album-Export kann nicht übernommen werden: " + why);
}

[[noreturn]] void RefuseField(const std::string& field, const std::string& why)
{
    RefuseText("Feld „" + field + "“: " + why);
}

// An export nests four deep (the album, its history, a step, its
// pictures); far deeper nesting is no export, and parsing it would only
// take time and memory.
constexpr int DeepestNesting = 16;

// Runs over the raw bytes before any parsing and keeps only a depth and an in-string flag. With
// limit 16 it returns true at the seventeenth bracket open at once. Malformed text is not judged
// here; that is left to the parser.
bool NestedDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // and a bracket following it is still text. A backslash at the very end only moves the
            // index past the size, which ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// A whole number in the range of T, named by its field.
template <typename T>
T WholeNumber(const TJson& value, const std::string& field)
{
    // A number written with a fraction or exponent, such as 3.0, is held as floating point and is
    // refused even though its value is whole.
    if (!value.is_number_integer())
        RefuseField(field, "keine ganze Zahl");
    // The library keeps signed and unsigned integers apart. Large unsigned values must be compared
    // as unsigned: 18446744073709551615 read as a signed number would become -1 and pass. For a
    // 32-bit T, 2147483647 fits and 2147483648 is refused, so the cast at the end cannot change
    // the value.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<T>::max();
    if (!fits)
        RefuseField(field, "die Zahl " + value.dump() + " ist zu groß");
    return static_cast<T>(value.get<std::int64_t>());
}

std::string Text(const TJson& value, const std::string& field)
{
    if (!value.is_string())
        RefuseField(field, "kein Text");
    return value.get<std::string>();
}

// Exactly 32 lowercase hex digits; uppercase is refused, because ids are compared as plain text
// and two spellings would count as two ids.
bool IsUid(const std::string& uid)
{
    return uid.size() == 32 && uid.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// "2026-12-16T12:00:00Z", as the steps are stamped.
bool IsUtcTime(const std::string& time)
{
    static const std::string Shape = "0000-00-00T00:00:00Z";
    if (time.size() != Shape.size())
        return false;
    // A zero in the shape stands for any digit, and every other character must match itself. Only
    // the form is compared.
    for (std::size_t i = 0; i < time.size(); ++i)
        if (Shape[i] == '0' ? (time[i] < '0' || time[i] > '9') : time[i] != Shape[i])
            return false;
    return true;
}

// A note is shown on one line of the history.
constexpr std::size_t LongestNote = 64 * 1024;
bool IsOneLine(const std::string& text)
{
    // The cast matters where char is signed: the bytes of an umlaut in UTF-8 would be negative
    // there and count as control characters. Tabs are refused along with line breaks, and the
    // length is counted in bytes.
    return text.size() <= LongestNote &&
           std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// An absent value is written as null rather than left out, since the import reads these keys with
// at(), which throws for a missing key.
template <typename T>
TJson Optional(const std::optional<T>& value)
{
    return value ? TJson(*value) : TJson(nullptr);
}

// Pictures leave as their printed codes, not as numbers, and the function Pictures reverses this.
// Order and repeats are kept, so a picture that came twice in a packet is listed twice.
TJson Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    TJson codes = TJson::array();
    for (const auto picture : pictures)
        codes.push_back(layout.Code(picture));
    return codes;
}

std::vector<std::int32_t> Pictures(const TAlbumLayout& layout, const TJson& codes)
{
    std::vector<std::int32_t> pictures;
    for (const auto& code : codes) {
        const std::string text = code.get<std::string>();
        const auto picture = layout.Find(text);
        // Finding the picture is not enough: its own code must equal the text exactly. Each
        // picture thus has one accepted spelling, and two keys in the counts cannot mean the same
        // picture.
        if (!picture || layout.Code(*picture) != text)
            RefuseText("das Bild „" + text + "“ gibt es in der Einteilung des Albums nicht");
        pictures.push_back(*picture);
    }
    return pictures;
}

std::optional<double> OptionalAmount(const TJson& value, const std::string& field)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        RefuseField(field, "kein Betrag");
    return value.get<double>();
}

// The settings, checked as for a new album: each refusal names its field.
TAlbumSettings SettingsFrom(const TJson& json, std::int32_t pictures)
{
    TAlbumSettings settings;
    settings.PacketSize = WholeNumber<std::int32_t>(json.at("packetSize"), "settings.packetSize");
    settings.PacketPrice = OptionalAmount(json.at("packetPrice"), "settings.packetPrice");
    settings.OrderPrice = OptionalAmount(json.at("orderPrice"), "settings.orderPrice");
    settings.OrderFee = OptionalAmount(json.at("orderFee"), "settings.orderFee");
    if (!json.at("orderCap").is_null())
        settings.OrderCap = WholeNumber<std::int32_t>(json.at("orderCap"), "settings.orderCap");
    settings.Budget = OptionalAmount(json.at("budget"), "settings.budget");
    if (const auto problem = SettingsProblem(settings, pictures)) {
        // Every field that SettingsProblem can report needs an entry here, as at() throws for a
        // missing one. A new setting has to be added to this table as well as to the reading
        // above.
        static const std::map<TSettingField, std::string> Fields = {
            {TSettingField::PacketSize, "settings.packetSize"}, {TSettingField::PacketPrice, "settings.packetPrice"},
            {TSettingField::OrderPrice, "settings.orderPrice"}, {TSettingField::OrderFee, "settings.orderFee"},
            {TSettingField::OrderCap, "settings.orderCap"},     {TSettingField::Budget, "settings.budget"}};
        RefuseField(Fields.at(problem->Field), problem->Message);
    }
    return settings;
}

// The counterpart of StepFrom: a key added to one has to be handled in the other. Settings states
// and the origin are written only where the step has them, and StepFrom treats their absence as
// empty.
TJson StepJson(const TAlbumLayout& layout, const TStepRecord& step)
{
    TJson json{{"id", step.Uid},
               {"number", step.Seq},
               {"kind", KindName(step.Kind)},
               {"time", step.Time},
               {"added", Codes(layout, step.Added)},
               {"removed", Codes(layout, step.Removed)},
               {"source", step.Source ? TJson(SourceName(*step.Source)) : TJson(nullptr)},
               {"cost", step.Cost},
               {"target", Optional(step.Target)},
               {"note", step.Note}};
    if (!step.SettingsBefore.empty())
        json["settingsBefore"] = TJson::parse(step.SettingsBefore);
    if (!step.SettingsAfter.empty())
        json["settingsAfter"] = TJson::parse(step.SettingsAfter);
    if (!step.Origin.empty())
        json["origin"] = step.Origin;
    return json;
}

// Checks each field by itself; whether the step fits those before it is decided by the replay.
// Missing keys and wrong JSON types surface as library exceptions, which ImportJson turns into a
// refusal.
TStepRecord StepFrom(const TAlbumLayout& layout, const TJson& json)
{
    TStepRecord step;
    step.Uid = Text(json.at("id"), "history.id");
    step.Seq = WholeNumber<std::int64_t>(json.at("number"), "history.number");
    step.Kind = KindFromName(Text(json.at("kind"), "history.kind"));
    step.Time = Text(json.at("time"), "history.time");
    step.Added = Pictures(layout, json.at("added"));
    step.Removed = Pictures(layout, json.at("removed"));
    if (!json.at("source").is_null())
        step.Source = SourceFromName(Text(json.at("source"), "history.source"));
    if (!json.at("cost").is_number())
        RefuseField("history.cost", "kein Betrag");
    step.Cost = json.at("cost").get<double>();
    // Only an undo gives money back; its cost follows from the step it
    // reverses anyway.
    const bool reversal = step.Kind == TStepKind::Undo || step.Kind == TStepKind::Redo;
    // An undo or redo may carry a negative amount, for example -1.20 for a packet of 1.20 taken
    // back. For the other kinds it would lower what was spent and is refused.
    if (!std::isfinite(step.Cost) || (!reversal && step.Cost < 0))
        RefuseField("history.cost", "ein Betrag darf nicht negativ sein");
    if (!json.at("target").is_null())
        step.Target = WholeNumber<std::int64_t>(json.at("target"), "history.target");
    step.Note = Text(json.at("note"), "history.note");
    if (!IsUid(step.Uid))
        RefuseField("history.id", "ein Schritt hat keine gültige Kennung");
    if (!IsUtcTime(step.Time))
        RefuseField("history.time", "„" + Excerpt(step.Time) + "“ ist keine Zeit wie 2026-12-16T12:00:00Z");
    if (!IsOneLine(step.Note))
        RefuseField("history.note", "die Notiz ist zu lang oder hat Zeilenumbrüche");
    // Checked by reading them back: a state that is not one is refused.
    if (step.Kind == TStepKind::Settings && json.contains("settingsBefore") && json.contains("settingsAfter")) {
        // The states are kept only for a settings step that carries both. On another kind of step,
        // or with one of the two missing, both stay empty.
        step.SettingsBefore = json.at("settingsBefore").dump();
        step.SettingsAfter = json.at("settingsAfter").dump();
        for (const std::string* state : {&step.SettingsBefore, &step.SettingsAfter}) {
            // A state brings its own layout, so its settings are checked against the picture count
            // of that layout, which may differ from the album's present one.
            const TSettingsState read = SettingsStateFromText(*state);
            CheckSettings(read.Settings, TAlbumLayout::Parse(read.LayoutText).PictureCount());
        }
    }
    if (json.contains("origin"))
        step.Origin = Text(json.at("origin"), "history.origin");
    return step;
}

// Exports of version 1 kept no price per packet: every packet was counted
// at the album's packet price, and keeps it. Everything else a step does
// (its packet count, an undo's or redo's money and settings) the replay
// derives as it takes the step.
void KeepOldPacketPrice(TStepRecord& step, const TAlbumRow& incoming, std::int64_t version)
{
    if (step.Kind == TStepKind::Packet && version < 2)
        step.Cost = incoming.Settings.PacketPrice.value_or(0);
}

// The counts and money the export states must follow from its history.
void CheckCounts(const TAlbumHistory& replay, const TAlbumLayout& layout, const TJson& json, std::int64_t version)
{
    // Starts at zero for each picture, because an export lists only pictures with at least one
    // copy. A picture missing from the text therefore has to end the replay with none.
    std::vector<std::int32_t> expected(replay.Copies().size(), 0);
    for (const auto& [code, copies] : json.at("copies").items())
        expected[static_cast<std::size_t>(Pictures(layout, TJson::array({code})).front())] = copies.get<std::int32_t>();
    if (replay.Copies() != expected || replay.Packets() != json.at("packets").get<std::int64_t>())
        RefuseText("die Zählung passt nicht zur Geschichte");
    // Since each step carries its cost, the money must add up as well: a
    // cost changed in the file would otherwise change what was spent.
    const auto cents = [](double euros) { return std::llround(euros * 100); };
    // Version 1 is exempt because its packet costs were filled in during this import. In later
    // versions a missing sum is passed over, while one that is present must be a number and match.
    if (version >= 2 && json.contains("packetCost") &&
        (!json.at("packetCost").is_number() || cents(replay.PacketCost()) != cents(json.at("packetCost").get<double>())))
        RefuseText("das Geld der Tüten passt nicht zur Geschichte");
    if (version >= 2 && json.contains("orderedCost") &&
        (!json.at("orderedCost").is_number() ||
         cents(replay.OrderedCost()) != cents(json.at("orderedCost").get<double>())))
        RefuseText("das Geld der Bestellungen passt nicht zur Geschichte");
}

// The export's history, replayed on its own: each step with the effect
// the replay derived, refused as a whole when a step does not fit or the
// counts it states do not follow.
TAlbumHistory ReplayExport(const TJson& history, const TAlbumLayout& layout, const TAlbumRow& incoming,
                           const TJson& json, std::int64_t version)
{
    TAlbumHistory replay(incoming.Name, incoming.Pictures);
    for (std::size_t i = 0; i < history.size(); ++i) {
        TStepRecord step = StepFrom(layout, history[i]);
        // The first step is number 1, the next 2, and so on. An undo or redo names its target by
        // number and not by id, so a gap or a repeat would break that link.
        if (step.Seq != static_cast<std::int64_t>(i) + 1)
            RefuseText("die Schritte sind nicht lückenlos nummeriert");
        // Has to happen before the step is applied, since the replay adds up the money from the
        // cost it is given.
        KeepOldPacketPrice(step, incoming, version);
        try {
            // A step that does not fit what came before is refused by the replay itself; its
            // reason is passed on with the import's own opening words.
            replay.Apply(step);
        } catch (const EStoreRefused& refused) {
            RefuseText(refused.Message());
        }
    }
    CheckCounts(replay, layout, json, version);
    return replay;
}

// Writes the steps from index `from` to the end, in order. The caller picks the index: 0 for a
// whole history, or the number of steps already here to add only the rest.
void AppendSteps(TAlbumRows& rows, const TAlbumRow& album, const std::vector<THistoryStep>& steps, std::size_t from)
{
    for (std::size_t i = from; i < steps.size(); ++i) {
        TStepRecord step;
        // Assigns only the base part of the record; whatever TStepRecord adds to it keeps its
        // initial value.
        static_cast<THistoryStep&>(step) = steps[i];
        rows.Append(album, step);
    }
}

std::vector<std::string> UidsOf(const std::vector<THistoryStep>& steps)
{
    std::vector<std::string> uids;
    for (const THistoryStep& step : steps)
        uids.push_back(step.Uid);
    return uids;
}

// Both sides went on from a common beginning: the union of both histories
// takes the place of the one here, with the steps that no longer apply
// left out and reported.
void MergeInto(TAlbumRows& rows, const TAlbumRow& album, const std::vector<THistoryStep>& ours,
               const std::vector<THistoryStep>& theirs, std::int32_t pictures, TImportOutcome& outcome)
{
    const THistoryMerge merge = MergeHistories(ours, theirs, album.Name, pictures);
    // Equal id lists mean the merge brought nothing new, so the stored history stays untouched and
    // the outcome reports neither a merge nor left-out steps.
    if (UidsOf(merge.Steps) == UidsOf(ours))
        return;  // what the file adds was left out before, and is again
    const std::vector<std::string> here = UidsOf(ours);
    const std::set<std::string> known(here.begin(), here.end());
    // The merged order may put their steps between ours, so appending is not enough: the history
    // is emptied and written again from the first step. The ids known before are collected above
    // to tell which steps are new.
    rows.ClearHistory(album.Id);
    AppendSteps(rows, album, merge.Steps, 0);
    outcome.Merged = true;
    for (const THistoryStep& step : merge.Steps)
        outcome.StepsAdded += known.count(step.Uid) == 0 ? 1 : 0;
    for (const TLeftOutStep& left : merge.LeftOut)
        outcome.LeftOut.push_back({left.Step.ToStep(), left.Theirs, left.Reason});
}

TImportOutcome ImportParsed(TAlbumRows& rows, const TJson& json)
{
    // The format is looked at only once the text is known to be an object. A missing format key
    // throws and ends as a refusal too.
    if (!json.is_object() || json.at("format") != FormatName)
        RefuseText("der Text ist kein Album-Export von Sammelbilder");
    // Checked before the remaining fields, so that a newer export is named as such instead of
    // failing on some field that has changed.
    const auto version = WholeNumber<std::int64_t>(json.at("version"), "version");
    if (version > AlbumExportVersion)
        RefuseText("er stammt von einer neueren Version von Sammelbilder");
    const TAlbumLayout layout = TAlbumLayout::Parse(Text(json.at("layout"), "layout"));
    TAlbumRow incoming;
    incoming.Uid = Text(json.at("id"), "id");
    if (!IsUid(incoming.Uid))
        RefuseField("id", "„" + Excerpt(incoming.Uid) + "“ ist keine Kennung eines Albums");
    incoming.Name = Text(json.at("name"), "name");
    if (const std::string problem = NameProblem(incoming.Name); !problem.empty())
        RefuseField("name", problem);
    // Taken from the parsed layout and not from the file's string, so the stored text is the one
    // the layout itself writes.
    incoming.LayoutText = layout.Text();
    incoming.Pictures = layout.PictureCount();
    incoming.Settings = SettingsFrom(json.at("settings"), incoming.Pictures);
    const auto& history = json.at("history");
    if (!history.is_array() || history.empty() || !history[0].is_object() ||
        history[0].at("kind") != KindName(TStepKind::Create))
        RefuseField("history", "die Geschichte muss mit dem Anlegen des Albums beginnen, ist aber leer oder "
                               "beginnt anders (das Album hätte " +
                                   json.at("packets").dump() + " Tüten)");
    // Nothing has been written up to here. A text whose steps, counts or money disagree is refused
    // before the rows are even asked for the album.
    const TAlbumHistory replay = ReplayExport(history, layout, incoming, json, version);
    const std::vector<THistoryStep>& theirs = replay.Steps();

    TImportOutcome outcome;
    // The id decides whether it is the same album, not the name. An album renamed here is still
    // found, while a different album that merely has the same name blocks a new one from being
    // created.
    const auto album = rows.FindByUid(incoming.Uid);
    if (!album) {
        if (rows.FindByName(incoming.Name))
            throw EStoreRefused("Ein anderes Album heißt schon „" + Excerpt(incoming.Name) +
                                "“; bitte eines der beiden umbenennen");
        incoming.Id = rows.Insert(incoming);
        outcome.Album = incoming.Name;
        outcome.Created = true;
        AppendSteps(rows, incoming, theirs, 0);
        outcome.StepsAdded = static_cast<std::int64_t>(theirs.size());
        // The settings as the export has them, whatever older steps did not say.
        rows.Update(incoming);
        return outcome;
    }
    outcome.Album = album->Name;

    std::vector<THistoryStep> ours;
    for (const TStepRecord& step : rows.Steps(album->Id))
        ours.push_back(step);
    const std::vector<std::string> ourUids = UidsOf(ours);
    const std::set<std::string> known(ourUids.begin(), ourUids.end());
    // Comes before the layouts are compared, so an older export of the same album is accepted as
    // having nothing to add, even if the layout here has changed since.
    if (std::all_of(theirs.begin(), theirs.end(), [&](const THistoryStep& step) { return known.count(step.Uid) > 0; }))
        return outcome;  // everything there already

    // Steps refer to pictures by number, so recorded steps only make sense while both layouts
    // number the same pictures. A differing layout is let through only for an album with nothing
    // recorded yet.
    const bool samePictures = TAlbumLayout::Parse(album->LayoutText).SamePictures(layout);
    if (!samePictures && rows.HasRecorded(album->Id))
        RefuseText("die Einteilung des Albums passt nicht zu der hier");
    // The file's settings and layout go into the existing row, but the row keeps its id and the
    // name the album has here.
    incoming.Id = album->Id;
    incoming.Name = album->Name;
    // True when the history here is the beginning of the file's. With a, b here and a, b, c there,
    // only c is appended; with a, b, x here, the two have parted and are merged. The size is
    // compared first because std::equal reads as many steps from theirs as ours has.
    const bool carriesOn = ours.size() <= theirs.size() &&
                           std::equal(ours.begin(), ours.end(), theirs.begin(),
                                      [](const THistoryStep& a, const THistoryStep& b) { return a.Uid == b.Uid; });
    if (!carriesOn) {
        if (!samePictures)
            RefuseText("die Einteilung des Albums passt nicht zu der hier");
        // A merge leaves the settings of `incoming` unused; the larger picture count of the two
        // albums is passed on for replaying both histories.
        MergeInto(rows, *album, ours, theirs, std::max(album->Pictures, incoming.Pictures), outcome);
        return outcome;
    }
    rows.Update(incoming);
    AppendSteps(rows, *album, theirs, ours.size());
    outcome.StepsAdded = static_cast<std::int64_t>(theirs.size() - ours.size());
    // Repeated after the steps are in, so that the last thing written to the album's row is what
    // the file states.
    rows.Update(incoming);
    // Steps matched by their ids only: the ones here must be those of the
    // file, or the counts would now differ from its own.
    if (rows.Copies(*rows.FindByUid(incoming.Uid)) != replay.Copies())
        RefuseText("die Zählung passt nicht zur Geschichte");
    return outcome;
}

// A 128-bit id as 32 hex digits, derived from `id` and `name` by two
// FNV-1a hashes: the same pair always gives the same id.
std::string DerivedId(const std::string& id, const std::string& name)
{
    std::string text;
    for (const std::uint64_t seed : {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL}) {
        std::uint64_t hash = seed;
        // The zero byte keeps the two parts apart: without it, "ab" with "c" and "a" with "bc"
        // would give the same id.
        for (const char c : id + '\0' + name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ULL;
        }
        static const char* const digits = "0123456789abcdef";
        // Takes the 64 bits four at a time from the top, 16 digits per hash. Both hashes give 32
        // lowercase digits, the form IsUid asks for.
        for (int shift = 60; shift >= 0; shift -= 4)
            text += digits[(hash >> shift) & 0xF];
    }
    return text;
}

// The export as someone else's album under `name`.
void RenameAsCopy(TJson& json, const std::string& name)
{
    json.at("id") = DerivedId(json.at("id").get<std::string>(), name);
    json.at("name") = name;
    for (TJson& step : json.at("history"))
        step.at("id") = DerivedId(step.at("id").get<std::string>(), name);
}

}  // namespace

std::string ExportJson(TAlbumRows& rows, const TAlbumRow& album)
{
    const TAlbumLayout layout = TAlbumLayout::Parse(album.LayoutText);
    TJson copies = TJson::object();
    const auto counts = rows.Copies(album);
    // Zero counts are left out; CheckCounts reads a missing code as none.
    for (std::size_t picture = 0; picture < counts.size(); ++picture)
        if (counts[picture] > 0)
            copies[layout.Code(static_cast<std::int32_t>(picture))] = counts[picture];
    TJson history = TJson::array();
    for (const auto& step : rows.Steps(album.Id))
        history.push_back(StepJson(layout, step));
    TJson packetLog = TJson::array();
    for (const auto& packet : rows.Replay(album).PacketLog())
        packetLog.push_back(Codes(layout, packet));
    const TJson json{{"format", FormatName},
                     {"version", AlbumExportVersion},
                     {"id", album.Uid},
                     {"name", album.Name},
                     {"layout", album.LayoutText},
                     {"settings", SettingsJson(album.Settings)},
                     {"packets", album.Packets},
                     {"packetCost", album.PacketCost},
                     {"orderedCost", album.OrderedCost},
                     {"copies", copies},
                     {"history", history},
                     {"packetLog", packetLog}};
    // Bytes that are not valid UTF-8, in a note for instance, are written as the replacement
    // character, where the library's default would throw and leave the album without an export.
    return json.dump(1, ' ', false, TJson::error_handler_t::replace) + "\n";
}

// Has external linkage, unlike the helpers above, so code elsewhere can refuse an overlong text in
// the same words.
void RefuseLongExport()
{
    RefuseText("der Text ist länger als 16 MiB");
}

TImportOutcome ImportJson(TAlbumRows& rows, const std::string& text, const std::optional<std::string>& asName)
{
    // Length and nesting are tested on the raw text, cheapest first, because parsing is what takes
    // the time and memory they are meant to bound.
    if (text.size() > LongestAlbumExport)
        RefuseLongExport();
    if (NestedDeeperThan(text, DeepestNesting))
        RefuseText("der Text ist tiefer verschachtelt als ein Album-Export");
    if (asName)
        CheckAlbumName(*asName);
    try {
        TJson json = TJson::parse(text);
        // Must precede ImportParsed, which looks the album up by id and would otherwise take the
        // text for one's own album.
        if (asName)
            RenameAsCopy(json, *asName);
        return ImportParsed(rows, json);
    } catch (const TJson::exception&) {
        // Covers broken JSON as well as a missing key or a wrong type met anywhere during the
        // import, which is why the helpers can use at() and get() without tests of their own.
        RefuseText("der Text ist kein vollständiger Album-Export von Sammelbilder");
    } catch (const ELayoutError& error) {
        RefuseText(error.Message());
    }
}
