/*
 * Runs the window's simulation for the command line and returns its result as report lines, CSV or
 * JSON. SimulateCommand converts the three numbers, runs the simulation on the planned threads,
 * writes the report into a memo and only then chooses the format. Csv and Json both walk the
 * histogram with ForEachPacketCount, so they list the same slots.
 */
#include "cli/simulate_command.h"

#include "presentation/memo_lines.h"
#include "cli/command_options.h"
#include "core/fields/read_field.h"
#include "presentation/report.h"
#include "core/simulation/simulation.h"
#include "core/simulation/threaded_simulation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <thread>

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

std::string Csv(const TSimulationResult& result)
{
    std::string text = "packets,runs\n";
    ForEachPacketCount(result.Histogram, [&text](std::size_t packets, std::int32_t runs) {
        text += std::to_string(packets) + ',' + std::to_string(runs) + '\n';
    });
    return text;
}

std::string Json(const TSimulationInput& input, std::uint32_t seed,
                 const TSimulationResult& result)
{
    nlohmann::ordered_json histogram = nlohmann::ordered_json::array();
    ForEachPacketCount(result.Histogram, [&histogram](std::size_t packets, std::int32_t runs) {
        // Two plain numbers become an array, [packets, runs]; if the first were a string, the
        // library could read such pairs as an object's members.
        histogram.push_back({packets, runs});
    });
    const nlohmann::ordered_json object = {
        {"AlbumSize", input.AlbumSize},
        {"PacketSize", input.PacketSize},
        {"RunCount", input.RunCount},
        {"Seed", seed},
        {"Histogram", histogram},
        // The report has checked that there was at least one run.
        {"Mean", static_cast<double>(result.TotalPackets) / input.RunCount},
        {"ModePackets", result.ModePackets},
        {"ModeCount", result.ModeCount},
    };
    return object.dump() + '\n';
}

} // namespace

int AvailableCores()
{
    // hardware_concurrency may return 0 when the number is not known; the maximum turns that into
    // one thread.
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::string SimulateCommand(const TSimulateOptions& options, const TProgressStep& progress)
{
    TSimulationInput input;
    // The first field that cannot be read decides the error, so these three lines must keep their
    // order.
    input.AlbumSize = ReadFieldOption(options.Album);
    input.PacketSize = ReadFieldOption(options.Packet);
    input.RunCount = ReadFieldOption(options.Runs);

    // The seed takes the place of the tick counter's reading.
    TThreadPlan plan;
    plan.Threads = options.Threads > 0 ? options.Threads : AvailableCores();
    const TSimulationResult result = RunSimulationThreaded(input, progress, options.Seed, plan);
    TStringListMemo memo;
    // Has to come before the switch: Json divides by RunCount and depends on the report having
    // refused zero runs.
    WriteReport(memo, input, result);

    switch (options.Format) {
    case TOutputFormat::Csv:
        return Csv(result);
    case TOutputFormat::Json:
        return Json(input, options.Seed, result);
    case TOutputFormat::Text:
        break;
    }
    return Lines(memo.Lines);
}
