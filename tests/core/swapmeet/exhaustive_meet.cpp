/*
 * Finds the best outcomes of a small meet by walking through every assignment, as a yardstick for
 * a faster solver. Slots turns the input into one decision per wanted picture, TSearch decides
 * them depth first, and Record judges each complete assignment. Spare, Gives and Receives are
 * shared by the whole recursion, so each step undoes its changes before the next is tried. The
 * work grows as a product over the slots, which is why ExhaustiveWays can be asked before
 * SearchExhaustively.
 */
#include "exhaustive_meet.h"

#include <algorithm>
#include <string>

namespace {

struct TSlot {
    std::size_t Taker = 0;
    std::int32_t Picture = 0;
    std::vector<std::size_t> Givers;
};

std::vector<TSlot> Slots(const TSwapMeetInput& input)
{
    std::vector<TSlot> slots;
    for (std::size_t taker = 0; taker < input.Participants.size(); ++taker) {
        for (const std::int32_t picture : input.Participants[taker].Missing) {
            TSlot slot{taker, picture, {}};
            for (std::size_t giver = 0; giver < input.Participants.size(); ++giver) {
                for (const TPictureCount& double_ : input.Participants[giver].Doubles) {
                    if (double_.Picture == picture)
                        slot.Givers.push_back(giver);
                }
            }
            // A picture that nobody has spare leaves nothing to decide, so it gets no slot.
            if (!slot.Givers.empty())
                slots.push_back(slot);
        }
    }
    return slots;
}

struct TSearch {
    const TSwapMeetInput& Input;
    std::vector<TSlot> Slots;
    std::vector<std::vector<std::int32_t>> Spare;  // [participant][picture]
    std::vector<std::int64_t> Gives;
    std::vector<std::int64_t> Receives;
    TExhaustiveBest Best;

    void Run(std::size_t slot, std::int64_t moved)
    {
        if (slot == Slots.size()) {
            Record(moved);
            return;
        }
        // Leaving the slot empty has to be tried even when a giver exists, since taking the
        // picture may upset the balance or use up a copy needed elsewhere.
        Run(slot + 1, moved);
        const TSlot& s = Slots[slot];
        for (const std::size_t giver : s.Givers) {
            // The reference stays valid through the recursion because Spare is never resized; the
            // counts are put back afterwards so that the next giver starts from the same state.
            std::int32_t& spare = Spare[giver][static_cast<std::size_t>(s.Picture)];
            if (spare == 0)
                continue;
            --spare;
            ++Gives[giver];
            ++Receives[s.Taker];
            Run(slot + 1, moved + 1);
            ++spare;
            --Gives[giver];
            --Receives[s.Taker];
        }
    }

    void Record(std::int64_t moved)
    {
        if (Gives == Receives)
            Best.FairMoved = std::max(Best.FairMoved, moved);
        // Sorted ascending, the lexicographically greater list is the more even one: for three
        // pictures between two people, {1, 2} beats {0, 3} because 1 > 0.
        std::vector<std::int64_t> shares = Receives;
        std::sort(shares.begin(), shares.end());
        if (moved > Best.PileMoved || (moved == Best.PileMoved && shares > Best.PileShares)) {
            Best.PileMoved = moved;
            Best.PileShares = shares;
        }
    }
};

}  // namespace

double ExhaustiveWays(const TSwapMeetInput& input)
{
    // Each slot offers its givers or nobody, so slots with one and two givers make 2 * 3 = 6 ways.
    // Copies running out are ignored, which makes this an upper bound; a double holds products
    // that would overflow an integer.
    double ways = 1;
    for (const TSlot& slot : Slots(input))
        ways *= static_cast<double>(slot.Givers.size() + 1);
    return ways;
}

TExhaustiveBest SearchExhaustively(const TSwapMeetInput& input)
{
    const std::size_t people = input.Participants.size();
    TSearch search{input, Slots(input),
                   std::vector<std::vector<std::int32_t>>(
                       people, std::vector<std::int32_t>(static_cast<std::size_t>(input.Layout.PictureCount()), 0)),
                   std::vector<std::int64_t>(people, 0), std::vector<std::int64_t>(people, 0), {}};
    for (std::size_t p = 0; p < people; ++p) {
        for (const TPictureCount& double_ : input.Participants[p].Doubles)
            search.Spare[p][static_cast<std::size_t>(double_.Picture)] = double_.Count;
    }
    search.Best.PileShares.assign(people, 0);
    search.Run(0, 0);
    return search.Best;
}

TSwapMeetInput RandomMeet(std::mt19937& random, std::size_t people, std::int32_t pictures)
{
    TSwapMeetInput input;
    input.Layout = TAlbumLayout::Parse("1-" + std::to_string(pictures));
    for (std::size_t p = 0; p < people; ++p) {
        TSwapMeetParticipant participant;
        participant.Name = std::string("S").append(std::to_string(p + 1));
        participant.PacketSize = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(pictures));
        for (std::int32_t picture = 0; picture < pictures; ++picture) {
            // One roll per picture puts it on at most one list: 0 to 3 missing, 4 to 6 double,
            // otherwise neither. Going through the pictures upwards keeps both lists ascending, as
            // ArrangeSwapMeet demands.
            const unsigned roll = random() % 10;
            if (roll < 4)
                participant.Missing.push_back(picture);
            else if (roll < 7)
                participant.Doubles.push_back({picture, 1 + static_cast<std::int32_t>(random() % 2)});
        }
        input.Participants.push_back(participant);
    }
    return input;
}
