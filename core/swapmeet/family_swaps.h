// The family mode's swaps: all spare copies on one pile, handed to whoever
// misses them, without balance.
//
// A minimum-cost maximum flow from the pile through the pictures to the
// participants places as many pictures as can be placed. A participant's
// k-th picture costs k * W, so the cheapest of those flows is the most even
// one: a separable convex cost over the pictures each participant gets is
// lowest at the placement whose smallest share is as large as possible,
// then the next. A participant with a priority gets a small bonus per
// picture (the more the earlier the priority), always less than W can
// outweigh, so it only decides between placements that are equally even.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <vector>

// The pictures handed over, by picture, then giver, then receiver; a
// picture's copies come from its givers in the order of the input.
std::vector<TSwapTransfer> FamilySwaps(const TSwapMeetInput& input);
