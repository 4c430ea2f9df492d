#include "core/collection/code_line_reader.h"

#include "core/collection/list_heading.h"
#include "core/collection/section_names.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace {

using Kind = TCodeTokenKind;

constexpr std::size_t MaxSignificantDigits = 9;

std::optional<std::int64_t> NumberValue(std::string_view digits)
{
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string_view::npos)
        return 0;
    if (digits.size() - significant > MaxSignificantDigits)
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(digits.data() + significant, digits.data() + digits.size(), value);
    return value;
}

class TLineReader {
public:
    TLineReader(const TAlbumLayout& layout, std::string_view line, int lineNumber,
                const TCodeTokens& tokens, std::size_t to, bool labelsNeedNumbers,
                const std::function<void(const TCodeItem&)>& onItem)
        : Layout_(layout), Line_(line), LineNumber_(lineNumber), Tokens_(tokens), End_(std::min(to, tokens.size())),
          LabelsNeedNumbers_(labelsNeedNumbers), OnItem_(onItem)
    {
    }

    std::vector<TNotRead> Read(std::size_t from)
    {
        At_ = from;
        while (At_ < End_)
            ReadNext();
        DropPendingCount();
        DropBareLabel();
        HandOver();
        for (std::size_t i = 0; i < NotRead_.size(); ++i)
            NotRead_[i].Text = std::string(Line_.substr(NotReadSpans_[i].first, NotReadSpans_[i].second));
        return std::move(NotRead_);
    }

private:
    bool Is(std::size_t at, Kind kind) const { return at < End_ && Tokens_[at].Kind == kind; }
    bool IsWord(std::size_t at, std::string_view folded) const
    {
        return Is(at, Kind::Word) && Tokens_.Folded(at) == folded;
    }
    // `x` is a count marker unless the album has a label `x`.
    bool IsCountMarker(std::size_t at) const { return IsWord(at, "x") && !Layout_.IsLabel("x"); }

    void ReadNext()
    {
        const TCodeToken& token = Tokens_[At_];
        switch (token.Kind) {
        case Kind::Separator:
            CountTarget_ = false;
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
        const std::string_view word = Tokens_.Folded(At_);
        if (IsCountMarker(At_) && Is(At_ + 1, Kind::Number)) {
            ReadCountAfter(At_, At_ + 1, At_ + 2);
        } else if (ReadName()) {
            // A section's name, the longest that fits (`Guinea-Bissau`).
        } else if (Layout_.IsLabel(word)) {
            SetLabel(word, At_, At_);
            ++At_;
            if (Is(At_, Kind::Dash) && Is(At_ + 1, Kind::Number))
                ++At_;  // MEX-1
        } else if (IsFillerWord(word)) {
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

    void SetLabel(std::string_view label, std::size_t first, std::size_t last)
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
            const std::string_view word = Tokens_.Folded(At_ + 1);
            if (word.size() > 1 && word[0] == 'x' && Layout_.IsLabel(word.substr(1)) &&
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
        const std::optional<std::int64_t> first = NumberValue(Tokens_.Folded(At_));
        std::optional<std::int64_t> last = first;
        std::size_t end = At_ + 1;
        bool endLabelDiffers = false;
        // A range: `7-9`, `TUR2-5`, `TUR2-TUR5`.
        if (Is(end, Kind::Dash)) {
            std::size_t next = end + 1;
            if (Is(next, Kind::Word) && Is(next + 1, Kind::Number) && Layout_.IsLabel(Tokens_.Folded(next))) {
                endLabelDiffers = Tokens_.Folded(next) != Label_;
                ++next;
            }
            if (Is(next, Kind::Number)) {
                last = NumberValue(Tokens_.Folded(next));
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
        HandOver();
        Held_ = std::move(item);
        Holding_ = true;
        CountTarget_ = true;
        LastWasNotRead_ = false;
    }

    // The item read last goes to the caller: no count can reach it now.
    void HandOver()
    {
        if (!Holding_)
            return;
        OnItem_(Held_);
        Holding_ = false;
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
        const std::optional<std::int64_t> count = NumberValue(Tokens_.Folded(number));
        if (!count || *count < 1 || *count > MaxPictureCount) {
            NotRead(begin, end);
            return;
        }
        if (CountTarget_) {
            Held_.Count = static_cast<std::int32_t>(*count);
            CountTarget_ = false;
        } else {
            SetPendingCount(static_cast<std::int32_t>(*count), begin, end);
        }
    }

    // The count at `number` for the code that follows (`2xMEX4`).
    void ReadCountBefore(std::size_t number, std::size_t end)
    {
        CountTarget_ = false;
        const std::optional<std::int64_t> count = NumberValue(Tokens_.Folded(number));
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
        CountTarget_ = false;
        if (LastWasNotRead_) {
            auto& [first, length] = NotReadSpans_.back();
            length = Tokens_[end - 1].End - first;
            return;
        }
        NotRead_.push_back({LineNumber_, {}});
        NotReadSpans_.emplace_back(Tokens_[begin].Begin, Tokens_[end - 1].End - Tokens_[begin].Begin);
        LastWasNotRead_ = true;
    }

    const TAlbumLayout& Layout_;
    std::string_view Line_;
    int LineNumber_;
    const TCodeTokens& Tokens_;
    std::size_t End_;
    std::size_t At_ = 0;
    std::string Label_;
    std::optional<std::size_t> LabelToken_;  // the label's (or name's) last token
    std::size_t LabelFirst_ = 0;             // and its first
    const TAlbumLayout::TSectionName* Within_ = nullptr;  // a name that limits the numbers to its sections
    TCodeItem Held_;  // the item read last, while Holding_: not yet handed over
    bool Holding_ = false;
    bool CountTarget_ = false;       // a count after it belongs to the held item
    std::optional<std::int32_t> PendingCount_;
    std::pair<std::size_t, std::size_t> PendingCountTokens_;
    bool LastWasNotRead_ = false;
    bool LabelsNeedNumbers_;
    bool LabelNumbered_ = true;  // the label (if any) had a number after it
    const std::function<void(const TCodeItem&)>& OnItem_;
    std::vector<std::pair<std::size_t, std::size_t>> NotReadSpans_;  // offset and length of each unread piece
    std::vector<TNotRead> NotRead_;
};

}  // namespace

std::vector<TNotRead> ReadCodeLine(const TAlbumLayout& layout, std::string_view line, int lineNumber,
                                   const TCodeTokens& tokens, std::size_t from, std::size_t to,
                                   bool labelsNeedNumbers, const std::function<void(const TCodeItem&)>& onItem)
{
    return TLineReader(layout, line, lineNumber, tokens, to, labelsNeedNumbers, onItem).Read(from);
}
