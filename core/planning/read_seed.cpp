/*
 * Lets only digits through to the conversion, then refuses a number too large for 64 bits.
 */
#include "core/planning/read_seed.h"

#include <charconv>
#include <system_error>

std::optional<std::uint64_t> ReadSeed(std::string_view text)
{
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text passes the loop above; 18446744073709551616 sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
