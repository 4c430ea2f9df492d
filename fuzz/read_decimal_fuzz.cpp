// ReadDecimal against a literal reader: the same forms, and the value that
// strtod gives for the text written with a point.
#include "core/planning/read_decimal.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Only the blanks at both ends are dropped, so a space between digits, as in "1 2", still refuses
// the text.
std::optional<double> Reference(std::string_view text)
{
    if (text.size() > 64)
        return std::nullopt;
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    // The leading zero lets a text start with its mark: ",5" becomes "0.5", while "5," becomes
    // "05.", which strtod reads as 5.
    std::string pointed = "0";
    int separators = 0, digits = 0;
    for (std::size_t i = first; i < last; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            pointed += c;
        } else if (c == '.' || c == ',') {
            ++separators;
            pointed += '.';
        } else {
            return std::nullopt;
        }
    }
    // The digits are counted because `pointed` is never empty: without the count, a blank text or
    // a lone "," would pass as 0. Two marks, as in "1.234,5", are refused whatever their order.
    if (digits == 0 || separators > 1)
        return std::nullopt;
    return std::strtod(pointed.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = ReadDecimal(text);
    const std::optional<double> expected = Reference(text);
    // This has to come before the value check, which dereferences `expected` on the strength of
    // `value` alone.
    FuzzCheck(value.has_value() == expected.has_value(), "ReadDecimal accepts what the reference accepts");
    if (value) {
        FuzzCheck(*value == *expected, "ReadDecimal gives the value that strtod gives");
        FuzzCheck(*value >= 0, "a decimal is never negative");
    }
    return 0;
}
