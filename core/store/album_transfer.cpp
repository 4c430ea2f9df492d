#include "core/store/album_transfer.h"

#include "core/collection/layout.h"
#include "core/text/excerpt.h"

#include <nlohmann/json.hpp>

using TJson = nlohmann::ordered_json;

namespace {

const char* const FormatName = "sammelbilder-album";

[[noreturn]] void RefuseText(const std::string& why)
{
    throw EStoreRefused("Der Album-Export kann nicht übernommen werden: " + why);
}

template <typename T>
TJson Optional(const std::optional<T>& value)
{
    return value ? TJson(*value) : TJson(nullptr);
}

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
        if (!picture || layout.Code(*picture) != text)
            RefuseText("das Bild „" + text + "“ gibt es in der Einteilung des Albums nicht");
        pictures.push_back(*picture);
    }
    return pictures;
}

TJson SettingsJson(const TAlbumSettings& settings)
{
    return TJson{{"packetSize", settings.PacketSize},      {"packetPrice", Optional(settings.PacketPrice)},
                 {"orderPrice", Optional(settings.OrderPrice)}, {"orderFee", Optional(settings.OrderFee)},
                 {"orderCap", Optional(settings.OrderCap)},  {"budget", Optional(settings.Budget)}};
}

template <typename T>
std::optional<T> OptionalFrom(const TJson& value)
{
    return value.is_null() ? std::nullopt : std::optional<T>(value.get<T>());
}

TAlbumSettings SettingsFrom(const TJson& json)
{
    TAlbumSettings settings;
    settings.PacketSize = json.at("packetSize").get<std::int32_t>();
    settings.PacketPrice = OptionalFrom<double>(json.at("packetPrice"));
    settings.OrderPrice = OptionalFrom<double>(json.at("orderPrice"));
    settings.OrderFee = OptionalFrom<double>(json.at("orderFee"));
    settings.OrderCap = OptionalFrom<std::int32_t>(json.at("orderCap"));
    settings.Budget = OptionalFrom<double>(json.at("budget"));
    return settings;
}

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
    return json;
}

TStepRecord StepFrom(const TAlbumLayout& layout, const TJson& json)
{
    TStepRecord step;
    step.Uid = json.at("id").get<std::string>();
    step.Seq = json.at("number").get<std::int64_t>();
    step.Kind = KindFromName(json.at("kind").get<std::string>());
    step.Time = json.at("time").get<std::string>();
    step.Added = Pictures(layout, json.at("added"));
    step.Removed = Pictures(layout, json.at("removed"));
    if (!json.at("source").is_null())
        step.Source = SourceFromName(json.at("source").get<std::string>());
    step.Cost = json.at("cost").get<double>();
    step.Target = OptionalFrom<std::int64_t>(json.at("target"));
    step.Note = json.at("note").get<std::string>();
    if (step.Uid.size() != 32)
        RefuseText("ein Schritt hat keine gültige Kennung");
    return step;
}

// The packet count's change follows from the kind and, for undo and redo,
// from the step reversed or repeated, whose pictures must match too.
void DeriveEffect(TAlbumRows& rows, const TAlbumRow& album, TStepRecord& step)
{
    if (step.Kind == TStepKind::Packet)
        step.PacketDelta = 1;
    if (step.Kind != TStepKind::Undo && step.Kind != TStepKind::Redo)
        return;
    const auto target = step.Target ? rows.StepBySeq(album.Id, *step.Target) : std::nullopt;
    if (!target)
        RefuseText("ein Schritt bezieht sich auf einen unbekannten");
    const bool undo = step.Kind == TStepKind::Undo;
    step.PacketDelta = undo ? -target->PacketDelta : target->PacketDelta;
    if (step.Added != (undo ? target->Removed : target->Added) ||
        step.Removed != (undo ? target->Added : target->Removed))
        RefuseText("ein Schritt passt nicht zu dem, den er zurücknimmt oder wiederholt");
}

void CheckCounts(TAlbumRows& rows, const TAlbumRow& local, const TAlbumLayout& layout, const TJson& json)
{
    const TAlbumRow album = *rows.FindByUid(local.Uid);
    std::vector<std::int32_t> expected(static_cast<std::size_t>(album.Pictures), 0);
    for (const auto& [code, copies] : json.at("copies").items())
        expected[static_cast<std::size_t>(Pictures(layout, TJson::array({code})).front())] = copies.get<std::int32_t>();
    if (rows.Copies(album) != expected || album.Packets != json.at("packets").get<std::int64_t>())
        RefuseText("die Zählung passt nicht zur Geschichte");
}

