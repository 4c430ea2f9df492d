/*
 * Turns a layout text into sections with one forward-moving cursor, At_, shared by the small
 * readers. Next steps over separators, records where the section begins and hands over to
 * ReadSection, which takes label, numbers, factor and name in a fixed order. The look-ahead tests
 * leave the cursor in place, while the readers advance it past what they accept. Every rejection
 * goes through Fail, which throws and quotes the text from the recorded start. The reader keeps
 * only a view, so the text must outlive it.
 */
#include "core/collection/layout_section_reader.h"

#include "core/collection/label_letters.h"
#include "core/text/excerpt.h"
#include "core/text/float_chars.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Nine digits reach at most 999999999, which fits std::int32_t, so neither ToNumber nor a
// section's count can overflow.
constexpr std::size_t MaxNumberDigits = 9;
constexpr std::size_t LongestSectionName = 100;

// A carriage return counts as a blank so that lines ending in "\r\n" read like those ending in
// "\n"; the line feed itself is a separator.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsSeparator(char c) { return c == ',' || c == ';' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AtDash(std::string_view text, std::size_t at)
{
    // The en dash takes three bytes in UTF-8, hence the steps of 3 where a dash is passed. At the
    // very end of the text substr yields an empty view, so the test is simply false there.
    return text.substr(at, 1) == "-" || text.substr(at, 3) == "\u2013";
}

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The width of a number written with zeros in front, else 0.
int PaddedWidth(std::string_view digits)
{
    // `001` gives 3, while `10` and a lone `0` give 0.
    return digits.size() > 1 && digits.front() == '0' ? static_cast<int>(digits.size()) : 0;
}

