/*
 * Turns a text into a number by peeling it from the front: blanks, a sign, a base prefix, then
 * digits. ReadMagnitude reads the digits unsigned under a limit that depends on the base, and
 * ReadField applies the sign afterwards. Failures report the whole original text, not what is left
 * after peeling.
 */
#include "core/fields/read_field.h"

#include "core/errors.h"

#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::size_t MaxLength = 255;

[[noreturn]] void Fail(std::string_view text)
{
    throw EConvertError(InvalidIntegerMessage(text));
}

// Takes hexadecimal digits whatever the base; ReadMagnitude turns down those too large for it,
// such as "a" in a decimal number.
std::optional<unsigned> DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return static_cast<unsigned>(ch - '0');
    if (ch >= 'a' && ch <= 'f')
        return static_cast<unsigned>(ch - 'a' + 10);
    if (ch >= 'A' && ch <= 'F')
        return static_cast<unsigned>(ch - 'A' + 10);
    return std::nullopt;
}

// Reads the digits of `base` up to the end of `digits`; the magnitude may
// not pass `limit`. Empty or foreign digits give nothing.
std::optional<std::uint64_t> ReadMagnitude(std::string_view digits, unsigned base,
                                           std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : digits) {
        const auto digit = DigitValue(ch);
        if (!digit || *digit >= base)
            return std::nullopt;
        // Tested before multiplying, so the next line can neither pass the limit nor wrap. With
        // limit 2147483647 and value 214748364, digit 7 gives a bound of 214748364 and passes,
        // digit 8 gives 214748363 and fails.
        if (value > (limit - *digit) / base)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

} // namespace

std::string InvalidIntegerMessage(std::string_view shown)
{
    // Appended piece by piece: GCC 12 warns (-Wrestrict) about the inlined
    // concatenation of temporaries.
    std::string message = "\"";
    message.append(shown);
    message += "\" is an invalid integer";
    return message;
}

std::int32_t ReadField(std::string_view text)
{
    if (text.size() > MaxLength)
        Fail(text);

    std::string_view rest = text;
    // Only leading blanks go; one after the sign or the digits fails later as a foreign digit.
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    unsigned base = 10;
    // The prefix follows the sign: "-$10" is -16, while "$-10" fails. A lone leading 0 picks no
    // base, so "010" is decimal 10.
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    } else if (rest.starts_with('%')) {
        base = 2;
        rest.remove_prefix(1);
    } else if (rest.starts_with('&')) {
        base = 8;
        rest.remove_prefix(1);
    }

    if (base == 10) {
        // A decimal number must fit as it is: no silent wrap-around.
        const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
        const auto magnitude = ReadMagnitude(rest, base, limit);
        if (!magnitude)
            Fail(text);
        // Negated in 64 bits, because the magnitude 2147483648 of the lowest value does not fit in
        // 32 signed bits.
        const auto value = static_cast<std::int64_t>(*magnitude);
        return static_cast<std::int32_t>(negative ? -value : value);
    }

    const auto magnitude = ReadMagnitude(rest, base, std::numeric_limits<std::uint64_t>::max());
    if (!magnitude)
        Fail(text);
    // Unsigned subtraction wraps modulo 2^64: "-$1" becomes 2^64 - 1, whose low 32 bits read as
    // -1.
    const std::uint64_t value = negative ? 0 - *magnitude : *magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
