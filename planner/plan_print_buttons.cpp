/*
 * Adds a print and a PDF button to the planner window and carries out both jobs. The buttons take
 * their enabled state from the window's PngButton, watched through an event filter. Either job
 * first checks that there is an outcome, then has Page gather texts and charts from the window and
 * hands them to the page printer. Error texts and messages from Guarded both end in Report.
 */
#include "planner/plan_print_buttons.h"

#include "planner/guarded.h"
#include "planner/plan_outcome.h"
#include "planner/plan_inputs.h"
#include "planner/planner_window.h"
#include "planner/save_file_dialog.h"

#include <QChartView>
#include <QEvent>
#include <QMessageBox>
#include <QKeySequence>
#include <QPageSize>
#include <QPoint>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <exception>

namespace {

// Has no full stop, because the message it is put into adds one.
const QString NoAnswer = QStringLiteral("Es gibt noch kein Ergebnis");

} // namespace

// The window is the parent of this object and of both buttons and so deletes them. Its
// ButtonLayout, CloseButton, PngButton must exist before this constructor runs.
TPlanPrintButtons::TPlanPrintButtons(TPlannerWindow& window)
    : QObject(&window),
      PrintButton(new QPushButton(QStringLiteral("Drucken …"), &window)),
      PdfButton(new QPushButton(QStringLiteral("Als PDF speichern …"), &window)),
      Window_(window)
{
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PdfButton->setObjectName(QStringLiteral("PdfButton"));
    // With the close button at position 3, printing goes to 3 and PDF to 4, which moves closing to
    // 5. If the layout does not hold it, indexOf gives -1 and both buttons are appended, still in
    // that order.
    const int before = window.ButtonLayout->indexOf(window.CloseButton);
    window.ButtonLayout->insertWidget(before, PrintButton);
    window.ButtonLayout->insertWidget(before < 0 ? -1 : before + 1, PdfButton);
    QWidget::setTabOrder(window.PngButton, PrintButton);
    QWidget::setTabOrder(PrintButton, PdfButton);
    // Every letter of their texts is some other control's Alt letter, so
    // the keyboard reaches them by the usual print keys instead.
    PrintButton->setShortcut(QKeySequence::Print);
    PdfButton->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    PrintButton->setToolTip(QStringLiteral("Die Antwort mit Eingaben und Diagrammen auf einer A4-Seite drucken (Strg+P)"));
    PdfButton->setToolTip(QStringLiteral("Die Antwort mit Eingaben und Diagrammen als PDF-Datei speichern (Strg+Umschalt+P)"));

    for (QPushButton* button : {PrintButton, PdfButton}) {
        button->setAutoDefault(true);
        // The event filter reports only later changes, so the present state is copied once here.
        button->setEnabled(window.PngButton->isEnabled());
    }
    window.PngButton->installEventFilter(this);
    connect(PrintButton, &QPushButton::clicked, this, &TPlanPrintButtons::AskAndPrint);
    connect(PdfButton, &QPushButton::clicked, this, &TPlanPrintButtons::AskAndSavePdf);
}

bool TPlanPrintButtons::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends EnabledChange after the state has switched, so isEnabled already gives the new
    // value. The event is then passed on to the base class, not swallowed, so the button still
    // handles it.
    if (watched == Window_.PngButton && event->type() == QEvent::EnabledChange) {
        for (QPushButton* button : {PrintButton, PdfButton})
            button->setEnabled(Window_.PngButton->isEnabled());
    }
    return QObject::eventFilter(watched, event);
}

