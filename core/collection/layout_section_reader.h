// Reading the sections of a layout text, one after the other.
//
// A section is `[label][ name ]number[-[label]number][ x factor][ name]`,
// one name at most, ended by a comma, a semicolon, a line break or the end
// of the text. A name before the numbers follows a label and a blank and
// holds no digit; a name after them follows a blank and ends before a
// factor (`1-5 Bonus x2`); blanks in a name become one space. The factor
// takes a decimal point or a decimal comma (`x0,5`); a comma right after
// the factor's digits and before further digits is its decimal comma, not
// the end of the section. Errors are ELayoutError with a German message
// that quotes the section as written.
#pragma once

#include "core/collection/layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TLayoutSectionReader {
public:
    explicit TLayoutSectionReader(std::string_view text) : Text_(text) {}

    // The next section (Start left 0), or nothing at the end of the text;
    // empty pieces between separators are passed over.
    std::optional<TLayoutSection> Next();

private:
    TLayoutSection ReadSection();
    std::string_view ReadLabel();
    std::string_view ReadDigits();
    double ReadFactor();
    std::string ReadName(bool beforeNumbers);
    void SkipBlanks();
    bool AtSeparator() const;
    bool AtFactor() const;        // `x0.5`, `× 2`: a factor starts here
    bool AtBlanksAndFactor() const;  // blanks, then a factor
    [[noreturn]] void Fail(const char* what) const;

    std::string_view Text_;
    std::size_t At_ = 0;
    std::size_t SectionStart_ = 0;
};
