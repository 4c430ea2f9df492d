#include "core/collection/code_line_reader.h"

#include "core/collection/list_heading.h"
#include "core/collection/section_names.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

using Kind = TCodeTokenKind;

constexpr std::size_t MaxSignificantDigits = 9;

std::optional<std::int64_t> NumberValue(const std::string& digits)
{
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string::npos)
        return 0;
    if (digits.size() - significant > MaxSignificantDigits)
        return std::nullopt;
    return std::stoll(digits.substr(significant));
}

class TLineReader {
public:
    TLineReader(const TAlbumLayout& layout, std::string_view line, int lineNumber,
                const std::vector<TCodeToken>& tokens, std::size_t to, bool labelsNeedNumbers)
        : Layout_(layout), Line_(line), LineNumber_(lineNumber), Tokens_(tokens), End_(std::min(to, tokens.size())),
          LabelsNeedNumbers_(labelsNeedNumbers)
    {
    }

    TCodeLine Read(std::size_t from)
    {
        At_ = from;
        while (At_ < End_)
            ReadNext();
        DropPendingCount();
        DropBareLabel();
        for (std::size_t i = 0; i < Result_.NotRead.size(); ++i)
            Result_.NotRead[i].Text = std::string(Line_.substr(NotReadSpans_[i].first, NotReadSpans_[i].second));
        return std::move(Result_);
    }

private:
    bool Is(std::size_t at, Kind kind) const { return at < End_ && Tokens_[at].Kind == kind; }
    bool IsWord(std::size_t at, std::string_view folded) const
    {
        return Is(at, Kind::Word) && Tokens_[at].Folded == folded;
    }
    // `x` is a count marker unless the album has a label `x`.
    bool IsCountMarker(std::size_t at) const { return IsWord(at, "x") && !Layout_.IsLabel("x"); }

    void ReadNext()
    {
        const TCodeToken& token = Tokens_[At_];
        switch (token.Kind) {
        case Kind::Separator:
            CountTarget_.reset();
            LastWasNotRead_ = false;
            ++At_;
            return;
        case Kind::Word:
            ReadWord();
            return;
        case Kind::Number:
            ReadNumber();
            return;
        case Kind::Open:
            ReadCountInParentheses();
            return;
        case Kind::Times:
            if (Is(At_ + 1, Kind::Number)) {
                ReadCountAfter(At_, At_ + 1, At_ + 2);
                return;
            }
            ++At_;
            return;
        case Kind::Flag:
            if (!ReadName())
                ++At_;  // a flag the album does not name
            return;
        case Kind::Dash:
        case Kind::Colon:
        case Kind::Close:
            ++At_;  // bullets and punctuation
            return;
        }
    }

    void ReadWord()
    {
        const TCodeToken& word = Tokens_[At_];
        if (IsCountMarker(At_) && Is(At_ + 1, Kind::Number)) {
            ReadCountAfter(At_, At_ + 1, At_ + 2);
        } else if (ReadName()) {
            // A section's name, the longest that fits (`Guinea-Bissau`).
        } else if (Layout_.IsLabel(word.Folded)) {
            SetLabel(word.Folded, At_, At_);
            ++At_;
            if (Is(At_, Kind::Dash) && Is(At_ + 1, Kind::Number))
                ++At_;  // MEX-1
        } else if (IsFillerWord(word.Folded)) {
            ++At_;
        } else {
            // A word with the number right after it is one unread code (`ABC12`).
            std::size_t end = At_ + 1;
            if (Is(end, Kind::Number) && !IsCountMarker(end + 1))
                ++end;
            NotRead(At_, end);
            At_ = end;
        }
    }

    // A section's name at At_ (`Deutschland`, `🇩🇪`, `Tko sve nedostaje`):
    // the label of its sections for the numbers after it.
    bool ReadName()
    {
        const std::optional<TNameMatch> match = MatchSectionName(Layout_, Tokens_, At_, End_);
        if (!match)
            return false;
        SetLabel(match->Name->Label, At_, match->End - 1);
        // A name of unlabelled sections takes only their numbers.
        if (match->Name->Label.empty())
            Within_ = match->Name;
        At_ = match->End;
        return true;
    }

