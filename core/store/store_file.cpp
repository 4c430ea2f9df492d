#include "core/store/store_file.h"

#include "core/store/album_store.h"
#include "core/store/store_failure.h"
#include "core/store/store_schema.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t HeaderSize = 100;

std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why)
{
    throw EStoreError("Die Datei " + QuotedPath(path) + " " + why);
}

// `walPending`: a WAL lies beside the file, so a checkpoint cut short by a
// crash may have left the file shorter than its header says, or mid-page;
// SQLite mends that from the WAL when it opens the file.
void CheckHeader(const std::string& path, const std::array<unsigned char, HeaderSize>& header, std::uintmax_t size,
                 bool walPending)
{
    static const char Magic[] = "SQLite format 3";
    if (std::memcmp(header.data(), Magic, sizeof Magic) != 0)
        Refuse(path, "ist keine Datenbank von Sammelbilder; sie bleibt unverändert");
    std::uint32_t pageSize = BigEndian(&header[16], 2);
    if (pageSize == 1)
        pageSize = 65536;
    const bool sizeValid = BigEndian(&header[24], 4) == BigEndian(&header[92], 4);
    const std::uintmax_t pages = BigEndian(&header[28], 4);
    const bool pageSizeValid = pageSize >= 512 && (pageSize & (pageSize - 1)) == 0;
    if (!pageSizeValid || (!walPending && (size % pageSize != 0 || (sizeValid && size < pages * pageSize))))
        Refuse(path, "ist abgeschnitten oder beschädigt; sie bleibt unverändert");
    if (static_cast<std::int32_t>(BigEndian(&header[68], 4)) != StoreApplicationId)
        Refuse(path, "ist eine Datenbank eines anderen Programms, nicht von Sammelbilder; sie bleibt unverändert");
    const auto version = static_cast<std::int32_t>(BigEndian(&header[60], 4));
    if (version > StoreSchemaVersion)
        Refuse(path, "stammt von einer neueren Version von Sammelbilder (Schema " + std::to_string(version) +
                         ", dieses Programm kennt bis " + std::to_string(StoreSchemaVersion) +
                         "); sie bleibt unverändert");
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames without replacing: a hard link fails when the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        if (error == EEXIST)
            return false;
        ThrowFileFailure(to, "kann nicht angelegt werden", error);
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

std::string DefaultStorePath()
{
    if (const char* named = std::getenv("SAMMELBILDER_DB"); named && *named)
        return named;
    fs::path folder;
#ifdef _WIN32
    if (const char* appData = std::getenv("APPDATA"); appData && *appData)
        folder = fs::path(appData) / "Sammelbilder";
#else
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = fs::path(data) / "sammelbilder";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share" / "sammelbilder";
#endif
    if (folder.empty())
        throw EStoreError("Kein Ordner für die Sammlung bekannt: weder XDG_DATA_HOME noch HOME ist gesetzt");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        ThrowFileFailure(folder.string(), "kann nicht als Ordner angelegt werden", error.value());
    return (folder / "sammlung.db").string();
}

bool CheckStoreFile(const std::string& path)
{
    std::error_code error;
    const auto status = fs::status(path, error);
    if (!fs::exists(status))
        return false;
    if (fs::is_directory(status))
        Refuse(path, "ist ein Ordner, keine Datenbank");
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        Refuse(path, "kann nicht gelesen werden");
    if (size == 0)
        Refuse(path, "ist leer und damit keine Datenbank von Sammelbilder; sie bleibt unverändert");
    std::array<unsigned char, HeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), HeaderSize);
    if (in.gcount() < static_cast<std::streamsize>(HeaderSize)) {
        if (size >= 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0)
            Refuse(path, "ist abgeschnitten oder beschädigt; sie bleibt unverändert");
        Refuse(path, "ist keine Datenbank von Sammelbilder; sie bleibt unverändert");
    }
    std::error_code noWal;
    const std::uintmax_t walSize = fs::file_size(path + "-wal", noWal);
    CheckHeader(path, header, size, !noWal && walSize > 0);
    return true;
}

bool CreateFileInPlace(const std::string& path, const std::function<void(const std::string&)>& build)
{
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::string hidden(".");
    hidden += target.filename().string();
    hidden += ".neu-XXXXXX";
    std::string pattern = (folder / hidden).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        ThrowFileFailure(path, "kann nicht angelegt werden", errno);
    ::close(fd);
    try {
        build(pattern);
        const bool placed = RenameNoReplace(pattern, path);
        if (!placed)
            RemoveQuietly(pattern);
        SyncFolder(folder);
        return placed;
    } catch (...) {
        RemoveQuietly(pattern);
        throw;
    }
}

void RemoveQuietly(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + "-wal", ignored);
    fs::remove(path + "-shm", ignored);
    fs::remove(path + "-journal", ignored);
}