std::int32_t ToNumber(std::string_view digits)
{
    std::int32_t value = 0;
    // The result needs no check because ReadDigits has already ensured digits only, within range.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

std::optional<TLayoutSection> TLayoutSectionReader::Next()
{
    while (At_ < Text_.size() && (IsBlank(Text_[At_]) || IsSeparator(Text_[At_])))
        ++At_;
    if (At_ >= Text_.size())
        return std::nullopt;
    SectionStart_ = At_;
    return ReadSection();
}

TLayoutSection TLayoutSectionReader::ReadSection()
{
    TLayoutSection section;
    section.Label = std::string(ReadLabel());
    const std::size_t beforeBlanks = At_;
    SkipBlanks();
    // Must compare positions around SkipBlanks: `FWC 1` sets it, `FWC1` does not, and an
    // unlabelled section never does.
    section.SpaceAfterLabel = !section.Label.empty() && At_ > beforeBlanks;
    // A name between the label and the numbers: `GER Deutschland 🇩🇪 1-20`.
    if (section.SpaceAfterLabel && At_ < Text_.size() && !IsDigit(Text_[At_]) && !AtSeparator() &&
        !AtDash(Text_, At_))
        section.Name = ReadName(true);
    // Throws unless at least one digit is read, so At_ is above 0 from here on and looking at the
    // character before it is valid.
    const std::string_view firstDigits = ReadDigits();
    // A single number is a range of one: `00` gets First and Last both 0.
    std::string_view lastDigits = firstDigits;
    SkipBlanks();
    if (AtDash(Text_, At_)) {
        At_ += Text_[At_] == '-' ? 1 : 3;
        SkipBlanks();
        const std::string_view endLabel = ReadLabel();
        // The label may be repeated in any case, as in `ITA01-ita18`, but may not change within a
        // range.
        if (!endLabel.empty() && FoldWord(endLabel) != FoldWord(section.Label))
            Fail("nennt am Ende einen anderen Namen als am Anfang");
        SkipBlanks();
        lastDigits = ReadDigits();
        SkipBlanks();
    }
    section.First = ToNumber(firstDigits);
    section.Last = ToNumber(lastDigits);
    // The first number's padding wins: `01-18` gives 2, and `1-020` falls back to the end number's
    // 3.
    section.Width = PaddedWidth(firstDigits) != 0 ? PaddedWidth(firstDigits) : PaddedWidth(lastDigits);
    if (section.Last < section.First)
        Fail("läuft rückwärts");
    // A factor right after the numbers (`8x0,5`), or after a blank.
    const bool blankAfterNumbers = IsBlank(Text_[At_ - 1]);
    bool factorRead = false;
    // Without a blank, only a factor may follow, so `8abc` is sent to ReadFactor and refused
    // there. After a blank, text that does not start a factor is left to be read as a name.
    if (At_ < Text_.size() && !AtSeparator() && (AtFactor() || !blankAfterNumbers)) {
        section.Factor = ReadFactor();
        factorRead = true;
    }
    // A name after the numbers and the factor, set off by a blank
    // (`001-006 Rusija`), and a factor after it (`1-5 Bonus x2`).
    const std::size_t beforeBlanks2 = At_;
    SkipBlanks();
    if (At_ < Text_.size() && !AtSeparator()) {
        // Refuses `1-5 x2Bonus`. The position test counts only after a factor; otherwise the
        // blanks were already passed behind the numbers and At_ would not move here.
        if (factorRead && At_ == beforeBlanks2)
            Fail("ist nicht lesbar");
        // A first factor would have been taken above, so this is a second one, as in `1-5 x2 x3`.
        if (AtFactor())
            Fail("hat zwei Faktoren");
        if (!section.Name.empty())
            Fail("hat zwei Namen (vor und nach den Nummern)");
        // A dash before the name is no part of it (`001-006 – Rusija`).
        while (AtDash(Text_, At_)) {
            At_ += Text_[At_] == '-' ? 1 : 3;
            SkipBlanks();
        }
        if (At_ >= Text_.size() || AtSeparator() || AtFactor())
            Fail("ist nicht lesbar");
        section.Name = ReadName(false);
        SkipBlanks();
        // ReadName stops at the end, a separator or blanks before a factor, so anything left here
        // is a factor.
        if (At_ < Text_.size() && !AtSeparator()) {
            if (factorRead)
                Fail("hat zwei Faktoren");
            section.Factor = ReadFactor();
        }
    }
    SkipBlanks();
    // Catches leftovers behind a factor that follows a name, as in `1-5 Bonus x2foo`.
    if (At_ < Text_.size() && !AtSeparator())
        Fail("ist nicht lesbar");
    return section;
}

std::string_view TLayoutSectionReader::ReadLabel()
{
    const std::size_t length = LetterRunLength(Text_.substr(At_));
    const std::string_view label = Text_.substr(At_, length);
    At_ += length;
    return label;
}

std::string_view TLayoutSectionReader::ReadDigits()
{
    const std::size_t start = At_;
    while (At_ < Text_.size() && IsDigit(Text_[At_]))
        ++At_;
    if (At_ == start)
        Fail("ist nicht lesbar (eine Nummer fehlt)");
    std::string_view digits = Text_.substr(start, At_ - start);
    // Drops zeros only until nine digits remain, so a long run of leading zeros is no error, while
    // `1000000000` is.
    while (digits.size() > 1 && digits.front() == '0' && digits.size() > MaxNumberDigits)
        digits.remove_prefix(1);
    if (digits.size() > MaxNumberDigits)
        Fail("hat eine zu große Nummer");
    // Returns the digits with their zeros, since PaddedWidth needs the width as written.
    return Text_.substr(start, At_ - start);
}

double TLayoutSectionReader::ReadFactor()
{
    // Reads the character unchecked: callers make sure At_ is inside the text.
    if (Text_[At_] == 'x' || Text_[At_] == 'X')
        At_ += 1;
    else if (Text_.substr(At_, 2) == "\u00D7")
        At_ += 2;
    else
        Fail("ist nicht lesbar");
    SkipBlanks();
    std::string number;
    while (At_ < Text_.size() && IsDigit(Text_[At_]))
        number += Text_[At_++];
    if (number.empty())
        Fail("hat keinen lesbaren Faktor");
    // `x0,5` gives 0.5, but in `x2, 7` the comma is followed by a blank, so the factor is 2 and
    // the comma ends the section.
    if (At_ + 1 < Text_.size() && (Text_[At_] == '.' || Text_[At_] == ',') && IsDigit(Text_[At_ + 1])) {
        number += '.';
        ++At_;
        while (At_ < Text_.size() && IsDigit(Text_[At_]))
            number += Text_[At_++];
    }
    double factor = 0;
    const auto [end, error] = FloatChars::FromChars(number.data(), number.data() + number.size(), factor);
    if (error != std::errc() || !(factor > 0 && factor <= 100))
        Fail("hat einen Faktor außerhalb von 0 bis 100 (größer als 0, höchstens 100)");
    return factor;
}

void TLayoutSectionReader::SkipBlanks()
{
    while (At_ < Text_.size() && IsBlank(Text_[At_]))
        ++At_;
}

bool TLayoutSectionReader::AtSeparator() const { return IsSeparator(Text_[At_]); }

bool TLayoutSectionReader::AtFactor() const
{
    std::size_t at = At_;
    if (Text_.substr(at, 1) == "x" || Text_.substr(at, 1) == "X")
        at += 1;
    else if (Text_.substr(at, 2) == "\u00D7")
        at += 2;
    else
        return false;
    while (at < Text_.size() && IsBlank(Text_[at]))
        ++at;
    // The digit decides: `x 2` is a factor, `xBonus` the start of a name.
    return at < Text_.size() && IsDigit(Text_[at]);
}

bool TLayoutSectionReader::AtBlanksAndFactor() const
{
    TLayoutSectionReader ahead = *this;
    ahead.SkipBlanks();
    // Requires a blank, so `Bonusx2` stays one name. The copy does the moving, leaving this
    // reader's cursor alone.
    return ahead.At_ > At_ && ahead.AtFactor();
}

std::string TLayoutSectionReader::ReadName(bool beforeNumbers)
{
    const std::size_t start = At_;
    while (At_ < Text_.size() && !AtSeparator() && !(beforeNumbers && IsDigit(Text_[At_])) &&
           !(!beforeNumbers && AtBlanksAndFactor()))
        ++At_;
    std::string name;
    bool blank = false;
    for (const char c : Text_.substr(start, At_ - start)) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        // A space is added only once another character follows, so trailing blanks vanish.
        if (blank && !name.empty())
            name += ' ';
        blank = false;
        name += c;
    }
    if (!IsValidUtf8(name))
        Fail("hat einen Namen mit Zeichen, die kein UTF-8 sind");
    // Tabs and carriage returns have already become spaces. Without the cast, bytes of non-ASCII
    // letters could be negative where char is signed and pass for control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        Fail("hat einen Namen mit Steuerzeichen");
    // Counts code points by leaving out UTF-8 continuation bytes, so `Köln` is 4, not 5; this
    // relies on the validity check before it.
    if (std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) >
        static_cast<std::ptrdiff_t>(LongestSectionName))
        Fail("hat einen Namen mit mehr als 100 Zeichen");
    return name;
}

void TLayoutSectionReader::Fail(const char* what) const
{
    std::size_t end = SectionStart_;
    // A comma before the cursor was already read as a decimal comma, so the quote runs on through
    // it: `1-5 x0,5 x3, 7` is quoted as `1-5 x0,5 x3`.
    while (end < Text_.size() && Text_[end] != '\n' && Text_[end] != ';' &&
           (Text_[end] != ',' || end < At_))
        ++end;
    throw ELayoutError("Der Abschnitt „" + Excerpt(Trimmed(Text_.substr(SectionStart_, end - SectionStart_))) +
                       "“ im Album-Layout " + what);
}
