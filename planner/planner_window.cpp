/*
 * Turns the planner's form into a computation and its outcome into text, charts and files. Each
 * change restarts `Debounce_`, whose timeout runs `UpdateNow`: it reads the entries, marks
 * problems, and either withdraws the answer or hands `Runner_` a job. The runner's signals lead to
 * `ShowPartial`, `ShowOutcome` or `ShowFailure`, which keep the answer in `Outcome_`; copying and
 * saving read it from there. `PartialShown_` says whether `Outcome_` is a first answer of the
 * present run. The constructor connects everything before it restores the settings and starts the
 * first run.
 */
#include "planner/planner_window.h"

#include "planner/chart_hover.h"
#include "planner/chart_ticks.h"
#include "planner/focus_keeper.h"
#include "planner/number_fields.h"
#include "planner/plan_charts.h"
#include "planner/plan_csv.h"
#include "planner/plan_inputs.h"
#include "planner/guarded.h"
#include "planner/plan_outcome.h"
#include "planner/plan_print_buttons.h"
#include "planner/plan_refinement.h"
#include "planner/plan_text.h"
#include "planner/planner_help.h"
#include "planner/planner_layout.h"
#include "planner/planner_settings.h"
#include "planner/save_file_dialog.h"
#include "planner/save_error_text.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>

#include <exception>
#include <map>

namespace {

// How long after the last change the inputs are read: long enough that
// typing "980" does not start three computations, short enough to feel
// immediate.
constexpr int SettleMs = 120;
// A computation that runs longer than this shows its progress and "Abbrechen".
constexpr int SlowMs = 500;

const QString ProblemStyle = QStringLiteral("QLineEdit { border: 2px solid #c00000; }");
const QString ProblemLabelStyle = QStringLiteral("color: #c00000;");
const QColor ProblemCellColor(255, 200, 200);
// A field's own explanation, kept apart from its tool tip, which also shows
// the field's problems.
const char* const HelpTipProperty = "helpToolTip";
constexpr qreal FadedOpacity = 0.3;

std::string Text(const QLineEdit& field)
{
    return field.text().toStdString();
}

std::string CellText(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text().toStdString() : std::string();
}

QString JoinedLines(const std::vector<std::string>& lines)
{
    QStringList joined;
    for (const std::string& line : lines)
        joined << QString::fromStdString(line);
    return joined.join(QLatin1Char('\n'));
}

} // namespace

