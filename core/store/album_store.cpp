/*
 * Runs each operation on an album as one Read or Write of the database and looks the album up by
 * name inside it, so no album state is kept between calls. Recording follows one path: fetch the
 * row, check the input against it, build a step with NewStep and hand it to TAlbumRows::Append,
 * which also updates counts and sums. Undo, redo and the questions about them first replay the
 * stored steps. Rename and Delete change the album's row without recording a step.
 */
#include "core/store/album_store.h"

#include "core/album/album_history.h"
#include "core/store/album_checks.h"
#include "core/store/album_rows.h"
#include "core/store/album_transfer.h"
#include "core/album/settings_state.h"
#include "core/store/step_record.h"
#include "core/store/store_database.h"
#include "core/store/store_file.h"

#include <algorithm>

namespace {

// Gives the step its identity and time but no Seq; Append assigns that from the album's last step.
TStepRecord NewStep(TStepKind kind)
{
    TStepRecord step;
    step.Uid = NewUid();
    step.Kind = kind;
    step.Time = UtcNow();
    return step;
}

// `step` with the id and time of `stamped`.
THistoryStep WithIdAndTime(THistoryStep step, const THistoryStep& stamped)
{
    step.Uid = stamped.Uid;
    step.Time = stamped.Time;
    return step;
}

// The fee is due once per order, not per picture: 3 pictures at 0.20 with a fee of 1.50 cost 3 *
// 0.20 + 1.50 = 2.10. A price or fee that is not set counts as 0.
double OrderCost(const TAlbumSettings& settings, std::size_t count)
{
    return static_cast<double>(count) * settings.OrderPrice.value_or(0) + settings.OrderFee.value_or(0);
}

}  // namespace

// Keeps the open database with its row access, and the two ways of appending that several methods
// share: AppendReversal for Undo and Redo, AppendSwap for ApplySwap and ApplySwaps. Both read
// before they append, so they have to run inside the caller's Write.
struct TAlbumStore::TImpl {
    TImpl(const std::string& path, const TStoreOptions& options) : Database(path, options), Rows(Database.Db()) {}

    // Appends the undo or redo that the album's replayed history takes
    // next (`Reversal`), stamped as a new step, after the checks.
    TStep AppendReversal(const TAlbumRow& album, TStepKind kind)
    {
        const TAlbumHistory history = Rows.Replay(album);
        // An empty result means there is nothing left to take back or to repeat.
        const auto reversal = kind == TStepKind::Undo ? history.UndoStep() : history.RedoStep();
        if (!reversal)
            throw EStoreRefused(kind == TStepKind::Undo
                                    ? "Im Album „" + album.Name + "“ gibt es nichts rückgängig zu machen"
                                    : "Im Album „" + album.Name + "“ gibt es nichts zu wiederholen");
        TStepRecord step = NewStep(kind);
        // Assigning through the base reference replaces only the THistoryStep part. The new id and
        // time are copied from `step` into the reversal before the assignment overwrites them, so
        // the reversal is stored under its own identity.
        static_cast<THistoryStep&>(step) = WithIdAndTime(*reversal, step);
        // Checked here as well because this refusal names the picture that is short, while the one
        // in Append names only the album.
        CheckCopiesSuffice(Rows, album, step.Added, step.Removed);
        Rows.Append(album, step);
        return step.ToStep();
    }

    // Appends a swap step to `album` after the checks.
    void AppendSwap(const TAlbumRow& album, const std::vector<std::int32_t>& got,
                    const std::vector<std::int32_t>& gave, const std::string& origin = {})
    {
        CheckPictures(album, got, "Die Liste der eingetauschten Bilder");
        CheckPictures(album, gave, "Die Liste der weggetauschten Bilder");
        // The empty list means that pictures received in this swap do not cover those given away:
        // with no copy of picture 7, getting one and giving one is refused.
        CheckCopiesSuffice(Rows, album, {}, gave);
        TStepRecord step = NewStep(TStepKind::Swap);
        step.Added = got;
        step.Removed = gave;
        step.Source = TSource::Swap;
        step.Origin = origin;
        Rows.Append(album, step);
    }

    // Declared before Rows, which holds a reference to this database's connection: members are
    // built in this order and destroyed in reverse.
    TStoreDatabase Database;
    TAlbumRows Rows;
};

TAlbumStore::TAlbumStore(const std::string& path) : TAlbumStore(path, TStoreOptions{}) {}

TAlbumStore::TAlbumStore(const std::string& path, const TStoreOptions& options)
    : Impl_(std::make_unique<TImpl>(path, options))
{
}

