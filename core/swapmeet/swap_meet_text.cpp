/*
 * Writes the result of a meet as German text: a report on the whole meet, a letter to one
 * participant, or the report followed by all letters. The result holds only indexes, so names and
 * picture codes are looked up in the input, which must be the one the result was made from. Small
 * helpers build the lines, and both the report and the letters draw on the same outcomes.
 */
#include "core/swapmeet/swap_meet_text.h"

#include "core/text/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace {

// The leading space belongs to the word, so callers append it straight to the number. Zero takes
// the plural.
std::string PictureWord(std::int64_t count) { return count == 1 ? " Bild" : " Bilder"; }

// The transfers' pictures grouped by the other participant, each group as
// "Name: 7, 12".
std::map<std::size_t, std::vector<std::int32_t>> ByOther(const std::vector<TSwapTransfer>& transfers, bool giving)
{
    // The map keeps the groups in order of participant index, so the lines follow the input order
    // and not the names.
    std::map<std::size_t, std::vector<std::int32_t>> groups;
    for (const TSwapTransfer& t : transfers)
        groups[giving ? t.To : t.From].push_back(t.Picture);
    for (auto& [other, pictures] : groups)
        std::sort(pictures.begin(), pictures.end());
    return groups;
}

std::string Codes(const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    std::string text;
    // The text is empty only before the first code, which keeps the comma between codes.
    for (const std::int32_t picture : pictures)
        text += (text.empty() ? "" : ", ") + layout.Code(picture);
    return text;
}

std::string GroupLines(const TSwapMeetInput& input, const std::vector<TSwapTransfer>& transfers, bool giving)
{
    std::string text;
    // The flag has to match the list passed in: it picks both the side to group by and the word
    // before the name.
    for (const auto& [other, pictures] : ByOther(transfers, giving))
        text += std::string("  ") + (giving ? "an " : "von ") + input.Participants[other].Name + ": " +
                Codes(input.Layout, pictures) + '\n';
    return text;
}

std::string RingLine(const TSwapMeetInput& input, const std::vector<TSwapTransfer>& ring)
{
    std::string text;
    // Gives for example "Anna → Ben: 12, Ben → Anna: 40"; the last handover leads back to the
    // first name.
    for (const TSwapTransfer& t : ring)
        text += (text.empty() ? "" : ", ") + input.Participants[t.From].Name + " → " + input.Participants[t.To].Name +
                ": " + input.Layout.Code(t.Picture);
    return text;
}

}  // namespace

std::string PacketsText(double packets)
{
    char buffer[64];
    // Rounding to tenths first settles halves away from zero, so 0.25 reads "0,3" however the
    // formatter treats ties. The fixed format keeps the decimal, so 5 reads "5,0".
    const auto end = FloatChars::ToChars(buffer, buffer + sizeof buffer, std::round(packets * 10) / 10,
                                   std::chars_format::fixed, 1).ptr;
    std::string text(buffer, end);
    // German writes a decimal comma.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string WriteSwapMeetReport(const TSwapMeetInput& input, const TSwapMeetResult& result)
{
    const bool fair = result.Mode == TSwapMeetMode::Fair;
    std::string text = std::string("Tauschtreffen (") + (fair ? "fair" : "ein Stapel") + "): " +
                       std::to_string(input.Participants.size()) + " Sammler, " + std::to_string(result.Moved) +
                       PictureWord(result.Moved) +
                       (result.Moved == 1 ? " wechselt" : " wechseln") + " den Besitzer\n";
    // Family mode has no rings and no pairwise figure, so these lines would only show zeros.
    if (fair) {
        text += "Nur paarweise getauscht wären es " + std::to_string(result.PairsOnlyMoved) +
                PictureWord(result.PairsOnlyMoved) + '\n';
        text += "Längster Ring: " + std::to_string(result.LongestRing) + " Sammler\n";
        if (!result.Rings.empty()) {
            text += "\nRinge:\n";
            for (std::size_t k = 0; k < result.Rings.size(); ++k)
                text += "  " + std::to_string(k + 1) + ". " + RingLine(input, result.Rings[k]) + '\n';
        }
    }
    // Outcomes are in input order, so one index serves both lists.
    for (std::size_t p = 0; p < input.Participants.size(); ++p) {
        const TSwapMeetOutcome& outcome = result.Participants[p];
        text += '\n' + input.Participants[p].Name + '\n';
        text += "  gibt " + std::to_string(outcome.Gives.size()) + ", bekommt " +
                std::to_string(outcome.Receives.size()) + '\n';
        text += "  fehlen vorher " + std::to_string(outcome.MissingBefore) + ", nachher " +
                std::to_string(outcome.MissingAfter) + '\n';
        text += "  Tüten bis voll im Mittel: vorher " + PacketsText(outcome.PacketsBefore) + ", nachher " +
                PacketsText(outcome.PacketsAfter) + '\n';
    }
    // The saving is rounded from the exact difference and can differ by a tenth from the printed
    // figures: 10.04 before and 5.06 after read "10,0" and "5,1", yet "5,0" saved.
    text += "\nAlle zusammen: " + PacketsText(result.PacketsBefore) + " Tüten vorher, " +
            PacketsText(result.PacketsAfter) + " nachher, " +
            PacketsText(result.PacketsBefore - result.PacketsAfter) + " Tüten gespart\n";
    return text;
}

std::string WriteSwapMeetLetter(const TSwapMeetInput& input, const TSwapMeetResult& result, std::size_t participant)
{
    const TSwapMeetOutcome& outcome = result.Participants[participant];
    std::string text = "Hallo " + input.Participants[participant].Name + ",\n";
    // Without any handover the letter ends here and says nothing about missing pictures.
    if (outcome.Gives.empty() && outcome.Receives.empty())
        return text + "beim Tauschtreffen ist diesmal kein Tausch für dich dabei.\n";
    if (!outcome.Gives.empty())
        text += "beim Tauschtreffen gibst du " + std::to_string(outcome.Gives.size()) + PictureWord(static_cast<std::int64_t>(outcome.Gives.size())) + ":\n" +
                GroupLines(input, outcome.Gives, true);
    // The second part continues the sentence begun by the first. If the participant gives nothing,
    // as can happen in family mode, it has to open the sentence itself.
    if (!outcome.Receives.empty())
        text += std::string(outcome.Gives.empty() ? "beim Tauschtreffen bekommst du " : "und bekommst ") +
                std::to_string(outcome.Receives.size()) + PictureWord(static_cast<std::int64_t>(outcome.Receives.size())) + ":\n" +
                GroupLines(input, outcome.Receives, false);
    // A full album gets its own closing line instead of a count of 0.
    if (outcome.MissingAfter == 0)
        return text + "Danach ist dein Album voll.\n";
    text += "Danach fehlen dir noch " + std::to_string(outcome.MissingAfter) + PictureWord(outcome.MissingAfter) + ".\n";
    return text;
}

std::string WriteSwapMeetText(const TSwapMeetInput& input, const TSwapMeetResult& result)
{
    std::string text = WriteSwapMeetReport(input, result);
    // The letters follow in input order, each under a line naming its recipient so that it can be
    // sent on separately.
    for (std::size_t p = 0; p < input.Participants.size(); ++p)
        text += "\nNachricht an " + input.Participants[p].Name + ":\n" + WriteSwapMeetLetter(input, result, p);
    return text;
}
