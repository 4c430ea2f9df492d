// Input that cannot be used is marked at its field with a German
// explanation, and no figure stands for it.
#include "planner/plan_outcome.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Field and label are pointers to members, so the table can be built before a window exists. The
// test binds them to its own window with `->*`.
struct TProblemCase {
    const char* Name;
    QLineEdit* TPlannerWindow::*Field;
    QString Text;
    QLabel* TPlannerWindow::*Label;
    QString Explanation;  // a part of it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TProblemCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TProblemCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The limits in these rows rest on the window's starting album of 980 pictures: a packet of 981 is
// one too many, and a cap of 1000 lies outside 0 to 980. A different starting album would need new
// texts here. Several fields share one label, so the label alone does not tell which field is
// wrong.
const TProblemCase ProblemCases[] = {
    {"not a number", &TPlannerWindow::AlbumField, "neun", &TPlannerWindow::AlbumProblems,
     "„neun“ ist keine ganze Zahl"},
    {"empty", &TPlannerWindow::PacketField, "", &TPlannerWindow::AlbumProblems,
     "Bitte eine ganze Zahl eingeben"},
    {"packet larger than the album", &TPlannerWindow::PacketField, "981",
     &TPlannerWindow::AlbumProblems, "höchstens"},
    {"more owned than the album has", &TPlannerWindow::OwnedField, "2000",
     &TPlannerWindow::AlbumProblems, "0 bis 980"},
    {"no collector", &TPlannerWindow::FriendsField, "0", &TPlannerWindow::FriendsProblems,
     "1 bis"},
    {"money that is not a number", &TPlannerWindow::PacketPriceField, "1,0,0",
     &TPlannerWindow::MoneyProblems, "„1,0,0“ ist keine Zahl"},
    {"a negative budget", &TPlannerWindow::BudgetField, "-5", &TPlannerWindow::MoneyProblems,
     "„-5“ ist keine Zahl"},
    {"a cap beyond the album", &TPlannerWindow::CapField, "1000", &TPlannerWindow::OrderProblems,
     "0 bis 980"},
    {"no runs", &TPlannerWindow::RunsField, "0", &TPlannerWindow::SimulationProblems, "1 bis"},
    {"a seed that is not a number", &TPlannerWindow::SeedField, "x1",
     &TPlannerWindow::SimulationProblems, "Startwert"},
};

// Joins the window fixture with the parameter, so a case starts from a fresh window and no earlier
// case's bad text is left in it.
class ProblemAtTheField : public TPlannerTest, public testing::WithParamInterface<TProblemCase> {};

// Runs in two halves on the same window: the bad text must withdraw the answer, then the former
// text must bring it back. The second half catches marks or disabled buttons that would otherwise
// stick.
TEST_P(ProblemAtTheField, IsMarkedExplainedAndWithdrawsTheAnswer)
{
    const TProblemCase& c = GetParam();
    QLineEdit& field = *(Window.get()->*c.Field);
    QLabel& label = *(Window.get()->*c.Label);
    const QString before = field.text();

    Type(field, c.Text);
    // The wait also ends when the input is refused, so success here does not mean that there is an
    // outcome.
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(field.property("problem").toBool());
    EXPECT_FALSE(field.styleSheet().isEmpty());
    EXPECT_TRUE(field.toolTip().contains(c.Explanation)) << field.toolTip().toStdString();
    EXPECT_TRUE(label.isVisible());
    EXPECT_TRUE(label.text().contains(c.Explanation)) << label.text().toStdString();
    // Only that field is marked.
    for (QLineEdit* other : Window->findChildren<QLineEdit*>()) {
        // The neighbours still hold valid starting values, so a mark on one of them would blame
        // the wrong field.
        if (other != &field) {
            EXPECT_FALSE(other->property("problem").toBool()) << other->objectName().toStdString();
        }
    }
    // No figure stands for an input that is not the one shown.
    EXPECT_EQ(Window->Outcome(), nullptr);
    EXPECT_EQ(Window->ResultPlainText(), "Bitte die rot markierten Eingaben prüfen.");
    // The charts are checked apart from the text, as old curves could stay on screen after the
    // outcome is gone.
    EXPECT_TRUE(Window->DoneChart->chart()->series().isEmpty());
    EXPECT_TRUE(Window->CostChart->chart()->series().isEmpty());
    EXPECT_FALSE(Window->CsvButton->isEnabled());
    EXPECT_FALSE(Window->PngButton->isEnabled());
    EXPECT_FALSE(Window->CopyButton->isEnabled());

    // Mended, the mark goes and the answer comes back.
    Type(field, before);
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_FALSE(field.property("problem").toBool());
    // Its own explanation comes back.
    EXPECT_FALSE(field.toolTip().isEmpty());
    // A property that is not set reads as an empty string, so this comparison could pass with two
    // empty texts; the check before it rules that out.
    EXPECT_EQ(field.toolTip(), field.property("helpToolTip").toString());
    EXPECT_FALSE(label.isVisible());
    EXPECT_NE(Window->Outcome(), nullptr);
    EXPECT_TRUE(Window->CsvButton->isEnabled());
}

// Test names may hold only letters, digits and underscores, and the case names contain spaces, so
// the index is used: "packet larger than the album" runs as Case2. Inserting a row renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Planner, ProblemAtTheField, testing::ValuesIn(ProblemCases),
                         [](const auto& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

using Planner = TPlannerTest;

TEST_F(Planner, MarksTheRareRowAndColumnAtFault)
{
    Window->AddRareRow("10", "0,5");
    Window->AddRareRow("5", "101");
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(Window->Outcome(), nullptr);
    // A cell without a background of its own has a brush of style NoBrush, so any other style
    // counts as marked. The cell must hold an item, as the result of `item` is used unchecked.
    const auto marked = [this](int row, int column) {
        return Window->RareTable->item(row, column)->background().style() != Qt::NoBrush;
    };
    EXPECT_FALSE(marked(0, 0));
    EXPECT_FALSE(marked(0, 1));
    EXPECT_FALSE(marked(1, 0));
    EXPECT_TRUE(marked(1, 1));
    // The typed 101 does not contain "100", so the tooltip must name the limit and not merely
    // repeat the input.
    EXPECT_TRUE(Window->RareTable->item(1, 1)->toolTip().contains("100"));
    EXPECT_TRUE(Window->RareProblems->isVisible());
    // The message names the row; no selection hides the red mark.
    EXPECT_TRUE(Window->RareProblems->text().startsWith("Zeile 2: ")) << Window->RareProblems->text().toStdString();
    EXPECT_TRUE(Window->RareTable->selectedItems().isEmpty());

    // Counts that add up to more than the album mark every count.
    SetRareCell(1, 1, "2");
    // The second column was mended first, which leaves the counts as the only fault: 10 + 975 =
    // 985, five more than the album's 980.
    SetRareCell(1, 0, "975");
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(Window->Outcome(), nullptr);
    EXPECT_TRUE(marked(0, 0));
    EXPECT_TRUE(marked(1, 0));
    EXPECT_FALSE(marked(1, 1));
    EXPECT_TRUE(Window->RareProblems->text().contains("985 von 980")) << Window->RareProblems->text().toStdString();

    // Removing the row mends it; the answer is a simulation now.
    Window->RareTable->setCurrentCell(1, 0);
    // The button removes the current row, which is why the cell was made current first. The row
    // with 10 and 0,5 remains, so the plan still has rare pictures.
    QTest::mouseClick(Window->RemoveRareButton, Qt::LeftButton);
    Type(*Window->RunsField, "500");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr) << Window->ResultPlainText().toStdString();
    EXPECT_EQ(Window->Outcome()->Result.Method, TPlanMethod::Simulation);
    EXPECT_FALSE(Window->RareProblems->isVisible());
}

TEST_F(Planner, ANewRareRowIsCurrentButNotSelected)
{
    QTest::mouseClick(Window->AddRareButton, Qt::LeftButton);
    QTest::mouseClick(Window->AddRareButton, Qt::LeftButton);
    ASSERT_EQ(Window->RareTable->rowCount(), 2);
    EXPECT_TRUE(Window->RareTable->selectedItems().isEmpty());
    // "−" still takes the row just added.
    EXPECT_EQ(Window->RareTable->currentRow(), 1);
    // No row was selected in between, so this passes only if removal goes by the current row and
    // not by the selection.
    QTest::mouseClick(Window->RemoveRareButton, Qt::LeftButton);
    EXPECT_EQ(Window->RareTable->rowCount(), 1);
}

TEST_F(Planner, TheRareMessageAppearsWithoutMovingTheTable)
{
    Window->resize(1100, 860);
    // The rare row makes the answer a simulation; a short one is enough to
    // lay out the page.
    Type(*Window->RunsField, "2000");
    Window->AddRareRow("10", "0,5");
    ASSERT_TRUE(WaitForAnswer());
    // Layout changes are posted as events; handling them first makes the geometry read next the
    // settled one. The same is needed again after the message appears.
    QApplication::processEvents();
    const QRect table = Window->RareTable->geometry();
    const int group = Window->RareGroup->height();

    SetRareCell(0, 1, "x");
    ASSERT_TRUE(WaitForAnswer());
    QApplication::processEvents();
    ASSERT_TRUE(Window->RareProblems->isVisible());
    EXPECT_TRUE(Window->RareProblems->text().startsWith("Zeile 1: ")) << Window->RareProblems->text().toStdString();
    // Compares position as well as size, so a table pushed down by the message fails even if it
    // keeps its height.
    EXPECT_EQ(Window->RareTable->geometry(), table);
    EXPECT_EQ(Window->RareGroup->height(), group);
}

TEST_F(Planner, AStopBeyondTheCapIsMarkedAtTheStop)
{
    // Clicks near the corner, since the default is the widget's centre, which on a wide button can
    // lie beyond the part that reacts.
    QTest::mouseClick(Window->OrderAtMissing, Qt::LeftButton, {}, QPoint(5, 5));
    // A cap of 20 is valid by itself; the fault arises only from the pair, as the stop of 30
    // exceeds it. The mark belongs to the stop alone.
    Type(*Window->CapField, "20");
    Type(*Window->StopField, "30");
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(Window->StopField->property("problem").toBool());
    EXPECT_FALSE(Window->CapField->property("problem").toBool());
    // The typed 30 does not contain "20", so the message must quote the cap.
    EXPECT_TRUE(Window->OrderProblems->text().contains("20")) << Window->OrderProblems->text().toStdString();
    EXPECT_EQ(Window->Outcome(), nullptr);

    // The same stop counts for nothing when the collector never orders.
    QTest::mouseClick(Window->OrderNever, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_FALSE(Window->StopField->property("problem").toBool());
    ASSERT_NE(Window->Outcome(), nullptr);
    // The field still reads 30, yet the result reports 0: the text is kept but not used while
    // ordering is off.
    EXPECT_EQ(Window->Outcome()->Result.StopAtMissing, 0);
}

} // namespace
