/*
 * Drives the main window as a user would and reads back what it shows. The fixture gives each test
 * a fixed seed, a recording error presenter and a freshly shown window; its helpers then fill the
 * fields and click the button. The free functions turn memo and chart into plain values, supply
 * the worked example's values in the same form, and queue work for the event loop.
 */
#include "tests/support/window_test_support.h"

#include "tests/support/fixed_tick.h"
#include "tests/support/worked_example.h"
#include "core/simulation/random_source.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTest>
#include <QValueAxis>

#include <cstdio>
#include <cstdlib>
#include <ostream>

// GoogleTest finds the printer through its argument's namespace, so it has to stand beside
// QString, outside any other namespace.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

QStringList MemoLines(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // A final line break ends the last line and does not begin another: "a\nb\n" is two lines,
    // although splitting gives three pieces.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

// A chart of unexpected make is recorded as a test failure and gives an empty list, so the caller
// goes on without following a null pointer. The fatal ASSERT macros cannot be used in a function
// that returns a value.
QList<QPointF> ChartPoints(const QChart& chart)
{
    const auto series = chart.series();
    EXPECT_EQ(series.size(), 1);
    if (series.isEmpty())
        return {};
    const auto* area = qobject_cast<const QAreaSeries*>(series.first());
    EXPECT_NE(area, nullptr);
    if (area == nullptr || area->upperSeries() == nullptr)
        return {};
    return area->upperSeries()->points();
}

void PrintTo(const TAxisRange& range, std::ostream* out)
{
    *out << range.Min << " .. " << range.Max;
}

TAxisRange AxisRange(const QChart& chart, Qt::Orientation orientation)
{
    const auto axes = chart.axes(orientation);
    EXPECT_EQ(axes.size(), 1);
    const auto* axis = axes.isEmpty() ? nullptr : qobject_cast<const QValueAxis*>(axes.first());
    // The range 0 to 0 stands for a missing axis or one of another type.
    if (axis == nullptr)
        return {0, 0};
    return {axis->min(), axis->max()};
}

// The work runs when the event loop next handles queued events, not during this call. That allows
// a test to line up its next step before a call that blocks, such as a modal dialog. The
// application object must exist already.
void RunLater(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Spelled out here instead of asking the program's own function, so that a mistake there cannot
// appear on both sides of a comparison. The message must bring its own period.
QString ExpectedDialogText(const QString& message)
{
    return message + QStringLiteral("\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
                                    "Press Abort to kill the program.");
}

QStringList WorkedExampleLines()
{
    QStringList lines;
    for (const std::string& line : WorkedExampleReport)
        lines.append(QString::fromStdString(line));
    return lines;
}

QList<QPointF> WorkedExampleChartPoints()
{
    QList<QPointF> points;
    ForEachPacketCount(WorkedExampleResult.Histogram, [&](std::size_t packets, std::int32_t runs) {
        points.append(QPointF(static_cast<double>(packets), runs));
    });
    return points;
}

// Seed and presenter are in place before the window exists, so that nothing it does meets the real
// clock or a real dialog.
void TWindowTest::SetUp()
{
    ProcessRandomSource().SetTickSource(FixedTick(WorkedExampleSeed));
    auto presenter = std::make_unique<TRecordingPresenter>(Dialogs);
    // Taken before the presenter is handed over, since the local pointer cannot be relied on
    // afterwards.
    Presenter = presenter.get();
    TApplication::Instance().SetErrorPresenter(std::move(presenter));
    Form = std::make_unique<TForm1>();
    Form->show();
    // A window that does not appear ends the setup with a fatal failure; GoogleTest then skips the
    // test's body but still calls `TearDown`.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
}

void TWindowTest::TearDown()
{
    // Whatever the test left queued runs while its window still exists.
    QCoreApplication::processEvents();
    Form.reset();
}

void TWindowTest::SetFields(const QString& album, const QString& packet, const QString& runs)
{
    Form->BilderproAlbum()->setText(album);
    Form->BilderproTuete()->setText(packet);
    Form->Simulationen()->setText(runs);
}

void TWindowTest::ClickCompute()
{
    // Sends mouse events to the button instead of calling its handler, so a disabled button does
    // not react.
    QTest::mouseClick(Form->Button1(), Qt::LeftButton);
}

void TWindowTest::Compute(const QString& album, const QString& packet, const QString& runs)
{
    SetFields(album, packet, runs);
    ClickCompute();
}

void TWindowTest::ComputeWorkedExample()
{
    Compute(QString::number(WorkedExampleInput.AlbumSize),
            QString::number(WorkedExampleInput.PacketSize),
            QString::number(WorkedExampleInput.RunCount));
}

// The reference is good only as long as `Form` exists, which `TearDown` ends.
QChart& TWindowTest::Chart() const
{
    return *Form->Chart1()->chart();
}

void RunEventLoopWith(std::function<void()> scenario)
{
    // Queued first, because exec does not return until something ends the loop.
    RunLater(std::move(scenario));
    const int status = QApplication::exec();
    std::fprintf(stderr, "event loop ended with %d\n", status);
    std::fflush(stderr);
    // Ends the process at once with the loop's status, without static destructors or exit
    // handlers, so this function does not return. Streams are not sure to be flushed on this path,
    // hence the flush before it.
    std::_Exit(status);
}
