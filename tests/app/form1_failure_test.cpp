/*
 * Provokes failed computations and ways of ending the program, and checks what the user is left
 * with: dialog, memo, chart, title and exit status. Each row of the failure table is played on a
 * window that already shows the worked example, so that kept and lost content can be told apart.
 * Work that has to happen during a computation is queued with RunLater before ClickCompute, and a
 * progress step of the computation picks it up. The tests that end the program run an event loop
 * in a child process, whose stderr output and exit code are all that the parent can compare.
 */
#include "tests/support/allocation_control.h"
#include "app/error_box.h"
#include "app/message_box_presenter.h"
#include "tests/support/window_test_support.h"
#include "tests/support/worked_example.h"
#include "core/simulation/random_source.h"
#include "core/fields/read_field.h"

#include <QAbstractButton>
#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

using Points = QList<QPointF>;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Serves as the reference twice in each failure case: for the chart before the failing command
// and, where it must be unchanged, after it.
const Points WorkedExamplePoints = WorkedExampleChartPoints();

// What the window shows after a failed computation.
enum class TMemoAfter { Empty, FiveLines, FullReport };
// Unchanged means that the series of the preceding worked example still stands. NoSeries means
// that it was removed and nothing took its place.
enum class TChartAfter { Unchanged, NoSeries };

// The three field values are texts, not numbers, so that a row can hold input that cannot be read
// at all. The last two members have defaults that fit a failure before the chart is touched; only
// a row that fails in the chart has to name them.
struct TFailure {
    const char* Name;
    const char* Album;
    const char* Packet;
    const char* Runs;
    const char* Message; // as the dialog shows it
    TMemoAfter Memo;
    TChartAfter Chart = TChartAfter::Unchanged;
    // Makes the test arm an allocation failure that strikes while the chart is being replaced. The
    // fields of such a row must be valid, or the computation would fail before it got there.
    bool FailInChart = false;
};

// GoogleTest finds this function through the type of its argument and uses it to show the
// parameter in messages. Without it a failed row would be printed as raw bytes.
void PrintTo(const TFailure& failure, std::ostream* out)
{
    *out << failure.Name;
}

class WindowFailure : public TWindowTest, public testing::WithParamInterface<TFailure> {};

// Every failure comes after a computation that succeeded, so that the chart
// has something to keep or to lose.
TEST_P(WindowFailure, IsShownOnceAndLeavesTheWindowAsTheCommandLeftIt)
{
    const TFailure& failure = GetParam();
    ComputeWorkedExample();
    // Stops here if the first computation drew nothing, because "unchanged" and "no series" would
    // then prove nothing about the failure.
    ASSERT_EQ(ChartPoints(Chart()), WorkedExamplePoints);
    // Taken after the worked example, so that the comparison at the end covers the failing command
    // alone.
    const QString titleBefore = Form->windowTitle();

    SetFields(failure.Album, failure.Packet, failure.Runs);
    if (failure.FailInChart) {
        // Memory runs out right after the old series is gone.
        const auto* old = qobject_cast<QAreaSeries*>(Chart().series().value(0));
        // The connection below dereferences the pointer, so a series of another type must end the
        // test here.
        ASSERT_NE(old, nullptr);
        // The signal fires while the old series is being destroyed, so the allocation that fails
        // is the first one after that point. Arming it before the click would make some earlier
        // step fail instead, before the report is complete.
        QObject::connect(old->upperSeries(), &QObject::destroyed, [] { FailNextAllocation(); });
    }
    ClickCompute();

    // An assertion rather than an expectation, since the lines below read the first entry.
    ASSERT_EQ(Dialogs.size(), 1u) << "one dialog, whatever else is wrong";
    EXPECT_EQ(Dialogs[0].Title, "sammelbilder_window_tests") << "the executable's name";
    EXPECT_EQ(Dialogs[0].Text, ExpectedDialogText(failure.Message));
    EXPECT_EQ(Dialogs[0].OkButton, "&OK");
    EXPECT_EQ(Dialogs[0].AbortButton, "Abort");

    switch (failure.Memo) {
    case TMemoAfter::Empty:
        EXPECT_EQ(Memo(), QStringList{});
        break;
    // The rows with this outcome all have zero runs, so the report has no line for any packet
    // count and stops before the mean. Album "5" and packet "-3" give a blank line, "5 Bilder pro
    // Album", "-3 Bilder pro Tüte", "0 Simulationsdurchgänge" and a blank line.
    case TMemoAfter::FiveLines:
        // The numbers as the computation read them.
        EXPECT_EQ(Memo(), (QStringList{"", QString("%1 Bilder pro Album").arg(ReadField(failure.Album)),
                                       QString("%1 Bilder pro Tüte").arg(ReadField(failure.Packet)),
                                       "0 Simulationsdurchgänge", ""}));
        break;
    // The report is written before the chart is replaced, so a failure in the chart leaves it
    // complete. The row uses 5, 2 and 12, the numbers of the worked example, and therefore expects
    // its lines.
    case TMemoAfter::FullReport:
        EXPECT_EQ(Memo(), WorkedExampleLines());
        break;
    }
    if (failure.Chart == TChartAfter::Unchanged) {
        EXPECT_EQ(ChartPoints(Chart()), WorkedExamplePoints);
        // Checked apart from the points, because an axis could be rescaled while the series stays
        // as it was.
        EXPECT_EQ(AxisRange(Chart(), Qt::Horizontal), (TAxisRange{3, 11}));
    } else {
        EXPECT_TRUE(Chart().series().isEmpty());
    }
    EXPECT_EQ(Form->windowTitle(), titleBefore);
    EXPECT_EQ(Form->BilderproAlbum()->text(), failure.Album) << "fields are not touched";
}

