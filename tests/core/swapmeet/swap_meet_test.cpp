// The swap meet: both modes against brute force on hundreds of small random
// meets, the rings, priorities, the one-friend case and refused inputs.
#include "core/swapmeet/swap_meet.h"

#include "core/collection/friend_swap.h"
#include "core/exact/exact_law.h"
#include "core/swapmeet/flow_network.h"
#include "exhaustive_meet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <set>

namespace {

// Pictures are given by their position in the album, counted from 0, so in a layout such as "1-50"
// the picture printed as 12 is 11 here. Packet size and priority keep their defaults unless a test
// sets them afterwards.
TSwapMeetParticipant Collector(const std::string& name, std::vector<std::int32_t> missing,
                               std::vector<TPictureCount> doubles)
{
    TSwapMeetParticipant participant;
    participant.Name = name;
    participant.Missing = std::move(missing);
    participant.Doubles = std::move(doubles);
    return participant;
}

// The participants go in unchecked, so that the test of refused inputs can build faulty meets with
// it too.
TSwapMeetInput Meet(const std::string& layout, std::vector<TSwapMeetParticipant> participants,
                    TSwapMeetMode mode = TSwapMeetMode::Fair)
{
    TSwapMeetInput input;
    input.Layout = TAlbumLayout::Parse(layout);
    input.Mode = mode;
    input.Participants = std::move(participants);
    return input;
}

// Every handover goes from a spare copy to someone who misses the picture,
// at most once per receiver and at most the spare copies per giver; the
// outcomes list exactly the handovers; returns the counts received.
std::vector<std::int64_t> CheckValid(const TSwapMeetInput& input, const TSwapMeetResult& result)
{
    const std::size_t people = input.Participants.size();
    // The first key is the giver for handed and the taker for received: a giver may hand over a
    // picture several times, but a taker may get it once only.
    std::map<std::pair<std::size_t, std::int32_t>, std::int32_t> handed;
    std::set<std::pair<std::size_t, std::int32_t>> received;
    std::vector<std::int64_t> gives(people, 0);
    std::vector<std::int64_t> receives(people, 0);
    std::int64_t moved = 0;
    for (std::size_t p = 0; p < people; ++p) {
        for (const TSwapTransfer& t : result.Participants[p].Gives) {
            EXPECT_EQ(t.From, p);
            const auto& missing = input.Participants[t.To].Missing;
            // The binary search relies on Missing being ascending, a rule ArrangeSwapMeet enforces
            // by refusing other lists.
            EXPECT_TRUE(std::binary_search(missing.begin(), missing.end(), t.Picture));
            EXPECT_TRUE(received.insert({t.To, t.Picture}).second) << "received twice";
            ++handed[{p, t.Picture}];
            ++gives[p];
            ++receives[t.To];
            ++moved;
        }
        for (const TSwapTransfer& t : result.Participants[p].Receives)
            EXPECT_EQ(t.To, p);
    }
    // Copies are compared per giver and picture once all handovers are counted: with 3 spare
    // copies, three handovers of that picture pass and a fourth fails.
    for (const auto& [key, count] : handed) {
        const auto& doubles = input.Participants[key.first].Doubles;
        const auto picture = key.second;
        const auto it = std::find_if(doubles.begin(), doubles.end(),
                                     [&](const TPictureCount& d) { return d.Picture == picture; });
        // The test against end() comes first, so a giver who never had the picture fails the check
        // instead of reading past the list.
        EXPECT_TRUE(it != doubles.end() && count <= it->Count) << "more given than spare";
    }
    for (std::size_t p = 0; p < people; ++p) {
        EXPECT_EQ(static_cast<std::int64_t>(result.Participants[p].Receives.size()), receives[p]);
        EXPECT_EQ(result.Participants[p].MissingAfter,
                  result.Participants[p].MissingBefore - static_cast<std::int32_t>(receives[p]));
        // Only fair mode promises that everyone gives as many as they get; in family mode someone
        // may give without getting anything.
        if (result.Mode == TSwapMeetMode::Fair) {
            EXPECT_EQ(gives[p], receives[p]) << input.Participants[p].Name;
        }
    }
    // The returned counts stand in participant order, so callers that compare only the
    // distribution sort them first.
    EXPECT_EQ(result.Moved, moved);
    return receives;
}

// The rings hold every handover once, each closes, and none is shorter
// than one before it.
void CheckRings(const TSwapMeetResult& result)
{
    // A multiset keeps repeats, so a handover that appears in two rings makes the comparison at
    // the end fail.
    std::multiset<std::tuple<std::size_t, std::size_t, std::int32_t>> inRings;
    std::size_t previousLength = 0;
    std::size_t longest = 0;
    for (const auto& ring : result.Rings) {
        // A ring needs at least a giver and a taker who gives back; a shorter one ends the whole
        // check here.
        ASSERT_GE(ring.size(), 2u);
        EXPECT_GE(ring.size(), previousLength);
        previousLength = ring.size();
        longest = std::max(longest, ring.size());
        std::set<std::size_t> members;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            // The index wraps round, so the last handover must lead back to the first giver: in a
            // ring of three, k = 2 is compared with entry 0.
            EXPECT_EQ(ring[k].To, ring[(k + 1) % ring.size()].From);
            // A ring starts at its participant with the lowest index. This fixes one spelling
            // among its rotations, which lets a test compare a ring with a literal list.
            EXPECT_LE(ring[0].From, ring[k].From);
            members.insert(ring[k].From);
            inRings.insert({ring[k].From, ring[k].To, ring[k].Picture});
        }
        EXPECT_EQ(members.size(), ring.size()) << "a ring visits a participant twice";
    }
    // The expected handovers come from the givers' side. Only fair results fit this check: family
    // mode leaves Rings empty although pictures move, and the two sets would differ.
    std::multiset<std::tuple<std::size_t, std::size_t, std::int32_t>> all;
    for (const TSwapMeetOutcome& outcome : result.Participants) {
        for (const TSwapTransfer& t : outcome.Gives)
            all.insert({t.From, t.To, t.Picture});
    }
    EXPECT_EQ(inRings, all);
    EXPECT_EQ(result.LongestRing, longest);
}

