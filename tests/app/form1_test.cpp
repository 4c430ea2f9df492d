/*
 * Operates the window as a user would, by clicks, keys, pasting and composed input, and compares
 * its layout, memo, chart and title with fixed values or with a model. Tests of the command set
 * the fields, click and look at the result; what must happen meanwhile is queued beforehand and
 * handled in a progress step. The nesting test gets its expected reports by running the simulation
 * and the report writer without the window. The key tests use a fixture that counts computations
 * through the clock they read for their seed.
 */
#include "tests/support/fixed_tick.h"
#include "presentation/memo_lines.h"
#include "core/simulation/random_source.h"
#include "presentation/report.h"
#include "core/simulation/simulation.h"
#include "tests/support/window_test_support.h"
#include "tests/support/worked_example.h"

#include <QAreaSeries>
#include <QChart>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPointer>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

using Points = QList<QPointF>;

// The leading colons are needed: inside its own initializer the plain name would already mean this
// constant and not the function.
const QStringList WorkedExampleLines = ::WorkedExampleLines();
const Points WorkedExamplePoints = WorkedExampleChartPoints();

// Writes a report into a list in memory instead of the window's memo, which gives the expected
// lines for any input and result.
QStringList ReportLines(const TSimulationInput& input, const TSimulationResult& result)
{
    TStringListMemo memo;
    WriteReport(memo, input, result);
    QStringList lines;
    // The conversion takes the bytes as UTF-8, so the umlauts in the report survive it.
    for (const std::string& line : memo.Lines)
        lines.append(QString::fromStdString(line));
    return lines;
}

// Each run adds one to the count of some number of packets, so the heights of all points add up to
// the number of runs. Three runs that all need one packet give the single point (1, 3) and the sum
// 3.
double SumOfCounts(const Points& points)
{
    double sum = 0;
    for (const QPointF& point : points)
        sum += point.y();
    return sum;
}

// ---- Start-up and form -------------------------------------------------

using Window = TWindowTest;

