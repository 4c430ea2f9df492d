// The portable floating-point text path against the C++ library's own
// std::to_chars/std::from_chars, where the library has them, on numbers of
// every kind that the program writes and reads (money, factors, means,
// shares, the extremes of double). Where the library lacks them (the
// WebAssembly build) the same table checks that text and value round-trip.
#include "core/text/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Built once on first use and shared by reference, so both text tests walk the same numbers. Both
// signed zeros are in it, because they differ only in their text.
const std::vector<double>& Values()
{
    // Picked for where digit generation is hard: the largest double, the smallest normal and the
    // smallest subnormal, the neighbours 9.999999999999999e22 and 1e23, and 9007199254740993.0,
    // which is 2^53 + 1 and has no double of its own. 1.005 and 2.675 are stored a hair below the
    // half, while 2.5 and 0.25 are exact halves.
    static const std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.5, 2.5, 0.05, 0.15, 0.25, 0.35, 1.005, 2.675, 9.995,
        12.34, 1234.5678, 100.0, 1e15, 1e16, 1e17, 123456789012345678.0, 1.2345678901234567e21, 1e21, 1e22, 1e23,
        5.099e-08, 1e-5, 1.0 / 3.0, 2.0 / 3.0, 3.14159265358979, 299.99, 0.01, 0.005, 1e-300, 9.999999999999999e22,
        1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324, 4503599627370495.5,
        9007199254740993.0, 72.30000000000001, 0.7300000000000001, 6.02214076e23, 123.456e-10,
    };
    return values;
}

// to_chars writes no terminating zero, so the string is cut at result.ptr. A failed conversion
// becomes a word that no number's text can equal.
std::string Text(std::to_chars_result result, const char* buffer)
{
    return result.ec == std::errc() ? std::string(buffer, static_cast<const char*>(result.ptr)) : std::string("<error>");
}

double ReadBack(const std::string& text)
{
    // The result code is ignored on purpose: if nothing is stored the NaN stays, and since NaN
    // equals nothing the caller's EXPECT_EQ fails.
    double value = std::numeric_limits<double>::quiet_NaN();
    FloatChars::PortableFromChars(text.data(), text.data() + text.size(), value);
    return value;
}

// The standard's text, or where the library has none, the portable one
// (checked then by reading it back).
template <typename... TFormat>
std::string Native(double value, TFormat... format)
{
    // Room to spare: the longest texts of the table, such as the largest double with 17 decimals
    // (309 + 1 + 17 characters), stay below 330.
    char buffer[1200];
    return Text(FloatChars::ToChars(buffer, buffer + sizeof buffer, value, format...), buffer);
}

// The pack forwards nothing, a format, or a format and a precision, so one helper reaches each
// overload that Native reaches with the same arguments.
template <typename... TFormat>
std::string Portable(double value, TFormat... format)
{
    char buffer[1200];
    return Text(FloatChars::PortableToChars(buffer, buffer + sizeof buffer, value, format...), buffer);
}

// Shortest means the fewest digits that still read back as the same double, so each text is
// compared with Native's and then parsed again.
TEST(FloatChars, ShortestTextsAreTheLibrarysAndReadBack)
{
    for (const double magnitude : Values()) {
        for (const double value : {magnitude, -magnitude}) {
            // 17 digits after the point are 18 significant ones, enough to tell any two doubles
            // apart in a failure message.
            SCOPED_TRACE(Native(value, std::chars_format::scientific, 17));
            EXPECT_EQ(Portable(value), Native(value));
            EXPECT_EQ(Portable(value, std::chars_format::fixed), Native(value, std::chars_format::fixed));
            EXPECT_EQ(Portable(value, std::chars_format::scientific),
                      Native(value, std::chars_format::scientific));
            // 0.0 == -0.0 holds here, so a lost sign of zero shows only in the text comparisons
            // above.
            EXPECT_EQ(ReadBack(Portable(value)), value);
            EXPECT_EQ(ReadBack(Portable(value, std::chars_format::fixed)), value);
        }
    }
}

