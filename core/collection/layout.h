// An album's numbering: its sections, the code of every picture, and the
// forgiving reading of codes as collectors type them.
//
// A layout text lists sections, separated by commas, semicolons or line
// breaks: an optional label of letters, then one number or a range, then an
// optional rarity factor: `1-980`, `00, FWC 1-29, MEX 1-20`, `ITA01-ITA18`,
// `GLITZER 1-50 x0.5` (also `x0,5`, `×0.5`). The pictures are numbered 0 ..
// PictureCount() - 1 in the order the layout lists them.
//
// A section may carry a name: after its numbers and factor (`001-006
// Rusija`, `GER 1-20 x0.5 Deutschland 🇩🇪`), or between its label and its
// numbers (`GER Deutschland 🇩🇪 1-20`), one name a section, set off by a
// blank. So an album's checklist as collectors' sites print it, one section
// a line (`001-006 Rusija`, `305-309 Tko Sve Nedostaje?`), is a layout whose
// codes are the numbers. A name holds no comma, semicolon or line break,
// before the numbers no digit; it is valid UTF-8 of at most 100 characters.
// When codes are read, a name stands for its section: its words
// (`Deutschland`, `Tko sve nedostaje`) and each flag in it (`🇩🇪`) read as
// the section's label, and a name of an unlabelled section takes only its
// own sections' numbers. `/` separates names that mean the same
// (`Deutschland / Germany`). Names never change which pictures an album has.
//
// Codes are written as the layout writes them: the label as written, a
// space between label and number only where the layout has one, and the
// number padded with zeros to the width written in the layout (`00`,
// `ITA01`). A code is read forgivingly: label case, blanks and hyphens
// between label and number, and leading zeros do not matter, so `MEX1`,
// `mex 1`, `MEX-1` and `MEX01` are one picture.
//
// A label is one word of letters: ASCII letters and the Latin letters of
// Unicode's Latin-1 Supplement and Latin Extended-A (`Ä`, `Ö`, `Ü`, `ß`,
// `É`, `Ñ`, ...; see label_letters.h), compared without regard to case.
// A number has at most nine digits after its leading zeros.
//
// Guarantees: two pictures never share a code (a layout that would give
// two the same normalised code is refused); Code(Find(x)) == x for every
// code x that Code returns; a layout written by Text() reads back to the
// same sections.
#pragma once

#include "core/errors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A layout text that cannot be read: the message names the part that failed.
class ELayoutError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr std::int32_t MaxAlbumPictures = 100000;

struct TLayoutSection {
    std::string Label;        // as written, "" for none ("MEX", "FWC", "ITA")
    bool SpaceAfterLabel = false;  // "FWC 1" rather than "FWC1"
    std::int32_t First = 0;   // first number, >= 0
    std::int32_t Last = 0;    // last number, >= First
    int Width = 0;            // digits written for a number, zeros in front; 0: as many as needed
    double Factor = 1;        // how many times as often as an ordinary picture, 0 < Factor <= 100
    std::string Name;         // "" for none ("Deutschland 🇩🇪", "Rusija"), blanks between words single
    std::int32_t Start = 0;   // index of its first picture in the album

    std::int32_t Count() const { return Last - First + 1; }
};

class TAlbumLayout {
public:
    // Reads a layout text; throws ELayoutError (German message naming the
    // offending part) for an empty or unreadable text, a range that runs
    // backwards, two pictures with the same code, a factor outside
    // (0, 100], a name that is not valid UTF-8, too long, stands for two
    // labels or is another section's label, or more than MaxAlbumPictures
    // pictures.
    static TAlbumLayout Parse(std::string_view text);

    // The layout as text, in the form Parse reads (", " between sections,
    // factors other than 1 as " x0.5" with a decimal point, a name last).
    std::string Text() const;

    const std::vector<TLayoutSection>& Sections() const { return Sections_; }
    std::int32_t PictureCount() const { return Count_; }
    bool HasLabels() const;  // whether any section has a label

    // The code of picture `index` (0 .. PictureCount() - 1) as written.
    std::string Code(std::int32_t index) const;
    // The section that holds picture `index`.
    const TLayoutSection& SectionOf(std::int32_t index) const;
    // The rarity factor of picture `index`.
    double Factor(std::int32_t index) const { return SectionOf(index).Factor; }

    // The picture of a code, read forgivingly; nothing for a code that is
    // not in the album. `label` is the label to use for a bare number (the
    // one that came before it on the same line); a bare number without one
    // is read in the unlabelled sections.
    std::optional<std::int32_t> Find(std::string_view code, std::string_view label = {}) const;

    // The picture numbered `number` under `label` (any case; "" for the
    // unlabelled sections); nothing when the album has no such picture.
    std::optional<std::int32_t> FindNumber(std::string_view label, std::int64_t number) const;
    // The pictures numbered `first` .. `last` under `label`, as runs of
    // consecutive indexes in album order; nothing unless every number of
    // the range is in the album. Its cost grows with the sections touched,
    // not with the length of the range.
    struct TIndexRun {
        std::int32_t First = 0;
        std::int32_t Last = 0;
    };
    std::optional<std::vector<TIndexRun>> FindRange(std::string_view label, std::int64_t first,
                                                    std::int64_t last) const;
    // Whether `word` (any case) is the label of a section.
    bool IsLabel(std::string_view word) const;

    // What a section's name stands for when codes are read. Its key is the
    // name's words and numbers, folded and joined by one blank ("tko sve
    // nedostaje"), or a flag's two letters after '#' ("#de"); see
    // section_names.h.
    struct TSectionName {
        std::string Key;
        std::string Label;                  // folded label of its sections
        std::vector<std::size_t> Sections;  // the sections with this name, ascending
    };
    const TSectionName* FindName(std::string_view key) const;
    // Whether some name's key is `key` or goes on after it (`key` + " ...").
    bool IsNameOrItsStart(std::string_view key) const;

    // A copy with the factor of section `section` replaced.
    TAlbumLayout WithFactor(std::size_t section, double factor) const;

    // Whether two layouts number the same pictures with the same codes, in
    // the same order (factors may differ).
    bool SamePictures(const TAlbumLayout& other) const;

private:
    // A section under its folded label, sorted by label and then number, for
    // finding a code in logarithmic time.
    struct TLookupEntry {
        std::string Key;
        std::int32_t First = 0;
        std::int32_t Last = 0;
        std::size_t Section = 0;
    };

    void BuildLookup();  // also refuses two pictures with one code
    void BuildNames();   // also refuses a name of two labels, or one that is a label
    // The entry holding `number` under the folded `key`, or Lookup_.size().
    std::size_t EntryOf(std::string_view key, std::int64_t number) const;

    std::vector<TLayoutSection> Sections_;
    std::int32_t Count_ = 0;
    std::vector<TLookupEntry> Lookup_;
    std::vector<TSectionName> Names_;  // sorted by key
};