// Other tests build on these starting values: the title is "Form1" until a thousandth run changes
// it, and the memo holds "erg" until a computation replaces it.
TEST_F(Window, StartsWithTheDesignedContent)
{
    EXPECT_EQ(Form->windowTitle(), "Form1");
    EXPECT_EQ(Form->BilderproAlbum()->text(), "980");
    EXPECT_EQ(Form->BilderproTuete()->text(), "7");
    EXPECT_EQ(Form->Simulationen()->text(), "10000");
    EXPECT_EQ(Memo(), QStringList{"erg"});
    EXPECT_TRUE(Chart().series().isEmpty());
    EXPECT_EQ(AxisRange(Chart(), Qt::Horizontal), (TAxisRange{-1, 1}));
    EXPECT_EQ(AxisRange(Chart(), Qt::Vertical), (TAxisRange{-1, 1}));

    EXPECT_EQ(Form->GroupBox1()->title(), "Eingaben");
    EXPECT_EQ(Form->GroupBox2()->title(), "");
    EXPECT_EQ(Form->Label1()->text(), "Bilder pro Album");
    EXPECT_EQ(Form->Label2()->text(), "Bilder pro Tüte");
    EXPECT_EQ(Form->Label3()->text(), "Simulationen");
    EXPECT_EQ(Form->Button1()->text(), "Berechnen");
    EXPECT_EQ(Form->Button2()->text(), "Schließen");

    for (const QLineEdit* field : {Form->BilderproAlbum(), Form->BilderproTuete(), Form->Simulationen()}) {
        // Tests a single flag, because the alignment may also carry a vertical part that does not
        // matter here.
        EXPECT_TRUE(field->alignment() & Qt::AlignRight) << field->objectName().toStdString();
        EXPECT_FALSE(field->isReadOnly());
    }
    // The memo wraps, scrolls vertically, can be edited and has the menu
    // colour.
    EXPECT_EQ(Form->erg()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(Form->erg()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(Form->erg()->isReadOnly());
    // Compared with the menu palette of the running style and not with a fixed colour, which would
    // differ between systems.
    EXPECT_EQ(Form->erg()->palette().color(QPalette::Base),
              QApplication::palette("QMenu").color(QPalette::Window));
}

// The parts fit together without gaps: the upper box is 168 high and the chart 370, which makes
// the form's 538.
TEST_F(Window, HasTheDesignedGeometryAt96Dpi)
{
    EXPECT_EQ(Form->pos(), QPoint(200, 100));
    EXPECT_EQ(Form->size(), QSize(540, 538));
    EXPECT_EQ(Form->GroupBox2()->geometry(), QRect(0, 0, 540, 168));
    EXPECT_EQ(Form->Chart1()->geometry(), QRect(0, 168, 540, 370));
    EXPECT_EQ(Form->GroupBox1()->width(), 241);
    // QRect::right() is the last column inside the rectangle, so the neighbour begins one further
    // on.
    EXPECT_EQ(Form->erg()->geometry().left(), Form->GroupBox1()->geometry().right() + 1);

    const struct {
        const QWidget* Control;
        QRect Geometry;
    } controls[] = {
        {Form->BilderproAlbum(), {128, 8, 80, 23}}, {Form->BilderproTuete(), {128, 40, 80, 23}},
        {Form->Simulationen(), {130, 72, 80, 23}},  {Form->Button1(), {17, 104, 75, 25}},
        {Form->Button2(), {144, 104, 75, 25}},
    };
    for (const auto& [control, geometry] : controls)
        EXPECT_EQ(control->geometry(), geometry) << control->objectName().toStdString();
    // Labels take the size of their text; only their place is fixed.
    EXPECT_EQ(Form->Label1()->pos(), QPoint(14, 12));
    EXPECT_EQ(Form->Label2()->pos(), QPoint(14, 44));
    EXPECT_EQ(Form->Label3()->pos(), QPoint(16, 76));
}

TEST_F(Window, ResizingGrowsTheMemoAndTheChartOnly)
{
    const QRect album = Form->BilderproAlbum()->geometry();
    Form->resize(800, 700);
    // A layout may follow the resize only once events are handled, so the test waits for the new
    // width before it measures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->GroupBox2()->width() == 800; }));
    EXPECT_EQ(Form->GroupBox2()->height(), 168);
    EXPECT_EQ(Form->GroupBox1()->width(), 241);
    EXPECT_EQ(Form->erg()->geometry().right(), Form->GroupBox2()->contentsRect().right());
    // The upper box keeps its height of 168, so the chart receives all that is left: 700 - 168 =
    // 532.
    EXPECT_EQ(Form->Chart1()->geometry(), QRect(0, 168, 800, 532));
    EXPECT_EQ(Form->BilderproAlbum()->geometry(), album);
}

TEST_F(Window, TabVisitsFieldsButtonsThenMemo)
{
    QApplication::setActiveWindow(Form.get());
    // Without an active window no widget would hold the focus, and the loop below would have
    // nothing to send its keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->BilderproAlbum()->setFocus();
    // The last entry is the field the test started from, so the order is a closed ring. It also
    // shows that Tab leaves the memo instead of typing a tab character.
    const QWidget* const expected[] = {Form->BilderproTuete(), Form->Simulationen(), Form->Button1(),
                                       Form->Button2(),        Form->erg(),          Form->BilderproAlbum()};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// ---- The Compute command -------------------------------------------------

TEST_F(Window, WorkedExampleFillsMemoAndChart)
{
    ComputeWorkedExample();
    EXPECT_EQ(Memo(), WorkedExampleLines);
    // The list of lines does not show whether the last line is ended; the raw text does.
    EXPECT_TRUE(Form->erg()->toPlainText().endsWith(u'\n'));
    EXPECT_EQ(ChartPoints(Chart()), WorkedExamplePoints);
    EXPECT_EQ(AxisRange(Chart(), Qt::Horizontal), (TAxisRange{3, 11}));
    EXPECT_EQ(AxisRange(Chart(), Qt::Vertical), (TAxisRange{1, 3}));
    EXPECT_EQ(Form->windowTitle(), "Form1") << "fewer than 1000 runs leave the title";
    EXPECT_TRUE(Dialogs.empty());
}

// The texts are set directly, past the filter that lets only digits be typed. All three forms must
// yield 5, 2 and 12, since the lines expected are those of the worked example.
TEST_F(Window, FieldTextsInEveryAcceptedFormReachTheComputation)
{
    // Blanks before, a sign, leading zeros and a base prefix all count.
    Compute(" +5", "$2", "0012");
    EXPECT_EQ(Memo(), WorkedExampleLines);
}

TEST_F(Window, TitleShowsTheLastThousandthRun)
{
    const struct {
        const char* Runs;
        const char* Title;
    } cases[] = {
        {"999", "Form1"},
        {"1000", "Durchlauf Nr. 1000"},
        {"2500", "Durchlauf Nr. 2000"},
        {"10000", "Durchlauf Nr. 10000"},
        // A later computation of fewer runs leaves the title as it is.
        {"999", "Durchlauf Nr. 10000"},
    };
    // The cases share one window and depend on their order: the final 999 must find the title that
    // the 10000 runs before it left behind.
    for (const auto& [runs, title] : cases) {
        Compute("5", "2", runs);
        EXPECT_EQ(Form->windowTitle(), title) << runs << " runs";
    }
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(Window, ProgressStepsHandleWaitingEventsEveryThousandRuns)
{
    struct TSeen {
        bool Ran = false;
        QString Title;
        QStringList Memo;
    };
    for (const char* runs : {"999", "2000"}) {
        TSeen seen;
        SetFields("5", "2", runs);
        // Must be queued before the click, as the click returns only after the computation has
        // ended.
        RunLater([&] { seen = {true, Form->windowTitle(), Memo()}; });
        ClickCompute();
        if (QString(runs) == "999") {
            EXPECT_FALSE(seen.Ran) << "no progress step, no event handled";
        } else {
            ASSERT_TRUE(seen.Ran);
            EXPECT_EQ(seen.Title, "Durchlauf Nr. 1000") << "handled right after the title was set";
            EXPECT_EQ(seen.Memo, QStringList{}) << "the memo is empty while the simulation runs";
        }
        // After 999 runs the action is still waiting. It is handled here while seen exists; left
        // in the queue, it would run in the next round and write to an object that is gone.
        QCoreApplication::processEvents();
    }
}

TEST_F(Window, NextComputationReplacesReportAndChart)
{
    ComputeWorkedExample();
    // QPointer becomes null by itself when its object is destroyed, so the test can ask about the
    // old series without touching freed memory.
    const QPointer<QAbstractSeries> first = Chart().series().value(0);
    ASSERT_FALSE(first.isNull());

    // An album of one picture is full after one packet of one, whatever the seed. All three runs
    // therefore need 1 packet, and the whole report can be written down in advance.
    Compute("1", "1", "3");
    EXPECT_EQ(Memo(), (QStringList{"1 Tüten: 3 mal", "", "1 Bilder pro Album", "1 Bilder pro Tüte",
                                   "3 Simulationsdurchgänge", "",
                                   "Im Mittel 1 Tüten bis Album voll",
                                   "Häufigster Wert: 1 Tüten (3-mal)"}));
    EXPECT_TRUE(first.isNull()) << "the old series is destroyed";
    EXPECT_EQ(ChartPoints(Chart()), (Points{{1, 3}}));
    // With a single point the axes still span a range, one to each side of the value: 1 gives 0 to
    // 2, and the count of 3 gives 2 to 4 on the vertical axis.
    EXPECT_EQ(AxisRange(Chart(), Qt::Horizontal), (TAxisRange{0, 2}));
    EXPECT_EQ(AxisRange(Chart(), Qt::Vertical), (TAxisRange{2, 4}));
}

TEST_F(Window, TextTypedIntoTheMemoIsGoneOnceTheReportIsWritten)
{
    // 1000 runs are the fewest that bring a progress step, and with it a chance to type during the
    // computation.
    SetFields("5", "2", "1000");
    RunLater([&] {
        Form->erg()->setFocus();
        QTest::keyClicks(Form->erg(), "typed meanwhile");
    });
    ClickCompute();
    const QStringList memo = Memo();
    // Seven lines of the report are fixed, and one more comes for each number of packets that
    // occurred, which is one per point in the chart.
    EXPECT_EQ(memo.size(), 7 + ChartPoints(Chart()).size());
    EXPECT_FALSE(Form->erg()->toPlainText().contains("typed meanwhile"));
}

// ---- Nesting -------------------------------------------------------------

TEST_F(Window, ComputeInsideAProgressStepRunsWhollyAndTheFirstResultRemains)
{
    // The outer computation starts first and takes 1111 as its seed; the nested one takes 2222.
    // The model below gets the same two values in the same order.
    ProcessRandomSource().SetTickSource(TickSequence({1111, 2222}));
    // What the core does for the same nesting on a generator of its own.
    TRandomSource model(TickSequence({1111, 2222}));
    TSimulationResult innerModel;
    const TSimulationResult outerModel = RunSimulation(
        {5, 2, 2000},
        [&](std::int32_t run) {
            // Nests at the first step only, as the window does with its one queued action; a
            // further step at run 2000 must not start a second inner simulation. Both simulations
            // are given the same source, so the draws interleave as they do in the window.
            if (run == 1000)
                innerModel = RunSimulation({5, 2, 1000}, nullptr, model);
        },
        model);

    // Memo and chart must be copied while the inner result is showing, because the outer
    // computation overwrites both when it finishes.
    struct {
        QStringList Memo;
        Points Chart;
        QString Title;
    } inner;
    SetFields("5", "2", "2000");
    RunLater([&] {
        // Changes the field while the outer computation is halted. That one has already read its
        // 2000 and must not notice.
        Form->Simulationen()->setText("1000");
        ClickCompute();
        inner = {Memo(), ChartPoints(Chart()), Form->windowTitle()};
    });
    ClickCompute();

    EXPECT_EQ(inner.Memo, ReportLines({5, 2, 1000}, innerModel));
    EXPECT_EQ(SumOfCounts(inner.Chart), 1000);
    EXPECT_EQ(inner.Title, "Durchlauf Nr. 1000");

    EXPECT_EQ(Memo(), ReportLines({5, 2, 2000}, outerModel)) << "its own input and numbers";
    EXPECT_EQ(SumOfCounts(ChartPoints(Chart())), 2000);
    // The outer result replaces the series of the inner one; a second series would mean that the
    // two were drawn on top of each other.
    EXPECT_EQ(Chart().series().size(), 1);
    EXPECT_EQ(Form->windowTitle(), "Durchlauf Nr. 2000");
    EXPECT_EQ(Form->Simulationen()->text(), "1000") << "fields change only by the user";
    EXPECT_TRUE(Dialogs.empty());
}

// ---- Keys ----------------------------------------------------------------

class WindowKeys : public TWindowTest {
protected:
    void SetUp() override
    {
        // Comes first because the lines after it already use the form.
        TWindowTest::SetUp();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        SetFields(QString::number(WorkedExampleInput.AlbumSize),
                  QString::number(WorkedExampleInput.PacketSize),
                  QString::number(WorkedExampleInput.RunCount));
        // Every computation reads the clock once, for its seed.
        ProcessRandomSource().SetTickSource([this] {
            ++Computations;
            return WorkedExampleSeed;
        });
    }

    // Goes up by one for each computation that starts. A test that checks several cases must set
    // it back to zero between them.
    int Computations = 0;

    // The assertion leaves only this function when the focus is not gained. The calling test is
    // marked as failed but goes on with its next line.
    void PressIn(QWidget* control, Qt::Key key)
    {
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, key);
    }
};

TEST_F(WindowKeys, EnterInAFieldOrOnBerechnenComputes)
{
    // The casts give all entries of the list the same pointer type, without which the compiler
    // could not deduce it.
    for (QWidget* control : {static_cast<QWidget*>(Form->BilderproAlbum()),
                             static_cast<QWidget*>(Form->BilderproTuete()),
                             static_cast<QWidget*>(Form->Simulationen()),
                             static_cast<QWidget*>(Form->Button1())}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Puts other text into the memo before each key; otherwise the report of the previous
            // round would pass for the result of this one.
            Form->erg()->setPlainText("erg");
            PressIn(control, key);
            EXPECT_EQ(Memo(), WorkedExampleLines) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(Dialogs.empty());
}

// Key events as a keyboard sends them: a held key repeats its press (and,
// on some systems, a release before each) marked as auto-repeated.
void Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyPress(control, key, modifiers);
}

void Release(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyRelease(control, key, modifiers);
}

// Sends a release and then a press, both marked as automatic. This is the stricter of the two
// patterns, since code that ignores the mark would take every such release for a real one.
void Repeat(QWidget* control, Qt::Key key)
{
    // Return and Enter carry a carriage return as their text, as they do when they come from a
    // keyboard.
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? "\r" : "";
    QTest::simulateEvent(control, false, key, {}, text, true);
    QTest::simulateEvent(control, true, key, {}, text, true);
}

TEST_F(WindowKeys, EnterCountsOnReleaseWithoutShiftCtrlAltAndOnceWhenHeld)
{
    // Each case plays its keys and states how many computations they must start. A computation
    // needs a genuine press and a genuine release in the same control, with no Shift, Ctrl or Alt
    // at either moment.
    const struct {
        const char* Name;
        std::function<void(QWidget* control, QWidget* other)> Keys;
        int Computations;
    } cases[] = {
        {"press and release", [](QWidget* c, QWidget*) { Press(c, Qt::Key_Return); Release(c, Qt::Key_Return); }, 1},
        {"keypad Enter", [](QWidget* c, QWidget*) {
             Press(c, Qt::Key_Enter, Qt::KeypadModifier);
             Release(c, Qt::Key_Enter, Qt::KeypadModifier);
         }, 1},
        {"press without release", [](QWidget* c, QWidget*) { Press(c, Qt::Key_Return); }, 0},
        {"held for 30 repeats", [](QWidget* c, QWidget*) {
             Press(c, Qt::Key_Return);
             for (int i = 0; i < 30; ++i)
                 Repeat(c, Qt::Key_Return);
             // The only release here that is not marked as a repeat, hence one computation and not
             // 31.
             Release(c, Qt::Key_Return);
         }, 1},
        {"repeats alone", [](QWidget* c, QWidget*) {
             for (int i = 0; i < 30; ++i)
                 Repeat(c, Qt::Key_Return);
         }, 0},
        {"Shift+Enter", [](QWidget* c, QWidget*) { QTest::keyClick(c, Qt::Key_Return, Qt::ShiftModifier); }, 0},
        {"Ctrl+Enter", [](QWidget* c, QWidget*) { QTest::keyClick(c, Qt::Key_Return, Qt::ControlModifier); }, 0},
        {"Alt+Enter", [](QWidget* c, QWidget*) { QTest::keyClick(c, Qt::Key_Enter, Qt::AltModifier); }, 0},
        {"Shift pressed before the release", [](QWidget* c, QWidget*) {
             // The press alone would qualify, so this case shows that the modifiers are looked at
             // again on release.
             Press(c, Qt::Key_Return);
             Release(c, Qt::Key_Return, Qt::ShiftModifier);
         }, 0},
        {"Ctrl let go before the release", [](QWidget* c, QWidget*) {
             // The reverse: the release is plain, but the press came with Ctrl and so never armed
             // the command.
             Press(c, Qt::Key_Return, Qt::ControlModifier);
             Release(c, Qt::Key_Return);
         }, 0},
        {"released in another control", [](QWidget* c, QWidget* other) {
             // The release reaches a control that saw no press, and the first control never sees
             // its release, so neither of them computes.
             Press(c, Qt::Key_Return);
             other->setFocus();
             Release(other, Qt::Key_Return);
         }, 0},
    };
    QWidget* const controls[] = {Form->BilderproAlbum(), Form->BilderproTuete(),
                                 Form->Simulationen(), Form->Button1()};
    for (QWidget* control : controls) {
        // Any field other than the one under test will do for the case that moves the focus.
        QWidget* const other = control == Form->BilderproAlbum()
                                   ? static_cast<QWidget*>(Form->BilderproTuete())
                                   : static_cast<QWidget*>(Form->BilderproAlbum());
        for (const auto& [name, keys, computations] : cases) {
            Computations = 0;
            control->setFocus();
            keys(control, other);
            // The member with the capital letter is what was counted; the name in small letters is
            // what the case expects.
            EXPECT_EQ(Computations, computations)
                << name << " in " << control->objectName().toStdString();
            // Whatever is left half pressed counts for nothing later.
            Release(QApplication::focusWidget(), Qt::Key_Escape);
        }
    }
    EXPECT_EQ(Memo(), WorkedExampleLines);
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(WindowKeys, EnterOnSchliessenWithAModifierOrNotYetReleasedDoesNotClose)
{
    QWidget* const button = Form->Button2();
    button->setFocus();
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(button, Qt::Key_Return, modifier);
    }
    Press(button, Qt::Key_Return);
    // The repeat contains an automatic release. If that counted, the window would close here,
    // which the next two checks rule out.
    Repeat(button, Qt::Key_Return);
    EXPECT_FALSE(TApplication::Instance().Terminated());
    EXPECT_TRUE(Form->isVisible());
    // Let go with Shift held: still nothing.
    Release(button, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(TApplication::Instance().Terminated());
    EXPECT_EQ(Computations, 0);
}

// Dead keys and compose sequences reach a field as input method events;
// AltGr reaches it as Ctrl+Alt on Windows.
TEST_F(WindowKeys, NoInputMethodOrAltGrTypesANonDigit)
{
    // Imitates an input method in two events: the first shows unfinished text, the second commits
    // the final one. The filter on typed characters has to hold for the commit as well, though no
    // key event takes place.
    const auto compose = [](QWidget* field, const QString& preedit, const QString& commit) {
        // Places the cursor behind the unfinished text; the nonzero length makes it visible.
        QInputMethodEvent composing(preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1}});
        QCoreApplication::sendEvent(field, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(commit);
        QCoreApplication::sendEvent(field, &committed);
    };
    // Text is what the field must hold afterwards, starting from "12". From a mixed commit only
    // the digits stay: "3a4" gives "1234".
    const struct {
        const char* Name;
        std::function<void(QWidget*)> Type;
        const char* Text;
    } cases[] = {
        {"dead key ^ then 2", [&](QWidget* f) { compose(f, "^", QString::fromUtf8("²")); }, "12"},
        {"dead key ^ then a", [&](QWidget* f) { compose(f, "^", QString::fromUtf8("â")); }, "12"},
        {"compose sequence", [&](QWidget* f) { compose(f, QString::fromUtf8("⎄o"), QString::fromUtf8("ö")); }, "12"},
        {"committed digits", [&](QWidget* f) { compose(f, "", "7"); }, "127"},
        {"digits and letters", [&](QWidget* f) { compose(f, "", "3a4"); }, "1234"},
        {"AltGr+E", [](QWidget* f) {
             // The event carries the euro sign as its text together with Ctrl and Alt, so a filter
             // that looked only at the modifiers or only at the key code could miss it.
             QTest::sendKeyEvent(QTest::Click, f, Qt::Key_E, QString::fromUtf8("€"),
                                 Qt::ControlModifier | Qt::AltModifier);
         }, "12"},
        {"AltGr+2", [](QWidget* f) {
             QTest::sendKeyEvent(QTest::Click, f, Qt::Key_2, QString::fromUtf8("²"),
                                 Qt::ControlModifier | Qt::AltModifier);
         }, "12"},
    };
    auto* const field = Form->BilderproAlbum();
    field->setFocus();
    for (const auto& [name, type, text] : cases) {
        // Sets the same start for each case and leaves the cursor at the end, which is why
        // accepted digits are appended.
        field->setText("12");
        type(field);
        EXPECT_EQ(field->text(), QString(text)) << name;
    }
}

TEST_F(WindowKeys, EnterInTheMemoStartsANewLineOnly)
{
    // The new line is inserted at the cursor, so it must stand behind "erg" for the text expected
    // below.
    Form->erg()->moveCursor(QTextCursor::End);
    PressIn(Form->erg(), Qt::Key_Return);
    EXPECT_EQ(Form->erg()->toPlainText(), "erg\n");
    // The chart would have a series if Enter had also started a computation.
    EXPECT_TRUE(Chart().series().isEmpty());
}

TEST_F(WindowKeys, EscapeDoesNothing)
{
    for (QWidget* control :
         {static_cast<QWidget*>(Form->BilderproAlbum()), static_cast<QWidget*>(Form->BilderproTuete()),
          static_cast<QWidget*>(Form->Simulationen()), static_cast<QWidget*>(Form->Button1()),
          static_cast<QWidget*>(Form->Button2()), static_cast<QWidget*>(Form->erg())}) {
        // Sent to all six controls in turn, since each of them could handle Escape in its own way
        // or pass it on to the window.
        PressIn(control, Qt::Key_Escape);
        EXPECT_TRUE(Form->isVisible()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(TApplication::Instance().Terminated());
    EXPECT_EQ(Memo(), QStringList{"erg"});
    EXPECT_TRUE(Chart().series().isEmpty());
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(WindowKeys, FieldsTakeOnlyDigitsWhenTypedButPastedTextWhole)
{
    QLineEdit* const field = Form->BilderproAlbum();
    field->clear();
    field->setFocus();
    // Letters, blanks, signs and the point are dropped one by one, and 1, 2 and 3 remain.
    // Backspace below must still work, so the filter may not block editing keys.
    QTest::keyClicks(field, "1a -2.b3 x+");
    EXPECT_EQ(field->text(), "123");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "12");

    // Pasting is not filtered: the blank in "1 000" stays in the field, and it is the computation
    // that rejects the text and quotes it in the dialog.
    QGuiApplication::clipboard()->setText("1 000");
    field->clear();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "1 000");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, ExpectedDialogText("\"1 000\" is an invalid integer."));
}

} // namespace
