/*
 * Flattens the current album into rows a list view can show and keeps them in step with the
 * collection. Rebuild walks the sections through the filter and fills Rows_ together with the
 * lookup tables beside it, which data, RowOf and PicturesChanged then read by picture or section
 * number. Codes, copies and section bounds are not kept in the rows but fetched from the album on
 * each request. A change in which rows exist has to go through Rebuild, since the quick way in
 * PicturesChanged relies on every row staying in its place.
 */
#include "planner/collection/album_grid_model.h"

#include "planner/collection/collection_model.h"

#include <QString>

namespace {

// "MEX 1 – MEX 20", and after the section's name where it has one:
// "Rusija (001 – 006)".
QString SectionTitle(const TAlbumLayout& layout, const TLayoutSection& section)
{
    QString codes = QString::fromStdString(layout.Code(section.Start));
    // The last picture is Start + Count - 1: a section starting at 20 with 20 pictures runs from
    // 20 to 39. A section of one picture gets its single code and no dash.
    if (section.Count() > 1)
        codes += QStringLiteral(" – ") + QString::fromStdString(layout.Code(section.Start + section.Count() - 1));
    if (section.Name.empty())
        return codes;
    // Both texts go into one arg call, which fills the places in a single pass; chained calls
    // would also replace a "%2" that is part of the section's name.
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(section.Name), codes);
}

} // namespace

TAlbumGridModel::TAlbumGridModel(TCollectionModel& collection, QObject* parent)
    : QAbstractListModel(parent), Collection_(collection)
{
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, &TAlbumGridModel::Rebuild);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, &TAlbumGridModel::PicturesChanged);
    // The signals report only later changes, so an album that is current already has to be laid
    // out here.
    Rebuild();
}

const TAlbum* TAlbumGridModel::Album() const
{
    // The result is for use at once and not to be kept: the collection replaces or drops its album
    // after steps and refreshes.
    return Collection_.HasAlbum() ? &Collection_.Album() : nullptr;
}

int TAlbumGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Rows_.size());
}

Qt::ItemFlags TAlbumGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (Rows_[static_cast<std::size_t>(index.row())].Picture < 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TAlbumGridModel::data(const QModelIndex& index, int role) const
{
    const TAlbum* album = Album();
    // Old rows can meet a missing album: the collection's DeleteAlbum drops the album and emits
    // AlbumsChanged before CurrentAlbumChanged makes this model reset.
    if (!index.isValid() || album == nullptr || index.row() >= rowCount())
        return {};
    if (role == WidestCodeRole)
        return WidestCode_;
    const TRow& row = Rows_[static_cast<std::size_t>(index.row())];
    const TAlbumLayout& layout = album->Layout;
    const TLayoutSection& section = layout.Sections()[static_cast<std::size_t>(row.Section)];
    if (row.Picture < 0) {
        // Held_ counts pictures, not copies: a section with the copies 0, 1 and 3 has 2 of 3 held.
        // Reading the stored count spares a walk over the section at each repaint.
        const std::int32_t held = Held_[static_cast<std::size_t>(row.Section)];
        switch (role) {
        case Qt::DisplayRole:
            return SectionTitle(layout, section);
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return QStringLiteral("%1: %2 von %3 eingeklebt")
                .arg(SectionTitle(layout, section)).arg(held).arg(section.Count());
        case HeadingRole: return true;
        case PictureRole: return -1;
        case HeldRole: return held;
        case CountRole: return section.Count();
        default: return {};
        }
    }
    const std::int32_t copies = album->Copies[static_cast<std::size_t>(row.Picture)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(layout.Code(row.Picture));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        const QString code = QString::fromStdString(layout.Code(row.Picture));
        if (copies == 0)
            return QStringLiteral("%1: fehlt").arg(code);
        if (copies == 1)
            return QStringLiteral("%1: eingeklebt").arg(code);
        // One copy is the glued one, so 3 copies read as "2 doppelt".
        return QStringLiteral("%1: eingeklebt, %2 doppelt").arg(code).arg(copies - 1);
    }
    case HeadingRole: return false;
    case CopiesRole: return copies;
    case PictureRole: return row.Picture;
    default: return {};
    }
}

void TAlbumGridModel::SetFilter(TFilter filter)
{
    // A reset makes the views drop their selection, so choosing the same filter again must not
    // cause one.
    if (filter == Filter_)
        return;
    Filter_ = filter;
    Rebuild();
}

int TAlbumGridModel::RowOf(std::int32_t picture) const
{
    if (picture < 0 || static_cast<std::size_t>(picture) >= RowOfPicture_.size())
        return -1;
    return RowOfPicture_[static_cast<std::size_t>(picture)];
}

