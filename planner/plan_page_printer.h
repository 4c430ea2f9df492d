// The planner's answer on paper: one A4 page with a title, the inputs, the
// results text and the charts, for a printer or a PDF file.
//
// `PaintPlanPage` lays the page out top-down on a logical canvas of the
// area's aspect ratio and makes that canvas larger (everything smaller on
// paper) until the text and the charts fit, so the answer never spills
// onto a second page, however long its text or however many charts. Each
// chart is drawn as a vector drawing under its caption, across the page's
// width, laid out for the page (so it reads the same whatever its size on
// screen, also from a tab never shown) and given back its size after.
//
// `WritePlanPdf` writes the page as a one-page A4 PDF through QSaveFile: a
// file that cannot be written leaves nothing behind, and `error` gets a
// German reason. `PrintPlanPage` paints onto a printer that a print dialog
// has set up, on the paper chosen there.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QChartView;
class QPainter;
class QPrinter;
class QRectF;

struct TPlanPageChart {
    QString Caption;
    QChartView* View = nullptr;
};

struct TPlanPage {
    QString Title;
    QStringList Inputs;
    QStringList Results;  // empty strings: a gap between paragraphs
    std::vector<TPlanPageChart> Charts;
};

// Paints `page` into `area` (in the painter's coordinates).
void PaintPlanPage(QPainter& painter, const QRectF& area, const TPlanPage& page);
bool WritePlanPdf(const TPlanPage& page, const QString& path, QString& error);
bool PrintPlanPage(const TPlanPage& page, QPrinter& printer, QString& error);
