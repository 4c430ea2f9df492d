#include "planner/planner_layout.h"

#include "planner/flow_layout.h"
#include "planner/planner_window.h"

#include <QChartView>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

namespace {

// Small enough that the window fits 800 × 600 and 1280 × 1024 at scale 2,
// large enough that a chart still shows its curves.
constexpr int ChartMinWidth = 160;
constexpr int ChartMinHeight = 120;
constexpr int ResultMinWidth = 180;
constexpr int ResultTextMinHeight = 60;
// Room beyond their minimum that two input columns need to stand side by
// side without cramped fields.
constexpr int SideBySideSlack = 40;

// Puts the two input columns side by side while the scroll area is wide
// enough for both, and one below the other when it is not, so that the
// inputs scroll only up and down.
class TColumnSwitcher : public QObject {
public:
    TColumnSwitcher(QScrollArea& area, QBoxLayout& columns)
        : QObject(&area), Area_(area), Columns_(columns),
          SideBySide_(columns.parentWidget()->minimumSizeHint().width() + SideBySideSlack)
    {
        area.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const int room = Area_.width() - Area_.verticalScrollBar()->sizeHint().width();
            const auto direction = room >= SideBySide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
            if (Columns_.direction() != direction)
                Columns_.setDirection(direction);
        }
        return false;
    }

private:
    QScrollArea& Area_;
    QBoxLayout& Columns_;
    const int SideBySide_;
};

QScrollArea* ScrollAreaFor(QWidget* content, const QString& name)
{
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    // A container only: a click on a button inside leaves the focus alone,
    // and Tab goes to the fields (which the area then scrolls into view).
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

void ArrangeForSmallScreens(TPlannerWindow& window)
{
    // The two input columns move, with their widgets, onto one pane that
    // scrolls.
    auto* inputs = new QWidget;
    inputs->setObjectName(QStringLiteral("InputPane"));
    auto* inputLayout = new QHBoxLayout(inputs);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    for (QLayout* column : {static_cast<QLayout*>(window.FirstInputColumn),
                            static_cast<QLayout*>(window.SecondInputColumn)}) {
        window.TopLayout->removeItem(column);
        column->setParent(nullptr);
        inputLayout->addLayout(column);
    }

    window.TopLayout->removeWidget(window.ResultGroup);
    window.ResultText->setMinimumSize(ResultMinWidth - 20, ResultTextMinHeight);
    auto* across = new QSplitter(Qt::Horizontal);
    across->setObjectName(QStringLiteral("InputResultSplitter"));
    across->setChildrenCollapsible(false);
    QScrollArea* inputArea = ScrollAreaFor(inputs, QStringLiteral("InputScroll"));
    new TColumnSwitcher(*inputArea, *inputLayout);
    // One column of inputs stays whole in width.
    inputArea->setMinimumWidth(std::max(window.FirstInputColumn->minimumSize().width(),
                                        window.SecondInputColumn->minimumSize().width()) +
                               inputArea->verticalScrollBar()->sizeHint().width());
    across->addWidget(inputArea);
    QScrollArea* resultArea = ScrollAreaFor(window.ResultGroup, QStringLiteral("ResultScroll"));
    // The results are never narrower than their text's minimum; they
    // scroll up and down only.
    resultArea->setMinimumWidth(window.ResultGroup->minimumSizeHint().width() +
                                resultArea->verticalScrollBar()->sizeHint().width());
    across->addWidget(resultArea);
    across->setStretchFactor(0, 0);
    across->setStretchFactor(1, 1);

    window.WindowLayout->removeItem(window.TopLayout);
    delete window.TopLayout;
    window.TopLayout = nullptr;
    window.WindowLayout->removeWidget(window.ChartTabs);
    for (QChartView* chart : window.findChildren<QChartView*>())
        chart->setMinimumSize(ChartMinWidth, ChartMinHeight);

    auto* down = new QSplitter(Qt::Vertical);
    down->setObjectName(QStringLiteral("ChartSplitter"));
    down->setChildrenCollapsible(false);
    down->addWidget(across);
    down->addWidget(window.ChartTabs);
    down->setStretchFactor(0, 1);
    down->setStretchFactor(1, 1);
    // The buttons wrap onto a second row when the window is narrow.
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("ButtonRow"));
    auto* flow = new TFlowLayout(buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    const int gap = window.ButtonLayout->spacing() >= 0
                        ? window.ButtonLayout->spacing()
                        : window.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    flow->setSpacing(std::max(gap, 6));
    while (QLayoutItem* item = window.ButtonLayout->takeAt(0)) {
        if (QWidget* button = item->widget())
            flow->addWidget(button);
        delete item;
    }
    window.WindowLayout->removeItem(window.ButtonLayout);
    delete window.ButtonLayout;
    window.ButtonLayout = nullptr;
    window.WindowLayout->addWidget(buttons);

    window.WindowLayout->insertWidget(0, down, 1);
    window.WindowLayout->setStretch(0, 1);
    for (int item = 1; item < window.WindowLayout->count(); ++item)
        window.WindowLayout->setStretch(item, 0);

    // The inputs are shown whole when there is room: the splitter starts
    // at their width.
    across->setSizes({inputs->sizeHint().width() + 20, window.ResultGroup->sizeHint().width()});
}

void FitIntoScreen(QWidget& window)
{
    if (!window.isWindow())
        return;
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The frame of the window manager takes a little more than the client
    // area; leave room for it.
    const QMargins frame(0, 0, 16, 40);
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSizeHint());
    window.resize(size);
    QRect placed(window.pos(), size);
    if (!available.contains(placed)) {
        placed.moveLeft(std::clamp(placed.left(), available.left(),
                                   std::max(available.left(), available.right() - size.width() - frame.right())));
        placed.moveTop(std::clamp(placed.top(), available.top(),
                                  std::max(available.top(), available.bottom() - size.height() - frame.bottom())));
        window.move(placed.topLeft());
    }
}
