/*
 * Turns album steps into German text. StepText takes the wording for the step's kind from
 * Described and appends the cost; the code lists inside come from CodeText, which passes the
 * length limit on to each list separately. The reversal functions put their own words before a
 * step text the caller has already built.
 */
#include "core/album/step_text.h"

#include "core/text/decimal_text.h"

namespace {

std::string Described(const TAlbumLayout& layout, const TStep& step, std::size_t most)
{
    // There is no default: a kind without a case falls through to the empty text below.
    switch (step.Kind) {
    case TStepKind::Create: return "Album angelegt";
    case TStepKind::Packet: return "Tüte: " + CodeText(layout, step.Added, most);
    case TStepKind::Add: return "Bekommen (" + SourceText(step.Source) + "): " + CodeText(layout, step.Added, most);
    case TStepKind::Give: return "Weggegeben: " + CodeText(layout, step.Removed, most);
    case TStepKind::Swap:
        return "Getauscht: bekommen " + CodeText(layout, step.Added, most) + "; gegeben "
               + CodeText(layout, step.Removed, most);
    // A missing target shows as step 0, which no real step has since numbering starts at 1.
    case TStepKind::Undo: return "Rückgängig: Schritt " + std::to_string(step.Target.value_or(0));
    case TStepKind::Redo: return "Wiederholt: Schritt " + std::to_string(step.Target.value_or(0));
    // The note is shown as stored, so `most` does not shorten it.
    case TStepKind::Settings: return step.Note;
    }
    return "";
}

}  // namespace

std::string SourceText(TSource source)
{
    switch (source) {
    case TSource::Swap: return "getauscht";
    case TSource::Order: return "bestellt";
    case TSource::Gift: return "geschenkt";
    }
    return "";
}

std::string CodeText(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures, std::size_t most)
{
    std::string text;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i > 0)
            text += ", ";
        // Checked after the comma and only when another code remains: 12, 45, 230 with `most` 2
        // gives "12, 45, …", while exactly two codes end without the ellipsis.
        if (most > 0 && i == most)
            return text + "…";
        text += layout.Code(pictures[i]);
    }
    return text;
}

std::string EuroText(double euros)
{
    return DecimalText(euros, 2) + " €";
}

std::string StepText(const TAlbumLayout& layout, const TStep& step, std::size_t most)
{
    std::string text = Described(layout, step, most);
    // A cost of zero or below adds no brackets.
    if (step.Cost > 0)
        text += " (" + EuroText(step.Cost) + ")";
    return text;
}

std::string SettingsNote(const std::optional<TAlbumLayout>& layout)
{
    std::string note = "Einstellungen geändert";
    if (layout)
        note += "; Aufteilung: " + layout->Text();
    return note;
}

std::string ReversalOffer(TReversal reversal, const std::string& step)
{
    const std::string word = reversal == TReversal::Undo ? "Rückgängig" : "Wiederholen";
    return step.empty() ? word : word + ": " + step;
}

// Unlike ReversalOffer, an empty step is not handled specially and leaves the text ending after
// the colon.
std::string ReversalDone(TReversal reversal, const std::string& step)
{
    return (reversal == TReversal::Undo ? "Rückgängig gemacht: " : "Wiederholt: ") + step;
}
