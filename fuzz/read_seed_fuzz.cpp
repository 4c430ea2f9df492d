// ReadSeed against a literal reader: digits only, at most 2^64 - 1.
#include "core/planning/read_seed.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<std::uint64_t> Reference(std::string_view text)
{
    // Without this an empty text would skip the loop and read as 0.
    if (text.empty())
        return std::nullopt;
    // The wider type makes an excess visible: 18446744073709551616 is compared as 2^64 and
    // refused, where 64 bits would wrap to 0.
    unsigned __int128 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > ~std::uint64_t{0})
            return std::nullopt;
    }
    return static_cast<std::uint64_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Two empty optionals compare equal, so this covers agreement on a refusal as well as on the
    // value.
    FuzzCheck(ReadSeed(text) == Reference(text), "ReadSeed reads what the reference reads");
    return 0;
}
