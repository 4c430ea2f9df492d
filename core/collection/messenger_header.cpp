/*
 * Recognises the date, time and sender that open a line of an exported chat and measures them in
 * bytes. MessengerHeaderLength drives a small scanner over the line; DateAndTime shares that
 * scanner, so each step carries on where the last one stopped. A line that breaks the pattern
 * before the sender gives 0.
 */
#include "core/collection/messenger_header.h"

namespace {

constexpr std::size_t LongestSender = 80;

class TScanner {
public:
    explicit TScanner(std::string_view text) : Text_(text) {}

    bool Char(char c)
    {
        if (At_ < Text_.size() && Text_[At_] == c) {
            ++At_;
            return true;
        }
        return false;
    }
    // Takes as many digits as it can up to `most`, and stays where it is when there are fewer than
    // `fewest`. A longer run leaves digits behind, so the next expected character fails to match.
    bool Digits(std::size_t fewest, std::size_t most)
    {
        std::size_t count = 0;
        while (At_ + count < Text_.size() && count < most && Text_[At_ + count] >= '0' && Text_[At_ + count] <= '9')
            ++count;
        if (count < fewest)
            return false;
        At_ += count;
        return true;
    }
    void Blanks()
    {
        while (Char(' ') || Char('\t') || Word("\u202F") || Word("\u00A0")) {
        }
    }
    bool Word(std::string_view word)
    {
        if (Text_.substr(At_, word.size()) != word)
            return false;
        At_ += word.size();
        return true;
    }
    bool DateSeparator() { return Char('.') || Char('/') || Char('-'); }
    std::size_t At() const { return At_; }
    std::string_view Rest() const { return Text_.substr(At_); }

private:
    std::string_view Text_;
    std::size_t At_ = 0;
};

bool DateAndTime(TScanner& scan)
{
    if (!(scan.Digits(1, 4) && scan.DateSeparator() && scan.Digits(1, 2) && scan.DateSeparator() &&
          scan.Digits(2, 4)))
        return false;
    scan.Char(',');
    scan.Blanks();
    if (!(scan.Digits(1, 2) && scan.Char(':') && scan.Digits(2, 2)))
        return false;
    if (scan.Char(':') && !scan.Digits(2, 2))
        return false;
    scan.Blanks();
    for (const std::string_view half : {"AM", "PM", "am", "pm", "a. m.", "p. m."})
        if (scan.Word(half))
            break;
    return true;
}

}  // namespace

std::size_t MessengerHeaderLength(std::string_view line)
{
    TScanner scan(line);
    scan.Blanks();
    const bool bracket = scan.Char('[');
    if (!DateAndTime(scan))
        return 0;
    scan.Blanks();
    if (bracket) {
        if (!scan.Char(']'))
            return 0;
    } else if (!(scan.Char('-') || scan.Word("\u2013"))) {
        return 0;
    }
    scan.Blanks();
    const std::string_view rest = scan.Rest();
    // For "17.12.26, 18:04 - Anna: Hi" the scanner stands at 18 and the colon is at 4, so the
    // header is 18 + 4 + 2 = 24 bytes and "Hi" remains.
    const std::size_t colon = rest.substr(0, LongestSender).find(": ");
    if (colon != std::string_view::npos && colon > 0)
        return scan.At() + colon + 2;
    return line.size();  // "Anna joined", "Messages are end-to-end encrypted", "Anna:"
}
