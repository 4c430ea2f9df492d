/*
 * Keeps one album of the open store in memory and tells the pages when it changes. A step goes to
 * the store first, then Reload reads the album back, emits AlbumChanged and lets UpdateUndoTexts
 * ask what can be undone. Changes written by others arrive through Refresh, driven by a timer,
 * which compares the store's change mark with SeenChangeMark_. The slots of the pages read Album()
 * while a signal is being delivered, so Album_ has to be up to date before each emit. A store call
 * that throws leaves before the reload and its signals.
 */
#include "planner/collection/collection_model.h"

#include "core/store/swap_meet_record.h"

#include <algorithm>
#include <map>

namespace {

// The Edit menu names at most this many codes of a step.
constexpr std::size_t MenuCodes = 8;

}  // namespace

TCollectionModel::TCollectionModel(QObject* parent) : QObject(parent), Watch_(new QTimer(this))
{
    // Another process (the companion, a second window) may record steps
    // in the same file at any time.
    Watch_->setInterval(1000);
    connect(Watch_, &QTimer::timeout, this, [this] {
        try {
            Refresh();
        } catch (...) {
            // Busy or unreadable now: the next tick tries again, and an
            // action of the user reports what it finds.
        }
    });
    Watch_->start();
}

TCollectionModel::~TCollectionModel() = default;

QString TCollectionModel::DefaultDatabasePath()
{
    return QString::fromStdString(TAlbumStore::DefaultPath());
}

void TCollectionModel::OpenDatabase(const QString& path)
{
    // Built in a local first: when the constructor throws, Store_ and the current album are still
    // the former ones.
    auto store = std::make_unique<TAlbumStore>(path.toStdString());
    Store_ = std::move(store);
    // The mark is taken at opening, so the first Refresh does not mistake the state just opened
    // for a change.
    SeenChangeMark_ = Store_->OthersChangeMark();
    // The album belongs to the store just replaced and must be gone before the signals let the
    // pages read it.
    Album_.reset();
    emit AlbumsChanged();
    emit CurrentAlbumChanged();
    UpdateUndoTexts();
}

QString TCollectionModel::DatabasePath() const
{
    return Store_ ? QString::fromStdString(Store_->Path()) : QString();
}

TAlbumStore& TCollectionModel::Store()
{
    // Callers get an exception instead of a null store. AlbumNames and Summaries test Store_
    // themselves, as an empty list is a proper answer for them.
    if (!Store_)
        throw EStoreError("Keine Sammlung geöffnet: die Datenbank konnte nicht geöffnet werden");
    return *Store_;
}

QStringList TCollectionModel::AlbumNames()
{
    QStringList names;
    if (!Store_)
        return names;
    for (const TAlbumSummary& summary : Store_->List())
        names << QString::fromStdString(summary.Name);
    return names;
}

std::vector<TAlbumSummary> TCollectionModel::Summaries()
{
    return Store_ ? Store_->List() : std::vector<TAlbumSummary>{};
}

const TAlbum& TCollectionModel::Album() const
{
    RequireAlbum();
    return *Album_;
}

QString TCollectionModel::AlbumName() const
{
    return Album_ ? QString::fromStdString(Album_->Name) : QString();
}

void TCollectionModel::SelectAlbum(const QString& name)
{
    if (name.isEmpty())
        Album_.reset();
    else
        Album_ = Store().Load(name.toStdString());
    // Load has succeeded by now; had it thrown, the former album would still be current and no
    // signal sent.
    emit CurrentAlbumChanged();
    UpdateUndoTexts();
}

void TCollectionModel::CreateAlbum(const QString& name, const TAlbumLayout& layout, const TAlbumSettings& settings)
{
    if (name.trimmed().isEmpty())
        throw EStoreRefused("Das Album braucht einen Namen");
    // The name is trimmed for both calls: the store finds albums by name, so SelectAlbum has to
    // ask for the very text Create was given.
    Store().Create(name.trimmed().toStdString(), layout, settings);
    emit AlbumsChanged();
    SelectAlbum(name.trimmed());
}