// Without an outcome the page holds nothing but its title, so callers check for one first. The
// chart views are borrowed from the window's tabs, so the page must be used while those exist.
TPlanPage TPlanPrintButtons::Page() const
{
    TPlanPage page;
    page.Title = QStringLiteral("Sammelbilder – Plan");
    const TPlanOutcome* outcome = Window_.Outcome();
    if (outcome == nullptr)
        return page;
    for (const std::string& line : InputLines(*outcome))
        page.Inputs << QString::fromStdString(line);
    // The split keeps empty strings, which the page printer turns into gaps between paragraphs.
    page.Results = Window_.ResultPlainText().split(QLatin1Char('\n'));
    QTabWidget& tabs = *Window_.ChartTabs;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        // An "&" in a tab text marks the Alt letter and would show up in print. tabText returns a
        // copy, so the tab itself keeps its mark.
        const QString caption = tabs.tabText(tab).remove(QLatin1Char('&'));
        QWidget* const shown = tabs.widget(tab);
        QList<QChartView*> views = shown->findChildren<QChartView*>();
        // As they stand on screen, left to right; where a tab holds several
        // charts, each is headed by its own title.
        std::stable_sort(views.begin(), views.end(), [shown](QChartView* a, QChartView* b) {
            // The order in which findChildren returns views need not be that on screen. x() alone
            // counts from each view's own parent, so positions are mapped to the tab's widget to
            // be comparable; views at the same x keep their found order.
            return a->mapTo(shown, QPoint()).x() < b->mapTo(shown, QPoint()).x();
        });
        for (QChartView* view : views) {
            const QString title = view->chart()->title();
            // A lone chart takes the tab's text even if it has a title. With several, a chart
            // without a title falls back to the tab's text.
            page.Charts.push_back({views.size() > 1 && !title.isEmpty() ? title : caption, view});
        }
    }
    return page;
}

// Works without any dialog: failure is reported through the return value and `error` alone, and
// showing it is left to the caller.
bool TPlanPrintButtons::SavePdf(const QString& path, QString& error) const
{
    if (Window_.Outcome() == nullptr) {
        error = NoAnswer;
        return false;
    }
    return WritePlanPdf(Page(), path, error);
}

void TPlanPrintButtons::AskAndPrint()
{
    Guarded(
        [this] {
            if (Window_.Outcome() == nullptr)
                return;
            // The printer is made before the dialog, which writes the user's choices into it. A4
            // is thus only the preset, and another paper chosen there is the one painted on.
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setDocName(QStringLiteral("Sammelbilder – Plan"));
            QPrintDialog dialog(&printer, &Window_);
            dialog.setWindowTitle(QStringLiteral("Plan drucken"));
            if (dialog.exec() != QDialog::Accepted)
                return;
            QString error;
            // Page is called after the dialog has closed, so it reads the window as it stands at
            // that moment.
            if (!PrintPlanPage(Page(), printer, error))
                Report(QStringLiteral("Der Plan konnte nicht gedruckt werden: %1.").arg(error));
        },
        [this](const QString& message) {
            Report(QStringLiteral("Der Plan konnte nicht gedruckt werden: %1.").arg(message));
        });
}

void TPlanPrintButtons::AskAndSavePdf()
{
    // Words both kinds of failure alike, the returned error and the message from Guarded. Both
    // lambdas hold it by reference, so Guarded must call them before it returns.
    const auto saveError = [](const QString& error) {
        return QStringLiteral("Die Datei konnte nicht gespeichert werden: %1.").arg(error);
    };
    Guarded(
        [this, &saveError] {
            const QString path = AskSaveFileName(
                &Window_, QStringLiteral("Plan als PDF speichern"),
                QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("pdf"),
                QStringLiteral("sammelbilder-plan.pdf"));
            // An empty path ends the job quietly, with no file and no message.
            if (path.isEmpty())
                return;
            QString error;
            if (!SavePdf(path, error))
                Report(saveError(error));
        },
        [this, &saveError](const QString& message) { Report(saveError(message)); });
}

void TPlanPrintButtons::Report(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, Window_.windowTitle(), message, QMessageBox::Ok,
                    &Window_);
    // Blocks until the user closes the box, which may therefore live on the stack.
    box.exec();
}
