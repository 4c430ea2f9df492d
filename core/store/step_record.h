// One step as the database holds it, and the texts its columns use.
//
// A step's pictures are kept as text lists of picture indexes ("3 17 254"),
// one entry per copy, readable in any SQLite shell. `PacketDelta` is +1
// for a packet (or its redo), -1 for its undo, 0 otherwise, so that the
// packet count is the sum over the steps.
#pragma once

#include "core/album/album.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TStepRecord {
    std::int64_t RowId = 0;  // the steps table's id, across albums
    std::int64_t Seq = 0;    // the step's number within its album, from 1
    std::string Uid;
    TStepKind Kind = TStepKind::Packet;
    std::string Time;
    std::vector<std::int32_t> Added;
    std::vector<std::int32_t> Removed;
    std::optional<TSource> Source;
    std::int32_t PacketDelta = 0;
    double Cost = 0;
    std::optional<std::int64_t> Target;  // Seq of the step undone or redone
    std::string Note;
    // A change of settings: the settings and layout before and after it
    // (SettingsStateText). An undo or redo of one carries the state it
    // leaves as After. Empty for every other step, and for changes written
    // before they were kept, which therefore cannot be undone.
    std::string SettingsBefore;
    std::string SettingsAfter;
    // For a swap: a fingerprint of the friend's list it was read from.
    std::string Origin;

    TStep ToStep() const;
    // Whether the step takes part in undo and redo: every step but the
    // album's creation, the undos themselves and changes of settings that
    // were written without their earlier state.
    bool Undoable() const;
};

std::string KindName(TStepKind kind);
TStepKind KindFromName(std::string_view name);  // throws EStoreError for an unknown one
std::string SourceName(TSource source);
TSource SourceFromName(std::string_view name);

std::string PictureListText(const std::vector<std::int32_t>& pictures);
std::vector<std::int32_t> PictureListFromText(std::string_view text);

// The current UTC time as "2026-12-16T12:00:00Z".
std::string UtcNow();
// 32 random hex digits.
std::string NewUid();
