/*
 * Lays out widgets in wrapping rows and can put such a flow in the place of a form's row. Arrange
 * alone decides where rows break: heightForWidth uses it to measure and setGeometry to place, so
 * the height reported and the rows placed follow the same rule. The layout owns its items until
 * takeAt hands them out. WrapRow empties the old row into a flow on a new holder widget before it
 * deletes the row.
 */
#include "planner/flow_layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent, Qt::Alignment rows) : QLayout(parent), Rows_(rows) {}

TFlowLayout::~TFlowLayout()
{
    // QLayout does not delete the items of a subclass. Deleting a widget's item leaves the widget
    // itself alive.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    // The layout takes ownership of what it is given, so a spacer it does not keep must be
    // deleted.
    if (item->spacerItem() != nullptr) {
        delete item;
        return;
    }
    Items_.append(item);
}

int TFlowLayout::count() const
{
    return static_cast<int>(Items_.size());
}

QLayoutItem* TFlowLayout::itemAt(int index) const
{
    // Qt walks a layout by counting up until it gets null, so an index past the end is a normal
    // call.
    return index >= 0 && index < Items_.size() ? Items_[index] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < Items_.size() ? Items_.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : Items_) {
        // Takes the larger value in each direction: minimums of 80 x 30 and 120 x 20 give 120 x
        // 30.
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : Items_) {
        if (item->isEmpty())
            continue;
        // The preferred size is one unbroken row: three items of 80 with a spacing of 6 give 252,
        // plus the margins.
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int top = room.top();
    QList<QLayoutItem*> row;
    int rowWidth = 0;
    int rowHeight = 0;
    const auto finishRow = [&] {
        if (row.isEmpty())
            return;
        if (place) {
            // QRect::right() is the last pixel inside, hence the + 1: in a room of 300 from x = 0,
            // a row of 252 starts at 48.
            int x = Rows_ & Qt::AlignLeft ? room.left() : room.right() + 1 - rowWidth;
            for (QLayoutItem* item : row) {
                // An item is cut down to the room, but not below its minimum size. A hint of 400
                // in a room of 300 would make a right-aligned row start at -100; the max below
                // holds it at the left edge.
                const QSize size = item->sizeHint().boundedTo(room.size().expandedTo(item->minimumSize()));
                item->setGeometry(QRect(QPoint(std::max(x, room.left()), top), size));
                x += size.width() + gap;
            }
        }
        top += rowHeight + gap;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };
    for (QLayoutItem* item : Items_) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item of a row stays whatever its width, so no empty row arises. In a room of
        // 200 with a gap of 6, two items of 80 take 166; a third would need 252 and wraps.
        if (!row.isEmpty() && rowWidth + gap + size.width() > room.width())
            finishRow();
        rowWidth += (row.isEmpty() ? 0 : gap) + size.width();
        rowHeight = std::max(rowHeight, size.height());
        row.append(item);
    }
    finishRow();
    // Each row adds a gap after itself, and the last one is taken off: two rows of 30 with a gap
    // of 6 use 66, not 72.
    const int used = top - room.top() - (top > room.top() ? gap : 0);
    return used + contentsMargins().top() + contentsMargins().bottom();
}

QWidget* WrapRow(QBoxLayout* row, Qt::Alignment rows)
{
    auto* parentLayout = qobject_cast<QLayout*>(row->parent());
    auto* holder = new QWidget(row->parentWidget());
    holder->setObjectName(row->objectName() + QStringLiteral("Flow"));
    auto* flow = new TFlowLayout(holder, rows);
    flow->setContentsMargins(0, 0, 0, 0);
    // The style may answer with a negative spacing; the lower bound of 6 covers that as well.
    const int gap = row->spacing() >= 0 ? row->spacing() : holder->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    flow->setSpacing(std::max(gap, 6));
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            flow->addWidget(widget);
            delete item;
        } else if (QLayout* group = item->layout()) {
            // A label with its field: one item that never splits.
            auto* together = new QWidget(holder);
            together->setObjectName(group->objectName() + QStringLiteral("Group"));
            // A nested layout is its own item, so it is not deleted here. It must be without a
            // parent before setLayout can take it over.
            group->setParent(nullptr);
            group->setContentsMargins(0, 0, 0, 0);
            together->setLayout(group);
            flow->addWidget(together);
        } else {
            delete item;
        }
    }
    if (auto* box = qobject_cast<QBoxLayout*>(parentLayout)) {
        // The position must be read while the row is still in its parent; the grid below needs the
        // same order.
        const int index = box->indexOf(row);
        box->removeItem(row);
        box->insertWidget(index, holder);
    } else if (auto* grid = qobject_cast<QGridLayout*>(parentLayout)) {
        int r = 0, c = 0, rowSpan = 1, columnSpan = 1;
        grid->getItemPosition(grid->indexOf(row), &r, &c, &rowSpan, &columnSpan);
        grid->removeItem(row);
        grid->addWidget(holder, r, c, rowSpan, columnSpan);
    }
    delete row;
    return holder;
}