// The rows also settle which error wins when several apply. "EmptyAlbum" has three unusable
// fields, yet the message quotes the album's empty text and not the "x" of the packet. With zero
// runs a negative album still fails the range check and leaves the memo empty, while a negative
// packet size gets as far as the mean. The lambda at the end makes the row's name part of the test
// name, so names must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryFailure, WindowFailure,
    testing::Values(
        // Reading stops at the first field that is not a number.
        TFailure{"EmptyAlbum", "", "x", "", "\"\" is an invalid integer.", TMemoAfter::Empty},
        TFailure{"EmptyRuns", "5", "2", "", "\"\" is an invalid integer.", TMemoAfter::Empty},
        TFailure{"DecimalPacket", "5", "1.5", "12", "\"1.5\" is an invalid integer.",
                 TMemoAfter::Empty},
        TFailure{"TrailingBlank", "5 ", "2", "12", "\"5 \" is an invalid integer.",
                 TMemoAfter::Empty},
        TFailure{"NegativeRuns", "5", "2", "-1", "Range check error.", TMemoAfter::Empty},
        TFailure{"NegativeAlbum", "-5", "2", "12", "Range check error.", TMemoAfter::Empty},
        TFailure{"HugeRunCount", "5", "2", "2000000000", "Out of memory.", TMemoAfter::Empty},
        TFailure{"EmptyPackets", "5", "0", "12",
                 "Eine Tüte muss mindestens ein Bild enthalten.", TMemoAfter::Empty},
        TFailure{"PacketLargerThanAlbum", "5", "6", "12",
                 "Eine Tüte kann höchstens 5 Bilder enthalten.", TMemoAfter::Empty},
        TFailure{"PacketLargerThanAlbumInOneRun", "5", "6", "1",
                 "Eine Tüte kann höchstens 5 Bilder enthalten.", TMemoAfter::Empty},
        TFailure{"EmptyPacketsInOneRun", "5", "0", "1",
                 "Eine Tüte muss mindestens ein Bild enthalten.", TMemoAfter::Empty},
        // Without runs no packet is bought: whatever the packet size, the
        // mean of no runs is what fails.
        TFailure{"ZeroRuns", "5", "2", "0", "Invalid floating point operation.",
                 TMemoAfter::FiveLines},
        TFailure{"ZeroRunsPacketLargerThanAlbum", "5", "8", "0",
                 "Invalid floating point operation.", TMemoAfter::FiveLines},
        TFailure{"ZeroRunsEmptyPackets", "5", "0", "0", "Invalid floating point operation.",
                 TMemoAfter::FiveLines},
        TFailure{"ZeroRunsNegativePackets", "5", "-3", "0", "Invalid floating point operation.",
                 TMemoAfter::FiveLines},
        TFailure{"ZeroRunsEmptyAlbum", "0", "1", "0", "Invalid floating point operation.",
                 TMemoAfter::FiveLines},
        TFailure{"ZeroRunsNegativeAlbum", "-5", "2", "0", "Range check error.", TMemoAfter::Empty},
        TFailure{"NoMemoryForTheChart", "5", "2", "12", "Out of memory.", TMemoAfter::FullReport,
                 TChartAfter::NoSeries, true}),
    [](const testing::TestParamInfo<TFailure>& param) { return std::string(param.param.Name); });

