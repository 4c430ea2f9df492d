// The collector's window fits small screens: no page asks for more room
// than the window has there, and the planning page's buttons stay within
// the window.
#include "planner/planner_window.h"
#include "tests/planner/collection_window_fixture.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>


namespace {

TEST_F(TCollectionWindowTest, FitsSmallScreens)
{
    OpenWindow();
    Window->ShowPage(TCollectorWindow::PlanningPage);
    // 800 × 600, 1024 × 768, and 1280 × 1024 at scale 2 (640 × 512 in
    // Qt's units), less room for the window's frame and a task bar.
    for (const QSize room : {QSize(784, 540), QSize(1008, 708), QSize(624, 460)}) {
        EXPECT_LE(Window->minimumSizeHint().width(), room.width());
        EXPECT_LE(Window->minimumSizeHint().height(), room.height());
        Window->resize(room);
        QApplication::processEvents();
        ASSERT_EQ(Window->size(), room);
        for (QPushButton* button : Window->Planning().findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(Window.get()))
                continue;
            const QRect inWindow(button->mapTo(Window.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(Window->rect().contains(inWindow))
                << button->objectName().toStdString() << " at " << room.width() << "x" << room.height();
        }
    }
}

} // namespace
