// The rows of the albums and their steps: reading them and appending a
// step together with its effect, inside the caller's transaction.
//
// Append is the one place where a step changes the counts, the packet
// count, the money spent, the settings and layout (a change of settings,
// its undo and redo) and the stacks of undo and redo, both for a step
// taken here and for one read from an import; the checks that keep those
// consistent (counts never negative, an undo reverses the last step in
// effect, a redo repeats the last one undone) are made here too. No call
// reads the whole history except Steps, DonePackets and the per-album
// counts.
#pragma once

#include "core/album/album.h"
#include "core/album/album_errors.h"
#include "core/store/sqlite_connection.h"
#include "core/store/step_record.h"

#include <cstdint>

struct TSettingsState;
#include <optional>
#include <string>
#include <vector>

struct TAlbumRow {
    std::int64_t Id = 0;
    std::string Uid;
    std::string Name;
    std::string LayoutText;
    std::int32_t Pictures = 0;
    TAlbumSettings Settings;
    std::int64_t Packets = 0;
    double PacketCost = 0;
    double OrderedCost = 0;
};

class TAlbumRows {
public:
    explicit TAlbumRows(TSqliteConnection& db) : Db_(db) {}

    std::optional<TAlbumRow> FindByName(const std::string& name);
    std::optional<TAlbumRow> FindByUid(const std::string& uid);
    // The album called `name`; refuses an unknown name.
    TAlbumRow Get(const std::string& name);
    std::vector<TAlbumRow> All();

    std::int64_t Insert(const TAlbumRow& album);
    void Rename(std::int64_t album, const std::string& name);
    void Update(const TAlbumRow& album);  // layout, pictures and settings
    void Remove(std::int64_t album);

    std::vector<std::int32_t> Copies(const TAlbumRow& album);
    std::int32_t CopiesOf(std::int64_t album, std::int32_t picture);
    // The first picture that a step adding `added` and removing `removed`
    // would leave with fewer than no copies.
    std::optional<std::int32_t> FirstShort(std::int64_t album, const std::vector<std::int32_t>& added,
                                           const std::vector<std::int32_t>& removed);

    std::vector<TStepRecord> Steps(std::int64_t album);
    std::optional<TStepRecord> StepBySeq(std::int64_t album, std::int64_t seq);
    std::optional<std::int64_t> LastSeq(std::int64_t album);
    // Whether any step other than creating and settings was taken.
    bool HasRecorded(std::int64_t album);
    // The step undo reverses next, and the one redo repeats next.
    std::optional<TStepRecord> LastDone(std::int64_t album);
    std::optional<TStepRecord> LastUndone(std::int64_t album);
    // The latest swap read from the list `origin` that is in effect (taken
    // or redone, not undone).
    std::optional<TStepRecord> SwapInEffectFrom(std::int64_t album, const std::string& origin);
    // The packets in effect (opened or redone, not undone), oldest first.
    std::vector<std::vector<std::int32_t>> DonePackets(std::int64_t album);

    // Writes `step` (giving it the next Seq when it has none) and its
    // effect. Refuses a step that does not fit the album's state.
    void Append(const TAlbumRow& album, TStepRecord& step);

private:
    std::optional<TAlbumRow> FindAlbum(const std::string& where, const std::string& key);
    std::optional<TStepRecord> FindStep(const std::string& where, std::int64_t album, std::int64_t key);
    void ApplyToStacks(const TAlbumRow& album, const TStepRecord& step);
    void ApplySettings(const TAlbumRow& album, const TSettingsState& state);

    TSqliteConnection& Db_;
};
