// The album command's handlers for moving an album: export and import.
#include "cli/album_handlers.h"
#include "cli/album_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Writes `text` to `path` through a file beside it that is renamed into
// place once complete, so that a failed export never leaves half a file.
void WriteWhole(const std::string& path, const std::string& text)
{
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(std::random_device{}());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ kann nicht geschrieben werden");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ kann nicht geschrieben werden");
    }
}

std::string ReadWhole(const TAlbumContext& context, const std::string& path)
{
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(context.In), std::istreambuf_iterator<char>());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ kann nicht gelesen werden");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        return nlohmann::ordered_json{{"Album", o.Name}, {"File", *o.Output}}.dump() + '\n';
    return "Album „" + o.Name + "“ gesichert in " + *o.Output + '\n';
}

std::string ImportAlbum(const TAlbumContext& context)
{
    const TImportOutcome outcome = context.Store.Import(ReadWhole(context, context.Options.File));
    if (context.Format == TOutputFormat::Json) {
        return nlohmann::ordered_json{{"Album", outcome.Album},
                                      {"Created", outcome.Created},
                                      {"StepsAdded", outcome.StepsAdded}}
                   .dump()
               + '\n';
    }
    if (outcome.Created)
        return "Album „" + outcome.Album + "“ eingelesen.\n";
    if (outcome.StepsAdded == 0)
        return "Album „" + outcome.Album + "“ ist schon auf diesem Stand; nichts geändert.\n";
    return "Album „" + outcome.Album + "“: " + std::to_string(outcome.StepsAdded) + " neue Schritte eingelesen.\n";
}
