#include "core/text/decimal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(DecimalText, CommaAndHalvesAwayFromZero)
{
    const std::vector<std::tuple<double, int, std::string>> cases = {
        {1042.3637693515, 2, "1042,36"},
        {178.5349, 2, "178,53"},
        {3, 2, "3,00"},
        {0.05, 2, "0,05"},
        {0.125, 2, "0,13"},   // an exact half
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.001, 2, "0,00"},  // no "-0,00"
        {0.004, 2, "0,00"},
        {29940.874, 2, "29940,87"},
        {1234567.891, 1, "1234567,9"},  // no thousands separator
        {0x1p70, 2, "1180591620717411303424,00"},  // beyond 64-bit integers
    };
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(DecimalText(value, decimals), text) << value;
}

TEST(PercentText, NeverClaimsCertaintyOrImpossibilityThatIsNotThere)
{
    const std::vector<std::tuple<double, double, std::string>> cases = {
        {0.80123, 0.19877, "80,12 %"},
        {0.5, 0.5, "50,00 %"},
        {0, 1, "0,00 %"},
        {1, 0, "100,00 %"},
        {0.00004, 0.99996, "unter 0,01 %"},
        {0.00006, 0.99994, "0,01 %"},
        {0.99996, 0.00004, "über 99,99 %"},
        {1, 1e-16, "über 99,99 %"},  // the sum rounds to 1, the rest is not 0
        // An exact half of the last digit, computed a hair below, rounds up;
        // a value truly below the half does not.
        {0.99875 - 2e-16, 0.00125, "99,88 %"},
        {0.96875 - 1e-15, 0.03125, "96,88 %"},
        {0.99875 - 1e-9, 0.00125, "99,87 %"},
        {0.00005 - 1e-17, 0.99995, "0,01 %"},
    };
    for (const auto& [probability, complement, text] : cases)
        EXPECT_EQ(PercentText(probability, complement), text) << probability;
}

} // namespace
