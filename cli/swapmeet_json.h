// The swap meet as one JSON object: Mode, Moved, PairsOnlyMoved,
// LongestRing, Rings (each a list of {From, To, Picture}, participants by
// name and pictures by code), Participants (each with Name, Gives and
// Receives as {To or From, Picture}, MissingBefore, MissingAfter,
// PacketsBefore, PacketsAfter, Letter), PacketsBefore, PacketsAfter,
// Applied (the albums recorded).
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

nlohmann::ordered_json SwapMeetJson(const TSwapMeetInput& input, const TSwapMeetResult& result,
                                    const std::vector<std::string>& applied);
