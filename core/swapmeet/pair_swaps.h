// What swaps between two collectors at a time would move, as a service
// that matches two people at a time arranges them: again and again the
// pair that can swap the most pictures (each as many as they get) swaps
// as the one-friend swap proposes, until no pair can swap any more.
//
// Not necessarily the best that pairs alone could do (that is a hard
// problem of its own), but what pair-by-pair swapping gets; with two
// participants it is exactly the one-friend swap.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <cstdint>

// Pictures moved, both directions counted.
std::int64_t PairsOnlyMoved(const TSwapMeetInput& input);
