// A swap meet: collectors of one album bring their missing lists and their
// doubles, and the meet arranges who gives which picture to whom.
//
// Two modes:
// - Fair (the default): the most pictures change hands such that everyone
//   receives exactly as many pictures as they give, only pictures they
//   miss, each at most once, and gives only spare copies. This is a
//   maximum circulation, found as a minimum-cost flow; it splits into rings
//   (Anna gives Ben a 12, Ben gives Cem a 40, Cem gives Anna a 7), which
//   are listed shortest first. For comparison the result also says how
//   many pictures swaps between two collectors at a time would have moved.
// - Family (one pile): every spare copy goes to someone who misses it,
//   without balance; as many pictures as possible are placed, and among
//   the ways to place that many the most even one is taken (the
//   participant who gets the least gets as much as possible, then the
//   next). Where evenness leaves a choice, participants with a priority
//   come first (priority 1 before 2, both before none).
//
// Beside the swaps, every participant's missing count before and after and
// the expected packets still to buy before and after, from the exact law
// of pictures of equal odds with the participant's packet size.
//
// Guarantees: the result is a valid swap (a picture goes only to someone
// who misses it, at most once to each, and from someone with a spare copy
// of it, at most that many times); in fair mode every participant gives as
// many as they receive and `Moved` is the largest such number; in family
// mode `Moved` is the largest number that can be placed. The same input
// gives the same result. Pure computation, no I/O.
#pragma once

#include "core/collection/layout.h"
#include "core/collection/picture_text.h"
#include "core/errors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An input the meet cannot take; the German message names the participant
// (and the picture by its code) where one is the cause.
class ESwapMeetError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr std::size_t MinSwapMeetParticipants = 2;
inline constexpr std::size_t MaxSwapMeetParticipants = 1000;

enum class TSwapMeetMode { Fair, Family };

struct TSwapMeetParticipant {
    std::string Name;                    // not empty, unique in the meet
    std::vector<std::int32_t> Missing;   // picture indexes, ascending, each once
    std::vector<TPictureCount> Doubles;  // ascending, each once; Count = spare copies, >= 1
    // Family mode: 1 comes first (the youngest), then 2, ...; none: after
    // all participants with a priority. Ignored in fair mode.
    std::optional<int> Priority;
    std::int32_t PacketSize = 7;         // for the packets still to buy, 1 .. album
};

struct TSwapMeetInput {
    TAlbumLayout Layout;  // the album all participants collect
    TSwapMeetMode Mode = TSwapMeetMode::Fair;
    std::vector<TSwapMeetParticipant> Participants;
};

// One picture handed over; participants by their index in the input.
struct TSwapTransfer {
    std::size_t From = 0;
    std::size_t To = 0;
    std::int32_t Picture = 0;

    friend bool operator==(const TSwapTransfer&, const TSwapTransfer&) = default;
};

struct TSwapMeetOutcome {
    // Ordered by the other participant's index, then by picture.
    std::vector<TSwapTransfer> Gives;     // From is this participant
    std::vector<TSwapTransfer> Receives;  // To is this participant
    std::int32_t MissingBefore = 0;
    std::int32_t MissingAfter = 0;
    // Expected packets still to buy for a full album (exact law, equal odds).
    double PacketsBefore = 0;
    double PacketsAfter = 0;
};

struct TSwapMeetResult {
    TSwapMeetMode Mode = TSwapMeetMode::Fair;
    std::int64_t Moved = 0;  // pictures that change hands
    // Fair mode: pictures that swaps between two collectors at a time would
    // have moved, pair after pair, the pair that can swap the most first
    // (as a service that matches two people at a time arranges them).
    // Family mode: 0.
    std::int64_t PairsOnlyMoved = 0;
    // Fair mode: the rings, shortest first (pairs first), then by their
    // first participant; each ring starts at its participant of the lowest
    // index, and every transfer's To is the next one's From, the last one's
    // To the first one's From. Family mode: empty.
    std::vector<std::vector<TSwapTransfer>> Rings;
    std::size_t LongestRing = 0;  // participants in the longest ring; 0 without rings
    std::vector<TSwapMeetOutcome> Participants;  // in input order
    double PacketsBefore = 0;  // sums over the participants
    double PacketsAfter = 0;
};

// Checks the input (ESwapMeetError: fewer than two or more than
// MaxSwapMeetParticipants participants, a name empty or taken twice, a
// picture outside the album, a list not ascending, a spare count below 1,
// a picture both missing and double, a packet size outside 1 .. album)
// and arranges the meet.
TSwapMeetResult ArrangeSwapMeet(const TSwapMeetInput& input);