    void SetLabel(const std::string& label, std::size_t first, std::size_t last)
    {
        DropBareLabel();
        LabelNumbered_ = false;
        Label_ = label;
        LabelFirst_ = first;
        LabelToken_ = last;
        Within_ = nullptr;
    }

    void ReadNumber()
    {
        // `2x` is a count, for the code before it or else the next one;
        // but `3x2` is the code 3 twice.
        if (IsCountMarker(At_ + 1) && Tokens_[At_ + 1].Attached &&
            !(Is(At_ + 2, Kind::Number) && Tokens_[At_ + 2].Attached)) {
            ReadCountAfter(At_, At_, At_ + 2);
            return;
        }
        // `2xMEX4`: the count, then the code, the `x` glued to the label.
        if (Is(At_ + 1, Kind::Word) && Tokens_[At_ + 1].Attached && Is(At_ + 2, Kind::Number)) {
            const std::string& word = Tokens_[At_ + 1].Folded;
            if (word.size() > 1 && word[0] == 'x' && Layout_.IsLabel(std::string_view(word).substr(1)) &&
                !Layout_.IsLabel(word)) {
                ReadCountBefore(At_, At_ + 1);
                SetLabel(word.substr(1), At_ + 1, At_ + 1);
                At_ += 2;
                return;
            }
        }
        const std::size_t numberAt = At_;
        const std::size_t begin = CodeBegin(At_);
        LabelNumbered_ = true;
        const std::optional<std::int64_t> first = NumberValue(Tokens_[At_].Folded);
        std::optional<std::int64_t> last = first;
        std::size_t end = At_ + 1;
        bool endLabelDiffers = false;
        // A range: `7-9`, `TUR2-5`, `TUR2-TUR5`.
        if (Is(end, Kind::Dash)) {
            std::size_t next = end + 1;
            if (Is(next, Kind::Word) && Is(next + 1, Kind::Number) && Layout_.IsLabel(Tokens_[next].Folded)) {
                endLabelDiffers = Tokens_[next].Folded != Label_;
                ++next;
            }
            if (Is(next, Kind::Number)) {
                last = NumberValue(Tokens_[next].Folded);
                end = next + 1;
            }
        }
        // Letters glued to the number that are no count (`12a`) make it unreadable.
        if (Is(end, Kind::Word) && Tokens_[end].Attached && !IsCountMarker(end)) {
            NotRead(begin, end + 1);
            At_ = end + 1;
            return;
        }
        At_ = end;
        std::optional<std::vector<TAlbumLayout::TIndexRun>> runs;
        if (first && last && !endLabelDiffers)
            runs = Layout_.FindRange(Label_, *first, *last);
        if (runs && Within_ != nullptr && !NameHolds(Layout_, *Within_, *runs))
            runs.reset();
        // A bare number that the label before it lacks is an unlabelled
        // picture: `GER 1, 00` names the `00` of the album.
        if (!runs && first && last && begin == numberAt && !Label_.empty())
            runs = Layout_.FindRange("", *first, *last);
        if (!runs) {
            NotRead(begin, end);
            return;
        }
        TCodeItem item;
        item.Runs = std::move(*runs);
        item.Text = Slice(begin, end);
        if (PendingCount_) {
            item.Count = *PendingCount_;
            PendingCount_.reset();
        }
        Result_.Items.push_back(std::move(item));
        CountTarget_ = Result_.Items.size() - 1;
        LastWasNotRead_ = false;
    }

    // Where the code whose number is at `number` starts: at its label when
    // the label is written with it (`MEX 1`, `MEX-1`).
    std::size_t CodeBegin(std::size_t number) const
    {
        if (!LabelToken_)
            return number;
        if (*LabelToken_ + 1 == number)
            return LabelFirst_;
        if (*LabelToken_ + 2 == number && Is(number - 1, Kind::Dash))
            return LabelFirst_;
        return number;
    }

    void ReadCountInParentheses()
    {
        // Inside parentheses `x` is always the count's (`(2x)`), also in an
        // album with a label `x`.
        std::size_t close = At_ + 2;
        if (IsWord(close, "x"))
            ++close;
        if (Is(At_ + 1, Kind::Number) && Is(close, Kind::Close))
            ReadCountAfter(At_, At_ + 1, close + 1);
        else
            ++At_;  // decoration such as `(MEX)`
    }