// A failure must leave nothing behind that disturbs the next command. The dialog count stays at
// one across the second computation, which shows that the correct one raised no error of its own.
TEST_F(TWindowTest, AfterOkACorrectedFieldComputesNormally)
{
    Compute("", "2", "12");
    ASSERT_EQ(Dialogs.size(), 1u);
    ComputeWorkedExample();
    EXPECT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(ChartPoints(Chart()), WorkedExamplePoints);
    EXPECT_EQ(Memo(), WorkedExampleLines());
}

TEST_F(TWindowTest, AFieldTextWithANulCharacterIsShownWhole)
{
    // The text is put together from parts because a plain C string "12\034" would be cut off or
    // misread at the zero character.
    const QString text = QString("12") + QChar(0) + QString("34");
    Compute(text, "2", "12");
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, ExpectedDialogText("\"" + text + "\" is an invalid integer."));
}

TEST_F(TWindowTest, ErrorInANestedComputationIsShownWhileTheFirstWaits)
{
    // With 2000 runs there is a progress step at run 1000, which is where the queued action below
    // gets its turn.
    SetFields("5", "2", "2000");
    QString firstTitleAtDialog;
    // Records the title at the moment the error is presented. "Durchlauf Nr. 1000" there proves
    // that the outer computation was halted in its step and had not finished.
    Presenter->OnPresent = [&](const TErrorDialog&) { firstTitleAtDialog = Form->windowTitle(); };
    RunLater([&] {
        Form->BilderproAlbum()->setText("abc");
        ClickCompute();
    });
    ClickCompute();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, ExpectedDialogText("\"abc\" is an invalid integer."));
    EXPECT_EQ(firstTitleAtDialog, "Durchlauf Nr. 1000");
    // The first computation went on with its own numbers.
    EXPECT_EQ(RunsLine(), "2000 Simulationsdurchgänge");
    EXPECT_EQ(Form->windowTitle(), "Durchlauf Nr. 2000");
}

// ---- Ending the program ---------------------------------------------------
//
// These run in a process of their own: only there can the event loop run
// and end.

using WindowEndDeathTest = TWindowTest;

// GoogleTest runs suites whose names end in DeathTest before the others. Each way of closing gets
// a child process of its own, so the window of the parent stays open for the next round of the
// loop.
TEST_F(WindowEndDeathTest, CloseWhenIdleEndsTheLoopWithStatusZero)
{
    const struct {
        const char* Name;
        std::function<void(TForm1&)> Close;
    } ways[] = {
        {"click on Schließen", [](TForm1& form) { QTest::mouseClick(form.Button2(), Qt::LeftButton); }},
        {"Enter on Schließen",
         [](TForm1& form) {
             // Keyboard focus is given only inside the active window, so the window has to be
             // activated before the button asks for focus.
             QApplication::setActiveWindow(&form);
             form.Button2()->setFocus();
             QTest::keyClick(form.Button2(), Qt::Key_Return);
         }},
        {"title bar's close button", [](TForm1& form) { form.close(); }},
    };
    for (const auto& [name, close] : ways) {
        // The name close comes from a structured binding, which a lambda could not capture before
        // C++20; the copy "close = close" gets round that.
        EXPECT_EXIT(RunEventLoopWith([&, close = close] {
                        close(*Form);
                        // Printed right after the close call, so the 0 shows that an idle window
                        // disappears at once and not only when the loop ends.
                        std::fprintf(stderr, "window visible: %d\n", Form->isVisible());
                    }),
                    testing::ExitedWithCode(0),
                    AllOf(HasSubstr("window visible: 0"), HasSubstr("event loop ended with 0")))
            << name;
    }
}