// Defined here because std::unique_ptr needs the complete TImpl to delete it.
TAlbumStore::~TAlbumStore() = default;

std::string TAlbumStore::DefaultPath()
{
    return DefaultStorePath();
}

const std::string& TAlbumStore::Path() const
{
    return Impl_->Database.Path();
}

std::int64_t TAlbumStore::OthersChangeMark()
{
    // SQLite changes this value when another connection commits, but not for commits of this one.
    // A single value says nothing; only a difference between two calls on the same store does.
    return Impl_->Database.Db().QueryInt("PRAGMA data_version");
}

std::vector<TAlbumSummary> TAlbumStore::List()
{
    return Impl_->Database.Read([&] {
        std::vector<TAlbumSummary> summaries;
        auto& db = Impl_->Database.Db();
        for (const auto& album : Impl_->Rows.All()) {
            // Rows whose count has dropped to 0 are left out, since they would pass for owned
            // pictures and subtract a double. Counts of 1, 3 and 0 give 2 pictures owned and 0 + 2
            // = 2 doubles; in an album of 5 pictures 3 are missing. Without any row sum() is NULL,
            // hence the coalesce.
            TStatementUse use(db.Prepare(
                "SELECT count(*), coalesce(sum(count - 1), 0) FROM copies WHERE album_id = ? AND count > 0"));
            use->Bind(1, album.Id).Step();
            TAlbumSummary summary;
            summary.Name = album.Name;
            summary.Pictures = album.Pictures;
            summary.Missing = album.Pictures - static_cast<std::int32_t>(use->Int(0));
            summary.Doubles = use->Int(1);
            summary.Packets = album.Packets;
            summary.Spent = album.PacketCost + album.OrderedCost;
            summaries.push_back(summary);
        }
        return summaries;
    });
}

void TAlbumStore::Create(const std::string& name, const TAlbumLayout& layout, const TAlbumSettings& settings)
{
    // Name and settings are judged from the arguments alone, so bad input is refused before the
    // database is touched.
    CheckAlbumName(name);
    CheckSettings(settings, layout.PictureCount());
    Impl_->Database.Write([&] {
        if (Impl_->Rows.FindByName(name))
            throw EStoreRefused("Ein Album „" + name + "“ gibt es schon");
        TAlbumRow album;
        album.Uid = NewUid();
        album.Name = name;
        album.LayoutText = layout.Text();
        album.Pictures = layout.PictureCount();
        album.Settings = settings;
        // Append stores the step under this id, so the album's row has to exist first.
        album.Id = Impl_->Rows.Insert(album);
        TStepRecord step = NewStep(TStepKind::Create);
        // The layout goes into the note and SettingsAfter is not filled, so Append leaves the row
        // just inserted as it is.
        step.Note = album.LayoutText;
        Impl_->Rows.Append(album, step);
    });
}

void TAlbumStore::Rename(const std::string& from, const std::string& to)
{
    CheckAlbumName(to);
    Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(from);
        // Comes after Get, so an unknown album is refused even when both names are equal, and
        // before the look-up of `to`, which would find the album itself and report it as taken.
        if (from == to)
            return;
        if (Impl_->Rows.FindByName(to))
            throw EStoreRefused("Ein Album „" + to + "“ gibt es schon");
        Impl_->Rows.Rename(album.Id, to);
    });
}

void TAlbumStore::Delete(const std::string& name)
{
    // Going through Get makes an unknown name a refusal; a plain DELETE would quietly remove
    // nothing.
    Impl_->Database.Write([&] { Impl_->Rows.Remove(Impl_->Rows.Get(name).Id); });
}

void TAlbumStore::ChangeSettings(const std::string& name, const TAlbumSettings& settings,
                                 const std::optional<TAlbumLayout>& layout, const std::string& note)
{
    Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(name);
        // Both states hold settings and layout together, so the step carries all that is needed to
        // go either way.
        const TSettingsState before{album.Settings, album.LayoutText};
        TSettingsState after{settings, album.LayoutText};
        std::int32_t pictures = album.Pictures;
        if (layout) {
            // A layout with the same pictures is accepted at any time. One with other pictures
            // would give recorded numbers a new meaning, so it is taken only while nothing is
            // recorded.
            const bool samePictures = TAlbumLayout::Parse(album.LayoutText).SamePictures(*layout);
            if (!samePictures && Impl_->Rows.HasRecorded(album.Id))
                throw EStoreRefused("Das Album „" + name +
                                    "“ hat schon Einträge; seine Einteilung kann sich nur noch in den Faktoren und Namen ändern");
            after.LayoutText = layout->Text();
            pictures = layout->PictureCount();
        }
        // Checked against the pictures of the new layout where one is given: a packet size of 5 is
        // refused together with a layout of 4 pictures, even if the old one had 100.
        CheckSettings(settings, pictures);
        TStepRecord step = NewStep(TStepKind::Settings);
        step.Note = note;
        // The album's row is not written here. Append reads SettingsAfter back from its text and
        // applies it, the same way it does for any step that carries one.
        step.SettingsBefore = SettingsStateText(before);
        step.SettingsAfter = SettingsStateText(after);
        Impl_->Rows.Append(album, step);
    });
}

