/*
 * Drives a real planner window through its widgets and the event loop. Each test gets a new
 * window, whose first answer is awaited before the answer count starts from zero. Typing sends key
 * events, and the waits keep events running until the window or its runner reaches the wanted
 * state. A modal dialog blocks its caller, so `WhenModalOpens` must be called before the step that
 * opens one.
 */
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void WhenModalOpens(std::function<void(QWidget& dialog)> work)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, work = std::move(work)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // Stopped before `work` runs, because `work` may process events itself and another tick
        // would then call it a second time. `deleteLater` keeps the timer, which owns this lambda,
        // alive during the call.
        poll->stop();
        poll->deleteLater();
        work(*dialog);
    });
    poll->start();
}

void TPlannerTest::SetUp()
{
    // Every test starts from the form's defaults, whatever an earlier
    // window of this process remembered.
    QSettings().remove(QStringLiteral("Planung"));
    Window = std::make_unique<TPlannerWindow>();
    QObject::connect(Window.get(), &TPlannerWindow::AnswerShown, [this] { ++Answers; });
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    ASSERT_TRUE(WaitForAnswer());
    Answers = 0;
}

void TPlannerTest::TearDown()
{
    // Does nothing if the test has already destroyed the window itself.
    Window.reset();
}

void TPlannerTest::Type(QLineEdit& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    // QtTest maps only ASCII characters to keys; "€" and "ä" come as text.
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(&field, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, &field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, &field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

void TPlannerTest::SetRareCell(int row, int column, const QString& text)
{
    Window->RareTable->item(row, column)->setText(text);
}

bool TPlannerTest::WaitForAnswer()
{
    return WaitFor([this] { return !Window->Busy(); });
}

bool TPlannerTest::WaitUntilRunning()
{
    return WaitFor([this] { return Window->Runner().Running(); });
}

QChar Mnemonic(const QString& text)
{
    // "Abb&rechen" gives "r". A doubled "&&" is a literal ampersand and is skipped as a pair, and
    // a single "&" at the very end counts for nothing.
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '&') {
            if (text[at + 1] != '&')
                return text[at + 1].toLower();
            ++at;
        }
    }
    return QChar();
}
