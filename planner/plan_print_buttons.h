// "Drucken …" and "Als PDF speichern …" of the planner window.
//
// `TPlanPrintButtons` adds the two buttons to the window's row of export
// buttons (before "Schließen", next in the tab order after the PNG export)
// and keeps them enabled exactly while the PNG export is, that is while an
// answer is shown and no computation runs. The page holds the answer shown:
// its inputs, the results text and every chart of the chart tabs under the
// tab's title (see plan_page_printer.h). "Drucken …" opens the print dialog
// on A4; "Als PDF speichern …" asks for a file name and writes a one-page
// PDF. Whatever cannot be printed or written is reported in German in a
// message box.
#pragma once

#include "planner/plan_page_printer.h"

#include <QObject>

class QPushButton;
class TPlannerWindow;

class TPlanPrintButtons : public QObject {
    Q_OBJECT

public:
    // Owned by `window`.
    explicit TPlanPrintButtons(TPlannerWindow& window);

    // The page of the answer shown; no charts or lines without one.
    TPlanPage Page() const;
    // Writes the page as PDF; false (with the reason in `error`) when
    // there is no answer or the file cannot be written.
    bool SavePdf(const QString& path, QString& error) const;

    QPushButton* const PrintButton;
    QPushButton* const PdfButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AskAndPrint();
    void AskAndSavePdf();
    void Report(const QString& message);

    TPlannerWindow& Window_;
};