// The order of the steps matters: `setupUi` creates the widgets that the rest uses, the help texts
// are taken before any problem is marked, and the signals are connected before the first run
// starts.
TPlannerWindow::TPlannerWindow(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // Before the form is rearranged: the print buttons join the button row.
    new TPlanPrintButtons(*this);
    ArrangeForSmallScreens(*this);
    InstallPlannerHelp(*this);
    // Enter on a focused button presses it, as in a dialog.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // A label explains what its field does, as the field itself does.
    for (QLabel* label : findChildren<QLabel*>()) {
        // A label with a tool tip of its own keeps it. The copy is made once, so problems that
        // later appear in the field's tip do not reach the label.
        if (label->buddy() != nullptr && label->toolTip().isEmpty())
            label->setToolTip(label->buddy()->toolTip());
    }
    // Taken while the tips hold nothing but help. `MarkProblems` overwrites them and builds each
    // new tip from this property; read any later, an old problem could be kept as help.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setProperty(HelpTipProperty, field->toolTip());
    // A message about the rare pictures appears in space kept for it, so
    // that the table does not jump.
    QSizePolicy keepSpace = RareProblems->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    RareProblems->setSizePolicy(keepSpace);
    // Room for two lines of messages.
    RareProblems->setMinimumHeight(2 * RareProblems->fontMetrics().lineSpacing());

    RareTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (QLabel* label : {AlbumProblems, FriendsProblems, RareProblems, MoneyProblems,
                          OrderProblems, SimulationProblems}) {
        label->setStyleSheet(ProblemLabelStyle);
        label->hide();
    }
    Progress->hide();
    CancelButton->hide();
    // Packets and euros each in a chart of their own, side by side.
    {
        // `pair` takes the place of `DoneChart` in the layout first, and only then does
        // `DoneChart` move into `pair`. The other way round, `DoneChart->parentWidget()` would
        // already be `pair` when the old layout is looked up.
        auto* pair = new QWidget(DoneChart->parentWidget());
        pair->setObjectName(QStringLiteral("DoneCharts"));
        // The layout hands back the chart's old item, which is ours to delete.
        delete DoneChart->parentWidget()->layout()->replaceWidget(DoneChart, pair);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        DoneCostChart = new QChartView(pair);
        DoneCostChart->setObjectName(QStringLiteral("DoneCostChart"));
        // `ArrangeForSmallScreens` gave the charts their small minimum before this one existed, so
        // it is copied here.
        DoneCostChart->setMinimumSize(DoneChart->minimumSize());
        // From here on the parent of `DoneChart` is `pair`; `AskAndSaveChart` relies on that to
        // get both charts into one picture.
        row->addWidget(DoneChart);
        row->addWidget(DoneCostChart);
    }
    for (QChartView* view : {DoneChart, DoneCostChart, CostChart}) {
        ClearPlanChart(*view->chart());
        view->setRenderHint(QPainter::Antialiasing);
        KeepTicksFitted(*view->chart());
        new TChartHover(*view);
    }

    Debounce_.setSingleShot(true);
    Debounce_.setInterval(SettleMs);
    connect(&Debounce_, &QTimer::timeout, this, &TPlannerWindow::UpdateNow);
    Slow_.setSingleShot(true);
    Slow_.setInterval(SlowMs);
    connect(&Slow_, &QTimer::timeout, this, &TPlannerWindow::ShowSlowControls);

    for (QLineEdit* field : {AlbumField, PacketField, OwnedField, FriendsField, PacketPriceField,
                             OrderPriceField, OrderFeeField, BudgetField, StopField, CapField,
                             RunsField, SeedField}) {
        connect(field, &QLineEdit::textChanged, this, &TPlannerWindow::InputChanged);
    }
    for (QLineEdit* field : {AlbumField, PacketField, OwnedField, FriendsField, StopField,
                             CapField, RunsField})
        ShowReadNumberWhenLeft(*field, TNumberKind::Whole);
    for (QLineEdit* field : {PacketPriceField, OrderPriceField, OrderFeeField, BudgetField})
        ShowReadNumberWhenLeft(*field, TNumberKind::Money);
    // Switching from one choice to another toggles two buttons, one off and one on. Reacting only
    // to the one now checked reports the switch once.
    for (QRadioButton* choice : {OrderNever, OrderAtMissing, OrderCheapest}) {
        connect(choice, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                InputChanged();
        });
    }
    // Typing into the stop field means stopping there.
    connect(StopField, &QLineEdit::textEdited, this, [this] { OrderAtMissing->setChecked(true); });
    // Filling and colouring cells in code would also arrive here, which is why `AddRareRow` and
    // `MarkProblems` block the table's signals.
    connect(RareTable, &QTableWidget::itemChanged, this, &TPlannerWindow::InputChanged);
    connect(AddRareButton, &QPushButton::clicked, this, [this] { AddRareRow(); });
    connect(RemoveRareButton, &QPushButton::clicked, this, [this] {
        int row = RareTable->currentRow();
        // Without a current row the last one goes. In an empty table that gives -1, and nothing is
        // removed.
        if (row < 0)
            row = RareTable->rowCount() - 1;
        if (row >= 0) {
            RareTable->removeRow(row);
            // Removing a row does not emit `itemChanged`, so the change is reported by hand.
            InputChanged();
        }
    });

    connect(&Runner_, &TPlanRunner::Finished, this, &TPlannerWindow::ShowOutcome);
    connect(&Runner_, &TPlanRunner::Partial, this, &TPlannerWindow::ShowPartial);
    connect(&Runner_, &TPlanRunner::Failed, this, &TPlannerWindow::ShowFailure);
    connect(&Runner_, &TPlanRunner::ProgressChanged, this, &TPlannerWindow::ShowProgress);
    connect(CancelButton, &QPushButton::clicked, this, &TPlannerWindow::CancelOrRestart);
    // "Abbrechen" leaves the focus in the field being typed in: a click
    // does not take it, nor does its Alt letter.
    CancelButton->setFocusPolicy(Qt::TabFocus);
    KeepFocusOnMnemonic(*CancelButton);

    connect(CopyButton, &QPushButton::clicked, this, &TPlannerWindow::CopyText);
    connect(CsvButton, &QPushButton::clicked, this, &TPlannerWindow::AskAndSaveCsv);
    connect(PngButton, &QPushButton::clicked, this, &TPlannerWindow::AskAndSaveChart);
    // Inside a larger window (the collector's), "Schließen" closes that
    // window, not only this page.
    connect(CloseButton, &QPushButton::clicked, this, [this] { window()->close(); });

    // Restored texts pass through the connections above and start `Debounce_`; the `UpdateNow`
    // below stops it again, so the start computes only once. A restored stop value does not switch
    // the ordering choice, because `setText` emits `textChanged` but not `textEdited`.
    RestorePlannerSettings(*this);
    // Comes after restoring, since a saved geometry may stem from a larger screen.
    FitIntoScreen(*this);
    // The first answer, for the defaults or the inputs of the last time.
    UpdateNow();
}

