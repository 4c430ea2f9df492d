// Numbers typed as a German writes them: "1.000" is a thousand in money and
// in whole-number fields, and a field that is left shows what was read.
#include "planner/plan_outcome.h"
#include "tests/planner/planner_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class GermanNumbers : public TPlannerTest {
protected:
    void SetUp() override
    {
        TPlannerTest::SetUp();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    // Moves the focus away from `field`, as a click elsewhere does, and
    // lets the window react.
    void Leave(QLineEdit& field)
    {
        QLineEdit& other = &field == Window->SeedField ? *Window->AlbumField : *Window->SeedField;
        other.setFocus();
        ASSERT_TRUE(WaitFor([&field] { return !field.hasFocus(); }));
        QTest::qWait(20);
    }
};

TEST_F(GermanNumbers, AThousandWithAThousandsPointIsReadAndShownAsSuch)
{
    Type(*Window->AlbumField, "1.000");
    Leave(*Window->AlbumField);
    Type(*Window->BudgetField, "1.000");
    Leave(*Window->BudgetField);
    Type(*Window->OrderPriceField, "0.2");
    Leave(*Window->OrderPriceField);
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();
    EXPECT_EQ(Window->Outcome()->Input.AlbumSize, 1000);
    EXPECT_EQ(Window->Outcome()->Input.Budget, 1000.0);
    EXPECT_EQ(Window->Outcome()->Input.OrderPrice, 0.2);
    EXPECT_EQ(Window->AlbumField->text(), "1.000");
    EXPECT_EQ(Window->BudgetField->text(), "1.000,00");
    EXPECT_EQ(Window->OrderPriceField->text(), "0,20");
}

TEST_F(GermanNumbers, ClosingTheWindowWithAFieldStillToShowItsNumberIsSafe)
{
    // The field still has the focus when the window goes; its text must not
    // change under the window's end.
    Type(*Window->RunsField, "10000");
    Window.reset();
}

TEST_F(GermanNumbers, LeftFieldsShowTheirNumberOnlyWhenTheTextReads)
{
    struct TCase {
        QLineEdit* TPlannerWindow::*Field;
        QString Typed;
        QString Shown;
    };
    const TCase cases[] = {
        {&TPlannerWindow::PacketPriceField, " 1.000,5 € ", "1.000,50"},
        {&TPlannerWindow::OrderFeeField, "0,125", "0,125"},
        {&TPlannerWindow::RunsField, "12.500", "12.500"},
        {&TPlannerWindow::RunsField, "0x10", "16"},
        // Not read: left as typed, so the explanation speaks of it.
        {&TPlannerWindow::BudgetField, "1.000.5", "1.000.5"},
        {&TPlannerWindow::AlbumField, "1,000", "1,000"},
        {&TPlannerWindow::BudgetField, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        QLineEdit& field = *(Window.get()->*c.Field);
        Type(field, c.Typed);
        Leave(field);
        EXPECT_EQ(field.text(), c.Shown);
    }
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(Window->AlbumField->toolTip().contains("„1,000“ ist keine ganze Zahl"))
        << Window->AlbumField->toolTip().toStdString();
}

} // namespace