TEST(SwapMeetTest, BothModesFindTheBruteForceOptimumOnSmallRandomMeets)
{
    std::mt19937 random(7);
    // Counts only the meets that were really compared; those skipped for size are replaced by
    // further draws, so 400 comparisons take place.
    int checked = 0;
    while (checked < 400) {
        const std::size_t people = 2 + random() % 3;
        // Two to four people and three to six pictures. The seed is fixed, so the same meets come
        // up on every run.
        TSwapMeetInput input = RandomMeet(random, people, 3 + static_cast<std::int32_t>(random() % 4));
        // The search visits up to this many complete assignments for each meet, so the limit keeps
        // the running time of the test bounded.
        if (ExhaustiveWays(input) > 2e5)
            continue;
        ++checked;
        const TExhaustiveBest best = SearchExhaustively(input);
        SCOPED_TRACE("meet " + std::to_string(checked));

        input.Mode = TSwapMeetMode::Fair;
        const TSwapMeetResult fair = ArrangeSwapMeet(input);
        CheckValid(input, fair);
        CheckRings(fair);
        // Only the totals are compared, because several different assignments can reach the same
        // optimum; CheckValid has already made sure that this one is allowed.
        EXPECT_EQ(fair.Moved, best.FairMoved);
        // Swapping in pairs only is a restriction of the fair meet, so it can equal the best total
        // but not exceed it.
        EXPECT_LE(fair.PairsOnlyMoved, fair.Moved);

        input.Mode = TSwapMeetMode::Family;
        const TSwapMeetResult family = ArrangeSwapMeet(input);
        std::vector<std::int64_t> shares = CheckValid(input, family);
        // PileShares is ascending and does not say who got which count, so the shares are sorted
        // before the comparison.
        std::sort(shares.begin(), shares.end());
        EXPECT_EQ(family.Moved, best.PileMoved);
        EXPECT_EQ(shares, best.PileShares);
        EXPECT_TRUE(family.Rings.empty());
    }
}

