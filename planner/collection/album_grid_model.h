// TAlbumGridModel: the current album as a flat list for a wrapping list
// view, one row per picture, each section opened by a heading row with
// its progress.
//
// The filter shows all pictures, the missing ones or the doubles; a
// heading is shown only above a section with a picture shown. A step that
// changes a few pictures repaints only their rows and their sections'
// headings while all pictures are shown; under a filter the rows are built
// anew (a few microseconds per picture), since pictures come and go.
#pragma once

#include "core/store/album_store.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

class TCollectionModel;

class TAlbumGridModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum TRole {
        HeadingRole = Qt::UserRole + 1,  // bool: a section's heading row
        CopiesRole,                      // int: copies held of the picture
        PictureRole,                     // int: the picture's index, -1 for a heading
        HeldRole,                        // int: a heading's pictures held
        CountRole,                       // int: a heading's pictures
        WidestCodeRole,                  // QString: the album's longest code (any row)
    };
    enum class TFilter { All, Missing, Doubles };

    explicit TAlbumGridModel(TCollectionModel& collection, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetFilter(TFilter filter);
    TFilter Filter() const { return Filter_; }
    // The row of a picture, or -1 when it is not shown.
    int RowOf(std::int32_t picture) const;

private:
    struct TRow {
        std::int32_t Picture = -1;  // -1: heading
        std::int32_t Section = 0;
    };

    void Rebuild();
    void PicturesChanged(const std::vector<std::int32_t>& pictures);
    bool Shown(std::int32_t copies) const;
    const TAlbum* Album() const;

    TCollectionModel& Collection_;
    TFilter Filter_ = TFilter::All;
    std::vector<TRow> Rows_;
    std::vector<int> RowOfPicture_;      // -1: not shown
    std::vector<int> HeadingRow_;        // per section, -1: not shown
    std::vector<std::int32_t> Held_;     // per section
    QString WidestCode_;
};
