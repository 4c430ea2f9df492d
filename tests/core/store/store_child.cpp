// A child program for the store's process tests: records packets into an
// album and prints the index of each packet once RecordPacket returned.
//
//   store_child record DB ALBUM SEED FROM TO   packets FROM .. TO-1
//   store_child resume DB ALBUM SEED TOTAL     continues after the packets
//                                              already in the album
//   store_child hold-new DB                    starts creating DB, prints 0
//                                              and waits to be killed
//   store_child import DB FILE                 imports the export in FILE
//                                              (a merge, where both went
//                                              on), prints 0
// The album (200 pictures, packets of 7) is created when missing.
#include "core/store/album_store.h"
#include "core/store/sqlite_connection.h"
#include "core/store/store_file.h"
#include "tests/core/store/store_test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Makes DB's temporary file as the store does when it creates DB, with a
// table in WAL mode, prints 0 and waits, holding it, until killed.
int HoldNewFile(const std::string& path)
{
    CreateFileInPlace(path, [](const std::string& temporary) {
        TSqliteConnection db(temporary, false);
        db.Exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x); INSERT INTO t VALUES (1);");
        std::printf("0\n");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    });
    return 0;
}

int ImportFile(const std::string& path, const std::string& file)
{
    try {
        TAlbumStore store(path);
        store.Import(ReadBytes(file));
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    std::printf("0\n");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "hold-new")
        return HoldNewFile(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "import")
        return ImportFile(argv[2], argv[3]);
    if (argc < 6)
        return 2;
    const std::string mode = argv[1];
    const std::string album = argv[3];
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    try {
        TAlbumStore store(argv[2]);
        try {
            store.Load(album);
        } catch (const EStoreRefused&) {
            TAlbumSettings settings;
            settings.PacketSize = 7;
            store.Create(album, TAlbumLayout::Parse("1-200"), settings);
        }
        std::int64_t from = 0;
        std::int64_t to = 0;
        if (mode == "record" && argc == 7) {
            from = std::strtoll(argv[5], nullptr, 10);
            to = std::strtoll(argv[6], nullptr, 10);
        } else if (mode == "resume") {
            from = static_cast<std::int64_t>(store.PacketLog(album).size());
            to = std::strtoll(argv[5], nullptr, 10);
        } else {
            return 2;
        }
        for (std::int64_t index = from; index < to; ++index) {
            store.RecordPacket(album, ChildPacket(seed, index, 200, 7));
            std::printf("%lld\n", static_cast<long long>(index));
            std::fflush(stdout);
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    return 0;
}