// Child widgets are deleted only after this body, in the base class, so the fields can still be
// read here. An edit that `Debounce_` has not yet passed on is saved too, as the texts come from
// the widgets. No exception may leave a destructor, or the program ends.
TPlannerWindow::~TPlannerWindow()
{
    try {
        SavePlannerSettings(*this);
    } catch (...) {
        // Not remembering the inputs is no reason to fail on closing.
    }
}

TEntryTexts TPlannerWindow::Texts() const
{
    TEntryTexts texts;
    texts.Album = Text(*AlbumField);
    texts.Packet = Text(*PacketField);
    texts.Owned = Text(*OwnedField);
    texts.Friends = Text(*FriendsField);
    // Every row is passed on, blank ones too, so that a position in `Rare` is also the row in the
    // table. `MarkProblems` finds the cell at fault by that number.
    for (int row = 0; row < RareTable->rowCount(); ++row)
        texts.Rare.push_back({CellText(*RareTable, row, 0), CellText(*RareTable, row, 1)});
    texts.PacketPrice = Text(*PacketPriceField);
    texts.OrderPrice = Text(*OrderPriceField);
    texts.OrderFee = Text(*OrderFeeField);
    texts.Budget = Text(*BudgetField);
    texts.Ordering = OrderCheapest->isChecked()    ? TOrderMode::Cheapest
                     : OrderAtMissing->isChecked() ? TOrderMode::StopAt
                                                   : TOrderMode::None;
    texts.Stop = Text(*StopField);
    texts.Cap = Text(*CapField);
    texts.Runs = Text(*RunsField);
    texts.Seed = Text(*SeedField);
    return texts;
}

