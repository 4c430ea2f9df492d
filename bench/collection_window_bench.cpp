// The collector's window, offscreen: from Enter on a packet typed into the
// packet line to the album grid repainted, for an album of 1,000 and one
// of 10,000 pictures, half of them glued. Each iteration records one
// packet of seven pictures (a step in the database on disk, the album read
// back, the changed cells announced) and repaints the grid's visible part.
#include "planner/collection/album_page.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/collector_window.h"
#include "planner/collection/packet_bar.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

void EnterToRepaint(benchmark::State& state)
{
    const auto pictures = static_cast<std::int32_t>(state.range(0));
    QTemporaryDir folder;
    qputenv("SAMMELBILDER_DB", folder.filePath(QStringLiteral("bench.db")).toUtf8());
    TCollectorWindow window;
    window.resize(1200, 860);
    window.show();
    window.OpenAtStart();
    TCollectionModel& collection = window.Collection();
    collection.CreateAlbum(QStringLiteral("Bench"),
                           TAlbumLayout::Parse("1-" + std::to_string(pictures)), TAlbumSettings{});
    // Half of the album glued, as packets of seven.
    std::mt19937 random(5489);
    std::uniform_int_distribution<std::int32_t> picture(0, pictures - 1);
    for (std::int32_t start = 0; start < pictures / 2; start += 7) {
        std::vector<std::int32_t> packet;
        for (std::int32_t p = start; p < std::min(start + 7, pictures / 2); ++p)
            packet.push_back(p);
        collection.RecordPacket(packet);
    }
    window.ShowPage(TCollectorWindow::AlbumPage);
    QListView& grid = *window.Album().Grid;
    QApplication::processEvents();
    QLineEdit& field = *window.PacketBar().PacketField;
    const TAlbumLayout layout = collection.Album().Layout;
    for (auto _ : state) {
        state.PauseTiming();
        QString codes;
        for (int i = 0; i < 7; ++i)
            codes += QString::fromStdString(layout.Code(picture(random))) + QLatin1Char(' ');
        field.setText(codes);
        state.ResumeTiming();
        if (!window.PacketBar().RecordTyped())
            state.SkipWithError("Die Tüte wurde nicht eingetragen");
        QApplication::processEvents();
        grid.viewport()->repaint();
    }
    state.counters["Bilder"] = pictures;
}

} // namespace

BENCHMARK(EnterToRepaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("SammelbilderBench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
