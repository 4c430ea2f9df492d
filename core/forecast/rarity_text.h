// The rarity test's report in plain German, the same in every front end.
#pragma once

#include "core/forecast/rarity_test.h"

#include <string>

// Per section whether it seems rarer or more common, and when there are
// too few packets to tell, how many more would be needed roughly; then the
// verdict over all sections and what the adjusted p-values mean.
std::string RarityText(const TRarityReport& report);
