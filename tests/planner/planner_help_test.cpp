// Every input explains itself in a tool tip, on the field and on its label,
// also after a problem came and went; F1 and "?" open the German help.
#include "tests/planner/planner_test_support.h"

#include <QHelpEvent>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using Planner = TPlannerTest;

// Returns the help only while it is visible. A closed help window can still exist as a child, so
// finding it is not enough.
QTextBrowser* OpenHelp(const TPlannerWindow& window)
{
    auto* help = window.findChild<QTextBrowser*>(QStringLiteral("PlannerHelp"));
    return help != nullptr && help->isVisible() ? help : nullptr;
}

TEST_F(Planner, EveryFieldAndItsLabelHaveAToolTip)
{
    // Goes through all line edits that the window has, so a field added later without a tool tip
    // fails here as well.
    for (const QLineEdit* field : Window->findChildren<QLineEdit*>())
        EXPECT_FALSE(field->toolTip().isEmpty()) << field->objectName().toStdString();
    int labels = 0;
    for (const QLabel* label : Window->findChildren<QLabel*>()) {
        // A label without a buddy names no field, so there is no tip to compare it with.
        if (label->buddy() == nullptr)
            continue;
        ++labels;
        EXPECT_EQ(label->toolTip(), label->buddy()->toolTip()) << label->objectName().toStdString();
    }
    // Without a minimum the loop would also pass if no label had a buddy at all.
    EXPECT_GE(labels, 10);
}

TEST_F(Planner, AToolTipShowsOnAFieldAfterItsProblemWasMended)
{
    Type(*Window->AlbumField, "neun");
    ASSERT_TRUE(WaitForAnswer());
    // The complaint stands in front of the usual explanation and does not replace it, so both are
    // looked for.
    EXPECT_TRUE(Window->AlbumField->toolTip().startsWith("„neun“")) << Window->AlbumField->toolTip().toStdString();
    EXPECT_TRUE(Window->AlbumField->toolTip().contains("verschiedene Bilder"));
    Type(*Window->AlbumField, "980");
    ASSERT_TRUE(WaitForAnswer());

    // Hovering asks the field for its tip, which Qt then shows.
    for (QWidget* hovered : std::initializer_list<QWidget*>{Window->AlbumField, Window->AlbumLabel}) {
        const QPoint at = hovered->rect().center();
        // The event carries the position both within the widget and on the screen, as a real hover
        // would. Sending it directly avoids the delay before a tip.
        QHelpEvent hover(QEvent::ToolTip, at, hovered->mapToGlobal(at));
        QApplication::sendEvent(hovered, &hover);
        EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }, 5000)) << hovered->objectName().toStdString();
        // The whole text has to match, so nothing of the earlier complaint may be left over.
        EXPECT_EQ(QToolTip::text(), "Wie viele verschiedene Bilder das Album hat");
        // Hidden before the next round, or the field's tip could pass for the label's.
        QToolTip::hideText();
    }
}

TEST_F(Planner, F1AndTheQuestionMarkOpenTheHelp)
{
    ASSERT_EQ(OpenHelp(*Window), nullptr);
    Window->activateWindow();
    Window->AlbumField->setFocus();
    // The key goes to the focused field, so this also shows that a line edit does not swallow F1.
    QTest::keyClick(Window->AlbumField, Qt::Key_F1);
    QTextBrowser* help = OpenHelp(*Window);
    ASSERT_NE(help, nullptr);
    const QString text = help->toPlainText();
    for (const char* term : {"Standardabweichung", "Median", "Quantil", "±", "Durchgänge", "Startwert",
                             "Sammler, die tauschen", "du eingeschlossen"}) {
        // The list holds umlauts and ±, so the bytes have to be decoded as UTF-8 before the
        // search.
        EXPECT_TRUE(text.contains(QString::fromUtf8(term))) << term;
    }
    help->close();
    // The help has to be gone first, or the next check would find the window that F1 opened.
    ASSERT_TRUE(WaitFor([this] { return OpenHelp(*Window) == nullptr; }));

    QTest::mouseClick(Window->HelpButton, Qt::LeftButton);
    EXPECT_NE(OpenHelp(*Window), nullptr);
    // A second click raises the same help instead of opening another.
    QTest::mouseClick(Window->HelpButton, Qt::LeftButton);
    // The search also counts hidden windows, so the help that F1 opened must have been used again
    // or deleted by now.
    EXPECT_EQ(Window->findChildren<QTextBrowser*>(QStringLiteral("PlannerHelp")).size(), 1);
}

} // namespace
