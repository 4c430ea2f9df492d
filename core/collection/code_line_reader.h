// Reading the codes, ranges and counts on one line of a typed or pasted
// text.
//
// An item is a code (`12`, `MEX1`, `mex 1`, `MEX-1`) or a range (`7-9`,
// `TUR2-5`, `TUR2-TUR5`, `7 – 9`) with an optional count: `x2`, `×2`, `(2)`,
// `(2x)` or `2x` after it, or `2x` before it when nothing on the line waits
// for one (`2x GER 5`). Written onto a code, `3x2` and `MEX4x2` are the
// code twice and `2xMEX4` is twice the code after it; a count that never
// finds its code is not read. A label stands for the bare numbers after it up to
// the end of the line (`MEX: 1, 17`), and so does a section's name or flag
// (`Deutschland 15`, `🇩🇪 15`, `Rusija: 2, 3`; see section_names.h); a bare
// number before any label is read in the unlabelled sections. A count must be 1 .. MaxPictureCount. Words
// that are no label and no small filler word, codes outside the album and
// ranges not wholly in it are not read: each such piece, with the unread
// pieces right next to it merged, is reported with its text.
#pragma once

#include "core/collection/code_tokens.h"
#include "core/collection/layout.h"
#include "core/collection/picture_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

inline constexpr std::int32_t MaxPictureCount = 999;

struct TCodeItem {
    std::vector<TAlbumLayout::TIndexRun> Runs;  // the pictures, in album order
    std::int32_t Count = 1;
    std::string_view Text;  // as it stands in the line, count left out
};

// Reads `tokens[from..to)` of `line` (line number `lineNumber`) and hands
// each item to `onItem` in the order written, once no count after it can
// change it: a line of a million codes never holds them all at once.
// Returns the pieces not read. With `labelsNeedNumbers` (codes typed for a
// step), a label that no number follows before the next label or the line's
// end (`KOR` in `MEX 6 KOR`) is not read either: it is a code cut short,
// not a heading.
std::vector<TNotRead> ReadCodeLine(const TAlbumLayout& layout, std::string_view line, int lineNumber,
                                   const TCodeTokens& tokens, std::size_t from, std::size_t to,
                                   bool labelsNeedNumbers, const std::function<void(const TCodeItem&)>& onItem);