// Rounding must start from the exact binary value, not from the shortest text: 2.675 is stored as
// 2.67499999..., so two decimals give 2.67.
TEST(FloatChars, RoundedTextsAreTheLibrarys)
{
    for (const double value : Values()) {
        // 17 asks for more digits than many shortest texts have: 0.1 in fixed form becomes
        // 0.10000000000000001, not 0.1 padded with zeros.
        for (const int precision : {0, 1, 2, 6, 17}) {
            SCOPED_TRACE(Native(value) + " to " + std::to_string(precision));
            EXPECT_EQ(Portable(value, std::chars_format::fixed, precision),
                      Native(value, std::chars_format::fixed, precision));
            EXPECT_EQ(Portable(value, std::chars_format::scientific, precision),
                      Native(value, std::chars_format::scientific, precision));
        }
    }
}

TEST(FloatChars, NotFiniteValuesAreWords)
{
    // The words are spelled out as literals, so they are checked even where Native itself falls
    // back to the portable path. Format and precision do not change them.
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Portable(infinity), "inf");
    EXPECT_EQ(Portable(-infinity, std::chars_format::fixed), "-inf");
    EXPECT_EQ(Portable(std::numeric_limits<double>::quiet_NaN(), std::chars_format::fixed, 1), "nan");
    EXPECT_EQ(Portable(infinity), Native(infinity));
}

TEST(FloatChars, TooSmallBufferIsReported)
{
    // "12345.5" needs seven characters and gets four; the error must come with ptr at the buffer's
    // end, as the standard prescribes.
    char buffer[4];
    const auto result = FloatChars::PortableToChars(buffer, buffer + sizeof buffer, 12345.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

// What is read, where reading stops and the error, as the library does.
TEST(FloatChars, ReadingMatchesTheLibrary)
{
    struct TCase {
        const char* Text;
        std::chars_format Format;
    };
    // "1e" and "1e+" end after the 1, since an exponent without digits is not part of the number;
    // "+1" and " 1" are not numbers at all. 0.30000000000000001665 lies just below the midpoint
    // between two doubles: rounded to 17 digits first it would pass the midpoint and give the
    // wrong neighbour.
    const std::vector<TCase> cases = {
        {"12.5", std::chars_format::general}, {"0.1", std::chars_format::fixed}, {"-3.75x", std::chars_format::general},
        {".5", std::chars_format::general}, {"5.", std::chars_format::general}, {"1e5", std::chars_format::general},
        {"1e5", std::chars_format::fixed}, {"2.5E-3", std::chars_format::scientific}, {"1e", std::chars_format::general},
        {"1e+", std::chars_format::general}, {"+1", std::chars_format::general}, {" 1", std::chars_format::general},
        {"-", std::chars_format::general}, {".", std::chars_format::general}, {"", std::chars_format::general},
        {"abc", std::chars_format::general}, {"1,5", std::chars_format::general}, {"inf", std::chars_format::general},
        {"-Infinity", std::chars_format::general}, {"nan", std::chars_format::general}, {"1e400", std::chars_format::general},
        {"1e-400", std::chars_format::general}, {"4.9e-324", std::chars_format::general},
        {"00012.50000", std::chars_format::fixed}, {"179769313486231570000000000000000000000000000000000000000000000000"
          "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "00000000000000000000000.5", std::chars_format::fixed},
        {"0.30000000000000001665", std::chars_format::fixed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string text = c.Text;
        // Both start from the same odd value, so a reader that stores something on a failure where
        // the other leaves its variable alone is noticed.
        double portable = -7;
        double native = -7;
        const auto p = FloatChars::PortableFromChars(text.data(), text.data() + text.size(), portable, c.Format);
        const auto n = FloatChars::FromChars(text.data(), text.data() + text.size(), native, c.Format);
        // Offsets tell how much was consumed: "-3.75x" stops at 5, "1,5" at 1.
        EXPECT_EQ(p.ptr - text.data(), n.ptr - text.data());
        EXPECT_EQ(p.ec, n.ec);
        // NaN differs from itself, so it needs its own check.
        if (std::isnan(native))
            EXPECT_TRUE(std::isnan(portable));
        else
            EXPECT_EQ(portable, native);
    }
}

}  // namespace
