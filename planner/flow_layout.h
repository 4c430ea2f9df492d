// TFlowLayout: widgets in a row that wraps onto further rows when the
// room is too narrow, each row aligned to the right (as a dialog's
// buttons are) or to the left (as a row of inputs is).
//
// It reports its height for a given width, so the surrounding layout
// gives a wrapped row the height it needs; its minimum width is that of
// its widest item, so a row of buttons never makes a window wider than
// one button. Spacers are not kept: rows are aligned instead.
//
// `WrapRow` turns a row laid out by a form into such a flow in place: a
// label and its field that the form groups in a layout of their own move
// together.
#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr, Qt::Alignment rows = Qt::AlignRight);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (or only measures, when `place` is
    // false) and returns the height used.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> Items_;
    Qt::Alignment Rows_;
};

// Replaces `row` (a form's horizontal layout) by a widget with a flow of
// the same widgets in the same order and the same place of its parent
// layout; nested layouts become one item each. `row` is deleted: the form's
// pointer to it must be cleared. Returns the new widget.
QWidget* WrapRow(QBoxLayout* row, Qt::Alignment rows);
