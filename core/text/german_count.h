// A count with its noun in the right number: "1 Bild", "2 Bilder",
// "0 Tüten", "1 neuer Schritt".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline std::string Counted(std::int64_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}