TAlbum TAlbumStore::Load(const std::string& name)
{
    return Impl_->Database.Read([&] {
        const TAlbumRow row = Impl_->Rows.Get(name);
        TAlbum album;
        album.Name = row.Name;
        album.Layout = TAlbumLayout::Parse(row.LayoutText);
        album.Settings = row.Settings;
        // One count per picture, with 0 for those never received.
        album.Copies = Impl_->Rows.Copies(row);
        album.Packets = row.Packets;
        album.PacketCost = row.PacketCost;
        album.OrderedCost = row.OrderedCost;
        return album;
    });
}

TPacketOutcome TAlbumStore::RecordPacket(const std::string& name, const std::vector<std::int32_t>& pictures)
{
    return Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(name);
        CheckPictures(album, pictures, "Die Tüte");
        // Only the upper limit is checked, so a packet may be entered with fewer pictures than its
        // size; an empty one was refused above.
        if (pictures.size() > static_cast<std::size_t>(album.Settings.PacketSize))
            throw EStoreRefused("Eine Tüte des Albums „" + name + "“ hat höchstens " +
                                std::to_string(album.Settings.PacketSize) + " Bilder, eingegeben sind " +
                                std::to_string(pictures.size()));
        // The outcome has to be worked out before Append, which raises the counts and would make
        // every picture look owned.
        TPacketOutcome outcome;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Searches only the entries before this one. For the packet 4, 4, 9 in an album that
            // has 9 but not 4, the first 4 is new, the second 4 is a double because it was seen in
            // the packet, and 9 is a double because a copy exists.
            const bool seenInPacket = std::find(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(i),
                                                pictures[i]) != pictures.begin() + static_cast<std::ptrdiff_t>(i);
            if (!seenInPacket && Impl_->Rows.CopiesOf(album.Id, pictures[i]) == 0)
                outcome.New.push_back(pictures[i]);
            else
                outcome.Doubles.push_back(pictures[i]);
        }
        TStepRecord step = NewStep(TStepKind::Packet);
        step.Added = pictures;
        step.PacketDelta = 1;
        // Today's price is kept in the step, so a later change of the price leaves the money
        // already spent as it was.
        step.Cost = album.Settings.PacketPrice.value_or(0);
        Impl_->Rows.Append(album, step);
        return outcome;
    });
}

void TAlbumStore::AddPictures(const std::string& name, const std::vector<std::int32_t>& pictures, TSource source)
{
    Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(name);
        CheckPictures(album, pictures, "Die Liste der erhaltenen Bilder");
        TStepRecord step = NewStep(TStepKind::Add);
        step.Added = pictures;
        step.Source = source;
        // Only an order is charged. The length of the list counts, so a picture ordered twice is
        // paid twice.
        if (source == TSource::Order)
            step.Cost = OrderCost(album.Settings, pictures.size());
        Impl_->Rows.Append(album, step);
    });
}

void TAlbumStore::GivePictures(const std::string& name, const std::vector<std::int32_t>& pictures)
{
    Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(name);
        CheckPictures(album, pictures, "Die Liste der abgegebenen Bilder");
        // Copies are counted over the whole list: giving the same picture twice needs two of them.
        CheckCopiesSuffice(Impl_->Rows, album, {}, pictures);
        TStepRecord step = NewStep(TStepKind::Give);
        step.Removed = pictures;
        Impl_->Rows.Append(album, step);
    });
}

void TAlbumStore::ApplySwap(const std::string& name, const std::vector<std::int32_t>& got,
                            const std::vector<std::int32_t>& gave, const std::string& origin, bool again)
{
    Impl_->Database.Write([&] {
        const TAlbumRow album = Impl_->Rows.Get(name);
        // A list without an origin cannot be recognised again, and `again` is the caller's consent
        // to enter it once more; both skip the replay. Otherwise the refusal carries the number
        // and time of the earlier step, so the caller can show it.
        if (!origin.empty() && !again) {
            if (const auto earlier = Impl_->Rows.Replay(album).SwapInEffectFrom(origin))
                throw ESwapListApplied("Diese Liste ist im Album „" + name + "“ schon eingetragen: Schritt "
                                           + std::to_string(earlier->Seq),
                                       earlier->Seq, earlier->Time);
        }
        Impl_->AppendSwap(album, got, gave, origin);
    });
}

