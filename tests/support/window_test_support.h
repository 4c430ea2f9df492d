// Helpers for the tests that drive the real window.
//
// The window tests run with one application object per process, made in
// their `main`, under QT_QPA_PLATFORM=offscreen. `TWindowTest` opens a fresh
// `TForm1` for every test, seeds every computation with the worked
// example's seed and records
// error dialogs instead of showing them. Events are driven with QtTest's
// helpers; `RunLater` queues work that the window handles at its next
// chance, which during a computation is its next progress step.
#pragma once

#include "app/application.h"
#include "app/error_dialog.h"
#include "app/form1.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QChart;
class QPlainTextEdit;

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QPointF& point, std::ostream* out);

// The memo's lines as its line list sees them: a final line break ends the
// last line and starts none.
QStringList MemoLines(const QPlainTextEdit& memo);

// The points of the chart's only series; fails the test if there are more.
QList<QPointF> ChartPoints(const QChart& chart);

struct TAxisRange {
    double Min;
    double Max;
    friend bool operator==(const TAxisRange&, const TAxisRange&) = default;
};
void PrintTo(const TAxisRange& range, std::ostream* out);

TAxisRange AxisRange(const QChart& chart, Qt::Orientation orientation);

// Queues `work` behind every event that is already waiting.
void RunLater(std::function<void()> work);

// Records every dialog it is asked to show and answers with `Choice`.
class TRecordingPresenter : public TErrorPresenter {
public:
    explicit TRecordingPresenter(std::vector<TErrorDialog>& shown) : Shown_(shown) {}

    TErrorChoice Present(const TErrorDialog& dialog) override
    {
        Shown_.push_back(dialog);
        if (OnPresent)
            OnPresent(dialog);
        return Choice;
    }

    TErrorChoice Choice = TErrorChoice::Ok;
    std::function<void(const TErrorDialog&)> OnPresent;

private:
    std::vector<TErrorDialog>& Shown_;
};

// The dialog text for `message`, as the user must see it.
QString ExpectedDialogText(const QString& message);

// The worked example (worked_example.h) as the window shows it: the memo's
// lines and the chart's points.
QStringList WorkedExampleLines();
QList<QPointF> WorkedExampleChartPoints();

class TWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetFields(const QString& album, const QString& packet, const QString& runs);
    void ClickCompute();
    // Sets the fields and clicks "Berechnen".
    void Compute(const QString& album, const QString& packet, const QString& runs);
    // The worked example's input; every computation uses its seed.
    void ComputeWorkedExample();

    QStringList Memo() const { return MemoLines(*Form->erg()); }
    // The report's line with the number of runs, the fourth from the end.
    QString RunsLine() const { return Memo().value(Memo().size() - 4); }
    QChart& Chart() const;

    std::unique_ptr<TForm1> Form;
    std::vector<TErrorDialog> Dialogs;
    TRecordingPresenter* Presenter = nullptr;
};

// Runs `scenario` from inside this process's event loop, then writes
// "event loop ended with <status>" to stderr and ends the process with that
// status. For death tests: only a running loop can be told to end.
[[noreturn]] void RunEventLoopWith(std::function<void()> scenario);
