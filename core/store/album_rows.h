// The rows of the albums and their steps: reading them and appending a
// step together with its effect, inside the caller's transaction.
//
// Append is the one place where a step changes the counts, the packet
// count, the money spent and the settings and layout (a change of
// settings, its undo and redo), both for a step taken here and for one
// read from an import. The stacks of undo and redo are not kept in rows:
// Replay hands the album's steps to the history's replay, which derives
// them (and refuses a step that does not fit) in one place for the store,
// import and every front end.
#pragma once

#include "core/album/album.h"
#include "core/album/album_errors.h"
#include "core/album/album_history.h"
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
    std::optional<std::int64_t> LastSeq(std::int64_t album);
    // Whether any step other than creating and settings was taken.
    bool HasRecorded(std::int64_t album);
    // The album's history replayed from its rows: its stacks of undo and
    // redo, its packet log, the swaps in effect. A history the replay
    // refuses is a damaged file (EStoreError). Its counts cover at least
    // `pictures` pictures (a layout about to be taken).
    TAlbumHistory Replay(const TAlbumRow& album, std::int32_t pictures = 0);

    // Writes `step` (giving it the next Seq when it has none) and its
    // effect. Refuses a step that would leave a picture with fewer than no
    // copies. An undo or redo must have been taken through Replay's
    // history first, which derives its effect.
    void Append(const TAlbumRow& album, TStepRecord& step);
    // Removes every step and count of the album, for a history that takes
    // the place of its own (a merge), written next in the same transaction.
    void ClearHistory(std::int64_t album);

private:
    std::optional<TAlbumRow> FindAlbum(const std::string& where, const std::string& key);
    void ApplySettings(const TAlbumRow& album, const TSettingsState& state);

    TSqliteConnection& Db_;
};
