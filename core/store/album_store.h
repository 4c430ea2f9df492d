// The collector's albums in one SQLite database file.
//
// Every change is one step, written in one transaction together with its
// effect on the counts: once a call returns, the step is on disk and
// survives a kill of the process (WAL, synchronous=FULL). Undo and redo are
// steps of their own that reverse or repeat an earlier one, so the history
// is never rewritten. Several processes may have the file open; a call that
// finds it busy waits a few seconds, then throws EStoreBusy.
//
// A file that is not ours (not SQLite, truncated, corrupt, from a newer
// version of the program) is never written to: opening it throws
// EStoreError naming the file. An older version of ours is migrated in
// one transaction after a backup copy next to it (FILE.vN.bak).
#pragma once

#include "core/album/album.h"
#include "core/album/album_errors.h"
#include "core/album/history_step.h"
#include "core/collection/layout.h"
#include "core/store/store_options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAlbumStore {
public:
    // Opens the file, creating a new database where none exists.
    explicit TAlbumStore(const std::string& path);
    TAlbumStore(const std::string& path, const TStoreOptions& options);
    ~TAlbumStore();
    TAlbumStore(const TAlbumStore&) = delete;
    TAlbumStore& operator=(const TAlbumStore&) = delete;

    // The default file: $XDG_DATA_HOME/sammelbilder/sammlung.db, else
    // ~/.local/share/sammelbilder/sammlung.db; sammlung.db in
    // %APPDATA%\Sammelbilder on Windows. SAMMELBILDER_DB names another.
    // The folder is created.
    static std::string DefaultPath();

    const std::string& Path() const;
    // A number that changes whenever another connection, in this process
    // or another, wrote to the file since the last call; cheap enough to
    // ask every second, so that a window notices another's steps.
    std::int64_t OthersChangeMark();

    std::vector<TAlbumSummary> List();
    void Create(const std::string& name, const TAlbumLayout& layout, const TAlbumSettings& settings);
    void Rename(const std::string& from, const std::string& to);
    void Delete(const std::string& name);
    // New settings, and a new layout only when it numbers the same pictures
    // (only factors change) or nothing was recorded yet; `note` goes into
    // the history.
    void ChangeSettings(const std::string& name, const TAlbumSettings& settings,
                        const std::optional<TAlbumLayout>& layout, const std::string& note);

    TAlbum Load(const std::string& name);

    // A packet opened: at most PacketSize pictures, each gains one copy;
    // it costs the album's packet price of now, for good.
    TPacketOutcome RecordPacket(const std::string& name, const std::vector<std::int32_t>& pictures);
    // Pictures got otherwise; an order adds its cost (count * order price + fee).
    void AddPictures(const std::string& name, const std::vector<std::int32_t>& pictures, TSource source);
    // Pictures given away; refused for a picture without a copy to give.
    void GivePictures(const std::string& name, const std::vector<std::int32_t>& pictures);
    // A swap that took place: one step. `origin` fingerprints the friend's
    // list it was read from (FriendListOrigin); while a swap from the same
    // list is in effect, another is refused with ESwapListApplied unless
    // `again`.
    void ApplySwap(const std::string& name, const std::vector<std::int32_t>& got,
                   const std::vector<std::int32_t>& gave, const std::string& origin = {}, bool again = false);
    // The swap in effect (not undone) that was read from the list `origin`.
    std::optional<TStep> SwapFromList(const std::string& name, const std::string& origin);

    // A swap meet: every album's swap (where it got or gave anything) as one
    // swap step of that album, all in one transaction. Refused whole, with
    // nothing written, when an album is unknown, its copies are no longer
    // those the meet saw (changed meanwhile), or a swap does not fit.
    void ApplySwaps(const std::vector<TAlbumSwap>& swaps);

    // Reverses the latest step in effect, whatever it is (a packet, a
    // swap, a change of settings or layout, a redo); repeats the last one
    // undone. Refused when there is nothing to undo or redo, or when the
    // counts would turn negative. Returns the new step.
    TStep Undo(const std::string& name);
    TStep Redo(const std::string& name);
    // The step that Undo would reverse (for a redo: the step it repeated)
    // and the one Redo would repeat; none when there is nothing.
    std::optional<TStep> NextUndo(const std::string& name);
    std::optional<TStep> NextRedo(const std::string& name);

    std::vector<TStep> History(const std::string& name);
    // The history with all each step carries (ids, settings states, the
    // list a swap was read from), as the replay and the merge take it.
    std::vector<THistoryStep> Steps(const std::string& name);
    // The packets opened and not undone, oldest first.
    std::vector<std::vector<std::int32_t>> PacketLog(const std::string& name);

    // The album as JSON (format version, settings, layout, counts, history
    // and packet log) for a backup or another computer; Import takes such
    // a text and adds only what is not there yet. With `asName`, the
    // album is taken as someone else's, under that name beside one's own
    // (see album_transfer.h).
    std::string Export(const std::string& name);
    TImportOutcome Import(const std::string& json, const std::optional<std::string>& asName = std::nullopt);

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl_;
};
