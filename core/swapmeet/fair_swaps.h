// The fair mode's swaps: the largest number of pictures that can change
// hands when everyone receives as many as they give.
//
// The swaps form a circulation: a giver's spare copies flow to a picture,
// the picture to one who misses it, who passes on as many as they got. The
// largest circulation is a minimum-cost flow: every participant j first
// "keeps" U_j units (U_j = the most j could receive or give), an edge from
// j's giving side to j's receiving side of cost 1 per unit; the flow
// of value sum U_j from a source through the giving sides to a sink behind
// the receiving sides then pays 1 for every unit a participant keeps
// instead of swapping, so its lowest cost leaves the most units swapped.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <vector>

// The pictures handed over, by picture, then giver, then receiver.
std::vector<TSwapTransfer> FairSwaps(const TSwapMeetInput& input);