// While a computation runs, a request to close is only remembered. The window stays visible, the
// remaining runs are done, report and chart appear, and only then does the loop end.
TEST_F(WindowEndDeathTest, CloseDuringAComputationEndsOnlyAfterItsReportAndChart)
{
    const struct {
        const char* Name;
        std::function<void(TForm1&)> Close;
    } ways[] = {
        {"click on Schließen", [](TForm1& form) { QTest::mouseClick(form.Button2(), Qt::LeftButton); }},
        {"title bar's close button", [](TForm1& form) { form.close(); }},
    };
    for (const auto& [name, close] : ways) {
        EXPECT_EXIT(
            RunEventLoopWith([&, close = close] {
                // 3000 runs leave plenty to do when the close request arrives in the first
                // progress step, after run 1000.
                SetFields("5", "2", "3000");
                RunLater([&, close] {
                    close(*Form);
                    std::fprintf(stderr, "close asked, window visible: %d\n", Form->isVisible());
                });
                // Returns when the whole computation is over, nested work included. The line
                // printed next therefore describes the finished result, still inside the event
                // loop.
                ClickCompute();
                std::fprintf(stderr, "computation returned: %s, %lld series, window visible: %d\n",
                             qPrintable(RunsLine()),
                             static_cast<long long>(Chart().series().size()), Form->isVisible());
            }),
            testing::ExitedWithCode(0),
            testing::ContainsRegex("close asked, window visible: 1\n"
                                   ".*computation returned: 3000 Simulationsdurchgänge, 1 series, "
                                   "window visible: 1\n"
                                   ".*event loop ended with 0"))
            << name;
    }
}

TEST_F(WindowEndDeathTest, NestedComputationsAllFinishBeforeTheEnd)
{
    // Three levels meet here: the outer computation of 2000 runs halts at run 1000, the inner one
    // of 1000 runs starts there, and the click on Schließen arrives in the inner one's own step.
    // Both must still deliver their reports, the inner one first.
    EXPECT_EXIT(RunEventLoopWith([&] {
                    SetFields("5", "2", "2000");
                    RunLater([&] {
                        Form->Simulationen()->setText("1000");
                        RunLater([&] { QTest::mouseClick(Form->Button2(), Qt::LeftButton); });
                        ClickCompute();
                        std::fprintf(stderr, "inner returned: %s\n",
                                     qPrintable(RunsLine()));
                    });
                    ClickCompute();
                    std::fprintf(stderr, "outer returned: %s\n",
                                 qPrintable(RunsLine()));
                }),
                testing::ExitedWithCode(0),
                testing::ContainsRegex("inner returned: 1000 Simulationsdurchgänge\n"
                                       ".*outer returned: 2000 Simulationsdurchgänge\n"
                                       ".*event loop ended with 0"));
}

TEST_F(WindowEndDeathTest, ErrorAfterCloseIsNotShown)
{
    EXPECT_EXIT(RunEventLoopWith([&] {
                    // Replaces what happens on presentation with a trace line, whose absence from
                    // the output the parent then demands.
                    Presenter->OnPresent = [](const TErrorDialog&) {
                        std::fprintf(stderr, "dialog shown\n");
                    };
                    SetFields("5", "2", "2000");
                    RunLater([&] {
                        // The click has to come before the faulty field is computed. In the
                        // opposite order the error would arise in a window that is not closing,
                        // and its dialog would be shown.
                        QTest::mouseClick(Form->Button2(), Qt::LeftButton);
                        Form->BilderproAlbum()->setText("");
                        ClickCompute();
                        std::fprintf(stderr, "failed computation returned\n");
                    });
                    ClickCompute();
                    std::fprintf(stderr, "first computation returned\n");
                }),
                testing::ExitedWithCode(0),
                AllOf(HasSubstr("failed computation returned"),
                      HasSubstr("first computation returned"), Not(HasSubstr("dialog shown")),
                      HasSubstr("event loop ended with 0")));
}

