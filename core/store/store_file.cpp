/*
 * Decides whether a database file may be handed to SQLite, and creates, compares and clears up
 * such files. CheckStoreFile reads only the start of a file and passes it to CheckHeader, which
 * refuses by exception. CreateFileInPlace lets a callback build under a temporary name and then
 * places the result; a process killed in between leaves files that RemoveLeftovers finds by their
 * name pattern. Both delete through RemoveQuietly, which takes SQLite's side files along.
 */
#include "core/store/store_file.h"

#include "core/files/file_system.h"
#include "core/store/store_options.h"
#include "core/store/store_failure.h"
#include "core/store/store_schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t HeaderSize = 100;

// SQLite stores its header numbers with the highest byte first: the bytes 0x10 0x00 give 4096.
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
    // The closing NUL of the array is the 16th byte of SQLite's signature, so sizeof compares all
    // 16.
    static const char Magic[] = "SQLite format 3";
    if (std::memcmp(header.data(), Magic, sizeof Magic) != 0)
        Refuse(path, "ist keine Datenbank von Sammelbilder; sie bleibt unverändert");
    // 65536 does not fit in two bytes, so SQLite writes it as 1.
    std::uint32_t pageSize = BigEndian(&header[16], 2);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count at offset 28 holds only while the change counter at 24 equals the
    // version-valid-for number at 92; otherwise it may be stale and is not compared.
    const bool sizeValid = BigEndian(&header[24], 4) == BigEndian(&header[92], 4);
    const std::uintmax_t pages = BigEndian(&header[28], 4);
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, 5000 & 4999 is not.
    const bool pageSizeValid = pageSize >= 512 && (pageSize & (pageSize - 1)) == 0;
    // Without a WAL, 4096-byte pages and a valid count of 10 mean that 36864 bytes are refused as
    // too short and 41000 as ending mid-page, while 40960 and 45056 pass.
    if (!pageSizeValid || (!walPending && (size % pageSize != 0 || (sizeValid && size < pages * pageSize))))
        Refuse(path, "ist abgeschnitten oder beschädigt; sie bleibt unverändert");
    if (static_cast<std::int32_t>(BigEndian(&header[68], 4)) != StoreApplicationId)
        Refuse(path, "ist eine Datenbank eines anderen Programms, nicht von Sammelbilder; sie bleibt unverändert");
    // user_version lies at offset 60. An older version passes, since MigrateSchema can bring it up
    // to date.
    const auto version = static_cast<std::int32_t>(BigEndian(&header[60], 4));
    if (version > StoreSchemaVersion)
        Refuse(path, "stammt von einer neueren Version von Sammelbilder (Schema " + std::to_string(version) +
                         ", dieses Programm kennt bis " + std::to_string(StoreSchemaVersion) +
                         "); sie bleibt unverändert");
}

}  // namespace

