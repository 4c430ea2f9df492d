// ReadField against a literal reader of the same forms: the same value or
// the same refusal (EConvertError and nothing else) for every text.
#include "core/errors.h"
#include "core/fields/read_field.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The forms written out one by one, with a 128-bit magnitude.
std::optional<std::int32_t> Reference(std::string_view text)
{
    // The limit counts the whole text, including leading blanks that are skipped below.
    if (text.size() > 255)
        return std::nullopt;
    std::size_t i = 0;
    // Only leading blanks are skipped. A trailing one reaches the digit loop, keeps the digit 99
    // and refuses the text.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The sign stands before the base mark: "-$10" is -16, but "$-10" is refused because '-' is no
    // digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned base = 10;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        i += 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        ++i;
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2;
        ++i;
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8;
        ++i;
    }
    // A sign or base mark with nothing after it, such as "-" or "$", is refused here; the loop
    // below would otherwise leave it as 0.
    if (i == text.size())
        return std::nullopt;
    unsigned __int128 magnitude = 0;
    // Decimal text must fit a signed 32-bit value, so 2147483648 is accepted only with a minus.
    // The other bases may use all 64 bits, of which the result keeps the low 32.
    const unsigned __int128 most = base == 10 ? (negative ? (1ULL << 31) : (1ULL << 31) - 1)
                                              : ~std::uint64_t{0};
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 99;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        if (digit >= base)
            return std::nullopt;
        // Checking after the step is enough: the magnitude was at most 2^64 - 1 before it, and 16
        // times that plus 15 is far from overflowing 128 bits.
        magnitude = magnitude * base + digit;
        if (magnitude > most)
            return std::nullopt;
    }
    const auto low = static_cast<std::uint64_t>(magnitude);
    // Unsigned negation wraps, and the casts then keep the low 32 bits: "-$1" and "$FFFFFFFF" both
    // give -1, and "$100000000" gives 0.
    const std::uint64_t value = negative ? 0 - low : low;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    try {
        const std::int32_t value = ReadField(text);
        FuzzCheck(expected && *expected == value, "ReadField reads what the reference reads");
    } catch (const EConvertError& error) {
        FuzzCheck(!expected, "ReadField refuses only what the reference refuses");
        FuzzCheck(error.Message() == InvalidIntegerMessage(text),
                  "the refusal quotes the text as the window shows it");
    }
    return 0;
}
