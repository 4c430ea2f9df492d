// The factor axis and the section labels of the rarity chart, free of any
// toolkit.
//
// A section with few pictures drawn has a factor interval that reaches far
// up (a one-picture section's may reach 40); scaled to it, every other
// section would shrink to a flat line near the bottom. The axis therefore
// reaches up to the factors and interval ends of the sections with enough
// data (and at least to 2, so that the line at 1 sits well inside), and to
// the other sections' factors as long as they stay within twice that.
// Whatever reaches higher is cut at the top, where the chart marks it.
// Its ticks are 0.1, 0.2, 0.5, 1, 2 … apart, as close as the labels allow,
// labelled in German ("0,5").
#pragma once

#include "core/forecast/rarity_test.h"
#include "presentation/tick_steps.h"

#include <vector>

// The top of the factor axis (its bottom is 0): a little above what it
// must show, at most 100.
double RarityAxisTop(const std::vector<TSectionRarity>& sections);

// Whether the factor or the interval of `section` reaches above `top`.
bool ReachesAbove(const TSectionRarity& section, double top);

// The ticks of an axis from 0 to `top`, `length` pixels long, whose
// labels are `lineHeight` pixels high: the closest round ticks that keep
// a label's height free between neighbours.
TAxisTicks FactorTicks(double top, double length, double lineHeight);

// Which of the sections' labels, `widths` pixels wide, are shown along an
// axis `length` pixels long where each label shown gets an equal share of
// the length less `gap`: every `step`-th from the first, with the smallest
// step at which every label shown fits whole. 1 for none or all.
int LabelStep(const std::vector<double>& widths, double length, double gap);
