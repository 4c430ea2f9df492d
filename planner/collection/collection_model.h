// TCollectionModel: the collector's albums as the window's pages see them.
//
// It owns the open album store and the current album, and is the pages'
// only way to the core: every change goes through it, is written to the
// store as one step, and is announced by a signal once the album has been
// read back, so every page shows the same state. Methods that change
// something throw the store's and the collection's errors (German
// messages); the pages catch them at their slot boundary.
//
// Without an open store (the database could not be opened) every album
// method refuses with a German message; the planning page works anyway.
#pragma once

#include "core/store/album_store.h"
#include "core/swapmeet/swap_meet.h"
#include "core/album/step_text.h"

#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TCollectionModel : public QObject {
    Q_OBJECT

public:
    explicit TCollectionModel(QObject* parent = nullptr);
    ~TCollectionModel() override;

    // The file named by SAMMELBILDER_DB, else the store's default file.
    static QString DefaultDatabasePath();
    // Opens (or creates) a database; throws EStoreError for a file that
    // cannot be used, leaving the store open before untouched.
    void OpenDatabase(const QString& path);
    bool HasStore() const { return Store_ != nullptr; }
    QString DatabasePath() const;
    TAlbumStore& Store();

    QStringList AlbumNames();
    std::vector<TAlbumSummary> Summaries();

    // The current album; empty name when there is none.
    bool HasAlbum() const { return Album_.has_value(); }
    const TAlbum& Album() const;
    QString AlbumName() const;
    // Makes `name` current (empty: none).
    void SelectAlbum(const QString& name);

    void CreateAlbum(const QString& name, const TAlbumLayout& layout, const TAlbumSettings& settings);
    void RenameAlbum(const QString& to);
    void DeleteAlbum();
    void ChangeSettings(const TAlbumSettings& settings, const std::optional<TAlbumLayout>& layout);

    // The steps: each changes the current album.
    TPacketOutcome RecordPacket(const std::vector<std::int32_t>& pictures);
    void AddPicture(std::int32_t picture);
    void GivePicture(std::int32_t picture);
    // A swap read from a friend's list (`origin`, FriendListOrigin): refused
    // with ESwapListApplied while a swap from the same list is in effect,
    // unless `again`.
    void ApplySwap(const std::vector<std::int32_t>& got, const std::vector<std::int32_t>& gave,
                   const std::string& origin = {}, bool again = false);
    // A swap meet that took place: the swaps of the participants that are
    // albums of the database (`albums[p]`, empty for lists), one step in
    // each album, the whole meet in one transaction that refuses it when an
    // album changed since it was arranged. Returns the albums that recorded
    // a step.
    std::vector<std::string> RecordSwapMeet(const TSwapMeetInput& input, const TSwapMeetResult& result,
                                            const std::vector<std::string>& albums);
    // Undo and redo what the store holds now, whoever wrote it; they
    // return the reversed or repeated step in words.
    QString Undo();
    QString Redo();
    // What Undo and Redo would do, in words; empty when there is nothing.
    // As of the last Refresh or change made here.
    QString UndoText() const { return UndoText_; }
    QString RedoText() const { return RedoText_; }
    // Reads the current album and what undo and redo would take next back
    // from the store when another process (or another connection) wrote to
    // it since, and announces what changed. Called every second and before
    // the Edit menu shows; a store that is busy or gone is left for the
    // next time.
    void Refresh();

    std::vector<std::vector<std::int32_t>> PacketLog();

signals:
    // The list of albums changed (created, renamed, deleted, database).
    void AlbumsChanged();
    // Another album became current (or none).
    void CurrentAlbumChanged();
    // The current album's counts or settings changed; `pictures` are the
    // pictures whose copies changed (empty: possibly all of them).
    void AlbumChanged(const std::vector<std::int32_t>& pictures);
    // UndoText or RedoText changed.
    void UndoStateChanged();

private:
    void RequireAlbum() const;
    // Reads the current album back after a step and announces it.
    void Reload(const std::vector<std::int32_t>& touched);
    // Reads the album back after an undo or redo.
    void Reverse(const TStep& step);
    // Asks the store what Undo and Redo would take next and tells it.
    void UpdateUndoTexts();

    std::unique_ptr<TAlbumStore> Store_;
    std::int64_t SeenChangeMark_ = 0;
    QStringList KnownNames_;
    std::optional<TAlbum> Album_;
    QString UndoText_;
    QString RedoText_;
    QTimer* Watch_ = nullptr;
};
