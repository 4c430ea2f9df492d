// The name a user probably meant when a name they typed is not known.
//
// Names are compared after folding: ASCII letters in lower case, blanks,
// hyphens, underscores and dots left out, so that "wm2026" finds
// "WM 2026". Among the known names the one with the fewest edits (on
// code points) is chosen, if it needs at most a third of the typed name's
// length in edits (at least one); ties go to the first of `names`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names);