// Family mode's shares as a minimum-cost flow would give them: a
// participant's k-th picture costs k * W less a small bonus for a priority
// (the earlier, the more), so the cheapest maximum flow is the most even
// placement, priorities deciding ties. Solved by the phased engine.
std::vector<std::int64_t> SharesByConvexCosts(const TSwapMeetInput& input)
{
    const std::size_t people = input.Participants.size();
    const auto pictures = static_cast<std::size_t>(input.Layout.PictureCount());
    // Node 0 is the source and 1 the sink, then come the participants from 2 and the pictures
    // after them. With three people, participant 0 is node 2 and picture 0 is node 5.
    TFlowNetwork network(2 + people + pictures);
    // Spare copies are pooled per picture, because without balance it does not matter whose copy
    // is handed over. The sums are 64 bits wide.
    std::vector<std::int64_t> pile(pictures, 0);
    std::vector<std::int64_t> canReceive(people, 0);
    for (std::size_t p = 0; p < people; ++p) {
        for (const TPictureCount& d : input.Participants[p].Doubles)
            pile[static_cast<std::size_t>(d.Picture)] += d.Count;
    }
    for (std::size_t picture = 0; picture < pictures; ++picture)
        network.AddEdge(0, 2 + people + picture, pile[picture], 0);
    for (std::size_t p = 0; p < people; ++p) {
        for (const std::int32_t picture : input.Participants[p].Missing) {
            // Capacity 1 lets a participant take a picture once only. If nobody has it spare, the
            // edge from the source has capacity 0 and nothing flows through here.
            network.AddEdge(2 + people + static_cast<std::size_t>(picture), 2 + p, 1, 0);
            ++canReceive[p];
        }
    }
    // The weight must exceed all bonuses together, or priorities could outweigh evenness. With 3
    // people and 10 pictures it is 601, while 30 bonuses of at most 9 add up to 270. At the
    // largest size used here, 8 people and 39 pictures, it is 6241, and the dearest edge stays
    // below 39 * 6241 = 243399, far within the 32 bits of the compact network.
    const std::int64_t weight = 2 * 10 * static_cast<std::int64_t>(people * pictures) + 1;
    std::vector<std::vector<std::size_t>> sinkEdges(people);
    for (std::size_t p = 0; p < people; ++p) {
        // Priority 1 gives a bonus of 9, priority 2 one of 8, and a participant without priority
        // gets none, so an earlier priority makes the same step cheaper.
        const std::int64_t bonus = input.Participants[p].Priority ? 10 - *input.Participants[p].Priority : 0;
        // One edge per picture lets the price rise with each one received. Two pictures for one
        // person cost 1 + 2 = 3 weights, one each for two people 1 + 1 = 2, so the cheapest flow
        // spreads them.
        for (std::int64_t k = 1; k <= canReceive[p]; ++k)
            sinkEdges[p].push_back(network.AddEdge(2 + p, 1, 1, k * weight - bonus));
    }
    const std::vector<std::int64_t> flow = MinCostMaxFlow(network, 0, 1);
    std::vector<std::int64_t> shares(people, 0);
    for (std::size_t p = 0; p < people; ++p) {
        // Each of these edges carries 0 or 1, so their sum is the number of pictures the
        // participant received.
        for (const std::size_t edge : sinkEdges[p])
            shares[p] += flow[edge];
    }
    return shares;
}

