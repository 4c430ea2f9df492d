// The album store on a real file: recording one packet into an album of
// 1,000 pictures with 10,000 packets of history, and opening a database of
// 20 such albums (with the list of albums that a front end shows first).
// The fixture is built once per run, through Import: one transaction per
// album instead of 10,000.
#include "core/store/album_store.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// The layout text "1-1000" in AlbumText has to cover exactly this many pictures, because indexes 0
// to 999 are turned into codes there.
constexpr std::int32_t Pictures = 1000;
constexpr std::int32_t PacketSize = 7;
constexpr int HistoryPackets = 10000;
constexpr int Albums = 20;

// Eight hex digits for the album and 24 for the step give 32 characters, which fit the buffer with
// their terminator. Uid(3, 17) is "00000003", then 22 zeros, then "11". Step 0 is kept for the
// album itself, so its id never equals that of one of its history entries.
std::string Uid(int album, int step)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08x%024x", album, step);
    return text;
}

// An album's export with `HistoryPackets` packets drawn at random.
std::string AlbumText(int album, std::mt19937& random)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-1000");
    std::uniform_int_distribution<std::int32_t> picture(0, Pictures - 1);
    std::vector<std::int32_t> copies(Pictures, 0);
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    const auto step = [&](int number, const char* kind, nlohmann::ordered_json added, const std::string& note) {
        history.push_back({{"id", Uid(album, number)}, {"number", number}, {"kind", kind},
                           {"time", "2026-01-01T12:00:00Z"}, {"added", added}, {"removed", nlohmann::json::array()},
                           {"source", nullptr}, {"cost", 0.0}, {"target", nullptr}, {"note", note}});
    };
    // The creation takes number 1, so the packets below are numbered from 2 to 10,001.
    step(1, "create", nlohmann::json::array(), "1-1000");
    for (int packet = 0; packet < HistoryPackets; ++packet) {
        nlohmann::ordered_json codes = nlohmann::ordered_json::array();
        for (int i = 0; i < PacketSize; ++i) {
            const auto drawn = picture(random);
            // Counted in the same pass that writes the history, so the copies in the export agree
            // with its packets. A picture drawn twice in one packet counts twice.
            ++copies[static_cast<std::size_t>(drawn)];
            codes.push_back(layout.Code(drawn));
        }
        step(packet + 2, "packet", codes, "");
    }
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (std::int32_t i = 0; i < Pictures; ++i)
        if (copies[static_cast<std::size_t>(i)] > 0)
            counts[layout.Code(i)] = copies[static_cast<std::size_t>(i)];
    const nlohmann::ordered_json json{
        {"format", "sammelbilder-album"}, {"version", 1}, {"id", Uid(album, 0)}, {"name", "Album " + std::to_string(album)},
        {"layout", "1-1000"},
        {"settings", {{"packetSize", PacketSize}, {"packetPrice", 0.9}, {"orderPrice", 0.2}, {"orderFee", 2.0},
                      {"orderCap", nullptr}, {"budget", nullptr}}},
        {"packets", HistoryPackets}, {"orderedCost", 0.0}, {"copies", counts}, {"history", history},
        {"packetLog", nlohmann::json::array()}};
    return json.dump();
}

// The fixture file, built on first use and removed at exit.
const std::string& FixturePath()
{
    // The static initializer runs once, on the first call, and both benchmarks then share the
    // file. They call this before their timed loops, so building the albums is not measured.
    static const std::string path = [] {
        std::string folder = (fs::temp_directory_path() / "sammelbilder-bench-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            std::abort();
        // std::atexit takes a plain function without captures, so the path must be static. It is
        // constructed before the handler is registered and therefore still exists when the handler
        // runs.
        static const std::string removeAtExit = folder;
        std::atexit([] { fs::remove_all(removeAtExit); });
        const std::string file = folder + "/sammlung.db";
        TAlbumStore store(file);
        // One generator runs on through all the albums: their contents differ from each other but
        // repeat from run to run.
        std::mt19937 random(5489);
        for (int album = 0; album < Albums; ++album)
            store.Import(AlbumText(album, random));
        return file;
    }();
    return path;
}

void BM_RecordPacket(benchmark::State& state)
{
    TAlbumStore store(FixturePath());
    std::mt19937 random(1);
    std::uniform_int_distribution<std::int32_t> picture(0, Pictures - 1);
    std::vector<std::int32_t> packet(PacketSize);
    for (auto _ : state) {
        for (auto& entry : packet)
            entry = picture(random);
        // Albums are named from "Album 0" to "Album 19", so this one exists. Its history grows by
        // one packet with every iteration.
        benchmark::DoNotOptimize(store.RecordPacket("Album 3", packet));
    }
}
BENCHMARK(BM_RecordPacket)->Unit(benchmark::kMillisecond);

void BM_OpenDatabase(benchmark::State& state)
{
    const std::string& path = FixturePath();
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration pays for opening, listing and closing.
        TAlbumStore store(path);
        benchmark::DoNotOptimize(store.List());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
