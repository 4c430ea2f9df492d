// The companion's money: `list` and the forecast count each packet at the
// price it was bought at, and the forecast says where the album's budget
// stands: what is left and its chance, or that it is used up or overrun.
#include "tests/cli/album_test_support.h"

#include <fstream>
#include <string>

namespace {

using nlohmann::ordered_json;

// "WM" (1-50, packets of 5): two packets at 1,20, then one at 1,50.
class AlbumMoneyCommandTest : public AlbumCommandTest {
protected:
    void SetUp() override
    {
        AlbumCommandTest::SetUp();
        Ok({"new", "WM", "--layout", "1-50", "--packet", "5", "--packet-price", "1,20"});
        Ok({"packet", "WM", "1", "2", "3", "4", "5"});
        Ok({"packet", "WM", "6", "7", "8", "9", "10"});
        Ok({"settings", "WM", "--packet-price", "1,50"});
        Ok({"packet", "WM", "11", "12", "13", "14", "15"});
    }
};

TEST_F(AlbumMoneyCommandTest, ListAndForecastCountEachPacketAtItsPrice)
{
    EXPECT_EQ(Ok({"list"}), "WM: 50 Bilder, 35 fehlen, 0 doppelt, 3 Tüten, 3,90 € ausgegeben\n");
    EXPECT_EQ(Json({"list"})[0]["Spent"].get<double>(), 3.9);
    EXPECT_NE(Ok({"forecast", "WM"}).find("Bisher: 3 Tüten, 3,90 € ausgegeben\n"), std::string::npos);
}

TEST_F(AlbumMoneyCommandTest, TheForecastSaysWhereTheBudgetStands)
{
    struct TCase {
        const char* Budget;
        const char* Line;
        bool HasChance;
    };
    const TCase cases[] = {
        {"10", "Das restliche Budget von 6,10 € (von 10,00 €) reicht mit ", true},
        {"3,90", "Budget von 3,90 € ist aufgebraucht: 3,90 € ausgegeben\n", false},
        {"1,50", "Budget von 1,50 € ist überschritten: 3,90 € ausgegeben\n", false},
        {"0", "Budget von 0,00 € ist überschritten: 3,90 € ausgegeben\n", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Budget);
        Ok({"settings", "WM", "--budget", c.Budget});
        const std::string text = Ok({"forecast", "WM"});
        EXPECT_NE(text.find(c.Line), std::string::npos) << text;
        EXPECT_EQ(text.find("Das Budget von"), std::string::npos) << text;
        EXPECT_EQ(Json({"forecast", "WM"}).contains("BudgetProbability"), c.HasChance);
    }
}

}  // namespace

// An export whose packet carries a cost that is no amount is refused in
// German, and the other database stays without the album; the export as
// written reads back with the same money.
TEST_F(AlbumMoneyCommandTest, AnImportWhosePacketCostIsWrongIsRefused)
{
    Ok({"export", "WM", "--output", File("wm.json")});
    std::ifstream in(File("wm.json"));
    const ordered_json exported = ordered_json::parse(in);
    const ordered_json& history = exported["history"];
    ASSERT_EQ(history.size(), 5u);
    ASSERT_EQ(history[4]["kind"], "packet");
    ASSERT_EQ(history[4]["cost"].get<double>(), 1.5);

    struct TCase {
        const char* Name;
        ordered_json Cost;
        const char* Refusal;
    };
    const TCase cases[] = {
        {"a text", "1,50", "kein Betrag"},
        {"null", nullptr, "kein Betrag"},
        {"true", true, "kein Betrag"},
        // A number that is no cost, or one the album's money does not add
        // up to, would change what was spent.
        {"negative", -1.5, "nicht negativ"},
        {"another price", 9.99, "Geld der Tüten passt nicht"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ordered_json tampered = exported;
        tampered["history"][4]["cost"] = c.Cost;
        std::ofstream(File("falsch.json"), std::ios::trunc) << tampered.dump(1);
        const std::string other = Db(std::string("anderer-") + c.Name + ".db");
        const TOutcome outcome = Album({"import", File("falsch.json")}, {}, other);
        EXPECT_EQ(outcome.Status, ExitFailure) << Album({"list"}, {}, other).Out;
        EXPECT_NE(outcome.Err.find(c.Refusal), std::string::npos) << outcome.Err;
        EXPECT_EQ(Album({"list"}, {}, other).Out.rfind("Noch kein Album.", 0), 0u) << "nothing recorded";
    }

    EXPECT_EQ(Album({"import", File("wm.json")}, {}, Db("anderer.db")).Status, ExitSuccess);
    EXPECT_EQ(Album({"list"}, {}, Db("anderer.db")).Out,
              "WM: 50 Bilder, 35 fehlen, 0 doppelt, 3 Tüten, 3,90 € ausgegeben\n");
}