void TCollectionModel::RenameAlbum(const QString& to)
{
    RequireAlbum();
    if (to.trimmed().isEmpty())
        throw EStoreRefused("Das Album braucht einen Namen");
    Store().Rename(Album_->Name, to.trimmed().toStdString());
    // Changed only after the store has accepted the name. Later calls address the album by
    // Album_->Name, so the two must agree.
    Album_->Name = to.trimmed().toStdString();
    emit AlbumsChanged();
    emit CurrentAlbumChanged();
}

void TCollectionModel::DeleteAlbum()
{
    RequireAlbum();
    Store().Delete(Album_->Name);
    Album_.reset();
    emit AlbumsChanged();
    emit CurrentAlbumChanged();
    UpdateUndoTexts();
}

void TCollectionModel::ChangeSettings(const TAlbumSettings& settings, const std::optional<TAlbumLayout>& layout)
{
    RequireAlbum();
    Store().ChangeSettings(Album_->Name, settings, layout, SettingsNote(layout));
    // The empty list tells listeners that any picture may have changed. CurrentAlbumChanged
    // follows because a new layout can alter codes and sections, not only counts.
    Reload({});
    emit CurrentAlbumChanged();
}

TPacketOutcome TCollectionModel::RecordPacket(const std::vector<std::int32_t>& pictures)
{
    RequireAlbum();
    TPacketOutcome outcome = Store().RecordPacket(Album_->Name, pictures);
    Reload(pictures);
    return outcome;
}

void TCollectionModel::AddPicture(std::int32_t picture)
{
    RequireAlbum();
    Store().AddPictures(Album_->Name, {picture}, TSource::Swap);
    Reload({picture});
}

void TCollectionModel::GivePicture(std::int32_t picture)
{
    RequireAlbum();
    Store().GivePictures(Album_->Name, {picture});
    Reload({picture});
}

void TCollectionModel::ApplySwap(const std::vector<std::int32_t>& got, const std::vector<std::int32_t>& gave,
                                 const std::string& origin, bool again)
{
    RequireAlbum();
    if (got.empty() && gave.empty())
        throw EStoreRefused("Es gibt nichts zu tauschen; nichts eingetragen");
    Store().ApplySwap(Album_->Name, got, gave, origin, again);
    // A picture may be on both sides; Reload sorts out the repeats. Got 4, 7 and gave 7, 2 are
    // announced as 2, 4, 7.
    std::vector<std::int32_t> touched = got;
    touched.insert(touched.end(), gave.begin(), gave.end());
    Reload(touched);
}

std::vector<std::string> TCollectionModel::RecordSwapMeet(const TSwapMeetInput& input, const TSwapMeetResult& result,
                                                          const std::vector<std::string>& albums)
{
    // The leading colons call the free function; without them the name would mean this method.
    const std::vector<std::string> recorded = ::RecordSwapMeet(Store(), input, result, albums);
    emit AlbumsChanged();
    if (!Album_)
        return recorded;
    for (std::size_t p = 0; p < albums.size() && p < result.Participants.size(); ++p) {
        // Only the current album is held in memory, so the loop looks for the participant that is
        // this album and did record a step. Steps in other albums are read when those albums are
        // selected.
        if (albums[p] != Album_->Name || std::find(recorded.begin(), recorded.end(), albums[p]) == recorded.end())
            continue;
        std::vector<std::int32_t> got, gave;
        for (const TSwapTransfer& t : result.Participants[p].Receives)
            got.push_back(t.Picture);
        for (const TSwapTransfer& t : result.Participants[p].Gives)
            gave.push_back(t.Picture);
        std::vector<std::int32_t> touched = got;
        touched.insert(touched.end(), gave.begin(), gave.end());
        Reload(touched);
        break;
    }
    return recorded;
}

QString TCollectionModel::Undo()
{
    RequireAlbum();
    Refresh();
    // Asked a second time because Refresh drops the album when it was deleted or renamed
    // elsewhere.
    RequireAlbum();
    // Copied before the step: Reverse ends up in UpdateUndoTexts, which replaces UndoText_ with
    // the text of the step before.
    const QString text = UndoText_;
    Reverse(Store().Undo(Album_->Name));
    return text;
}

