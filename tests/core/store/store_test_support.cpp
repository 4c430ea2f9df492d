/*
 * Sets up files and folders for the store's tests and works out expected results without asking
 * the store. ReplayCounts applies steps to a fresh history, and ChildPacket rebuilds a packet from
 * its seed and index alone. Paths are passed around as UTF-8 strings; NativePath converts them
 * where the standard library touches the disk, while IntegrityCheck hands the string straight to
 * SQLite, which expects UTF-8.
 */
#include "tests/core/store/store_test_support.h"

#include "core/album/album_history.h"
#include "core/files/file_system.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TTempFolder::TTempFolder()
{
    // A name no other test holds: creating the folder fails when it exists.
    std::random_device entropy;
    // A false return means the folder was already there, so the loop draws two new numbers; an
    // error such as a missing temporary folder throws instead of looping.
    for (;;) {
        const fs::path folder = fs::temp_directory_path() / ("sammelbilder-store-" + std::to_string(entropy()) + "-" +
                                                             std::to_string(entropy()));
        if (fs::create_directory(folder)) {
            Path_ = Utf8Path(folder);
            return;
        }
    }
}

TTempFolder::~TTempFolder()
{
    std::error_code ignored;
    // Emptying a folder needs write access to it, so the owner's rights are put back first in case
    // a test took them away. Both calls take an error code because a destructor must not throw.
    fs::permissions(NativePath(Path_), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(NativePath(Path_), ignored);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(NativePath(folder)))
        names.push_back(Utf8Path(entry.path().filename()));
    // directory_iterator promises no order, so tests can compare the list only once it is sorted.
    std::sort(names.begin(), names.end());
    return names;
}

TAlbumLayout SmallLayout()
{
    return TAlbumLayout::Parse("1-20");
}

TAlbumSettings SmallSettings()
{
    TAlbumSettings settings;
    settings.PacketSize = 5;
    settings.PacketPrice = 1.5;
    settings.OrderPrice = 0.2;
    settings.OrderFee = 2;
    return settings;
}

TAlbumSettings PacketsOf(std::int32_t size)
{
    TAlbumSettings settings;
    settings.PacketSize = size;
    return settings;
}

std::vector<std::int32_t> ReplayCounts(const std::vector<THistoryStep>& history, std::int32_t pictures)
{
    TAlbumHistory replay("", pictures);
    for (const THistoryStep& step : history)
        replay.Apply(step);
    return replay.Copies();
}

std::vector<std::int32_t> ChildPacket(std::uint32_t seed, std::int64_t index, std::int32_t pictures, std::int32_t size)
{
    // The seed sequence keeps 32 bits per value, so the index goes in as two halves: 1 gives
    // {seed, 1, 0} and 2^32 + 1 gives {seed, 1, 1}.
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    std::mt19937 generator(sequence);
    std::uniform_int_distribution<std::int32_t> picture(0, pictures - 1);
    std::vector<std::int32_t> packet(static_cast<std::size_t>(size));
    for (auto& entry : packet)
        entry = picture(generator);
    return packet;
}

std::string IntegrityCheck(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        // From here on the result holds only what SQLite reports: the single row "ok" for a sound
        // file, otherwise the problem rows run together.
        result.clear();
        while (sqlite3_step(statement) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // A failed open can still leave a handle that has to be closed; closing null does nothing.
    sqlite3_close(db);
    return result;
}
