// TPictureCellDelegate: paints the album grid's rows, a picture as a small
// cell with its code (missing: pale, glued: green, double: orange with its
// spare count "+2"), a section's heading across the whole width with a
// progress bar. Sizes follow the font, so the grid scales with the
// screen's resolution.
#pragma once

#include <QStyledItemDelegate>

class QListView;

class TPictureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TPictureCellDelegate(QListView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintHeading(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QListView& View_;
};
