/*
 * Draws the album grid: picture boxes coloured by the number of copies held, and section headings
 * with a progress bar. The view asks sizeHint for the room and paint for the drawing; both tell a
 * heading from a picture by HeadingRole and take their other data from the model's roles. The two
 * must agree on line heights and margins, or text is cut off.
 */
#include "planner/collection/picture_cell_delegate.h"

#include "planner/collection/album_grid_model.h"

#include <QListView>
#include <QPainter>

namespace {

// The help text describes these fills as pale, green and orange, so a new colour here may need new
// words there.
const QColor MissingFill(0xf2, 0xf2, 0xf2);
const QColor MissingText(0x80, 0x80, 0x80);
const QColor GluedFill(0xc8, 0xe6, 0xc9);
const QColor DoubleFill(0xff, 0xcc, 0x80);
const QColor Border(0xb0, 0xb0, 0xb0);
const QColor Progress(0x2e, 0x7d, 0x32);

} // namespace

// The view becomes the parent and deletes the delegate with it, so the reference kept does not
// outlive the view while that ownership stands.
TPictureCellDelegate::TPictureCellDelegate(QListView& view) : QStyledItemDelegate(&view), View_(view)
{
}

QSize TPictureCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    if (index.data(TAlbumGridModel::HeadingRole).toBool()) {
        // A heading asks for nearly the whole width of the viewport, which keeps pictures off its
        // row: a viewport of 600 pixels gives 592. Thirty average characters are the least, for a
        // very narrow window.
        const int width = std::max(metrics.averageCharWidth() * 30, View_.viewport()->width() - 8);
        return {width, metrics.height() * 2};
    }
    // Room for the album's longest code in bold (at least "FWC 29"), and
    // "+12" below it; a code longer than any collector writes is elided.
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QString widest = index.data(TAlbumGridModel::WidestCodeRole).toString();
    const int text = std::max(metrics.horizontalAdvance(QStringLiteral("MMMM00")),
                              boldMetrics.horizontalAdvance(widest) + boldMetrics.averageCharWidth());
    // The cap of 24 average characters stops one long code from widening the boxes without limit.
    // The height holds two lines of text and 6 pixels: with a 16 pixel font, 38.
    return {std::min(text, boldMetrics.averageCharWidth() * 24) + 6, metrics.height() * 2 + 6};
}

void TPictureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (index.data(TAlbumGridModel::HeadingRole).toBool()) {
        PaintHeading(*painter, option, index);
        return;
    }
    const int copies = index.data(TAlbumGridModel::CopiesRole).toInt();
    // The inset leaves a gap between neighbouring boxes. Of a height of 38 it leaves 34, which the
    // 2 pixels above the code and two lines of 16 fill exactly.
    const QRect cell = option.rect.adjusted(2, 2, -2, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option.state & QStyle::State_Selected ? QPen(option.palette.highlight(), 2) : QPen(Border));
    // No copy, one copy, and two or more are the three cases; the code is also greyed for the
    // first and bold for the others.
    painter->setBrush(copies == 0 ? MissingFill : copies == 1 ? GluedFill : DoubleFill);
    painter->drawRoundedRect(cell, 3, 3);
    painter->setPen(copies == 0 ? MissingText : option.palette.color(QPalette::Text));
    QFont font = option.font;
    font.setBold(copies > 0);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect top(cell.left(), cell.top() + 2, cell.width(), metrics.height());
    painter->drawText(top, Qt::AlignCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, top.width() - 2));
    if (copies > 1) {
        font.setBold(false);
        painter->setFont(font);
        const QRect bottom(cell.left(), top.bottom() + 1, cell.width(), metrics.height());
        // One copy is glued in, so three copies show "+2".
        painter->drawText(bottom, Qt::AlignCenter, QStringLiteral("+%1").arg(copies - 1));
    }
    painter->restore();
}

void TPictureCellDelegate::PaintHeading(QPainter& painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const int held = index.data(TAlbumGridModel::HeldRole).toInt();
    // At least 1, because the percentage and the bar both divide by it and an empty section would
    // give 0.
    const int count = std::max(1, index.data(TAlbumGridModel::CountRole).toInt());
    painter.save();
    QFont font = option.font;
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect area = option.rect.adjusted(4, 2, -4, -2);
    const QString title = index.data(Qt::DisplayRole).toString();
    // Whole-number division rounds down, so 669 of 670 shows 99 % and a section reads 100 % only
    // once it is full.
    const QString progress = QStringLiteral("%1 von %2 (%3 %)").arg(held).arg(count).arg(held * 100 / count);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
    // Measured while the metrics are still those of the bold title; the progress text is then
    // measured in the normal font it is drawn with.
    const int titleWidth = metrics.horizontalAdvance(title) + metrics.averageCharWidth() * 2;
    font.setBold(false);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(progress) + metrics.averageCharWidth();
    painter.drawText(area.adjusted(titleWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, progress);
    const int barLeft = area.left() + titleWidth + textWidth;
    const int barWidth = std::min(area.right() - barLeft, metrics.averageCharWidth() * 30);
    // The bar takes what the texts leave, up to thirty characters. After a long title that can be
    // tiny or negative, and then the bar is left out.
    if (barWidth > 10) {
        const QRect bar(barLeft, area.center().y() - metrics.height() / 4, barWidth, metrics.height() / 2);
        painter.setPen(Border);
        painter.setBrush(MissingFill);
        painter.drawRect(bar);
        painter.setBrush(Progress);
        painter.setPen(Qt::NoPen);
        // The filled part lies inside the one-pixel frame. Multiplying before dividing keeps the
        // share: a bar 101 wide with 335 of 670 held is filled for 50 pixels.
        painter.drawRect(QRect(bar.left() + 1, bar.top() + 1, (bar.width() - 1) * held / count, bar.height() - 1));
    }
    painter.restore();
}