TEST(SwapMeetTest, FamilyModeSharesAreThoseOfTheConvexCostFlowOnLargerMeets)
{
    // Meets too large for brute force, each participant's share against
    // the cheapest flow; a unique priority per participant leaves no tie
    // open, so the shares must match participant by participant.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t people = 3 + random() % 6;
        TSwapMeetInput input = RandomMeet(random, people, 10 + static_cast<std::int32_t>(random() % 30));
        input.Mode = TSwapMeetMode::Family;
        // Even rounds rank everyone; in odd rounds about a third get a priority from 1 to 3, so
        // equal or absent priorities occur as well.
        const bool everyoneRanked = round % 2 == 0;
        for (std::size_t p = 0; p < people; ++p) {
            if (everyoneRanked)
                input.Participants[p].Priority = 1 + static_cast<int>((p * 5 + static_cast<std::size_t>(round)) % people);
            else if (random() % 3 == 0)
                input.Participants[p].Priority = 1 + static_cast<int>(random() % 3);
        }
        const TSwapMeetResult result = ArrangeSwapMeet(input);
        std::vector<std::int64_t> shares = CheckValid(input, result);
        std::vector<std::int64_t> expected = SharesByConvexCosts(input);
        // The cheapest flow is still a maximum flow, so its shares must add up to everything that
        // family mode can place.
        EXPECT_EQ(result.Moved, std::accumulate(expected.begin(), expected.end(), std::int64_t{0}));
        // Where priorities leave a tie open, the solver and the flow may favour different people;
        // then only the sorted counts have to agree.
        if (!everyoneRanked) {
            std::sort(shares.begin(), shares.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(shares, expected);
    }
}

TEST(SwapMeetTest, ThreeCollectorsWhoCanOnlySwapInARing)
{
    // Anna has a spare 12 that Ben misses, Ben a 40 for Cem, Cem a 7 for Anna.
    const TSwapMeetInput input = Meet("1-50", {Collector("Anna", {6}, {{11, 1}}),
                                               Collector("Ben", {11}, {{39, 2}}),
                                               Collector("Cem", {39}, {{6, 1}})});
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    EXPECT_EQ(result.Moved, 3);
    // No two of them miss a picture the other has spare, so swapping in pairs moves nothing.
    EXPECT_EQ(result.PairsOnlyMoved, 0);
    EXPECT_EQ(result.LongestRing, 3u);
    ASSERT_EQ(result.Rings.size(), 1u);
    // The ring starts at Anna, participant 0, and names pictures by position: 11, 39 and 6 are the
    // printed 12, 40 and 7. Ben's second copy of 40 stays with him, since only Cem misses it.
    const std::vector<TSwapTransfer> ring{{0, 1, 11}, {1, 2, 39}, {2, 0, 6}};
    EXPECT_EQ(result.Rings[0], ring);
}

TEST(SwapMeetTest, PairsComeBeforeLongerRings)
{
    // Anna and Ben can swap 1 for 2; a second picture of Anna's goes round
    // through Cem.
    const TSwapMeetInput input = Meet("1-10", {Collector("Anna", {1, 4}, {{0, 1}, {2, 1}}),
                                               Collector("Ben", {0, 2}, {{1, 1}, {5, 1}}),
                                               Collector("Cem", {5}, {{4, 1}})});
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    CheckRings(result);
    // Every wish is met: Anna gives Ben 1 and 3, Ben gives Anna 2 and Cem 6, and Cem gives Anna 5.
    // Anna and Ben give and get two each, Cem one.
    EXPECT_EQ(result.Moved, 5);
    ASSERT_EQ(result.Rings.size(), 2u);
    EXPECT_EQ(result.Rings[0].size(), 2u);
    EXPECT_EQ(result.Rings[1].size(), 3u);
    // Ben has only one picture that Anna misses, so the pair can trade just one for one; Cem has
    // no direct partner.
    EXPECT_EQ(result.PairsOnlyMoved, 2);
}

TEST(SwapMeetTest, TwoCollectorsSwapAsTheOneFriendSwapProposes)
{
    const TAlbumLayout layout = TAlbumLayout::Parse("1-30");
    const TSwapSide mine{{1, 2, 3, 9, 20}, {{4, 2}, {5, 1}, {6, 1}}};
    const TSwapSide friends{{4, 5, 6, 7}, {{1, 1}, {2, 3}, {9, 1}, {20, 1}, {25, 1}}};
    const TSwapProposal proposal = ProposeSwap(layout, mine, friends);
    const TSwapMeetInput input = Meet("1-30", {Collector("Ich", mine.Missing, mine.Doubles),
                                               Collector("Freund", friends.Missing, friends.Doubles)});
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    const auto each = static_cast<std::int64_t>(proposal.Give.size());
    // Four of the friend's doubles are missing on my side (1, 2, 9, 20), but only three of mine on
    // his (4, 5, 6), and the smaller number limits an even swap.
    EXPECT_EQ(each, 3);
    // Moved counts both directions, so three pictures each way make six.
    EXPECT_EQ(result.Moved, 2 * each);
    EXPECT_EQ(result.PairsOnlyMoved, 2 * each);
    EXPECT_EQ(result.LongestRing, 2u);
}

TEST(SwapMeetTest, SomeoneWhoMissesNothingOrHasNoDoublesTakesPartInFamilyModeOnly)
{
    const TSwapMeetInput fairInput = Meet("1-10", {Collector("Voll", {}, {{0, 3}}),
                                                  Collector("Ohne", {0, 1}, {}),
                                                  Collector("Tina", {0}, {{1, 1}})});
    const TSwapMeetResult fair = ArrangeSwapMeet(fairInput);
    // Whoever misses nothing cannot get a picture and so may not give one, and whoever has no
    // doubles cannot give one and so may not get any. That leaves Tina without a partner.
    EXPECT_EQ(fair.Moved, 0);
    EXPECT_EQ(fair.LongestRing, 0u);
    EXPECT_EQ(fair.Participants[0].PacketsBefore, 0);  // a full album needs no packet

    // Only the mode changes, so the different outcome below comes from dropping the balance and
    // not from other lists.
    TSwapMeetInput familyInput = fairInput;
    familyInput.Mode = TSwapMeetMode::Family;
    const TSwapMeetResult family = ArrangeSwapMeet(familyInput);
    CheckValid(familyInput, family);
    EXPECT_EQ(family.Moved, 3);  // two copies of 1 to Ohne and Tina, Tina's 2 to Ohne
    EXPECT_EQ(family.Participants[1].MissingAfter, 0);
}

TEST(SwapMeetTest, SpareCountsAtTheLimitOfTheirTypeAreHandedOverLikeAnyOther)
{
    // Two piles of 2^31 - 1 copies of picture 1: summed they would not fit
    // 32 bits, but no more can leave a pile than there are takers.
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    for (const TSwapMeetMode mode : {TSwapMeetMode::Fair, TSwapMeetMode::Family}) {
        const TSwapMeetInput input = Meet("1-10", {Collector("Anna", {1}, {{0, most}}),
                                                  Collector("Ben", {1}, {{0, most}}),
                                                  Collector("Cem", {0}, {{1, 1}}), Collector("Dora", {0}, {{1, 1}}),
                                                  Collector("Emil", {0}, {{1, 1}})},
                                          mode);
        // Family mode's total of 5 is made up of picture 1 for Cem, Dora and Emil and picture 2
        // for Anna and Ben; one copy of picture 2 is left over.
        const TSwapMeetResult result = ArrangeSwapMeet(input);
        CheckValid(input, result);
        // Fair: Anna and Ben can each take one 2 only, so give one 1 each;
        // family: everyone who misses a picture gets it.
        EXPECT_EQ(result.Moved, mode == TSwapMeetMode::Fair ? 4 : 5);
    }
}

TEST(SwapMeetTest, FamilyModeGivesTiesToTheEarlierPriority)
{
    // One spare 3 and two children who miss it: evenness cannot decide.
    for (const bool youngestFirst : {true, false}) {
        TSwapMeetInput input = Meet("1-10", {Collector("Mama", {}, {{2, 1}}), Collector("Lea", {2}, {}),
                                            Collector("Tom", {2}, {})},
                                    TSwapMeetMode::Family);
        // The ranks change places while Lea and Tom keep theirs in the list, so a solver that
        // simply favoured the first participant would fail one of the two runs.
        input.Participants[youngestFirst ? 2 : 1].Priority = 1;
        input.Participants[youngestFirst ? 1 : 2].Priority = 2;
        const TSwapMeetResult result = ArrangeSwapMeet(input);
        // With one copy in the meet, exactly one child can get it; the next check then tells
        // which.
        ASSERT_EQ(result.Moved, 1);
        EXPECT_EQ(result.Participants[youngestFirst ? 2 : 1].Receives.size(), 1u);
    }
    // A priority never makes the placement less even: one child gets 1,
    // the other 2, whoever comes first.
    TSwapMeetInput input = Meet("1-10", {Collector("Mama", {}, {{0, 1}, {1, 1}, {2, 1}}),
                                        Collector("Lea", {0, 1, 2}, {}), Collector("Tom", {0, 1, 2}, {})},
                                TSwapMeetMode::Family);
    // Three pictures for two children split most evenly as 1 and 2. Tom's priority earns him the
    // odd one, but not a split of 0 and 3, and Lea has no priority at all.
    input.Participants[2].Priority = 1;
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    EXPECT_EQ(result.Participants[1].Receives.size(), 1u);
    EXPECT_EQ(result.Participants[2].Receives.size(), 2u);
}

TEST(SwapMeetTest, PacketsBeforeAndAfterComeFromTheExactLaw)
{
    TSwapMeetInput input = Meet("1-20", {Collector("Anna", {0, 1, 2}, {{5, 1}}),
                                         Collector("Ben", {5, 6}, {{0, 1}})});
    // Different packet sizes show that each participant is reckoned with their own: Ben with 4,
    // Anna with the default of 7.
    input.Participants[1].PacketSize = 4;
    const TSwapMeetResult result = ArrangeSwapMeet(input);
    // The law is asked for the pictures already held, not the missing ones: Anna starts with 20 -
    // 3 = 17 and has 18 after swapping picture 1 against Ben's 6.
    auto mean = [](std::int32_t packet, std::int32_t missing) {
        return ComputeExactMoments({20, packet, 20 - missing, 0}).Mean;
    };
    EXPECT_DOUBLE_EQ(result.Participants[0].PacketsBefore, mean(7, 3));
    EXPECT_DOUBLE_EQ(result.Participants[0].PacketsAfter, mean(7, 2));
    EXPECT_DOUBLE_EQ(result.Participants[1].PacketsBefore, mean(4, 2));
    EXPECT_DOUBLE_EQ(result.Participants[1].PacketsAfter, mean(4, 1));
    // The totals for the meet are the sums of the participants' expected packets, before and
    // after.
    EXPECT_DOUBLE_EQ(result.PacketsBefore, mean(7, 3) + mean(4, 2));
    EXPECT_DOUBLE_EQ(result.PacketsAfter, mean(7, 2) + mean(4, 1));
}

TEST(SwapMeetTest, RefusesInputsAndNamesTheParticipant)
{
    struct TCase {
        const char* Name;
        std::vector<TSwapMeetParticipant> Participants;
        const char* Message;
    };
    // The lists hold positions from 0, while the messages name pictures as printed: position 10 is
    // reported as number 11. In {3, 2} the entry that breaks the order is named, position 2, hence
    // picture 3.
    const TCase cases[] = {
        {"one collector", {Collector("Anna", {1}, {})}, "Zum Tauschtreffen gehören mindestens zwei Sammler"},
        {"no name", {Collector("", {1}, {}), Collector("Ben", {}, {})}, "Ein Sammler hat keinen Namen"},
        {"a name twice", {Collector("Ben", {1}, {}), Collector("Ben", {}, {})}, "Zwei Sammler heißen „Ben“"},
        {"outside the album", {Collector("Anna", {10}, {}), Collector("Ben", {}, {})},
         "Anna: Bild Nummer 11 gibt es im Album nicht"},
        {"not ascending", {Collector("Anna", {}, {}), Collector("Ben", {3, 2}, {})},
         "Ben: Bild 3 steht nicht in Albumreihenfolge oder doppelt in der Liste"},
        {"no spare copy", {Collector("Anna", {}, {{4, 0}}), Collector("Ben", {}, {})},
         "Anna: Bild 5 hat keine Ersatzkopie"},
        {"missing and double", {Collector("Anna", {4}, {{4, 1}}), Collector("Ben", {}, {})},
         "Anna: Bild 5 steht bei den fehlenden und bei den doppelten"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // Reaching the next line means that nothing was thrown, which has to be reported as a
            // failure, or the case would pass unnoticed.
            ArrangeSwapMeet(Meet("1-10", c.Participants));
            ADD_FAILURE() << "not refused";
        } catch (const ESwapMeetError& error) {
            // The whole message is compared, since it must name the participant and the picture at
            // fault.
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
    // Both collectors have empty lists, which is allowed, so the packet of 11 from an album of 10
    // is the only reason to refuse this meet.
    TSwapMeetInput bigPacket = Meet("1-10", {Collector("Anna", {}, {}), Collector("Ben", {}, {})});
    bigPacket.Participants[1].PacketSize = 11;
    EXPECT_THROW(ArrangeSwapMeet(bigPacket), ESwapMeetError);
}

}  // namespace