// Serves both the button, with default texts, and `RestorePlannerSettings`, with saved ones. The
// table's signals are blocked while the cells are filled, so the new row counts as one change,
// reported by the call at the end.
void TPlannerWindow::AddRareRow(const QString& count, const QString& factor)
{
    const QSignalBlocker blocker(RareTable);
    const int row = RareTable->rowCount();
    RareTable->insertRow(row);
    for (int column = 0; column < 2; ++column) {
        auto* item = new QTableWidgetItem(column == 0 ? count : factor);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RareTable->setItem(row, column, item);
    }
    // The new row becomes current (for "−") but not selected: a selection
    // would hide the red mark of a cell at fault.
    RareTable->selectionModel()->setCurrentIndex(RareTable->model()->index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
    RareTable->clearSelection();
    InputChanged();
}

void TPlannerWindow::InputChanged()
{
    // Starting a running timer begins its interval anew: keys pressed at 0, 80 and 160 ms lead to
    // a single reading at 280 ms.
    Debounce_.start();
}

// Runs on the timeout of `Debounce_`, at the end of the constructor, and when "Berechnen" is
// pressed.
void TPlannerWindow::UpdateNow()
{
    Guarded(
        [this] {
            // When called directly, a pending timeout would start the same computation a second
            // time.
            Debounce_.stop();
            const TReadEntries entries = ReadEntries(Texts());
            MarkProblems(entries.Problems);
            if (!entries.Usable()) {
                // A job still running belongs to the former inputs; its answer must not appear
                // beside the marked fields.
                Runner_.Cancel();
                Withdraw(QStringLiteral("Bitte die rot markierten Eingaben prüfen."));
                return;
            }
            // The job captures this copy by value, so it touches neither the window nor `entries`,
            // which is gone when this function returns.
            const TPlanInput input = entries.Input;
            // `Outcome_` still holds the answer to the former input, shown faded. Clearing the
            // flag keeps `ShowFailure` and `CancelOrRestart` from taking it for a first answer of
            // the new run.
            PartialShown_ = false;
            TargetRuns_ = input.Runs;
            SetComputing(true, NeedsSimulation(input));
            Runner_.Start(
                [input](TJobControl& control) { return ComputeRefined(input, control); });
        },
        [this](const QString& message) { ShowFailure(message); });
}

// Shows exactly the problems given and removes the marks of all others, so an empty list cleans
// the whole form. Messages are first gathered by label and by field, because several problems can
// share either; then the fields, the cells and the labels are set in turn.
void TPlannerWindow::MarkProblems(const std::vector<TEntryProblem>& problems)
{
    std::map<QLabel*, QStringList> messages;
    std::map<QLineEdit*, QStringList> fieldMessages;
    for (const TEntryProblem& problem : problems) {
        const QString message = QString::fromStdString(problem.Message);
        // Rows count from 0 in the code and from 1 for the user: `RareRow` 1 becomes "Zeile 2". A
        // negative `RareRow` names no single row and gets no prefix.
        messages[ProblemLabelOf(problem.Field)]
            << (problem.RareRow >= 0 ? QStringLiteral("Zeile %1: %2").arg(problem.RareRow + 1).arg(message)
                                     : message);
        if (QLineEdit* field = FieldOf(problem.Field))
            fieldMessages[field] << message;
    }

    for (QLineEdit* field : {AlbumField, PacketField, OwnedField, FriendsField, PacketPriceField,
                             OrderPriceField, OrderFeeField, BudgetField, StopField, CapField,
                             RunsField, SeedField}) {
        const auto found = fieldMessages.find(field);
        const bool marked = found != fieldMessages.end();
        field->setStyleSheet(marked ? ProblemStyle : QString());
        const QString help = field->property(HelpTipProperty).toString();
        // A marked field shows its problems first, then an empty line and its help; an unmarked
        // one gets its plain help back.
        QString tip = marked ? found->second.join(QLatin1Char('\n')) : help;
        if (marked && !help.isEmpty())
            tip += QStringLiteral("\n\n") + help;
        field->setToolTip(tip);
        field->setProperty("problem", marked);
    }

    {
        // Setting a background or a tool tip emits `itemChanged`. Unblocked, each marking would
        // start `Debounce_`, whose timeout marks again, and the inputs would be computed over and
        // over without an edit.
        const QSignalBlocker blocker(RareTable);
        for (int row = 0; row < RareTable->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                if (QTableWidgetItem* item = RareTable->item(row, column)) {
                    item->setBackground(QBrush());
                    item->setToolTip(QString());
                }
            }
        }
        for (const TEntryProblem& problem : problems) {
            if (problem.Field != TEntryField::RareCount && problem.Field != TEntryField::RareFactor)
                continue;
            // Count in column 0 and factor in column 1, as `AddRareRow` fills them and `Texts`
            // reads them.
            const int column = problem.Field == TEntryField::RareCount ? 0 : 1;
            for (int row = 0; row < RareTable->rowCount(); ++row) {
                // A problem without a row of its own marks its column in every row.
                if (problem.RareRow >= 0 && row != problem.RareRow)
                    continue;
                if (QTableWidgetItem* item = RareTable->item(row, column)) {
                    item->setBackground(ProblemCellColor);
                    // With several problems in one cell the last one sets the tool tip;
                    // `RareProblems` lists them all.
                    item->setToolTip(QString::fromStdString(problem.Message));
                }
            }
        }
    }

    for (QLabel* label : {AlbumProblems, FriendsProblems, RareProblems, MoneyProblems,
                          OrderProblems, SimulationProblems}) {
        const auto found = messages.find(label);
        if (found == messages.end()) {
            label->clear();
            label->hide();
        } else {
            // Two fields can report the same words under one label. "A", "B" and "A" are shown as
            // "A." and "B." on two lines; the messages themselves carry no full stop.
            found->second.removeDuplicates();
            label->setText(found->second.join(QStringLiteral(".\n")) + QLatin1Char('.'));
            label->show();
        }
    }
}

