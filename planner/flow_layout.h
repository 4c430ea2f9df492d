// TFlowLayout: widgets in a row that wraps onto further rows when the
// room is too narrow, each row aligned to the right (as a dialog's
// buttons are).
//
// It reports its height for a given width, so the surrounding layout
// gives a wrapped row the height it needs; its minimum width is that of
// its widest item, so a row of buttons never makes a window wider than
// one button. Spacers are not kept: rows are aligned instead.
#pragma once

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr);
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
};
