// German numbers: which texts read as what, and that what is written reads
// back as the same value.
#include "core/planning/german_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Marks a refused text in the tables. NaN is unequal even to itself, so the tests must ask
// std::isnan instead of comparing.
const double No = std::nan("");

TEST(ReadGermanNumber, CommaDecimalThousandsPointsAndRefusedAmbiguities)
{
    struct TCase {
        const char* Text;
        double Value;  // NaN: refused
    };
    // Digit groups decide what a point means. "1.000" has three digits after it and reads as 1000,
    // "1.0000" has four and reads as 1, and "0.500" stays 0.5 because a thousands number does not
    // begin with 0. "1234.567" fits neither reading: three digits follow the point, but four stand
    // before it.
    const TCase cases[] = {
        // Thousands points where the digits are grouped as thousands.
        {"1.000", 1000}, {"12.500", 12500}, {"999.999", 999999}, {"1.000.000", 1e6},
        {"1.000,50", 1000.5}, {"1.000,", 1000}, {" 1.000,00\t", 1000},
        // The comma is the decimal mark.
        {"0,90", 0.9}, {",5", 0.5}, {"2,", 2}, {"007,25", 7.25}, {"1,000", 1}, {"1234,5", 1234.5},
        // Any other point is a decimal point.
        {"0.20", 0.2}, {"1.5", 1.5}, {"1.50", 1.5}, {"1.0000", 1}, {"0.500", 0.5}, {".500", 0.5},
        {".5", 0.5}, {"2.", 2}, {"3", 3},
        // What could mean either, or nothing.
        {"1.000.5", No}, {"1.2.3", No}, {"1.2,3", No}, {"1.00,5", No}, {"1234.567", No},
        {"01.000", No}, {"1,000.00", No}, {"1,2,3", No}, {"1.000,5.0", No}, {".", No}, {",", No},
        {"", No}, {" ", No}, {"-1", No}, {"+1", No}, {"1e3", No}, {"1 000", No}, {"0,90 €", No},
        {"1..000", No}, {"1.", 1},
        {"1234567890123456789012345678901234567890123456789012345678901234", 1.2345678901234568e63},
    };
    // Long numbers read back in their written form; what a double cannot
    // hold does not read.
    const std::string longest(64, '2');
    // The written form adds 21 thousands points and two decimals to the 64 digits, so a length
    // limit that counted every character up to 64 would refuse it.
    const std::string written = GermanNumberText(*ReadGermanNumber(longest), 2);
    EXPECT_EQ(ReadGermanNumber(written), ReadGermanNumber(longest)) << written;
    // 400 nines lie far beyond the largest double, about 1.8e308; the reading must be empty, not
    // infinity.
    EXPECT_FALSE(ReadGermanNumber(std::string(400, '9')));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<double> value = ReadGermanNumber(c.Text);
        if (std::isnan(c.Value)) {
            EXPECT_FALSE(value) << *value;
        } else {
            ASSERT_TRUE(value);
            // Compared exactly, so the reader must round to the same double as the compiler does
            // for the literal.
            EXPECT_EQ(*value, c.Value);
        }
    }
}

TEST(ReadGermanWhole, ThousandsPointsAndTheWindowsFormsButNoDecimalMark)
{
    struct TCase {
        const char* Text;
        std::optional<std::int32_t> Value;
        // Separates the two ways to fail: true for a whole number outside 32 bits, false for a
        // text that is no whole number. The two messages checked below depend on it.
        bool TooLarge = false;
    };
    const TCase cases[] = {
        {"1.000", 1000}, {"12.500", 12500}, {"1.000.000", 1000000}, {" 980 ", 980}, {"-1.000", -1000},
        {"+7", 7}, {"007", 7}, {"2.147.483.647", 2147483647}, {"-2.147.483.648", INT32_MIN},
        {"$5A", 90}, {"0x10", 16}, {"%101", 5},
        {"2.147.483.648", std::nullopt, true}, {"99999999999", std::nullopt, true},
        {"1,000", std::nullopt}, {"1.5", std::nullopt}, {"1,0", std::nullopt}, {"0.500", std::nullopt},
        {"1.00", std::nullopt}, {"1000.000.0", std::nullopt}, {"", std::nullopt},
        {"9 80", std::nullopt}, {"neun", std::nullopt}, {"-", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TWholeReading reading = ReadGermanWhole(c.Text);
        EXPECT_EQ(reading.Value, c.Value);
        EXPECT_EQ(reading.TooLarge, c.TooLarge);
    }
    EXPECT_EQ(WholeProblemMessage(ReadGermanWhole("1,5"), "„1,5“"), "„1,5“ ist keine ganze Zahl");
    EXPECT_EQ(WholeProblemMessage(ReadGermanWhole("3.000.000.000"), "„3.000.000.000“"),
              "„3.000.000.000“ ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647)");
}

TEST(GermanNumberText, ThousandsPointsCommaAndEveryDigitThatWasRead)
{
    struct TCase {
        double Value;
        int Decimals;
        const char* Text;
    };
    // Decimals is a minimum, not a rounding: 0.2 with 2 is filled up to "0,20", but 0.125 with 2
    // keeps its third digit and 0.5 with 0 still shows "0,5".
    const TCase cases[] = {
        {1000, 2, "1.000,00"}, {0.2, 2, "0,20"}, {0.125, 2, "0,125"}, {1234567.5, 2, "1.234.567,50"},
        {999, 0, "999"}, {12500, 0, "12.500"}, {0.5, 0, "0,5"}, {306.3, 2, "306,30"}, {0, 2, "0,00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GermanNumberText(c.Value, c.Decimals), c.Text);
        EXPECT_EQ(ReadGermanNumber(c.Text), c.Value);
    }
    EXPECT_EQ(GermanWholeText(1000), "1.000");
    // The LL suffix matters where int has 32 bits: the digits 2147483648 do not fit it, and the
    // writer must cope with a magnitude one above INT32_MAX.
    EXPECT_EQ(GermanWholeText(-2147483648LL), "-2.147.483.648");
    EXPECT_EQ(GermanWholeText(7), "7");
    EXPECT_EQ(ReadGermanWhole(GermanWholeText(-2147483648LL)).Value, INT32_MIN);
}

} // namespace