std::optional<TStep> TAlbumStore::SwapFromList(const std::string& name, const std::string& origin)
{
    return Impl_->Database.Read([&]() -> std::optional<TStep> {
        const auto earlier = Impl_->Rows.Replay(Impl_->Rows.Get(name)).SwapInEffectFrom(origin);
        if (!earlier)
            return std::nullopt;
        return earlier->ToStep();
    });
}

void TAlbumStore::ApplySwaps(const std::vector<TAlbumSwap>& swaps)
{
    Impl_->Database.Write([&] {
        // Each album is compared right before its own step, so an album
        // named twice finds its copies changed by its first step.
        for (const TAlbumSwap& swap : swaps) {
            const TAlbumRow album = Impl_->Rows.Get(swap.Album);
            // Compares the counts of all pictures with those the caller calculated from. A layout
            // with another number of pictures makes the lists differ in length and is noticed too.
            if (Impl_->Rows.Copies(album) != swap.CopiesSeen)
                throw EStoreRefused("Das Album „" + swap.Album +
                                    "“ wurde inzwischen geändert; das Tauschtreffen ist nicht eingetragen, "
                                    "bitte neu berechnen");
            // An album with nothing to swap is still compared above but gets no step.
            if (!swap.Got.empty() || !swap.Gave.empty())
                Impl_->AppendSwap(album, swap.Got, swap.Gave);
        }
    });
}

TStep TAlbumStore::Undo(const std::string& name)
{
    // Look-up, replay and append share one Write, so the reversal is derived from the same history
    // it is appended to.
    return Impl_->Database.Write([&] { return Impl_->AppendReversal(Impl_->Rows.Get(name), TStepKind::Undo); });
}

TStep TAlbumStore::Redo(const std::string& name)
{
    return Impl_->Database.Write([&] { return Impl_->AppendReversal(Impl_->Rows.Get(name), TStepKind::Redo); });
}

std::optional<TStep> TAlbumStore::NextUndo(const std::string& name)
{
    return Impl_->Database.Read([&]() -> std::optional<TStep> {
        // Only looks and appends nothing; a later Undo replays the steps again and decides anew.
        const auto step = Impl_->Rows.Replay(Impl_->Rows.Get(name)).NextUndo();
        return step ? std::optional<TStep>(step->ToStep()) : std::nullopt;
    });
}

std::optional<TStep> TAlbumStore::NextRedo(const std::string& name)
{
    return Impl_->Database.Read([&]() -> std::optional<TStep> {
        const auto step = Impl_->Rows.Replay(Impl_->Rows.Get(name)).NextRedo();
        return step ? std::optional<TStep>(step->ToStep()) : std::nullopt;
    });
}

std::vector<TStep> TAlbumStore::History(const std::string& name)
{
    return Impl_->Database.Read([&] {
        std::vector<TStep> history;
        // Lists the stored steps without a replay, so undone steps and the undos themselves both
        // appear, in the order of seq.
        for (const auto& record : Impl_->Rows.Steps(Impl_->Rows.Get(name).Id))
            history.push_back(record.ToStep());
        return history;
    });
}

std::vector<THistoryStep> TAlbumStore::Steps(const std::string& name)
{
    return Impl_->Database.Read([&] {
        std::vector<THistoryStep> steps;
        // Copying a record into a THistoryStep keeps only that base part and drops what
        // TStepRecord adds to it.
        for (const auto& record : Impl_->Rows.Steps(Impl_->Rows.Get(name).Id))
            steps.push_back(record);
        return steps;
    });
}

std::vector<std::vector<std::int32_t>> TAlbumStore::PacketLog(const std::string& name)
{
    // Taken from the replayed history and not from the packet rows, which stay in the database
    // even after an undo.
    return Impl_->Database.Read([&] { return Impl_->Rows.Replay(Impl_->Rows.Get(name)).PacketLog(); });
}

std::string TAlbumStore::Export(const std::string& name)
{
    return Impl_->Database.Read([&] { return ExportJson(Impl_->Rows, Impl_->Rows.Get(name)); });
}

TImportOutcome TAlbumStore::Import(const std::string& json, const std::optional<std::string>& asName)
{
    // ImportJson works on the same rows object, so its reading and appending all happen within
    // this one Write.
    return Impl_->Database.Write([&] { return ImportJson(Impl_->Rows, json, asName); });
}
