// On the planning page of the collector's window every Alt letter leads to
// one place: the planner's groups and buttons share none with the menus
// or the packet line above them.
#include "planner/collection/packet_bar.h"
#include "planner/planner_window.h"
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST_F(TCollectionWindowTest, AltLettersOfThePlanningPageAreUnique)
{
    OpenWindow();
    QStringList texts;
    for (const QAction* menu : Window->menuBar()->actions())
        texts << menu->text();
    for (const QLabel* label : Window->PacketBar().findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : Window->PacketBar().findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* group : Window->Planning().findChildren<QGroupBox*>())
        texts << group->title();
    for (const QAbstractButton* button : Window->Planning().findChildren<QAbstractButton*>())
        texts << button->text();

    std::map<QChar, QString> taken;
    for (const QString& text : texts) {
        const QChar letter = Mnemonic(text);
        if (letter.isNull())
            continue;
        const auto [at, fresh] = taken.emplace(letter, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString() << " share Alt+"
                           << QString(letter).toStdString();
    }
    EXPECT_GE(taken.size(), 15u);
}

} // namespace