// The final answer replaces any partial one. `PartialShown_` is cleared before drawing, so if
// showing the answer fails, `ShowFailure` withdraws it instead of keeping it as a set of means.
void TPlannerWindow::ShowOutcome(TPlanRunner::TOutcome outcome)
{
    Guarded(
        [this, &outcome] {
            Outcome_ = std::move(outcome);
            PartialShown_ = false;
            SetComputing(false, false);
            ShowAnswer();
            StatusLabel->clear();
            for (QPushButton* button : {CopyButton, CsvButton, PngButton})
                button->setEnabled(true);
            emit AnswerShown();
        },
        [this](const QString& message) { ShowFailure(message); });
}

// May come before `ShowOutcome`, while the job goes on. `SetComputing` is therefore not called:
// the progress, the cancel button and the `Slow_` timer stay as they are.
void TPlannerWindow::ShowPartial(TPlanRunner::TOutcome outcome)
{
    Guarded(
        [this, &outcome] {
            Outcome_ = std::move(outcome);
            PartialShown_ = true;
            ShowAnswer();
            const TPlanResult& result = Outcome_->Result;
            // A simulation's first runs are a whole answer; the means alone are not.
            for (QPushButton* button : {CopyButton, CsvButton, PngButton})
                button->setEnabled(result.HasDistribution);
            StatusLabel->setText(
                result.HasDistribution
                    ? QStringLiteral("Verfeinert: %1 von %2 Durchgängen …")
                          .arg(QString::fromStdString(DecimalText(static_cast<double>(result.Runs), 0)),
                               QString::fromStdString(DecimalText(static_cast<double>(TargetRuns_), 0)))
                    : QStringLiteral("Die Mittelwerte stehen; Median und Quantile werden berechnet …"));
            emit PartialShown();
        },
        [this](const QString& message) { ShowFailure(message); });
}

// Needs `Outcome_` to be set. It lifts the fading itself, because a partial answer is shown while
// the form is still in its computing state.
void TPlannerWindow::ShowAnswer()
{
    ResultText->setEnabled(true);
    for (QChartView* view : {DoneChart, DoneCostChart, CostChart})
        view->chart()->setOpacity(1.0);
    ResultText->setPlainText(JoinedLines(ResultLines(*Outcome_)));
    ShowDoneChart(*DoneChart->chart(), Outcome_->Result);
    ShowDoneCostChart(*DoneCostChart->chart(), Outcome_->Result);
    ShowCostChart(*CostChart->chart(), Outcome_->Result);
}

// `SetComputing` shows these controls at once for a simulation; other computations get them here,
// when `Slow_` runs out and the job has not ended.
void TPlannerWindow::ShowSlowControls()
{
    if (!Runner_.Running())
        return;
    Progress->show();
    CancelButton->setText(QStringLiteral("Abbrechen"));
    CancelButton->show();
}

// Keeps a first answer that holds only means and withdraws anything else, even a partial answer
// with a distribution. The export buttons need no change in the first case, as `ShowPartial` has
// already disabled them.
void TPlannerWindow::ShowFailure(const QString& message)
{
    // A failure can also come from showing an answer, when the job behind it may still be running.
    Runner_.Cancel();
    if (PartialShown_ && Outcome_ && !Outcome_->Result.HasDistribution) {
        // The means stand even when the law behind the quantiles cannot be had.
        PartialShown_ = false;
        SetComputing(false, false);
        StatusLabel->setText(
            QStringLiteral("Median und Quantile sind nicht zu berechnen: %1.").arg(message));
    } else {
        Withdraw(QStringLiteral("Die Rechnung ist gescheitert: %1.").arg(message));
    }
    // A failed run ends with the same signal as a finished one. Unusable inputs and "Abbrechen"
    // emit nothing.
    emit AnswerShown();
}

void TPlannerWindow::ShowProgress(double fraction)
{
    // The fraction is scaled to the bar's maximum and cut off: 0.257 of 100 gives 25.
    Progress->setValue(static_cast<int>(fraction * Progress->maximum()));
}