QString TCollectionModel::Redo()
{
    RequireAlbum();
    Refresh();
    RequireAlbum();
    const QString text = RedoText_;
    Reverse(Store().Redo(Album_->Name));
    return text;
}

void TCollectionModel::Refresh()
{
    if (!Store_)
        return;
    const std::int64_t mark = Store_->OthersChangeMark();
    // The usual case on a tick: nobody else has written, and neither the list nor the album is
    // loaded.
    if (mark == SeenChangeMark_)
        return;
    SeenChangeMark_ = mark;
    if (const QStringList names = AlbumNames(); names != KnownNames_) {
        KnownNames_ = names;
        emit AlbumsChanged();
    }
    if (!Album_)
        return;
    // Loaded beside the current album, since the comparison below needs the old and the new state
    // together.
    std::optional<TAlbum> album;
    try {
        album = Store_->Load(Album_->Name);
    } catch (const EStoreRefused&) {
        // Deleted or renamed elsewhere: no album is current any more.
        Album_.reset();
        emit CurrentAlbumChanged();
        UpdateUndoTexts();
        return;
    }
    const bool settingsChanged = album->Layout.Text() != Album_->Layout.Text() ||
                                 album->Settings.PacketSize != Album_->Settings.PacketSize ||
                                 album->Settings.PacketPrice != Album_->Settings.PacketPrice ||
                                 album->Settings.OrderPrice != Album_->Settings.OrderPrice ||
                                 album->Settings.OrderFee != Album_->Settings.OrderFee ||
                                 album->Settings.OrderCap != Album_->Settings.OrderCap ||
                                 album->Settings.Budget != Album_->Settings.Budget;
    const bool countsChanged = album->Copies != Album_->Copies || album->Packets != Album_->Packets ||
                               album->Spent() != Album_->Spent();
    Album_ = std::move(album);
    // One signal is enough: listeners of both would otherwise do their work twice. A change of
    // settings counts as the larger one, as it can bring a new layout.
    if (settingsChanged)
        emit CurrentAlbumChanged();
    else if (countsChanged)
        emit AlbumChanged({});
    // Runs even when neither counts nor settings differ, since the steps that can be undone may
    // have changed all the same.
    UpdateUndoTexts();
}

std::vector<std::vector<std::int32_t>> TCollectionModel::PacketLog()
{
    RequireAlbum();
    return Store().PacketLog(Album_->Name);
}

void TCollectionModel::RequireAlbum() const
{
    if (!Album_)
        throw EStoreRefused("Kein Album gewählt");
}

void TCollectionModel::Reload(const std::vector<std::int32_t>& touched)
{
    // Read back rather than computed here, so the pages show what the store really holds.
    Album_ = Store().Load(Album_->Name);
    std::vector<std::int32_t> pictures = touched;
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    emit AlbumChanged(pictures);
    UpdateUndoTexts();
}

void TCollectionModel::Reverse(const TStep& step)
{
    // A copy, because Reload replaces the album this text comes from.
    const std::string layout = Album_->Layout.Text();
    std::vector<std::int32_t> touched = step.Added;
    touched.insert(touched.end(), step.Removed.begin(), step.Removed.end());
    Reload(touched);
    // Undoing or redoing a change of settings changes what the pages show.
    if (touched.empty() || Album_->Layout.Text() != layout)
        emit CurrentAlbumChanged();
}

void TCollectionModel::UpdateUndoTexts()
{
    QString undo, redo;
    if (Store_ && Album_) {
        if (const auto step = Store_->NextUndo(Album_->Name))
            undo = QString::fromStdString(StepText(Album_->Layout, *step, MenuCodes));
        if (const auto step = Store_->NextRedo(Album_->Name))
            redo = QString::fromStdString(StepText(Album_->Layout, *step, MenuCodes));
    }
    // The signal makes the window set its menu texts again, so it is sent only when one of them
    // differs.
    if (undo != UndoText_ || redo != RedoText_) {
        UndoText_ = undo;
        RedoText_ = redo;
        emit UndoStateChanged();
    }
}