// Abort in the real message box, in a computation nested in another's
// progress step: the process ends at once, and the interrupted computation
// never resumes.
TEST_F(WindowEndDeathTest, AbortEndsTheProcessAtOnceWithStatusZero)
{
    EXPECT_EXIT(
        RunEventLoopWith([&] {
            // The buttons exist only in the real message box, so it takes the place of the
            // presenter that merely records dialogs for the other tests.
            TApplication::Instance().SetErrorPresenter(std::make_unique<TMessageBoxPresenter>());
            SetFields("5", "2", "2000");
            RunLater([&] {
                Form->BilderproAlbum()->setText("");
                // Queued before the click because the click does not come back while the box is
                // open. The empty album fails before any progress step, so it is the box's own
                // event loop that gets to this action.
                RunLater([] {
                    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
                    auto* box = qobject_cast<TErrorBox*>(QApplication::activeModalWidget());
                    ASSERT_NE(box, nullptr);
                    std::fprintf(stderr, "dialog: %s\n", qPrintable(box->ShownText()));
                    QTest::mouseClick(box->AbortButton(), Qt::LeftButton);
                });
                ClickCompute();
                // This line and "first computation resumed" must never be printed. They would show
                // that Abort returned to its callers instead of ending the process.
                std::fprintf(stderr, "nested computation returned\n");
            });
            ClickCompute();
            std::fprintf(stderr, "first computation resumed\n");
        }),
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("dialog: \"\" is an invalid integer."), Not(HasSubstr("returned")),
              Not(HasSubstr("resumed")), Not(HasSubstr("event loop ended"))));
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    // Watches the widget from outside through an event filter. For scrolling widgets such as the
    // memo and the chart view, the viewport must be passed, since that is what receives the paint
    // events.
    explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Hands the event on, so that the widget still paints itself; returning true here would
        // swallow it.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(WindowEndDeathTest, CloseDuringAComputationPaintsItsReportAndChartBeforeTheEnd)
{
    EXPECT_EXIT(RunEventLoopWith([&] {
                    TPaintCounter memo(Form->erg()->viewport());
                    TPaintCounter chart(Form->Chart1()->viewport());
                    // Paints count from the last change on.
                    QObject::connect(Form->erg()->document(), &QTextDocument::contentsChanged,
                                     Form.get(), [&] { memo.Paints = 0; });
                    // A change of this axis's range stands for the arrival of the new chart, as
                    // the document's change signal does for the memo. Each resets its counter, so
                    // paints of older content do not count.
                    auto* packets = qobject_cast<QValueAxis*>(Chart().axes(Qt::Horizontal).value(0));
                    QObject::connect(packets, &QValueAxis::rangeChanged, Form.get(),
                                     [&] { chart.Paints = 0; });
                    SetFields("5", "2", "2000");
                    RunLater([&] { QTest::mouseClick(Form->Button2(), Qt::LeftButton); });
                    ClickCompute();
                    // Runs before control goes back to the event loop, so any paints counted here
                    // must have been made by the computation itself.
                    std::fprintf(stderr, "painted after the results: memo %d, chart %d\n",
                                 memo.Paints, chart.Paints);
                }),
                testing::ExitedWithCode(0),
                testing::ContainsRegex("painted after the results: memo [1-9][0-9]*, chart [1-9]"
                                       "[0-9]*\n.*event loop ended with 0"));
}

// Every Enter in a field during a computation starts one nested in it. A
// flood of them (a held key, a key robot) nests only so deep, shows the
// refusal once per flood, and the program ends normally afterwards.
TEST_F(WindowEndDeathTest, AFloodOfEnterNestsBoundedlyAndShowsTheLimitOnce)
{
    EXPECT_EXIT(
        RunEventLoopWith([&] {
            // Every computation reads the clock once, for its seed.
            int deepest = 0;
            // The clock is read when a computation starts, which makes it a handy probe for the
            // depth reached at that moment.
            ProcessRandomSource().SetTickSource([&] {
                deepest = std::max(deepest, TApplication::Instance().RunningComputations());
                return WorkedExampleSeed;
            });
            // With 1000 runs each computation has a single progress step, in which the next
            // waiting Enter starts another one inside it.
            SetFields("5", "2", "1000");
            QApplication::setActiveWindow(Form.get());
            Form->Simulationen()->setFocus();
            const auto flood = [&](int presses) {
                for (int press = 0; press < presses; ++press)
                    RunLater([&] { QTest::keyClick(Form->Simulationen(), Qt::Key_Return); });
                ClickCompute();
            };
            // 10000 waiting presses against a limit of 32: nesting stops at 32 deep, and the many
            // refused presses produce one dialog between them.
            flood(10000);
            std::fprintf(stderr, "first flood: %d deep, %zu dialogs\n", deepest, Dialogs.size());
            // Only the depth starts afresh. The dialogs keep adding up, so the total of 2 after
            // the second flood means one for each.
            deepest = 0;
            flood(100);
            // Keeps the text up to the first carriage return, which is the message without the
            // part that the dialog adds after it.
            std::fprintf(stderr, "second flood: %d deep, %zu dialogs: %s\n", deepest,
                         Dialogs.size(), qPrintable(Dialogs.back().Text.section(u'\r', 0, 0)));
            std::fprintf(stderr, "memo: %s\n", qPrintable(RunsLine()));
            QTest::mouseClick(Form->Button2(), Qt::LeftButton);
        }),
        testing::ExitedWithCode(0),
        testing::ContainsRegex(
            "first flood: 32 deep, 1 dialogs\n"
            ".*second flood: 32 deep, 2 dialogs: Es laufen schon 32 Berechnungen "
            "ineinander; eine weitere startet erst, wenn eine davon fertig ist\\.\n"
            ".*memo: 1000 Simulationsdurchgänge\n"
            ".*event loop ended with 0"));
}

} // namespace
