#include "core/store/store_file.h"

#include "core/store/store_options.h"
#include "core/store/store_failure.h"
#include "core/store/store_schema.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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
#ifdef __EMSCRIPTEN__
    // Emscripten's file systems have no hard links: the name is checked
    // first instead. A module is single-threaded, and in the browser the
    // only program at its files.
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0)
        return false;
    if (::rename(from.c_str(), to.c_str()) != 0)
        ThrowFileFailure(to, "kann nicht angelegt werden", errno);
    return true;
#else
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        if (error == EEXIST)
            return false;
        ThrowFileFailure(to, "kann nicht angelegt werden", error);
    }
    ::unlink(from.c_str());
    return true;
#endif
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
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return false;
        ThrowFileFailure(path, "kann nicht gelesen werden", errno);
    }
    if (S_ISDIR(status.st_mode))
        Refuse(path, "ist ein Ordner, keine Datenbank");
    if (!S_ISREG(status.st_mode))
        Refuse(path, "ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket) und damit keine Datenbank; sie bleibt unverändert");
    // Without waiting: were the name swapped for a FIFO meanwhile, a plain
    // open would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Refuse(path, "kann nicht gelesen werden");
    std::array<unsigned char, HeaderSize> header{};
    ssize_t got = -1;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        got = ::pread(fd, header.data(), HeaderSize, 0);
    ::close(fd);
    if (got < 0)
        Refuse(path, "kann nicht gelesen werden");
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size == 0)
        Refuse(path, "ist leer und damit keine Datenbank von Sammelbilder; sie bleibt unverändert");
    if (static_cast<std::size_t>(got) < HeaderSize) {
        if (size >= 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0)
            Refuse(path, "ist abgeschnitten oder beschädigt; sie bleibt unverändert");
        Refuse(path, "ist keine Datenbank von Sammelbilder; sie bleibt unverändert");
    }
    std::error_code noWal;
    const std::uintmax_t walSize = fs::file_size(path + "-wal", noWal);
    CheckHeader(path, header, size, !noWal && walSize > 0);
    return true;
}

bool CreateFileInPlace(const std::string& path, const std::function<void(const std::string&)>& build,
                       const std::function<bool(const std::string&)>& keep)
{
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    std::string hidden(".");
    hidden += target.filename().string();
    hidden += ".neu-XXXXXX";
    std::string pattern = (folder / hidden).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFileFailure(path, "kann nicht angelegt werden", errno);
    // Held until the file is in place: a later start removes a temporary
    // file that no process holds, left behind by a kill.
    ::flock(fd, LOCK_EX);
    try {
        build(pattern);
        const bool placed = (!keep || keep(pattern)) && RenameNoReplace(pattern, path);
        if (!placed)
            RemoveQuietly(pattern);
        SyncFolder(folder);
        ::close(fd);
        return placed;
    } catch (const EStoreBusy&) {
        RemoveQuietly(pattern);
        throw;
    } catch (const EStoreError& error) {
        RemoveQuietly(pattern);
        // The hidden file is ours; the user knows only the file they named.
        std::string message = error.Message();
        const std::string hiddenName = QuotedPath(pattern);
        const std::size_t at = message.find(hiddenName);
        if (at == std::string::npos)
            throw;
        message.replace(at, hiddenName.size(), QuotedPath(path));
        throw EStoreError(message);
    } catch (...) {
        RemoveQuietly(pattern);
        ::close(fd);
        throw;
    }
}

void RemoveLeftovers(const std::string& path)
{
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // ".NAME.neu-XXXXXX" and ".NAME.v1.bak.neu-XXXXXX" (also ".v1.2.bak"),
    // each maybe with the files SQLite keeps beside it.
    std::string name = target.filename().string();
    std::string escaped;
    for (const char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr)
            escaped += '\\';
        escaped += c;
    }
    const std::regex temporary("\\." + escaped + "(\\.v[0-9]+(\\.[0-9]+)?\\.bak)?\\.neu-[A-Za-z0-9]{6}");
    const std::regex beside("(.*)-(wal|shm|journal)");
    std::error_code error;
    std::vector<std::string> bases;
    std::vector<std::string> sideFiles;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        std::smatch side;
        if (std::regex_match(file, temporary))
            bases.push_back(entry->path().string());
        else if (std::regex_match(file, side, beside) && std::regex_match(side[1].str(), temporary))
            sideFiles.push_back(entry->path().string());
    }
    for (const std::string& base : bases) {
        const int fd = ::open(base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveQuietly(base);
        ::close(fd);
    }
    // The files beside a temporary file that is gone (a kill while removing it).
    for (const std::string& side : sideFiles) {
        const std::string base = side.substr(0, side.rfind('-'));
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(base, ignored)))
            fs::remove(side, ignored);
    }
}

bool SameBytes(const std::string& first, const std::string& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
        return false;
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

void RemoveQuietly(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + "-wal", ignored);
    fs::remove(path + "-shm", ignored);
    fs::remove(path + "-journal", ignored);
}