TImportOutcome ImportParsed(TAlbumRows& rows, const TJson& json)
{
    if (json.at("format") != FormatName)
        RefuseText("der Text ist kein Album-Export von Sammelbilder");
    if (json.at("version").get<int>() > AlbumExportVersion)
        RefuseText("er stammt von einer neueren Version von Sammelbilder");
    const TAlbumLayout layout = TAlbumLayout::Parse(json.at("layout").get<std::string>());
    TAlbumRow incoming;
    incoming.Uid = json.at("id").get<std::string>();
    incoming.Name = json.at("name").get<std::string>();
    incoming.LayoutText = layout.Text();
    incoming.Pictures = layout.PictureCount();
    incoming.Settings = SettingsFrom(json.at("settings"));

    TImportOutcome outcome;
    auto album = rows.FindByUid(incoming.Uid);
    if (!album) {
        if (rows.FindByName(incoming.Name))
            throw EStoreRefused("Ein anderes Album heißt schon „" + Excerpt(incoming.Name) +
                                "“; bitte eines der beiden umbenennen");
        incoming.Id = rows.Insert(incoming);
        album = incoming;
        outcome.Created = true;
    }
    outcome.Album = album->Name;

    const auto local = rows.Steps(album->Id);
    const auto& history = json.at("history");
    for (std::size_t i = 0; i < local.size() && i < history.size(); ++i)
        if (history[i].at("id").get<std::string>() != local[i].Uid)
            throw EStoreRefused("Die Geschichte des Albums „" + album->Name +
                                "“ ist hier anders weitergegangen als im Export; nichts wurde übernommen");
    if (history.size() <= local.size())
        return outcome;

    if (!outcome.Created) {
        const bool samePictures = TAlbumLayout::Parse(album->LayoutText).SamePictures(layout);
        if (!samePictures && rows.HasRecorded(album->Id))
            RefuseText("die Einteilung des Albums passt nicht zu der hier");
        incoming.Id = album->Id;
        incoming.Name = album->Name;
        rows.Update(incoming);
    }
    for (std::size_t i = local.size(); i < history.size(); ++i) {
        TStepRecord step = StepFrom(layout, history[i]);
        if (step.Seq != static_cast<std::int64_t>(i) + 1)
            RefuseText("die Schritte sind nicht lückenlos nummeriert");
        DeriveEffect(rows, *album, step);
        if (rows.FirstShort(album->Id, step.Added, step.Removed))
            RefuseText("ein Schritt gibt ein Bild ab, das nicht da ist");
        rows.Append(*album, step);
        ++outcome.StepsAdded;
    }
    CheckCounts(rows, *album, layout, json);
    return outcome;
}

}  // namespace

std::string ExportAlbum(TAlbumRows& rows, const TAlbumRow& album)
{
    const TAlbumLayout layout = TAlbumLayout::Parse(album.LayoutText);
    TJson copies = TJson::object();
    const auto counts = rows.Copies(album);
    for (std::size_t picture = 0; picture < counts.size(); ++picture)
        if (counts[picture] > 0)
            copies[layout.Code(static_cast<std::int32_t>(picture))] = counts[picture];
    TJson history = TJson::array();
    for (const auto& step : rows.Steps(album.Id))
        history.push_back(StepJson(layout, step));
    TJson packetLog = TJson::array();
    for (const auto& packet : rows.DonePackets(album.Id))
        packetLog.push_back(Codes(layout, packet));
    const TJson json{{"format", FormatName},
                     {"version", AlbumExportVersion},
                     {"id", album.Uid},
                     {"name", album.Name},
                     {"layout", album.LayoutText},
                     {"settings", SettingsJson(album.Settings)},
                     {"packets", album.Packets},
                     {"orderedCost", album.OrderedCost},
                     {"copies", copies},
                     {"history", history},
                     {"packetLog", packetLog}};
    return json.dump(1) + "\n";
}

TImportOutcome ImportAlbum(TAlbumRows& rows, const std::string& text)
{
    try {
        return ImportParsed(rows, TJson::parse(text));
    } catch (const TJson::exception&) {
        RefuseText("der Text ist kein vollständiger Album-Export von Sammelbilder");
    } catch (const ELayoutError& error) {
        RefuseText(error.Message());
    }
}
