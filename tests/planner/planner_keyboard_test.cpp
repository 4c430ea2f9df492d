// The planner without a mouse: Enter presses the focused button, Alt with
// a letter reaches every group and button, and cancelling a computation
// leaves the focus where it was.
#include "tests/planner/planner_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <map>

namespace {

using Planner = TPlannerTest;

TEST_F(Planner, EnterOrReturnPressesTheFocusedButton)
{
    // Rare rows make the answer a simulation; a short one is answer enough
    // for the copy button.
    Type(*Window->RunsField, "2000");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const int rows = Window->RareTable->rowCount();
        Window->activateWindow();
        Window->AddRareButton->setFocus();
        QTest::keyClick(Window->AddRareButton, key);
        EXPECT_EQ(Window->RareTable->rowCount(), rows + 1) << key;
    }
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr);
    QGuiApplication::clipboard()->clear();
    Window->CopyButton->setFocus();
    QTest::keyClick(Window->CopyButton, Qt::Key_Return);
    EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(Planner, EveryGroupAndTextButtonHasItsOwnAltLetter)
{
    std::map<QChar, QString> taken;
    const auto take = [&](const QString& text) {
        const QChar letter = Mnemonic(text);
        EXPECT_FALSE(letter.isNull()) << text.toStdString() << " has no Alt letter";
        if (letter.isNull())
            return;
        const auto [at, fresh] = taken.emplace(letter, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString() << " share Alt+"
                           << QString(letter).toStdString();
    };
    for (const QGroupBox* group : Window->findChildren<QGroupBox*>())
        take(group->title());
    for (const QPushButton* button : Window->findChildren<QPushButton*>()) {
        // "+", "−" and "?" are symbols, reached by Tab.
        if (button->text().size() <= 1)
            continue;
        // The print buttons have the print keys instead (Ctrl+P, Ctrl+Shift+P).
        if (Mnemonic(button->text()).isNull() && !button->shortcut().isEmpty())
            continue;
        take(button->text());
    }
}

TEST_F(Planner, AltLetterFocusesTheGroupsFirstField)
{
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Window->AlbumField->setFocus();
    QTest::keyClick(Window->AlbumField, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Window->PacketPriceField);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Window->RunsField);
}

} // namespace
