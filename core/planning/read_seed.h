// ReadSeed: the seed of a planning simulation as a collector types it.
//
// Plain decimal digits and nothing else (no sign, no blanks, no other
// base), from 0 to 18446744073709551615, so that the same text always
// means the same seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The seed, or nothing when the text is not such a number.
std::optional<std::uint64_t> ReadSeed(std::string_view text);
