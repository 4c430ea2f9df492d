/*
 * Turns a checked input into a complete result. The mode decides which solver picks the handovers,
 * and that one list then feeds the rings, the count moved and the outcome of each participant.
 * Participants are referred to by their input index throughout, so the input and the result stay
 * parallel.
 */
#include "core/swapmeet/swap_meet.h"

#include "core/exact/exact_law.h"
#include "core/swapmeet/fair_swaps.h"
#include "core/swapmeet/family_swaps.h"
#include "core/swapmeet/meet_checks.h"
#include "core/swapmeet/pair_swaps.h"
#include "core/swapmeet/ring_split.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Expected packets to a full album from `missing` missing pictures, each
// figure computed once per packet size and count.
class TPacketsLeft {
public:
    explicit TPacketsLeft(std::int32_t album) : Album_(album) {}

    double operator()(std::int32_t packetSize, std::int32_t missing)
    {
        // The album size is fixed for the object, so these two values settle the figure.
        // Participants with equal packet sizes and counts share it.
        const auto key = std::make_pair(packetSize, missing);
        if (const auto known = Known_.find(key); known != Known_.end())
            return known->second;
        TExactInput input;
        input.AlbumSize = Album_;
        input.PacketSize = packetSize;
        // The law is asked by pictures owned: 150 missing from an album of 600 means 450 owned.
        input.Owned = Album_ - missing;
        const double mean = ComputeExactMoments(input).Mean;
        Known_.emplace(key, mean);
        return mean;
    }

private:
    std::int32_t Album_;
    std::map<std::pair<std::int32_t, std::int32_t>, double> Known_;
};

// Files each handover under both its giver and its receiver, then derives the counts and packets.
// The totals are added up, so they must start at 0, as they do in a new result.
void FillOutcomes(const TSwapMeetInput& input, const std::vector<TSwapTransfer>& transfers, TSwapMeetResult& result)
{
    const std::size_t people = input.Participants.size();
    result.Participants.assign(people, {});
    for (const TSwapTransfer& transfer : transfers) {
        result.Participants[transfer.From].Gives.push_back(transfer);
        result.Participants[transfer.To].Receives.push_back(transfer);
    }
    TPacketsLeft packetsLeft(input.Layout.PictureCount());
    for (std::size_t p = 0; p < people; ++p) {
        TSwapMeetOutcome& outcome = result.Participants[p];
        // The giver is the same throughout this list, so receiver and picture settle the order,
        // whatever order the solver used.
        std::sort(outcome.Gives.begin(), outcome.Gives.end(), [](const TSwapTransfer& a, const TSwapTransfer& b) {
            return std::tie(a.To, a.Picture) < std::tie(b.To, b.Picture);
        });
        std::sort(outcome.Receives.begin(), outcome.Receives.end(),
                  [](const TSwapTransfer& a, const TSwapTransfer& b) {
                      return std::tie(a.From, a.Picture) < std::tie(b.From, b.Picture);
                  });
        const TSwapMeetParticipant& participant = input.Participants[p];
        outcome.MissingBefore = static_cast<std::int32_t>(participant.Missing.size());
        // Each picture received fills one gap, because the solvers hand out only missing pictures,
        // each once: 12 missing and 5 received leave 7.
        outcome.MissingAfter = outcome.MissingBefore - static_cast<std::int32_t>(outcome.Receives.size());
        outcome.PacketsBefore = packetsLeft(participant.PacketSize, outcome.MissingBefore);
        outcome.PacketsAfter = packetsLeft(participant.PacketSize, outcome.MissingAfter);
        result.PacketsBefore += outcome.PacketsBefore;
        result.PacketsAfter += outcome.PacketsAfter;
    }
}

}  // namespace

TSwapMeetResult ArrangeSwapMeet(const TSwapMeetInput& input)
{
    // Comes before all else, since the solvers and the lookups by index build on a valid input.
    CheckSwapMeetInput(input);
    return WithMemoryErrors([&] {
        TSwapMeetResult result;
        result.Mode = input.Mode;
        std::vector<TSwapTransfer> transfers;
        if (input.Mode == TSwapMeetMode::Fair) {
            transfers = FairSwaps(input);
            // Only this mode yields the balanced handovers that splitting into rings requires.
            result.Rings = SplitIntoRings(transfers, input.Participants.size());
            // A ring has one handover per participant, so its size is its number of participants.
            for (const auto& ring : result.Rings)
                result.LongestRing = std::max(result.LongestRing, ring.size());
            // Worked out from the input alone, independent of the handovers chosen above.
            result.PairsOnlyMoved = PairsOnlyMoved(input);
        } else {
            transfers = FamilySwaps(input);
        }
        result.Moved = static_cast<std::int64_t>(transfers.size());
        FillOutcomes(input, transfers, result);
        return result;
    });
}
