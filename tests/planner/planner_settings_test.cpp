// The planner remembers its inputs, its chart tab and its size between
// starts: a new window shows what the last one showed.
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Planner = TPlannerTest;

TEST_F(Planner, ANewWindowShowsTheInputsOfTheLastOne)
{
    Type(*Window->AlbumField, "640");
    Type(*Window->PacketPriceField, "1,50");
    Type(*Window->BudgetField, "");
    Type(*Window->SeedField, "neun");  // kept as typed, although not usable
    Window->AddRareRow("12", "0,25");
    QTest::mouseClick(Window->OrderNever, Qt::LeftButton, {}, QPoint(5, 5));
    Window->ChartTabs->setCurrentIndex(1);
    Window->resize(700, 520);
    ASSERT_TRUE(WaitForAnswer());
    Window.reset();

    TPlannerWindow again;
    EXPECT_EQ(again.AlbumField->text(), "640");
    EXPECT_EQ(again.PacketPriceField->text(), "1,50");
    EXPECT_EQ(again.BudgetField->text(), "");
    EXPECT_EQ(again.SeedField->text(), "neun");
    EXPECT_EQ(again.PacketField->text(), "7");
    ASSERT_EQ(again.RareTable->rowCount(), 1);
    EXPECT_EQ(again.RareTable->item(0, 0)->text(), "12");
    EXPECT_EQ(again.RareTable->item(0, 1)->text(), "0,25");
    EXPECT_TRUE(again.OrderNever->isChecked());
    EXPECT_FALSE(again.OrderCheapest->isChecked());
    EXPECT_EQ(again.ChartTabs->currentIndex(), 1);
    EXPECT_EQ(again.size(), QSize(700, 520));
    // The remembered inputs are what it computes.
    EXPECT_TRUE(WaitFor([&again] { return !again.Busy(); }));
    EXPECT_TRUE(again.SeedField->property("problem").toBool());
}

TEST_F(Planner, AnEmptyRareTableIsRememberedToo)
{
    Window->AddRareRow("12", "0,25");
    Window.reset();
    {
        TPlannerWindow second;
        ASSERT_EQ(second.RareTable->rowCount(), 1);
        second.RareTable->setRowCount(0);
    }
    TPlannerWindow third;
    EXPECT_EQ(third.RareTable->rowCount(), 0);
}

} // namespace
