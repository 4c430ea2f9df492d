/*
 * Builds the JSON object of a swap meet from its input and result. The transfers refer to
 * participants by index and to pictures by their place in the layout, so the input given here must
 * be the one the result was arranged from. SwapMeetJson uses the same transfer lists for the rings
 * and for what each participant gives and receives.
 */
#include "cli/swapmeet_json.h"

#include "core/swapmeet/swap_meet_text.h"

namespace {

using nlohmann::ordered_json;

ordered_json TransferJson(const TSwapMeetInput& input, const TSwapTransfer& transfer)
{
    // Names and printed codes replace the indices, so a reader needs no table to resolve them.
    return {{"From", input.Participants[transfer.From].Name},
            {"To", input.Participants[transfer.To].Name},
            {"Picture", input.Layout.Code(transfer.Picture)}};
}

ordered_json TransfersJson(const TSwapMeetInput& input, const std::vector<TSwapTransfer>& transfers)
{
    // Starting from an array keeps an empty list as [] where a default value would be written as
    // null.
    ordered_json list = ordered_json::array();
    for (const TSwapTransfer& transfer : transfers)
        list.push_back(TransferJson(input, transfer));
    return list;
}

}  // namespace

ordered_json SwapMeetJson(const TSwapMeetInput& input, const TSwapMeetResult& result,
                          const std::vector<std::string>& applied)
{
    ordered_json rings = ordered_json::array();
    for (const auto& ring : result.Rings)
        rings.push_back(TransfersJson(input, ring));
    ordered_json participants = ordered_json::array();
    // The outcomes run parallel to the participants: entry p of the result belongs to participant
    // p of the input, and the letter is chosen by the same index.
    for (std::size_t p = 0; p < input.Participants.size(); ++p) {
        const TSwapMeetOutcome& outcome = result.Participants[p];
        participants.push_back({{"Name", input.Participants[p].Name},
                                {"Gives", TransfersJson(input, outcome.Gives)},
                                {"Receives", TransfersJson(input, outcome.Receives)},
                                {"MissingBefore", outcome.MissingBefore},
                                {"MissingAfter", outcome.MissingAfter},
                                {"PacketsBefore", outcome.PacketsBefore},
                                {"PacketsAfter", outcome.PacketsAfter},
                                {"Letter", WriteSwapMeetLetter(input, result, p)}});
    }
    // "Applied" is an empty array when nothing was recorded, so the member is present with and
    // without --apply.
    return {{"Mode", result.Mode == TSwapMeetMode::Fair ? "fair" : "family"},
            {"Moved", result.Moved},
            {"PairsOnlyMoved", result.PairsOnlyMoved},
            {"LongestRing", result.LongestRing},
            {"Rings", rings},
            {"Participants", participants},
            {"PacketsBefore", result.PacketsBefore},
            {"PacketsAfter", result.PacketsAfter},
            {"Applied", applied}};
}
