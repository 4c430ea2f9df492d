// The family mode's swaps: all spare copies on one pile, handed to whoever
// misses them, without balance.
//
// As many pictures as can be placed are placed, and among those ways the
// most even one: the participant who gets the least gets as much as
// possible, then the next. The shares a pile can give form a polymatroid
// (what a maximum flow from the pile through the pictures to the
// participants can reach), where handing out one picture at a time in the
// order of their cost (a participant's k-th picture before anyone's
// (k+1)-th) is optimal: the shares rise level by level, each level by one
// maximum flow that continues the last, and a participant who cannot get
// the next picture never can later. Where evenness leaves a choice,
// participants with a priority get their picture of a level first (1
// before 2, both before none). Levels everyone still open reaches are
// taken in strides, so the work grows with the levels where someone stops,
// not with the pictures placed.
#pragma once

#include "core/swapmeet/swap_meet.h"

#include <vector>

// The pictures handed over, by picture, then giver, then receiver; a
// picture's copies come from its givers in the order of the input.
std::vector<TSwapTransfer> FamilySwaps(const TSwapMeetInput& input);
