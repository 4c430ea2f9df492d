// The checks of the plan's input, field by field, and the reading of money.
#include "core/planning/plan.h"
#include "core/planning/read_decimal.h"
#include "tests/core/planning/plan_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

// The table below relies on this: each case changes a valid default input, so the one error found
// comes from that change.
TEST(PlanInput, DefaultsAreValid)
{
    EXPECT_TRUE(ValidatePlanInput(TPlanInput{}).empty());
}

// Every case is checked twice, through the list that ValidatePlanInput returns and through the
// exception that ComputePlan throws; both must give the same field and text.
TEST(PlanInput, EachProblemNamesItsField)
{
    struct TCase {
        const char* Name;
        std::function<void(TPlanInput&)> Change;
        TPlanField Field;
        std::string Message;
    };
    // The values sit just past a limit where there is one: 981 against the default album of 980,
    // 51 against a cap of 50. In "rare over album" each class fits by itself and only the sum, 500
    // + 481 = 981, is too much.
    const TCase cases[] = {
        {"no album", [](TPlanInput& i) { i.AlbumSize = 0; }, TPlanField::AlbumSize,
         "Ein Album braucht mindestens 1 Bild"},
        {"empty packet", [](TPlanInput& i) { i.PacketSize = 0; }, TPlanField::PacketSize,
         "Eine Tüte braucht mindestens 1 Bild"},
        {"packet over album", [](TPlanInput& i) { i.PacketSize = 981; }, TPlanField::PacketSize,
         "Eine Tüte kann höchstens so viele verschiedene Bilder enthalten wie das Album (980)"},
        {"owned over album", [](TPlanInput& i) { i.Owned = 981; }, TPlanField::Owned,
         "Schon vorhandene Bilder: 0 bis 980"},
        {"owned negative", [](TPlanInput& i) { i.Owned = -1; }, TPlanField::Owned,
         "Schon vorhandene Bilder: 0 bis 980"},
        {"no friends", [](TPlanInput& i) { i.Friends = 0; }, TPlanField::Friends,
         "Sammler, die tauschen: 1 bis 10000"},
        {"rare count", [](TPlanInput& i) { i.RareClasses = {{0, 2}}; }, TPlanField::RareClasses,
         "Eine Klasse seltener Bilder braucht mindestens 1 Bild"},
        {"rare factor 0", [](TPlanInput& i) { i.RareClasses = {{1, 0}}; }, TPlanField::RareClasses,
         "Der Faktor muss über 0 und höchstens 100 sein"},
        {"rare factor over 100", [](TPlanInput& i) { i.RareClasses = {{1, 100.5}}; },
         TPlanField::RareClasses, "Der Faktor muss über 0 und höchstens 100 sein"},
        {"rare over album", [](TPlanInput& i) { i.RareClasses = {{500, 2}, {481, 0.5}}; },
         TPlanField::RareClasses,
         "Die Klassen seltener Bilder haben zusammen mehr Bilder als das Album (981 von 980)"},
        {"cap over album", [](TPlanInput& i) { i.OrderCap = 981; }, TPlanField::OrderCap,
         "Höchstens nachbestellbar: 0 bis 980 Bilder"},
        {"stop over cap",
         [](TPlanInput& i) {
             i.OrderMode = TOrderMode::StopAt;
             // The cap of 50 is itself valid, so the error belongs to the stop and not to
             // OrderCap.
             i.StopAtMissing = 51;
             i.OrderCap = 50;
         },
         TPlanField::StopAtMissing, "Es können höchstens 50 Bilder nachbestellt werden"},
        {"negative price", [](TPlanInput& i) { i.PacketPrice = -0.5; }, TPlanField::PacketPrice,
         "Der Preis einer Tüte muss 0 oder mehr sein"},
        {"cheapest without prices", [](TPlanInput& i) { i.OrderMode = TOrderMode::Cheapest; },
         TPlanField::PacketPrice, "Für den günstigsten Haltepunkt fehlen die Preise"},
        {"order price not finite",
         [](TPlanInput& i) { i.OrderPrice = std::numeric_limits<double>::infinity(); },
         TPlanField::OrderPrice, "Der Preis eines nachbestellten Bildes muss 0 oder mehr sein"},
        {"budget without prices", [](TPlanInput& i) { i.Budget = 100; }, TPlanField::Budget,
         "Für das Budget fehlen die Preise"},
        {"no runs", [](TPlanInput& i) { i.Runs = 0; }, TPlanField::Runs,
         "Durchläufe: 1 bis 2147483647"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlanInput input;
        c.Change(input);
        const auto errors = ValidatePlanInput(input);
        // Exactly one error, even for an album of 0, which the default packet of at least 1
        // picture also exceeds: a bad album size must not bring follow-up errors. ASSERT, because
        // front() on an empty list is undefined.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front().Field, c.Field);
        EXPECT_EQ(errors.front().Message, c.Message);
        try {
            ComputePlan(input);
            // Reached only when ComputePlan accepts the bad input; without it a missing exception
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EPlanInputError& error) {
            EXPECT_EQ(error.Field, c.Field);
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

TEST(PlanInput, RareClassErrorsNameTheClassAndAllProblemsAreListed)
{
    TPlanInput input;
    // The two classes hold 5 pictures, more than an album of -3, yet no error about their sum is
    // expected beside the three below.
    input.AlbumSize = -3;
    input.Friends = 0;
    // The first class is valid and the second has a negative factor, so the expected index is 1,
    // counted from 0.
    input.RareClasses = {{2, 1.5}, {3, -1}};
    const auto errors = ValidatePlanInput(input);
    // The positions are part of the check: the errors must come in the order album, friends, rare
    // classes.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].Field, TPlanField::AlbumSize);
    EXPECT_EQ(errors[1].Field, TPlanField::Friends);
    EXPECT_EQ(errors[2].Field, TPlanField::RareClasses);
    EXPECT_EQ(errors[2].RareClassIndex, 1);
}

TEST(ReadDecimal, PointOrCommaAndNothingElse)
{
    struct TCase {
        const char* Text;
        double Value;  // NaN: not a decimal
    };
    const double no = std::nan("");
    // Point and comma are equal here, but only one mark may appear, so "1.2,3" is refused. The
    // last two texts fix the length limit: 64 digits read, 65 do not, although a double could hold
    // a number of that size.
    const TCase cases[] = {
        {"0.90", 0.9}, {"0,90", 0.9}, {" 12,5\t", 12.5}, {"3", 3}, {",5", 0.5}, {"2.", 2},
        {"007,25", 7.25}, {"", no}, {" ", no}, {",", no}, {"1,2,3", no}, {"1.2,3", no},
        {"-1", no}, {"+1", no}, {"1e3", no}, {"1 000", no}, {"0,90 €", no}, {"x", no},
        {"1234567890123456789012345678901234567890123456789012345678901234", 1.2345678901234568e63},
        {"12345678901234567890123456789012345678901234567890123456789012345", no},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<double> value = ReadDecimal(c.Text);
        // NaN stands for a refused text and never compares equal, hence the separate branch.
        if (std::isnan(c.Value)) {
            EXPECT_FALSE(value);
        } else {
            ASSERT_TRUE(value);
            // Allows a difference of up to 4 units in the last place, so the reader need not hit
            // the literal's double exactly.
            EXPECT_DOUBLE_EQ(*value, c.Value);
        }
    }
}