bool TAlbumGridModel::Shown(std::int32_t copies) const
{
    switch (Filter_) {
    case TFilter::All: return true;
    case TFilter::Missing: return copies == 0;
    case TFilter::Doubles: return copies > 1;
    }
    // Reached only by a value outside the enumeration, which then filters nothing.
    return true;
}

void TAlbumGridModel::Rebuild()
{
    beginResetModel();
    Rows_.clear();
    RowOfPicture_.clear();
    HeadingRow_.clear();
    Held_.clear();
    WidestCode_.clear();
    if (const TAlbum* album = Album()) {
        // Every cell is as wide as the longest code needs, so the grid
        // stays even and no code is cut.
        for (std::int32_t p = 0; p < album->Layout.PictureCount(); ++p) {
            const QString code = QString::fromStdString(album->Layout.Code(p));
            if (code.size() > WidestCode_.size())
                WidestCode_ = code;
        }
        const auto& sections = album->Layout.Sections();
        RowOfPicture_.assign(album->Copies.size(), -1);
        Rows_.reserve(album->Copies.size() + sections.size());
        // Example with the filter Missing: section 0 holds pictures 0 to 2 with copies 1, 0, 2 and
        // section 1 holds pictures 3 and 4 with one copy each. Rows_ becomes the heading of
        // section 0 and picture 1, RowOfPicture_ is -1, 1, -1, -1, -1, HeadingRow_ is 0, -1 and
        // Held_ is 2, 2.
        for (std::size_t s = 0; s < sections.size(); ++s) {
            const TLayoutSection& section = sections[s];
            const auto number = static_cast<std::int32_t>(s);
            std::int32_t held = 0;
            const std::size_t heading = Rows_.size();
            Rows_.push_back({-1, number});
            for (std::int32_t p = section.Start; p < section.Start + section.Count(); ++p) {
                const std::int32_t copies = album->Copies[static_cast<std::size_t>(p)];
                // Counted before the filter is asked, so a heading tells the progress of the whole
                // section whatever is shown.
                held += copies > 0 ? 1 : 0;
                if (Shown(copies)) {
                    RowOfPicture_[static_cast<std::size_t>(p)] = static_cast<int>(Rows_.size());
                    Rows_.push_back({p, number});
                }
            }
            Held_.push_back(held);
            // Nothing followed the heading, so it is taken back. HeadingRow_ still gets an entry,
            // as it is indexed by section number.
            if (Rows_.size() == heading + 1) {
                Rows_.pop_back();
                HeadingRow_.push_back(-1);
            } else {
                HeadingRow_.push_back(static_cast<int>(heading));
            }
        }
    }
    endResetModel();
}

void TAlbumGridModel::PicturesChanged(const std::vector<std::int32_t>& pictures)
{
    const TAlbum* album = Album();
    // The quick way needs a row for each picture and a list of what changed. An empty list stands
    // for possibly all pictures, and a different size means that the layout changed and the row
    // numbers no longer fit.
    if (album == nullptr || pictures.empty() || Filter_ != TFilter::All
        || RowOfPicture_.size() != album->Copies.size()) {
        Rebuild();
        return;
    }
    // Marks collect first, so a section with several changed pictures is recounted and its heading
    // announced once.
    std::vector<bool> sectionTouched(Held_.size(), false);
    for (const std::int32_t picture : pictures) {
        const int row = RowOf(picture);
        if (row < 0)
            continue;
        const QModelIndex at = index(row);
        emit dataChanged(at, at, {Qt::DisplayRole, CopiesRole, Qt::ToolTipRole});
        sectionTouched[static_cast<std::size_t>(Rows_[static_cast<std::size_t>(row)].Section)] = true;
    }
    const auto& sections = album->Layout.Sections();
    for (std::size_t s = 0; s < sectionTouched.size(); ++s) {
        if (!sectionTouched[s])
            continue;
        // Counted anew because the signal names the pictures but not how many copies they had
        // before.
        std::int32_t held = 0;
        for (std::int32_t p = sections[s].Start; p < sections[s].Start + sections[s].Count(); ++p)
            held += album->Copies[static_cast<std::size_t>(p)] > 0 ? 1 : 0;
        Held_[s] = held;
        // With all pictures shown, a heading is missing only for a section without pictures.
        if (HeadingRow_[s] >= 0) {
            const QModelIndex at = index(HeadingRow_[s]);
            emit dataChanged(at, at, {HeldRole, Qt::ToolTipRole});
        }
    }
}
