/*
 * Maps album and step rows to structs and back. Reading goes through the two column lists and
 * AlbumFrom or StepFrom; a new step goes through Append, which stores the step, then applies its
 * settings, then its copies and last its packet and money sums. The counts and sums are thus a
 * running result kept beside the steps, while Replay works from the steps themselves. Append and
 * ClearHistory issue several statements that only make sense together, so a failure halfway has to
 * undo the whole transaction.
 */
#include "core/store/album_rows.h"

#include "core/album/settings_state.h"
#include "core/text/closest_name.h"
#include "core/text/excerpt.h"

#include <algorithm>
#include <map>

namespace {

// AlbumFrom reads these columns by position, so a column added or moved here must be added or
// moved there too. The trailing space lets a WHERE or ORDER BY be appended directly.
const std::string AlbumColumns =
    "SELECT id, uid, name, layout, pictures, packet_size, packet_price, order_price, order_fee, order_cap, budget, "
    "packets, ordered_cost, packet_cost FROM albums ";
// The order is tied to the indexes in StepFrom. The album's id is not selected, because Steps
// already filters by it.
const std::string StepColumns =
    "SELECT id, seq, uid, kind, time, added, removed, source, packet_delta, cost, target, note, settings_before, "
    "settings_after, origin FROM steps ";

// The statement must stand on a row, that is, Step must just have returned true.
TAlbumRow AlbumFrom(const TSqliteStatement& row)
{
    TAlbumRow album;
    album.Id = row.Int(0);
    album.Uid = row.Text(1);
    album.Name = row.Text(2);
    album.LayoutText = row.Text(3);
    album.Pictures = static_cast<std::int32_t>(row.Int(4));
    album.Settings.PacketSize = static_cast<std::int32_t>(row.Int(5));
    album.Settings.PacketPrice = row.OptionalReal(6);
    album.Settings.OrderPrice = row.OptionalReal(7);
    album.Settings.OrderFee = row.OptionalReal(8);
    // The cap is read as a 64-bit optional and narrowed only when present, so NULL stays "no cap"
    // and does not turn into a cap of 0.
    if (const auto cap = row.OptionalInt(9))
        album.Settings.OrderCap = static_cast<std::int32_t>(*cap);
    album.Settings.Budget = row.OptionalReal(10);
    album.Packets = row.Int(11);
    album.OrderedCost = row.Real(12);
    album.PacketCost = row.Real(13);
    return album;
}

TStepRecord StepFrom(const TSqliteStatement& row)
{
    TStepRecord step;
    step.RowId = row.Int(0);
    step.Seq = row.Int(1);
    step.Uid = row.Text(2);
    step.Kind = KindFromName(row.Text(3));
    step.Time = row.Text(4);
    step.Added = PictureListFromText(row.Text(5));
    step.Removed = PictureListFromText(row.Text(6));
    // NULL means a step without a source; Append writes it by leaving that parameter unbound.
    if (!row.IsNull(7))
        step.Source = SourceFromName(row.Text(7));
    step.PacketDelta = static_cast<std::int32_t>(row.Int(8));
    step.Cost = row.Real(9);
    step.Target = row.OptionalInt(10);
    step.Note = row.Text(11);
    step.SettingsBefore = row.Text(12);
    step.SettingsAfter = row.Text(13);
    step.Origin = row.Text(14);
    return step;
}

[[noreturn]] void RefuseOutOfOrder(const TAlbumRow& album)
{
    throw EStoreRefused("Die Schritte für das Album „" + album.Name + "“ passen nicht zu seiner Geschichte");
}

}  // namespace

// Returns the first match or nothing. `where` becomes part of the SQL text, so it has to be a
// fixed clause with one placeholder; only `key` is bound as a value.
std::optional<TAlbumRow> TAlbumRows::FindAlbum(const std::string& where, const std::string& key)
{
    TStatementUse use(Db_.Prepare(AlbumColumns + where));
    use->Bind(1, key);
    if (!use->Step())
        return std::nullopt;
    return AlbumFrom(*use);
}

std::optional<TAlbumRow> TAlbumRows::FindByName(const std::string& name)
{
    return FindAlbum("WHERE name = ?", name);
}

std::optional<TAlbumRow> TAlbumRows::FindByUid(const std::string& uid)
{
    return FindAlbum("WHERE uid = ?", uid);
}

