/*
 * Reads numbers in German notation and writes them back with thousands points. Both readers trim
 * blanks and share the test for grouped digits; the decimal reader lets SplitDecimal settle what
 * each mark means and hands FloatChars a plain decimal with a point, while the whole-number reader
 * adds up the digits itself under a limit and leaves other forms to ReadField. Text that cannot be
 * read comes back as an empty optional, not as an exception. Both writers set their points through
 * Grouped.
 */
#include "core/planning/german_number.h"

#include "core/errors.h"
#include "core/fields/read_field.h"
#include "core/text/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True for empty text as well, which lets ",5" and "2," pass; a caller that needs a digit has to
// check for that itself.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// Digits grouped by thousands points: "1.000", "12.500.000"; at least one
// point. The digits without the points go to `digits`.
bool IsGrouped(std::string_view text, std::string& digits)
{
    // A leading 0 is turned away here so that SplitDecimal can go on to read "0.500" as a decimal.
    const std::size_t first = text.find('.');
    if (first == std::string_view::npos || first == 0 || first > 3 || text.front() == '0')
        return false;
    if (!AllDigits(text.substr(0, first)))
        return false;
    // Filled before the later groups are checked, so after a false result `digits` may hold a part
    // of the number and must not be used.
    digits.assign(text.substr(0, first));
    // Each step covers a point and three digits: "12.500.000" is checked at 2 and 6. A shorter
    // tail such as ".5" fails on its size.
    for (std::size_t at = first; at < text.size(); at += 4) {
        const std::string_view group = text.substr(at, 4);
        if (group.size() != 4 || group.front() != '.' || !AllDigits(group.substr(1)))
            return false;
        digits.append(group.substr(1));
    }
    return true;
}

// The whole and the fractional digits of a decimal, or false.
bool SplitDecimal(std::string_view text, std::string& whole, std::string& fraction)
{
    const std::size_t comma = text.find(',');
    // A comma settles the matter first: behind it only digits may follow, so a second comma or a
    // later point is refused, and points before it can only be thousands points.
    if (comma != std::string_view::npos) {
        const std::string_view before = text.substr(0, comma);
        fraction.assign(text.substr(comma + 1));
        if (!AllDigits(fraction))
            return false;
        if (AllDigits(before)) {
            whole.assign(before);
            return true;
        }
        return IsGrouped(before, whole);
    }
    if (AllDigits(text)) {
        whole.assign(text);
        return true;
    }
    if (IsGrouped(text, whole))
        return true;
    // Without a point, npos + 1 wraps to 0 and both parts become the whole text, which is known
    // here not to be all digits, so it is refused below.
    const std::size_t point = text.find('.');
    if (text.find('.', point + 1) != std::string_view::npos)
        return false;  // several points, not grouped as thousands
    const std::string_view before = text.substr(0, point);
    const std::string_view after = text.substr(point + 1);
    if (!AllDigits(before) || !AllDigits(after))
        return false;
    // Three digits after the point could be a thousands group written
    // after a group that thousands cannot have ("1234.567"): refused. Below
    // one ("0.500", ".500") a thousands point makes no sense.
    if (after.size() == 3 && before.find_first_not_of('0') != std::string_view::npos)
        return false;
    whole.assign(before);
    fraction.assign(after);
    return true;
}

// A magnitude of decimal digits (leading zeros skipped) up to `limit`.
std::optional<std::uint64_t> Magnitude(std::string_view digits, std::uint64_t limit)
{
    std::uint64_t value = 0;
    for (const char ch : digits) {
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // Asked before multiplying, so the value never passes the limit. With limit 2147483647 and
        // value 214748364, a 7 still fits, but an 8 gives 214748363 on the right and is refused.
        // The limit must be at least 9, or the subtraction could wrap.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// "1234567" as "1.234.567".
std::string Grouped(std::string_view digits)
{
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes where a multiple of three digits remains: of seven digits, before the
        // second and the fifth. The first place is left out, or "123" would start with a point.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += '.';
        text += digits[i];
    }
    return text;
}

} // namespace

std::optional<double> ReadGermanNumber(std::string_view text)
{
    text = Trimmed(text);
    std::string whole;
    std::string fraction;
    // The second check refuses empty text and a lone comma or point, which SplitDecimal accepts
    // with both parts empty.
    if (!SplitDecimal(text, whole, fraction) || whole.size() + fraction.size() == 0)
        return std::nullopt;

    // The added zeros give the point a digit on both sides without changing the value: ",5"
    // becomes "0.50" and "2," becomes "2.0".
    const std::string normal = (whole.empty() ? "0" : whole) + '.' + fraction + '0';
    double value = 0;
    const auto [end, error] = FloatChars::FromChars(normal.data(), normal.data() + normal.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

TWholeReading ReadGermanWhole(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    std::string_view rest = trimmed;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    std::string digits;
    if (!rest.empty() && AllDigits(rest))
        digits.assign(rest);
    if (digits.empty() && !IsGrouped(rest, digits)) {
        // The window's other forms: hexadecimal, binary, octal.
        try {
            // ReadField gets the trimmed text with its sign, not `rest`. Plain digits never come
            // this far, so leading zeros do not make them octal here.
            return {ReadField(trimmed), false};
        } catch (const EConvertError&) {
            return {};
        }
    }
    // The negative side reaches one further: 2147483648 is allowed only after a minus.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const auto magnitude = Magnitude(digits, limit);
    if (!magnitude)
        return {std::nullopt, true};
    // Widened to 64 bits before the sign is applied, because 2147483648 does not fit 32 signed
    // bits until it is negated.
    const auto value = static_cast<std::int64_t>(*magnitude);
    return {static_cast<std::int32_t>(negative ? -value : value), false};
}

std::string WholeProblemMessage(const TWholeReading& reading, const std::string& quoted)
{
    if (reading.TooLarge)
        return quoted + " ist als ganze Zahl zu groß (erlaubt: -2.147.483.648 bis 2.147.483.647)";
    return quoted + " ist keine ganze Zahl";
}

std::string GermanNumberText(double value, int leastDecimals)
{
    // Fixed notation writes large and tiny values out in full; the largest double alone has 309
    // digits before the point.
    char buffer[400];
    const auto [end, error] = FloatChars::ToChars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::fixed);
    std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    std::string sign;
    // Grouped counts characters, so a minus left in place would turn "-123" into "-.123".
    if (text.starts_with('-')) {
        sign = "-";
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    // Only pads and never cuts: 1.5 with two decimals gets "50", while longer fractions stay
    // whole. The maximum keeps a negative `leastDecimals` from turning into a huge size.
    if (fraction.size() < static_cast<std::size_t>(std::max(leastDecimals, 0)))
        fraction.resize(static_cast<std::size_t>(leastDecimals), '0');
    return sign + Grouped(whole) + (fraction.empty() ? "" : "," + fraction);
}

std::string GermanWholeText(std::int64_t value)
{
    // Negated as an unsigned number, because the smallest 64-bit value has no positive counterpart
    // and negating it signed would overflow.
    const std::string digits = std::to_string(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                        : static_cast<std::uint64_t>(value));
    // Appended piece by piece: GCC 12 warns (-Wrestrict) about the inlined
    // concatenation of temporaries.
    std::string text = value < 0 ? "-" : "";
    text.append(Grouped(digits));
    return text;
}
