// The letters of labels and words in album texts, and their folded form.
//
// A label or word is a run of letters: the ASCII letters and the Latin
// letters of Unicode's Latin-1 Supplement and Latin Extended-A blocks
// (U+00C0 .. U+017F without × and ÷), so `Ä`, `Ö`, `Ü`, `ß`, `É`, `Ñ`, `Ç`
// and `Ł` are letters; other scripts are not. Texts are UTF-8. Folding maps
// every letter of these blocks to its lower case, so that `MEX`, `mex` and
// `Mex`, or `ÖST` and `öst`, are one label. Invalid UTF-8 never throws: each
// stray byte is read as one code point that is no letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One code point decoded from UTF-8 and the bytes it took.
struct TCodePoint {
    char32_t Value = 0;
    std::size_t Length = 1;
};

// The code point that starts at `text[at]` (`at` < text.size()).
TCodePoint DecodeCodePoint(std::string_view text, std::size_t at);

bool IsLabelLetter(char32_t c);

// The lower-case form of a label letter; other code points unchanged.
char32_t FoldLetter(char32_t c);

// `word` with every letter folded, as UTF-8.
std::string FoldWord(std::string_view word);

// The length of the run of label letters at the start of `text`, in bytes.
std::size_t LetterRunLength(std::string_view text);