TAlbumRow TAlbumRows::Get(const std::string& name)
{
    if (auto album = FindByName(name))
        return *album;
    // The names are gathered only once the look-up has failed, to suggest the closest one in the
    // message.
    std::vector<std::string> names;
    for (const TAlbumRow& album : All())
        names.push_back(album.Name);
    std::string message = "Es gibt kein Album „" + Excerpt(name) + "“";
    if (const auto closest = ClosestName(name, names))
        message += ". Meintest du „" + Excerpt(*closest) + "“?";
    throw EStoreRefused(message);
}

std::vector<TAlbumRow> TAlbumRows::All()
{
    TStatementUse use(Db_.Prepare(AlbumColumns + "ORDER BY name"));
    std::vector<TAlbumRow> albums;
    while (use->Step())
        albums.push_back(AlbumFrom(*use));
    return albums;
}

std::int64_t TAlbumRows::Insert(const TAlbumRow& album)
{
    TStatementUse use(Db_.Prepare(
        "INSERT INTO albums (uid, name, layout, pictures, packet_size, packet_price, order_price, order_fee, "
        "order_cap, budget) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    use->Bind(1, album.Uid).Bind(2, album.Name).Bind(3, album.LayoutText).Bind(4, std::int64_t{album.Pictures});
    use->Bind(5, std::int64_t{album.Settings.PacketSize}).Bind(6, album.Settings.PacketPrice);
    use->Bind(7, album.Settings.OrderPrice).Bind(8, album.Settings.OrderFee);
    // Without a cap, parameter 9 stays unbound, which SQLite reads as NULL. This relies on no
    // binding being left over from an earlier use of the statement.
    if (album.Settings.OrderCap)
        use->Bind(9, std::int64_t{*album.Settings.OrderCap});
    use->Bind(10, album.Settings.Budget).Run();
    // SQLite keeps only the latest row id of the connection, so it is read before anything else is
    // inserted.
    return sqlite3_last_insert_rowid(Db_.Handle());
}

void TAlbumRows::Rename(std::int64_t album, const std::string& name)
{
    TStatementUse use(Db_.Prepare("UPDATE albums SET name = ? WHERE id = ?"));
    use->Bind(1, name).Bind(2, album).Run();
}

// Writes neither the name nor the packet count and the money. A row read before those changed can
// therefore be passed in without setting them back.
void TAlbumRows::Update(const TAlbumRow& album)
{
    TStatementUse use(Db_.Prepare(
        "UPDATE albums SET layout = ?, pictures = ?, packet_size = ?, packet_price = ?, order_price = ?, "
        "order_fee = ?, order_cap = ?, budget = ? WHERE id = ?"));
    use->Bind(1, album.LayoutText).Bind(2, std::int64_t{album.Pictures});
    use->Bind(3, std::int64_t{album.Settings.PacketSize}).Bind(4, album.Settings.PacketPrice);
    use->Bind(5, album.Settings.OrderPrice).Bind(6, album.Settings.OrderFee);
    if (album.Settings.OrderCap)
        use->Bind(7, std::int64_t{*album.Settings.OrderCap});
    use->Bind(8, album.Settings.Budget).Bind(9, album.Id).Run();
}

void TAlbumRows::Remove(std::int64_t album)
{
    TStatementUse use(Db_.Prepare("DELETE FROM albums WHERE id = ?"));
    use->Bind(1, album).Run();
}

std::vector<std::int32_t> TAlbumRows::Copies(const TAlbumRow& album)
{
    // Pictures without a row keep the 0 they start with, so the result has one entry for each
    // picture of the album.
    std::vector<std::int32_t> copies(static_cast<std::size_t>(album.Pictures), 0);
    TStatementUse use(Db_.Prepare("SELECT picture, count FROM copies WHERE album_id = ?"));
    use->Bind(1, album.Id);
    while (use->Step()) {
        const auto picture = use->Int(0);
        // The number is checked while still 64 bits wide and before it serves as an index, so a
        // stray row raises an error and cannot write outside the vector.
        if (picture < 0 || picture >= album.Pictures)
            throw EStoreError("Die Zählung des Albums „" + album.Name + "“ in der Datenbank ist beschädigt");
        copies[static_cast<std::size_t>(picture)] = static_cast<std::int32_t>(use->Int(1));
    }
    return copies;
}

std::int32_t TAlbumRows::CopiesOf(std::int64_t album, std::int32_t picture)
{
    TStatementUse use(Db_.Prepare("SELECT count FROM copies WHERE album_id = ? AND picture = ?"));
    use->Bind(1, album).Bind(2, std::int64_t{picture});
    return use->Step() ? static_cast<std::int32_t>(use->Int(0)) : 0;
}

std::optional<std::int32_t> TAlbumRows::FirstShort(std::int64_t album, const std::vector<std::int32_t>& added,
                                                   const std::vector<std::int32_t>& removed)
{
    // Works on the net change of the whole step, so a picture added and removed in the same step
    // balances out. With 1 copy, one added and two removed, the change is -1 and 1 - 1 = 0 is
    // still enough; with no copy it gives -1 and the picture is returned.
    std::map<std::int32_t, std::int64_t> change;
    for (const auto picture : added)
        ++change[picture];
    for (const auto picture : removed)
        --change[picture];
    // Only removed pictures can run short, so the merely added ones need no look-up. The result is
    // the first in the order of `removed`, not the lowest number.
    for (const auto picture : removed)
        if (CopiesOf(album, picture) + change[picture] < 0)
            return picture;
    return std::nullopt;
}

std::vector<TStepRecord> TAlbumRows::Steps(std::int64_t album)
{
    TStatementUse use(Db_.Prepare(StepColumns + "WHERE album_id = ? ORDER BY seq"));
    use->Bind(1, album);
    std::vector<TStepRecord> steps;
    while (use->Step())
        steps.push_back(StepFrom(*use));
    return steps;
}

std::optional<std::int64_t> TAlbumRows::LastSeq(std::int64_t album)
{
    TStatementUse use(Db_.Prepare("SELECT max(seq) FROM steps WHERE album_id = ?"));
    use->Bind(1, album);
    // max() without GROUP BY yields one row even when the album has no steps. Its value is then
    // NULL, which becomes the empty optional.
    use->Step();
    return use->OptionalInt(0);
}

bool TAlbumRows::HasRecorded(std::int64_t album)
{
    // An undo is appended as a step of its own and deletes nothing, so an album whose only packet
    // was undone still counts as recorded.
    TStatementUse use(Db_.Prepare(
        "SELECT 1 FROM steps WHERE album_id = ? AND kind NOT IN ('create', 'settings') LIMIT 1"));
    use->Bind(1, album);
    return use->Step();
}

TAlbumHistory TAlbumRows::Replay(const TAlbumRow& album, std::int32_t pictures)
{
    // Started with today's number of pictures: a layout only ever shrank
    // while nothing was recorded, and a change that kept its settings
    // sizes the replay's counts itself.
    TAlbumHistory history(album.Name, std::max(album.Pictures, pictures));
    // Steps sorts by seq, and the replay needs that order: an undo or redo only makes sense after
    // the steps it refers to.
    for (TStepRecord& step : Steps(album.Id)) {
        try {
            history.Apply(std::move(step));
        } catch (const EStoreRefused&) {
            // The refusal is turned into EStoreError because here the stored rows do not fit, not
            // something the caller has entered.
            throw EStoreError("Die Geschichte des Albums „" + album.Name + "“ in der Datenbank ist beschädigt");
        }
    }
    return history;
}

void TAlbumRows::Append(const TAlbumRow& album, TStepRecord& step)
{
    // 0 stands for "no number yet". The first step of an album has no predecessor and gets 0 + 1 =
    // 1; a step that brings its own number keeps it.
    if (step.Seq == 0)
        step.Seq = LastSeq(album.Id).value_or(0) + 1;
    {
        TStatementUse use(Db_.Prepare(
            "INSERT INTO steps (album_id, seq, uid, kind, time, added, removed, source, packet_delta, cost, "
            "target, note, settings_before, settings_after, origin) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        use->Bind(1, album.Id).Bind(2, step.Seq).Bind(3, step.Uid).Bind(4, KindName(step.Kind));
        use->Bind(5, step.Time).Bind(6, PictureListText(step.Added)).Bind(7, PictureListText(step.Removed));
        if (step.Source)
            use->Bind(8, SourceName(*step.Source));
        use->Bind(9, std::int64_t{step.PacketDelta}).Bind(10, step.Cost).Bind(11, step.Target);
        use->Bind(12, step.Note).Bind(13, step.SettingsBefore).Bind(14, step.SettingsAfter);
        use->Bind(15, step.Origin).Run();
        // Read before the copies are inserted below, since a further insert on this connection
        // could replace the value.
        step.RowId = sqlite3_last_insert_rowid(Db_.Handle());
    }
    // Settings go first, so that the copies that follow are counted under the layout this step
    // brings.
    if (!step.SettingsAfter.empty())
        ApplySettings(album, SettingsStateFromText(step.SettingsAfter));
    // Additions come before removals, so a picture that is in both lists has a row to lower. The
    // first copy creates the row with 1, each further one adds 1, also within the same list.
    for (const auto picture : step.Added) {
        TStatementUse use(Db_.Prepare(
            "INSERT INTO copies (album_id, picture, count) VALUES (?, ?, 1) "
            "ON CONFLICT (album_id, picture) DO UPDATE SET count = count + 1"));
        use->Bind(1, album.Id).Bind(2, std::int64_t{picture}).Run();
    }
    for (const auto picture : step.Removed) {
        TStatementUse use(Db_.Prepare("UPDATE copies SET count = count - 1 WHERE album_id = ? AND picture = ?"));
        use->Bind(1, album.Id).Bind(2, std::int64_t{picture}).Run();
        // An UPDATE that finds no row succeeds without changing anything, so only the number of
        // changed rows tells that the picture was never counted. The step itself is already
        // written by now, so the caller must not commit after this refusal.
        if (sqlite3_changes(Db_.Handle()) != 1)
            RefuseOutOfOrder(album);
    }
    // Either value is enough, as a packet without a price must still be counted. A step with delta
    // 1 and cost 1.20 adds 1 packet and 1.20 to packet_cost; with delta 0 the same 1.20 goes to
    // ordered_cost.
    if (step.PacketDelta != 0 || step.Cost != 0) {
        // A packet's cost (and its undo's) is money for packets, any other an
        // order's. The sums are rounded far below a cent, so that giving
        // back what was spent leaves exactly nothing, never -0,00 €.
        const bool packet = step.PacketDelta != 0;
        TStatementUse use(Db_.Prepare(
            "UPDATE albums SET packets = packets + ?, packet_cost = round(packet_cost + ?, 9), "
            "ordered_cost = round(ordered_cost + ?, 9) WHERE id = ?"));
        use->Bind(1, std::int64_t{step.PacketDelta}).Bind(2, packet ? step.Cost : 0.0);
        use->Bind(3, packet ? 0.0 : step.Cost).Bind(4, album.Id).Run();
    }
}

void TAlbumRows::ClearHistory(std::int64_t album)
{
    // The sums have to return to 0 because Append only ever adds to them; otherwise the steps
    // written next would be counted on top of the old ones. Name, layout and settings stay.
    for (const char* const sql : {"DELETE FROM steps WHERE album_id = ?", "DELETE FROM copies WHERE album_id = ?",
                                  "UPDATE albums SET packets = 0, packet_cost = 0, ordered_cost = 0 WHERE id = ?"}) {
        TStatementUse use(Db_.Prepare(sql));
        use->Bind(1, album).Run();
    }
}

// A layout of fewer pictures drops their rows, which may only be empty:
// such a layout is taken (or taken back) only while nothing is recorded.
void TAlbumRows::ApplySettings(const TAlbumRow& album, const TSettingsState& state)
{
    // The number of pictures is derived from the layout text, so the two cannot drift apart in the
    // row.
    TAlbumRow changed = album;
    changed.Settings = state.Settings;
    changed.LayoutText = state.LayoutText;
    changed.Pictures = TAlbumLayout::Parse(state.LayoutText).PictureCount();
    {
        // Going from 100 to 80 pictures concerns the rows 80 to 99. Rows with a count of 0 do not
        // stand in the way, as they hold no copies.
        TStatementUse use(Db_.Prepare("SELECT count(*) FROM copies WHERE album_id = ? AND picture >= ? AND count > 0"));
        use->Bind(1, album.Id).Bind(2, std::int64_t{changed.Pictures}).Step();
        if (use->Int(0) > 0)
            throw EStoreRefused("Das Album „" + album.Name +
                                "“ hat schon Einträge; seine Einteilung kann sich nur noch in den Faktoren und Namen ändern");
    }
    // Empty rows past the new end have to go as well, because Copies treats a picture outside the
    // album as damage.
    TStatementUse drop(Db_.Prepare("DELETE FROM copies WHERE album_id = ? AND picture >= ?"));
    drop->Bind(1, album.Id).Bind(2, std::int64_t{changed.Pictures}).Run();
    Update(changed);
}
