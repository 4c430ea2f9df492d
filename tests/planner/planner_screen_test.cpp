// The planner fits small screens: at 800 × 600 and 1024 × 768 every input,
// every button and the results can be reached (the inputs and results
// scroll), and a new window opens within the screen.
#include "tests/planner/planner_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Planner = TPlannerTest;

// The scroll area that holds `widget`, if any.
QScrollArea* ScrollAreaOf(QWidget* widget)
{
    // Starts at the parent, so a scroll area passed in is not taken for its own holder; with
    // nested areas the innermost one is found.
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

// `widget` lies, whole, within `window`'s visible area (after scrolling
// its scroll area to it).
testing::AssertionResult Reachable(QWidget& window, QWidget* widget)
{
    if (QScrollArea* area = ScrollAreaOf(widget)) {
        // (ensureWidgetVisible would show only a line edit's cursor.)
        const QPoint centre = widget->mapTo(area->widget(), widget->rect().center());
        // The margins reach from the centre past both edges. The extra pixel makes up for integer
        // halving: a width of 101 gives 50 + 1.
        area->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
        QApplication::processEvents();
        // Measured against the viewport, after scrolling, so the position is the one on screen and
        // not the one within the scrolled content.
        const QRect inView(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        if (!area->viewport()->rect().contains(inView))
            return testing::AssertionFailure()
                   << widget->objectName().toStdString() << " at " << inView.x() << "," << inView.y() << " "
                   << inView.width() << "x" << inView.height() << " not in its scroll area's "
                   << area->viewport()->width() << "x" << area->viewport()->height() << " pane "
                   << area->widget()->height() << " min " << area->widget()->minimumSizeHint().height()
                   << " bar " << area->verticalScrollBar()->value() << "/" << area->verticalScrollBar()->maximum();
    }
    // Needed for scrolled widgets too: being visible in the pane does not help if the pane itself
    // reaches beyond the window.
    const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    if (!window.rect().contains(inWindow))
        return testing::AssertionFailure() << widget->objectName().toStdString() << " outside the window";
    // A widget shrunk to almost nothing would pass both containment checks, so a minimum size is
    // required as well.
    if (widget->width() < 8 || widget->height() < 8)
        return testing::AssertionFailure() << widget->objectName().toStdString() << " squeezed";
    return testing::AssertionSuccess();
}

class SmallScreen : public TPlannerTest, public testing::WithParamInterface<QSize> {};

TEST_P(SmallScreen, EveryControlAndTheResultsCanBeReached)
{
    // A screen of 800 × 600 leaves 784 × 540 for the window, and 1024 × 768 leaves 1008 × 708.
    const QSize screen = GetParam();
    // Room for the window's frame and a task bar.
    const QSize window = screen - QSize(16, 60);
    // A window cannot be resized below its minimum size hint by its layout, so these checks tell
    // which dimension is too large before the size comparison below fails.
    EXPECT_LE(Window->minimumSizeHint().width(), window.width());
    EXPECT_LE(Window->minimumSizeHint().height(), window.height());
    Window->resize(window);
    QApplication::processEvents();
    ASSERT_EQ(Window->size(), window);

    for (QLineEdit* field : Window->findChildren<QLineEdit*>())
        EXPECT_TRUE(Reachable(*Window, field));
    for (QAbstractButton* button : Window->findChildren<QAbstractButton*>()) {
        // Skips buttons hidden in the current state and those without a name, such as the corner
        // button Qt itself puts into a table.
        if (button->isVisibleTo(Window.get()) && !button->objectName().isEmpty()) {
            EXPECT_TRUE(Reachable(*Window, button));
        }
    }
    EXPECT_TRUE(Reachable(*Window, Window->RareTable));
    EXPECT_TRUE(Reachable(*Window, Window->ResultText));
    EXPECT_GE(Window->ResultText->viewport()->height(), 40);
    EXPECT_TRUE(Reachable(*Window, Window->ChartTabs));
    EXPECT_GE(Window->DoneChart->height(), 100);
}

INSTANTIATE_TEST_SUITE_P(Planner, SmallScreen, testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const auto& size) {
                             // Gives test names such as 800x600.
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

TEST_F(Planner, OpensWithinTheScreen)
{
    TPlannerWindow fresh;
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    // The available geometry leaves out areas such as a task bar, so it can be smaller than the
    // screen.
    const QRect available = fresh.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(fresh.geometry()))
        << available.width() << "x" << available.height() << " holds not " << fresh.width() << "x"
        << fresh.height();
}

} // namespace
