/*
 * Tests the error dialog at two levels: the texts and title as plain data, and the real box as it
 * appears on the screen. Presenting a box blocks until it is answered, so the tests with a real
 * box first queue a function that waits for the modal widget, inspects it and closes it, and only
 * then call the presenter. A flag set inside that function shows afterwards that the inspection
 * took place.
 */
#include "app/application.h"
#include "app/error_box.h"
#include "app/error_dialog.h"
#include "app/message_box_presenter.h"
#include "tests/support/window_test_support.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows `dialog` with the real presenter; `look` sees the box while it is
// open, then OK closes it.
void WhileShown(const TErrorDialog& dialog, const std::function<void(TErrorBox&)>& look)
{
    bool seen = false;
    // Has to be queued before Present, which does not return while the box is open. The captured
    // references stay valid because Present is called from this same function.
    RunLater([&] {
        // The box may not be up yet when the function starts, so it waits for a modal widget.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* box = qobject_cast<TErrorBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        look(*box);
        // Ends the modal box, so that Present returns with the Ok checked below.
        box->OkButton()->click();
    });
    TMessageBoxPresenter presenter;
    EXPECT_EQ(presenter.Present(dialog), TErrorChoice::Ok);
    // Catches a queued function that never ran or gave up early: an ASSERT inside it leaves only
    // the lambda, not this function.
    EXPECT_TRUE(seen);
}

