// The CSV of a simulated answer with friends and rare pictures: its inputs
// name the runs and the seed, its means carry their standard errors.
#include "planner/plan_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at each CR LF and drops whatever follows the last one, so a final row without a line end
// would be missing: "a;1\r\nb;2\r\n" gives "a;1" and "b;2".
std::vector<std::string> Rows(const std::string& csv)
{
    std::vector<std::string> rows;
    std::string rest = csv.substr(3);  // after the byte-order mark
    for (std::size_t end; (end = rest.find("\r\n")) != std::string::npos; rest.erase(0, end + 2))
        rows.push_back(rest.substr(0, end));
    return rows;
}

// Compares whole rows, so a closing semicolon counts: "Methode;Simulation" would not match
// "Methode;Simulation;".
bool Has(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST(ResultCsv, ASimulationNamesItsRunsSeedAndStandardErrors)
{
    TPlanOutcome outcome;
    outcome.Input.AlbumSize = 12500;
    outcome.Input.Friends = 4;
    outcome.Input.RareClasses = {{20, 0.5}};
    outcome.Input.PacketPrice = 0.9;
    outcome.Input.OrderMode = TOrderMode::Cheapest;
    outcome.Input.OrderCap = 50;
    TPlanResult& result = outcome.Result;
    result.Method = TPlanMethod::Simulation;
    result.Runs = 10000;
    // The largest 64-bit unsigned number. Passed through a double it would round up to a number
    // ending in 616, so the expected row shows that every digit is kept.
    result.Seed = 18446744073709551615u;
    result.Packets = {306.30000000000001, 0.5};
    // An error this close to zero has to come out as 0 and not in exponent form. The mean above
    // likewise has to read 306,3.
    result.Ordered = {12, 1.0369897460506765e-15};
    result.NextPacketNewMean = 4.24;
    result.StopPoints = {{0, {310.25, 0.75}, {0, 0}, {0, 0}}};

    const std::string csv = ResultCsv(outcome);
    // Checked first, because Rows cuts off three bytes without looking at them.
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> rows = Rows(csv);
    std::ostringstream all;
    for (const std::string& row : rows)
        all << row << '\n';
    SCOPED_TRACE(all.str());
    // An empty last field is a value that is not there: no price for a reordered picture was set,
    // and the mean 4,24 has no error. In the last row the error 0,75 is written, while the exact
    // zero error after the mean 0 stays empty.
    for (const char* row : {"Bilder im Album;12500", "Sammler, die tauschen;4",
                            "Seltene Bilder 1: Anzahl;20", "Seltene Bilder 1: Faktor;0,5",
                            "Preis je Tüte (€);0,9", "Preis je nachbestelltes Bild (€);",
                            "Nachbestellen;beim günstigsten Halt",
                            "Höchstens nachbestellbar je Sammler;50", "Durchgänge;10000",
                            "Startwert;18446744073709551615", "Methode;Simulation;",
                            "Tüten Mittel;306,3;0,5", "Nachbestellte Bilder Mittel;12;0",
                            "Noch gebrauchte Bilder der nächsten Tüte (Gruppe) Mittel;4,24;",
                            "0;310,25;0,75;0;;"}) {
        EXPECT_TRUE(Has(rows, row)) << row;
    }
}

} // namespace
