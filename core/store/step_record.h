// One step as the database holds it, and the texts its columns use.
//
// A step's pictures are kept as text lists of picture indexes ("3 17 254"),
// one entry per copy, readable in any SQLite shell. `PacketDelta` is +1
// for a packet (or its redo), -1 for its undo, 0 otherwise, so that the
// packet count is the sum over the steps.
#pragma once

#include "core/album/album.h"
#include "core/album/history_step.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The step with the steps table's id (across albums), which orders the
// stacks of undo and redo.
struct TStepRecord : THistoryStep {
    std::int64_t RowId = 0;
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