TEST(ErrorDialog, TextIsTheMessageAsASentenceThenTheTwoChoices)
{
    // Besides plain messages, the cases cover one that already ends with a period, which gets no
    // second one, and an empty one, which gets none at all.
    const struct {
        const char* Message;
        const char* Sentence;
    } cases[] = {
        {"Range check error", "Range check error."},
        {"\"\" is an invalid integer", "\"\" is an invalid integer."},
        {"Already a sentence.", "Already a sentence."},
        {"", ""},
        {"Eine Tüte kann höchstens 5 Bilder enthalten", "Eine Tüte kann höchstens 5 Bilder enthalten."},
    };
    for (const auto& [message, sentence] : cases) {
        const TErrorDialog dialog = ErrorDialogFor("sammelbilder", QString::fromUtf8(message));
        EXPECT_EQ(dialog.Text, QString::fromUtf8(sentence)
                                   + "\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                     "Press Abort to kill the program.")
            << message;
        EXPECT_EQ(dialog.Title, "sammelbilder");
        EXPECT_EQ(dialog.OkButton, "&OK");
        EXPECT_EQ(dialog.AbortButton, "Abort");
    }
}

TEST(ErrorDialog, TitleIsTheExecutableNameWithoutDirectoryAndExtension)
{
    // Only the last extension goes: "sammel.bilder.exe" keeps the dot in its name.
    const struct {
        const char* Path;
        const char* Title;
    } cases[] = {
        {"/usr/local/bin/sammelbilder", "sammelbilder"},
        {"./sammelbilder", "sammelbilder"},
        {"sammelbilder.exe", "sammelbilder"},
        {"/opt/sammel.bilder.exe", "sammel.bilder"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitle(path), title) << path;
    // The tests' main starts the application under another name than its
    // file's.
    ASSERT_NE(QFileInfo(QCoreApplication::arguments().value(0)).fileName(),
              "sammelbilder_window_tests");
    // The check before this one makes sure that the first argument carries a different name, so
    // this passes only if the title does not come from there.
    EXPECT_EQ(TApplication::Instance().Title(), "sammelbilder_window_tests");
}

// The real box: looks and answers as the dialog says.
TEST(ErrorDialog, BoxShowsTheDialogAndAnswersOkUnlessAbortIsChosen)
{
    // Each way of answering is one case; everything except a click on Abort must count as Ok, the
    // close button included.
    const struct {
        const char* Action;
        std::function<void(TErrorBox&)> Act;
        TErrorChoice Choice;
    } cases[] = {
        {"Enter", [](TErrorBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, TErrorChoice::Ok},
        {"Escape", [](TErrorBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, TErrorChoice::Ok},
        {"close button", [](TErrorBox& box) { box.close(); }, TErrorChoice::Ok},
        {"click on OK", [](TErrorBox& box) { QTest::mouseClick(box.OkButton(), Qt::LeftButton); },
         TErrorChoice::Ok},
        {"click on Abort",
         [](TErrorBox& box) { QTest::mouseClick(box.AbortButton(), Qt::LeftButton); },
         TErrorChoice::Abort},
    };
    const TErrorDialog dialog = ErrorDialogFor("sammelbilder", "Range check error");
    for (const auto& [action, act, choice] : cases) {
        bool seen = false;
        // The init-capture gives the lambda its own copy of the function instead of a capture of
        // the structured binding.
        RunLater([&, act = act] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* box = qobject_cast<TErrorBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), "sammelbilder");
            // The dialog's text has CR LF line ends, while the box reports plain LF.
            EXPECT_EQ(box->ShownText(), "Range check error.\n\nPress OK to ignore and risk data "
                                        "corruption.\nPress Abort to kill the program.");
            EXPECT_EQ(box->OkButton()->text(), "&OK");
            EXPECT_EQ(box->AbortButton()->text(), "Abort");
            EXPECT_TRUE(box->OkButton()->isDefault());
            // Counts all push buttons in the box, so an additional one would be noticed even if
            // nothing else referred to it.
            EXPECT_EQ(box->findChildren<QPushButton*>().size(), 2);
            act(*box);
        });
        TMessageBoxPresenter presenter;
        EXPECT_EQ(presenter.Present(dialog), choice) << action;
        EXPECT_TRUE(seen) << action;
        // The box must be gone before the next case, whose wait would otherwise find the old one
        // at once.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << action;
    }
}

// However long the text, the box and its buttons lie on the screen, the
// text is shown whole, and its end can be scrolled into view.
TEST(ErrorDialog, LongTextsStayReadableWithTheButtonsOnScreen)
{
    // The cases strain different directions: long runs of digits offer no space to break a line
    // at, and thousands of short lines are far taller than a screen. The short message checks that
    // ordinary boxes still meet the same conditions.
    const struct {
        const char* Name;
        QString Message;
    } cases[] = {
        {"256 zeros", QString("\"%1\" is an invalid integer").arg(QString(256, u'0'))},
        {"100,000 digits", QString("\"%1\" is an invalid integer").arg(QString(100000, u'7'))},
        {"2,000 short lines", QString("Zeile\n").repeated(2000) + "Ende"},
        {"one short line", "Range check error"},
    };
    for (const auto& [name, message] : cases) {
        const TErrorDialog dialog = ErrorDialogFor("sammelbilder", message);
        WhileShown(dialog, [&, name = name](TErrorBox& box) {
            // The available geometry leaves out areas the desktop reserves, such as a taskbar, and
            // the frame geometry compared with it includes the window's title bar and borders.
            const QRect screen = box.screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box.frameGeometry())) << name;
            for (const QPushButton* button : {box.OkButton(), box.AbortButton()}) {
                // A button's own position is relative to its parent, so its corner is mapped to
                // global coordinates before it is compared with the screen.
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen.contains(onScreen)) << name;
                EXPECT_TRUE(button->isVisible()) << name;
            }
            // The box shows control characters and line ends converted, so the expected text takes
            // the same conversion. Comparing the whole text shows that nothing was shortened.
            EXPECT_EQ(box.ShownText(), DisplayableText(dialog.Text)) << name;

            // Lines are no wider than the view, and the end comes into view.
            QPlainTextEdit& view = *box.TextView();
            // A maximum of 0 means there is nothing to scroll sideways, so even the 100,000 digits
            // are wrapped.
            EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << name;
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            // A separate cursor finds the end of the document without moving the view's own, which
            // could scroll the view by itself. Its rectangle is in viewport coordinates, hence the
            // comparison with the viewport's rectangle.
            QTextCursor end(view.document());
            end.movePosition(QTextCursor::End);
            EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect(end))) << name;
        });
    }
}

TEST(ErrorDialog, ControlCharactersShowAsTheirSymbolsAndCutNothing)
{
    // The NUL is added as a QChar because a string literal converted to QString would end at it.
    const QString withNul = QString("\"1") + QChar(0) + QString("2\" is an invalid integer");
    const TErrorDialog dialog = ErrorDialogFor("sammelbilder", withNul);
    // One character more than the message, to take in the appended period: the dialog's text still
    // holds the real NUL, and only the display replaces it.
    EXPECT_EQ(dialog.Text.left(withNul.size() + 1), withNul + ".");

    // NUL, a lone CR, escape and delete become visible symbols, whereas a tab stays and CR LF
    // becomes a single LF.
    const struct {
        QString Text;
        QString Shown;
    } cases[] = {
        {withNul, QString::fromUtf8("\"1\u24002\" is an invalid integer")},
        {QString("a\tb\r\nc\rd\x1b\x7f"), QString::fromUtf8("a\tb\nc\u240Dd\u241B\u2421")},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(DisplayableText(text), shown);

    // Repeats the check on the real box, where text cut at the NUL would lack everything after the
    // 1.
    WhileShown(dialog, [&](TErrorBox& box) {
        EXPECT_TRUE(box.ShownText().startsWith(QString::fromUtf8("\"1\u24002\" is an invalid integer.")));
    });
}

} // namespace
