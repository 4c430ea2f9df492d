// The German number readers against their writers and the plain decimal
// reader: what is read is written back in German form and read again as the
// same value, a text without points reads as ReadDecimal reads it, and a
// whole number reads alike as a whole number and as a decimal.
#include "core/planning/german_number.h"
#include "core/planning/read_decimal.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = ReadGermanNumber(text);
    if (value) {
        FuzzCheck(*value >= 0, "a decimal is never negative");
        FuzzCheck(ReadGermanNumber(GermanNumberText(*value, 2)) == *value,
                  "a decimal written in German form reads back as the same value");
    }
    // ReadDecimal takes at most 64 characters.
    if (text.find('.') == std::string_view::npos && text.size() <= 64)
        FuzzCheck(value == ReadDecimal(text), "without points the comma is the decimal mark as before");

    const TWholeReading whole = ReadGermanWhole(text);
    FuzzCheck(!(whole.Value && whole.TooLarge), "a whole number is read or too large, not both");
    if (whole.Value) {
        FuzzCheck(ReadGermanWhole(GermanWholeText(*whole.Value)).Value == whole.Value,
                  "a whole number written in German form reads back as the same value");
        if (*whole.Value >= 0 && text.find_first_not_of("0123456789. \t") == std::string_view::npos)
            FuzzCheck(value == static_cast<double>(*whole.Value),
                      "digits and thousands points read alike as a whole number and a decimal");
    }
    return 0;
}
