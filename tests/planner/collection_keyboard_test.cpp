// On every page of the collector's window each Alt letter leads to one
// place: a page's labels, groups and buttons share none with each other,
// with the menus or with the packet line above them.
#include "planner/collection/packet_bar.h"
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

QStringList AltTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* group : widget.findChildren<QGroupBox*>())
        texts << group->title();
    return texts;
}

TEST_F(TCollectionWindowTest, AltLettersOfEveryPageAreUnique)
{
    QStringList shared;
    for (const QAction* menu : Window->menuBar()->actions())
        shared << menu->text();
    shared << AltTexts(Window->PacketBar());
    // The pages as the window shows them (some inside a scroll area).
    const QStackedWidget* pages = Window->findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 7);
    for (int page = 0; page < pages->count(); ++page) {
        const QWidget* widget = pages->widget(page);
        std::map<QChar, QString> taken;
        for (const QString& text : shared + AltTexts(*widget)) {
            const QChar letter = Mnemonic(text);
            if (letter.isNull())
                continue;
            const auto [at, fresh] = taken.emplace(letter, text);
            EXPECT_TRUE(fresh) << "page " << page << ": " << text.toStdString() << " and "
                               << at->second.toStdString() << " share Alt+" << QString(letter).toStdString();
        }
        // The menus and the packet line alone give seven letters.
        EXPECT_GT(taken.size(), 7u) << "page " << page;
    }
}

} // namespace