    // A count written in tokens begin..end-1 whose number is at `number`.
    void ReadCountAfter(std::size_t begin, std::size_t number, std::size_t end)
    {
        At_ = end;
        const std::optional<std::int64_t> count = NumberValue(Tokens_[number].Folded);
        if (!count || *count < 1 || *count > MaxPictureCount) {
            NotRead(begin, end);
            return;
        }
        if (CountTarget_) {
            Result_.Items[*CountTarget_].Count = static_cast<std::int32_t>(*count);
            CountTarget_.reset();
        } else {
            SetPendingCount(static_cast<std::int32_t>(*count), begin, end);
        }
    }

    // The count at `number` for the code that follows (`2xMEX4`).
    void ReadCountBefore(std::size_t number, std::size_t end)
    {
        CountTarget_.reset();
        const std::optional<std::int64_t> count = NumberValue(Tokens_[number].Folded);
        if (!count || *count < 1 || *count > MaxPictureCount)
            NotRead(number, end + 1);
        else
            SetPendingCount(static_cast<std::int32_t>(*count), number, end);
    }

    // A count that waits for its code; one that never gets one is reported.
    void SetPendingCount(std::int32_t count, std::size_t begin, std::size_t end)
    {
        DropPendingCount();
        PendingCount_ = count;
        PendingCountTokens_ = {begin, end};
    }

    void DropPendingCount()
    {
        if (!PendingCount_)
            return;
        PendingCount_.reset();
        // Reported on its own: it need not stand next to other unread text.
        LastWasNotRead_ = false;
        NotRead(PendingCountTokens_.first, PendingCountTokens_.second);
        LastWasNotRead_ = false;
    }

    // A label that no number followed, where labels need numbers.
    void DropBareLabel()
    {
        if (!LabelsNeedNumbers_ || !LabelToken_ || LabelNumbered_)
            return;
        LabelNumbered_ = true;
        LastWasNotRead_ = false;
        NotRead(LabelFirst_, *LabelToken_ + 1);
        LastWasNotRead_ = false;
    }

    std::string_view Slice(std::size_t begin, std::size_t end) const
    {
        return Line_.substr(Tokens_[begin].Begin, Tokens_[end - 1].End - Tokens_[begin].Begin);
    }

    // Tokens begin..end-1 not read; merged with an unread piece right before.
    // Only the piece's span grows here: its text is cut once at the end, so
    // that a line of a million unread words stays linear.
    void NotRead(std::size_t begin, std::size_t end)
    {
        CountTarget_.reset();
        if (LastWasNotRead_) {
            auto& [first, length] = NotReadSpans_.back();
            length = Tokens_[end - 1].End - first;
            return;
        }
        Result_.NotRead.push_back({LineNumber_, {}});
        NotReadSpans_.emplace_back(Tokens_[begin].Begin, Tokens_[end - 1].End - Tokens_[begin].Begin);
        LastWasNotRead_ = true;
    }

    const TAlbumLayout& Layout_;
    std::string_view Line_;
    int LineNumber_;
    const std::vector<TCodeToken>& Tokens_;
    std::size_t End_;
    std::size_t At_ = 0;
    std::string Label_;
    std::optional<std::size_t> LabelToken_;  // the label's (or name's) last token
    std::size_t LabelFirst_ = 0;             // and its first
    const TAlbumLayout::TSectionName* Within_ = nullptr;  // a name that limits the numbers to its sections
    std::optional<std::size_t> CountTarget_;  // the item a count after it belongs to
    std::optional<std::int32_t> PendingCount_;
    std::pair<std::size_t, std::size_t> PendingCountTokens_;
    bool LastWasNotRead_ = false;
    bool LabelsNeedNumbers_;
    bool LabelNumbered_ = true;  // the label (if any) had a number after it
    std::vector<std::pair<std::size_t, std::size_t>> NotReadSpans_;  // offset and length of each unread piece
    TCodeLine Result_;
};

}  // namespace

TCodeLine ReadCodeLine(const TAlbumLayout& layout, std::string_view line, int lineNumber,
                       const std::vector<TCodeToken>& tokens, std::size_t from, std::size_t to,
                       bool labelsNeedNumbers)
{
    return TLineReader(layout, line, lineNumber, tokens, to, labelsNeedNumbers).Read(from);
}