// One button does both jobs, and the state of `Runner_` decides which, not the button's text: a
// running job is stopped, with or without a first answer to keep, and otherwise the inputs are
// computed anew.
void TPlannerWindow::CancelOrRestart()
{
    // Hiding the button would move the focus; it goes back where it was.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    if (Runner_.Running() && PartialShown_ && Outcome_) {
        // The first answer stays; only its refinement stops.
        Runner_.Cancel();
        SetComputing(false, false);
        const TPlanResult& result = Outcome_->Result;
        for (QPushButton* button : {CopyButton, CsvButton, PngButton})
            button->setEnabled(result.HasDistribution);
        StatusLabel->setText(
            result.HasDistribution
                ? QStringLiteral("Abgebrochen nach %1 Durchgängen. „Berechnen“ rechnet neu.")
                      .arg(QString::fromStdString(DecimalText(static_cast<double>(result.Runs), 0)))
                : QStringLiteral("Abgebrochen: Median und Quantile fehlen. „Berechnen“ rechnet neu."));
        // Must follow `SetComputing`, which hides the button and gives it back its cancelling
        // text.
        CancelButton->setText(QStringLiteral("Be&rechnen"));
        CancelButton->show();
    } else if (Runner_.Running()) {
        Runner_.Cancel();
        Withdraw(QStringLiteral("Abgebrochen. „Berechnen“ rechnet neu."));
        // `Withdraw` has hidden the button through `SetComputing`, so it is relabelled and shown
        // afterwards.
        CancelButton->setText(QStringLiteral("Be&rechnen"));
        CancelButton->show();
    } else {
        UpdateNow();
    }
    // The widget may have been hidden or disabled meanwhile, as `Withdraw` does with the export
    // buttons; the focus then stays where Qt has put it.
    if (focused && focused->isVisible() && focused->isEnabled())
        focused->setFocus(Qt::OtherFocusReason);
}

// Leaves the form without an answer: the reason stands in place of the result, the charts are
// empty and nothing can be exported. It does not stop a job, so callers cancel `Runner_` first.
void TPlannerWindow::Withdraw(const QString& reason)
{
    Outcome_.reset();
    PartialShown_ = false;
    SetComputing(false, false);
    ResultText->setPlainText(reason);
    StatusLabel->clear();
    for (QChartView* view : {DoneChart, DoneCostChart, CostChart})
        ClearPlanChart(*view->chart());
    for (QPushButton* button : {CopyButton, CsvButton, PngButton})
        button->setEnabled(false);
}

// Switches the form between waiting and ready. With `computing` false it leaves the status line
// and the export buttons alone; callers set those afterwards, because they depend on how the run
// ended.
void TPlannerWindow::SetComputing(bool computing, bool simulation)
{
    // The answer to the former input fades until the new one is there.
    ResultText->setEnabled(!computing);
    for (QChartView* view : {DoneChart, DoneCostChart, CostChart})
        view->chart()->setOpacity(computing ? FadedOpacity : 1.0);
    if (computing) {
        // `Outcome_` keeps the former answer during the run, so it is these buttons that prevent
        // exporting it as the new one.
        for (QPushButton* button : {CopyButton, CsvButton, PngButton})
            button->setEnabled(false);
        StatusLabel->setText(simulation ? QStringLiteral("Simulation läuft …")
                                        : QStringLiteral("Rechnet …"));
    }
    Progress->setVisible(computing && simulation);
    Progress->setValue(0);
    if (computing)
        Slow_.start();
    else
        Slow_.stop();
    CancelButton->setVisible(computing && simulation);
    CancelButton->setText(QStringLiteral("Abb&rechen"));
}

QString TPlannerWindow::ResultPlainText() const
{
    return ResultText->toPlainText();
}

void TPlannerWindow::CopyText()
{
    // The inputs come from `Outcome_`, not from the fields, which may have been edited since; the
    // text thus matches the result below it.
    if (Outcome_)
        QGuiApplication::clipboard()->setText(QString::fromStdString(InputText(*Outcome_))
                                              + ResultPlainText() + QLatin1Char('\n'));
}

// On failure `error` says why and the result is false; on success `error` is left untouched.
bool TPlannerWindow::SaveCsv(const QString& path, QString& error) const
{
    if (!Outcome_) {
        error = QStringLiteral("Es gibt noch kein Ergebnis");
        return false;
    }
    QSaveFile file(path);
    const QByteArray csv = QByteArray::fromStdString(ResultCsv(*Outcome_));
    // `QSaveFile` writes to a temporary file, and only `commit` replaces the target, so a failed
    // open, a short write or a failed commit leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        error = SaveErrorText(path, file.error());
        return false;
    }
    return true;
}

