// The album command's handlers for moving an album: export and import.
#include "cli/album_handlers.h"
#include "cli/album_text.h"
#include "cli/json_line.h"
#include "core/store/album_transfer.h"
#include "core/store/store_failure.h"
#include "core/text/german_count.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    fs::path target(path);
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
void WriteWhole(const std::string& path, const std::string& text)
{
    const std::filesystem::path target = OutputTarget(path);
    const std::filesystem::path folder = target.parent_path();
    std::string temporary = (folder / ("." + target.filename().string() + ".neu-XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFileFailure(path, "kann nicht geschrieben werden", errno);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = ::fchmod(fd, mode) == 0;
    for (std::size_t at = 0; written && at < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + at, text.size() - at);
        written = wrote > 0;
        at += written ? static_cast<std::size_t>(wrote) : 0;
    }
    const int error = written && ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int failure = error != 0 ? error : errno;
        ::unlink(temporary.c_str());
        ThrowFileFailure(path, "kann nicht geschrieben werden", failure);
    }
}

// At most one byte past the longest export, so that a huge file is refused
// without being read whole.
std::string ReadWhole(const TAlbumContext& context, const std::string& path)
{
    std::ifstream file;
    std::istream* in = &context.In;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file)
            throw EStoreRefused("Die Datei „" + Excerpt(path) + "“ kann nicht gelesen werden");
        in = &file;
    }
    std::string text(LongestAlbumExport + 1, '\0');
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in->gcount()));
    return text;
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
    if (context.Format == TOutputFormat::Json) {
        return JsonLine(nlohmann::ordered_json{
            {"Album", outcome.Album}, {"Created", outcome.Created}, {"StepsAdded", outcome.StepsAdded}});
    }
    if (outcome.Created)
        return "Album „" + outcome.Album + "“ eingelesen.\n";
    if (outcome.StepsAdded == 0)
        return "Album „" + outcome.Album + "“ ist schon auf diesem Stand; nichts geändert.\n";
    return "Album „" + outcome.Album + "“: " + Counted(outcome.StepsAdded, "neuer Schritt", "neue Schritte") + " eingelesen.\n";
}
