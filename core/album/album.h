// An album as the collector keeps it: its settings, its steps and the
// state they lead to, as plain data.
//
// Nothing here reads or writes a file: the SQLite store, an export, the
// windows and the companion all hand albums around in these types, and the
// replay of a history (album_history.h) builds them from the steps alone.
#pragma once

#include "core/collection/layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TAlbumSettings {
    std::int32_t PacketSize = 7;
    std::optional<double> PacketPrice;
    std::optional<double> OrderPrice;
    std::optional<double> OrderFee;
    std::optional<std::int32_t> OrderCap;
    std::optional<double> Budget;
};

struct TAlbumSummary {
    std::string Name;
    std::int32_t Pictures = 0;
    std::int32_t Missing = 0;
    std::int64_t Doubles = 0;  // spare copies in all
    std::int64_t Packets = 0;  // bought
    double Spent = 0;          // euros, each packet and order at its own price
};

// How pictures not from a packet came in.
enum class TSource { Swap, Order, Gift };

enum class TStepKind { Create, Packet, Add, Give, Swap, Undo, Redo, Settings };

struct TStep {
    std::int64_t Id = 0;
    TStepKind Kind = TStepKind::Packet;
    std::string Time;                    // UTC, ISO 8601 ("2026-12-16T12:00:00Z")
    std::vector<std::int32_t> Added;     // pictures gained, one entry per copy
    std::vector<std::int32_t> Removed;   // pictures given away, one entry per copy
    TSource Source = TSource::Swap;      // for Add
    double Cost = 0;                     // euros spent by this step: a packet at its price, an order
    std::optional<std::int64_t> Target;  // the step that Undo reverses or Redo repeats
    std::string Note;                    // a settings change in words
};

struct TAlbum {
    std::string Name;
    TAlbumLayout Layout;
    TAlbumSettings Settings;
    std::vector<std::int32_t> Copies;  // per picture
    std::int64_t Packets = 0;
    double PacketCost = 0;             // euros spent on packets, each at the price it was bought at
    double OrderedCost = 0;            // euros spent on orders
    double Spent() const;              // PacketCost + OrderedCost
};

struct TPacketOutcome {
    std::vector<std::int32_t> New;      // pictures that had no copy before, in the order typed
    std::vector<std::int32_t> Doubles;  // pictures already held (or twice in the packet)
};

// One album's part in a swap meet: the pictures it got and gave, and its
// copies per picture as the meet saw them when it was arranged.
struct TAlbumSwap {
    std::string Album;
    std::vector<std::int32_t> Got;
    std::vector<std::int32_t> Gave;
    std::vector<std::int32_t> CopiesSeen;
};

// A step that a merge of two histories left out: it no longer applies
// after the other device's steps (a picture given away on both).
struct TLeftOutImport {
    TStep Step;           // numbered as on its device
    bool FromFile = false;  // from the imported file, else recorded here
    std::string Reason;   // German
};

struct TImportOutcome {
    std::string Album;
    std::int64_t StepsAdded = 0;  // 0 when everything was there already
    bool Created = false;
    // Both sides had gone on: the histories were merged, steps recorded
    // here were numbered anew, and these were left out.
    bool Merged = false;
    std::vector<TLeftOutImport> LeftOut;
};