bool TPlannerWindow::SaveChartPng(QWidget& view, const QString& path, QString& error) const
{
    if (!Outcome_) {
        error = QStringLiteral("Es gibt noch kein Ergebnis");
        return false;
    }
    // The picture is what the widget shows, in its present size, so a larger window gives a larger
    // image.
    const QPixmap picture = view.grab();
    QSaveFile file(path);
    // The format is named because a device, unlike a path, has no suffix to tell it.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        error = SaveErrorText(path, file.error());
        return false;
    }
    return true;
}

void TPlannerWindow::AskAndSaveCsv()
{
    Guarded(
        [this] {
            const QString path = AskSaveFileName(this, QStringLiteral("Ergebnis als CSV speichern"),
                                                 QStringLiteral("CSV-Dateien (*.csv)"),
                                                 QStringLiteral("csv"),
                                                 QStringLiteral("sammelbilder-plan.csv"));
            QString error;
            // An empty path ends the action silently, with nothing saved and no message.
            if (!path.isEmpty() && !SaveCsv(path, error))
                ReportSaveError(error);
        },
        [this](const QString& message) { ReportSaveError(message); });
}

void TPlannerWindow::AskAndSaveChart()
{
    Guarded(
        [this] {
            // Read once, before the dialog, so that the suggested name and the saved picture
            // belong to the same tab. Whatever is not `DoneTab` counts as the cost chart.
            const bool done = ChartTabs->currentWidget() == DoneTab;
            const QString path = AskSaveFileName(
                this, QStringLiteral("Diagramm als PNG speichern"),
                QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral("png"),
                done ? QStringLiteral("sammelbilder-fertig.png")
                     : QStringLiteral("sammelbilder-kosten.png"));
            QString error;
            if (!path.isEmpty() && !SaveChartPng(done ? *DoneChart->parentWidget() : *CostChart, path, error))
                ReportSaveError(error);
        },
        [this](const QString& message) { ReportSaveError(message); });
}

void TPlannerWindow::ReportSaveError(const QString& error)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("Die Datei konnte nicht gespeichert werden: %1.").arg(error),
                    QMessageBox::Ok, this);
    box.exec();
}

// Null for the rare pictures' entries, which are table cells: `MarkProblems` skips the field mark
// and colours the cell instead.
QLineEdit* TPlannerWindow::FieldOf(TEntryField field) const
{
    switch (field) {
    case TEntryField::Album: return AlbumField;
    case TEntryField::Packet: return PacketField;
    case TEntryField::Owned: return OwnedField;
    case TEntryField::Friends: return FriendsField;
    case TEntryField::RareCount:
    case TEntryField::RareFactor: return nullptr;
    case TEntryField::PacketPrice: return PacketPriceField;
    case TEntryField::OrderPrice: return OrderPriceField;
    case TEntryField::OrderFee: return OrderFeeField;
    case TEntryField::Budget: return BudgetField;
    case TEntryField::Stop: return StopField;
    case TEntryField::Cap: return CapField;
    case TEntryField::Runs: return RunsField;
    case TEntryField::Seed: return SeedField;
    }
    return nullptr;
}

// Related fields share one label, which is why `MarkProblems` gathers messages by label before
// showing them.
QLabel* TPlannerWindow::ProblemLabelOf(TEntryField field) const
{
    switch (field) {
    case TEntryField::Album:
    case TEntryField::Packet:
    case TEntryField::Owned: return AlbumProblems;
    case TEntryField::Friends: return FriendsProblems;
    case TEntryField::RareCount:
    case TEntryField::RareFactor: return RareProblems;
    case TEntryField::PacketPrice:
    case TEntryField::OrderPrice:
    case TEntryField::OrderFee:
    case TEntryField::Budget: return MoneyProblems;
    case TEntryField::Stop:
    case TEntryField::Cap: return OrderProblems;
    case TEntryField::Runs:
    case TEntryField::Seed: return SimulationProblems;
    }
    // Never null, so a message always has a label to appear in.
    return AlbumProblems;
}
