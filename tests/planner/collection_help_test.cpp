// F1 in the collector's window explains the page shown: the planning page
// its own terms, every other page the collection.
#include "planner/planner_window.h"
#include "tests/planner/collection_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

void CloseHelps()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QTextBrowser*>(widget))
            widget->close();
    }
}

// The help windows open now, by their text's first heading.
QStringList OpenHelps()
{
    QStringList helps;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser != nullptr && browser->isVisible()
                                                                   && browser->isWindow())
            helps << browser->toPlainText().section('\n', 0, 0);
    }
    return helps;
}

TEST_F(TCollectionWindowTest, F1ExplainsThePageShown)
{
    OpenWindow();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));

    Window->ShowPage(TCollectorWindow::PlanningPage);
    Window->Planning().AlbumField->setFocus();
    QTest::keyClick(Window->Planning().AlbumField, Qt::Key_F1);
    EXPECT_EQ(OpenHelps(), QStringList{"Hilfe zur Planung"});
    CloseHelps();
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenHelps().isEmpty(); }));

    Window->ShowPage(TCollectorWindow::AlbumPage);
    Window->activateWindow();
    QTest::keyClick(Window.get(), Qt::Key_F1);
    EXPECT_EQ(OpenHelps(), QStringList{"Sammelbilder – Planer"});
    CloseHelps();
}

} // namespace
