// TPlannerWindow: the collector's questions answered on screen, live.
//
// The form file planner_window.ui fixes the controls, their names, texts,
// grouping and tab order; they are the public members of the window. Qt
// scales the window to the screen's resolution, and it can be resized.
//
// Every change of an input (a text, a row of the rare pictures' table, the
// ordering choice) starts, a moment later, a new computation of the plan:
// - Fields that cannot be used are marked red, each with a German
//   explanation in its group (and as the field's tool tip); the results are
//   withdrawn until the input is right again, so no figure stands for an
//   input other than the one shown.
// - Otherwise the plan is computed on a worker thread (`TPlanRunner`). A
//   first answer comes early (plan_refinement.h): a simulation's first
//   runs, refined step by step up to the runs asked for, or the exact
//   law's means before its median and quantiles. A simulation, and any
//   computation that takes longer than a moment, shows its progress and
//   can be cancelled with "Abbrechen", which keeps the last first answer.
//   A newer input cancels the computation still running, whose answer is
//   then never shown. Until the first answer to the new input is there,
//   the results shown so far are greyed and cannot be exported.
// - The answer fills the results text and the charts. "Als Text
//   kopieren" puts the inputs and the text on the clipboard, "Als CSV
//   speichern …" (for a German spreadsheet, see plan_csv.h) and
//   "Diagramm als PNG speichern …" (the charts of the tab shown) ask for a
//   file name and write the file; a file that cannot be written is
//   reported in a message box.
//
// The form is rearranged for small screens (planner_layout.h), has a help
// ("?" and F1, planner_help.h), and remembers its inputs between starts
// (planner_settings.h). Every field keeps its own explanation as its tool
// tip, after the problems marked on it.
//
// Every handler keeps errors from crossing Qt's event loop: a computation's
// error is shown in place of the results.
#pragma once

#include "planner/plan_runner.h"
#include "planner/planner_entries.h"
#include "ui_planner_window.h"

#include <QTimer>
#include <QWidget>

class QLineEdit;

class TPlannerWindow : public QWidget, public Ui::TPlannerWindow {
    Q_OBJECT

public:
    explicit TPlannerWindow(QWidget* parent = nullptr);
    ~TPlannerWindow() override;

    // The texts of every input as they stand.
    TEntryTexts Texts() const;
    // Reads the inputs and starts their computation now, without waiting
    // for the moment after the last change.
    void UpdateNow();
    // The answer shown, or nothing while there is none.
    const TPlanOutcome* Outcome() const { return Outcome_.get(); }
    const TPlanRunner& Runner() const { return Runner_; }
    // An input change waits to be read or a computation runs.
    bool Busy() const { return Debounce_.isActive() || Runner_.Running(); }

    // The results text as shown.
    QString ResultPlainText() const;
    // Write the files; false (with the reason in `error`) when they cannot
    // be written.
    bool SaveCsv(const QString& path, QString& error) const;
    // The picture of `view`: a chart, or the pair of done charts.
    bool SaveChartPng(QWidget& view, const QString& path, QString& error) const;

    // The chance of being done against the euros, beside DoneChart.
    QChartView* DoneCostChart = nullptr;

    // Adds a row of rare pictures with these texts.
    void AddRareRow(const QString& count = QStringLiteral("10"),
                    const QString& factor = QStringLiteral("0,5"));

signals:
    // An answer (or an error) has been shown; for tests and for anyone who
    // waits on the window.
    void AnswerShown();
    // A first answer is shown while the computation goes on.
    void PartialShown();

private:
    void InputChanged();
    void MarkProblems(const std::vector<TEntryProblem>& problems);
    void ShowOutcome(TPlanRunner::TOutcome outcome);
    void ShowPartial(TPlanRunner::TOutcome outcome);
    void ShowAnswer();
    void ShowSlowControls();
    void ShowFailure(const QString& message);
    void ShowProgress(double fraction);
    void CancelOrRestart();
    void Withdraw(const QString& reason);
    void SetComputing(bool computing, bool simulation);
    void CopyText();
    void AskAndSaveCsv();
    void AskAndSaveChart();
    void ReportSaveError(const QString& error);
    QLineEdit* FieldOf(TEntryField field) const;
    QLabel* ProblemLabelOf(TEntryField field) const;

    TPlanRunner Runner_;
    QTimer Debounce_;
    QTimer Slow_;  // shows progress and "Abbrechen" once a computation takes a while
    std::shared_ptr<const TPlanOutcome> Outcome_;
    bool PartialShown_ = false;  // Outcome_ is a first answer to the current input
    std::int64_t TargetRuns_ = 0;
};
