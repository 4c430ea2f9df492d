// The album command's handlers for moving an album: export and import.
#include "cli/album_handlers.h"
#include "core/album/step_text.h"
#include "cli/album_text.h"
#include "cli/json_line.h"
#include "core/files/file_system.h"
#include "core/store/album_transfer.h"
#include "core/store/store_failure.h"
#include "core/text/german_count.h"

#include <filesystem>
#include <optional>

namespace {

[[noreturn]] void RefuseOutput(const std::string& path, const std::string& why)
{
    throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ " + why);
}

// Where the export goes: `path` itself, or the file a symbolic link names.
// Only a regular file is replaced; a new one is made where nothing is.
std::filesystem::path OutputTarget(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = NativePath(path);
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = fs::canonical(target, error);
        if (error)
            RefuseOutput(path, "ist ein Verweis auf etwas, das es nicht gibt; nichts geschrieben");
    }
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        RefuseOutput(path, "ist ein Ordner; nichts geschrieben");
    if (fs::exists(status) && !fs::is_regular_file(status))
        RefuseOutput(path, "ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket); nichts geschrieben");
    return target;
}

// Writes `text` to `path` whole or not at all: into a new file beside it
// (never following a link at that name), on disk before it is renamed
// into place, so that a failed or killed export never leaves half a file.
// A replaced file keeps its permissions; a new one gets the usual ones.
void WriteWhole(const std::string& path, const std::string& text)
{
    const std::string target = Utf8Path(OutputTarget(path));
    std::optional<TNewFile> file;
    try {
        file.emplace(target);
        file->TakePermissionsOf(target);
        file->Write(text);
        file->PlaceReplacing();
    } catch (const EFileFailure& failure) {
        ThrowFileFailure(path, "kann nicht geschrieben werden", failure.Code);
    }
}

// At most one byte past the longest export, so that a huge file is refused
// without being read whole.
std::string ReadWhole(const TAlbumContext& context, const std::string& path)
{
    const TFileRead read = path == "-" ? ReadWholeStream(context.In, LongestAlbumExport)
                                       : ReadWholeFile(path, LongestAlbumExport);
    if (read.Fault == TReadFault::TooLong)
        RefuseLongExport();
    if (read.Fault != TReadFault::None)
        throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ kann nicht gelesen werden");
    return read.Bytes;
}

} // namespace

std::string ExportAlbum(const TAlbumContext& context)
{
    const TAlbumOptions& o = context.Options;
    std::string json = context.Store.Export(o.Name);
    if (json.empty() || json.back() != '\n')
        json += '\n';
    if (!o.Output)
        return json;
    WriteWhole(*o.Output, json);
    if (context.Format == TOutputFormat::Json)
        return JsonLine(nlohmann::ordered_json{{"Album", o.Name}, {"File", *o.Output}});
    return "Album „" + o.Name + "“ gesichert in " + *o.Output + '\n';
}

std::string ImportAlbum(const TAlbumContext& context)
{
    const TImportOutcome outcome = context.Store.Import(ReadWhole(context, context.Options.File), context.Options.As);
    // A merge renumbers the steps; the ones left out keep the numbers
    // their side gave them, and say which side that was.
    const TAlbumLayout layout = outcome.LeftOut.empty() ? TAlbumLayout{} : context.Store.Load(outcome.Album).Layout;
    if (context.Format == TOutputFormat::Json) {
        nlohmann::ordered_json json{
            {"Album", outcome.Album}, {"Created", outcome.Created}, {"StepsAdded", outcome.StepsAdded}};
        json["Merged"] = outcome.Merged;
        json["LeftOut"] = nlohmann::ordered_json::array();
        for (const TLeftOutImport& left : outcome.LeftOut)
            json["LeftOut"].push_back({{"From", left.FromFile ? "file" : "here"},
                                       {"Step", StepAsJson(layout, left.Step)},
                                       {"Reason", left.Reason}});
        return JsonLine(json);
    }
    if (outcome.Created)
        return "Album „" + outcome.Album + "“ eingelesen.\n";
    if (outcome.StepsAdded == 0 && !outcome.Merged)
        return "Album „" + outcome.Album + "“ ist schon auf diesem Stand; nichts geändert.\n";
    const std::string added = Counted(outcome.StepsAdded, "neuer Schritt", "neue Schritte") + " eingelesen";
    if (!outcome.Merged)
        return "Album „" + outcome.Album + "“: " + added + ".\n";
    std::string text = "Album „" + outcome.Album + "“: beide Geschichten zusammengeführt, " + added + ".\n";
    if (outcome.LeftOut.empty())
        return text;
    text += "Weggelassen, weil nicht mehr möglich (" +
            Counted(static_cast<std::int64_t>(outcome.LeftOut.size()), "Schritt", "Schritte") + "):\n";
    for (const TLeftOutImport& left : outcome.LeftOut)
        text += std::string("  ") + (left.FromFile ? "aus der Datei" : "von hier") + ", Schritt " +
                std::to_string(left.Step.Id) + " vom " + LocalTimeText(left.Step.Time) + ": " +
                StepText(layout, left.Step) + " – " + left.Reason + "\n";
    return text;
}
