// One JSON value as the companion writes it: compact, on one line, ended
// by "\n". Writing never throws: a text that is not valid UTF-8 (an album
// name kept by an older version) is written with U+FFFD for each bad byte.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

inline std::string JsonLine(const nlohmann::ordered_json& json)
{
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}