std::string DefaultStorePath()
{
    if (std::string named = EnvironmentValue("SAMMELBILDER_DB"); !named.empty())
        return named;
    // The folder in the platform's form, since a user name in it may hold
    // any character (C:\Users\Jürgen\AppData\Roaming).
    fs::path folder;
#ifdef _WIN32
    if (const std::string appData = EnvironmentValue("APPDATA"); !appData.empty())
        folder = NativePath(appData) / "Sammelbilder";
#else
    if (const std::string data = EnvironmentValue("XDG_DATA_HOME"); !data.empty())
        folder = NativePath(data) / "sammelbilder";
    else if (const std::string home = EnvironmentValue("HOME"); !home.empty())
        folder = NativePath(home) / ".local" / "share" / "sammelbilder";
#endif
    if (folder.empty()) {
#ifdef _WIN32
        throw EStoreError("Kein Ordner für die Sammlung bekannt: APPDATA ist nicht gesetzt");
#else
        throw EStoreError("Kein Ordner für die Sammlung bekannt: weder XDG_DATA_HOME noch HOME ist gesetzt");
#endif
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        ThrowFileFailure(Utf8Path(folder), "kann nicht als Ordner angelegt werden", error);
    return Utf8Path(folder / "sammlung.db");
}

bool CheckStoreFile(const std::string& path)
{
    std::error_code error;
    // Missing with an error code set means that the file could not be examined, which must not
    // pass for a file that is not there.
    switch (KindOf(path, error)) {
    case TFileKind::Missing:
        if (error)
            ThrowFileFailure(path, "kann nicht gelesen werden", error);
        return false;
    case TFileKind::Folder:
        Refuse(path, "ist ein Ordner, keine Datenbank");
    case TFileKind::Other:
        Refuse(path, "ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket) und damit keine Datenbank; sie bleibt unverändert");
    case TFileKind::Regular:
        break;
    }
    // Read without waiting: the name may have been swapped for a FIFO meanwhile.
    const TFileRead start = ReadFileStart(path, HeaderSize);
    if (start.Fault != TReadFault::None)
        Refuse(path, "kann nicht gelesen werden");
    std::array<unsigned char, HeaderSize> header{};
    std::memcpy(header.data(), start.Bytes.data(), start.Bytes.size());
    const std::uintmax_t size = start.Size;
    if (size == 0)
        Refuse(path, "ist leer und damit keine Datenbank von Sammelbilder; sie bleibt unverändert");
    // A file too short for a header is called truncated if the whole signature is there, say at 40
    // bytes, and foreign otherwise.
    if (start.Bytes.size() < HeaderSize) {
        if (size >= 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0)
            Refuse(path, "ist abgeschnitten oder beschädigt; sie bleibt unverändert");
        Refuse(path, "ist keine Datenbank von Sammelbilder; sie bleibt unverändert");
    }
    // With no WAL there, file_size fails and returns a huge number, so the error code is tested
    // before the size. An empty WAL has nothing to mend from and counts as none.
    std::error_code noWal;
    const std::uintmax_t walSize = fs::file_size(NativePath(path + "-wal"), noWal);
    CheckHeader(path, header, size, !noWal && walSize > 0);
    return true;
}

bool CreateFileInPlace(const std::string& path, const std::function<void(const std::string&)>& build,
                       const std::function<bool(const std::string&)>& keep)
{
    std::optional<TNewFile> file;
    try {
        file.emplace(path);
    } catch (const EFileFailure& failure) {
        ThrowFileFailure(path, "kann nicht angelegt werden", failure.Code);
    }
    const std::string pattern = file->Path();
    try {
        build(pattern);
        // keep sees the finished file, and only its yes, or no keep at all, leads on to the
        // placing, which can still fail if the name was taken meanwhile.
        const bool placed = (!keep || keep(pattern)) && file->PlaceUnlessTaken();
        if (!placed)
            RemoveQuietly(pattern);
        return placed;
    } catch (const EFileFailure& failure) {
        RemoveQuietly(pattern);
        ThrowFileFailure(path, "kann nicht angelegt werden", failure.Code);
    } catch (const EStoreBusy&) {
        RemoveQuietly(pattern);
        throw;
    } catch (const EStoreError& error) {
        RemoveQuietly(pattern);
        // The hidden file is ours; the user knows only the file they named.
        std::string message = error.Message();
        // The message is searched for the temporary name as QuotedPath writes it; without a match
        // the exception goes on as it was. Only the first mention is replaced.
        const std::string hiddenName = QuotedPath(pattern);
        const std::size_t at = message.find(hiddenName);
        if (at == std::string::npos)
            throw;
        message.replace(at, hiddenName.size(), QuotedPath(path));
        throw EStoreError(message);
    } catch (...) {
        RemoveQuietly(pattern);
        throw;
    }
}

void RemoveLeftovers(const std::string& path)
{
    const fs::path target = NativePath(path);
    // A bare file name has no parent path, and the directory iterator needs a real folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // ".NAME.neu-XXXXXX" and ".NAME.v1.bak.neu-XXXXXX" (also ".v1.2.bak"),
    // each maybe with the files SQLite keeps beside it; matched in UTF-8.
    const std::string name = Utf8Path(target.filename());
    // Escaped, the dot in sammlung.db matches only a dot; unescaped, files of other names could
    // match and be deleted.
    std::string escaped;
    for (const char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr)
            escaped += '\\';
        escaped += c;
    }
    const std::regex temporary("\\." + escaped + "(\\.v[0-9]+(\\.[0-9]+)?\\.bak)?\\.neu-[A-Za-z0-9]{6}");
    const std::regex beside("(.*)-(wal|shm|journal)");
    std::error_code error;
    // Names are gathered first and removed after the scan, since whether a running directory
    // iterator still shows removed entries is unspecified.
    std::vector<std::string> bases;
    std::vector<std::string> sideFiles;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string file = Utf8Path(entry->path().filename());
        std::smatch side;
        if (std::regex_match(file, temporary))
            bases.push_back(Utf8Path(entry->path()));
        else if (std::regex_match(file, side, beside) && std::regex_match(side[1].str(), temporary))
            sideFiles.push_back(Utf8Path(entry->path()));
    }
    for (const std::string& base : bases) {
        if (RemoveIfUnheld(base))
            RemoveQuietly(base);
    }
    // The files beside a temporary file that is gone (a kill while removing it).
    for (const std::string& side : sideFiles) {
        // Cutting at the last dash turns .sammlung.db.neu-AbC123-wal into .sammlung.db.neu-AbC123.
        // While that file exists, its side files may be in use and stay.
        const std::string base = side.substr(0, side.rfind('-'));
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(NativePath(base), ignored)))
            fs::remove(NativePath(side), ignored);
    }
}

bool SameBytes(const std::string& first, const std::string& second)
{
    std::ifstream a(NativePath(first), std::ios::binary);
    std::ifstream b(NativePath(second), std::ios::binary);
    if (!a || !b)
        return false;
    // Both ends are given, so files of different length compare unequal instead of reading past
    // the shorter one.
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

void RemoveQuietly(const std::string& path)
{
    // The main file goes first; a kill partway then leaves side files without a base, which
    // RemoveLeftovers recognises and removes.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(NativePath(path + suffix), ignored);
}
