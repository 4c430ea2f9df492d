#include "planner/plan_page_printer.h"

#include <QChart>
#include <QChartView>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace {

// The canvas starts this wide; the font sizes below are in its units, so
// that on A4 the text reads at about 9 pt.
constexpr qreal StartWidth = 1000;
constexpr qreal TitleSize = 30;
constexpr qreal HeadingSize = 20;
constexpr qreal BodySize = 16;
constexpr qreal Gap = 14;
// A chart is drawn this many times as high as it is wide, or less down to
// the least height when the text leaves less room.
constexpr qreal ChartAspect = 0.45;
constexpr qreal MinChartAspect = 0.25;

QFont PixelFont(qreal size, bool bold)
{
    QFont font;
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    return font;
}

struct TBlock {
    QString Text;
    QFont Font;
    qreal GapBefore = 0;
};

std::vector<TBlock> TextBlocks(const TPlanPage& page)
{
    std::vector<TBlock> blocks;
    blocks.push_back({page.Title, PixelFont(TitleSize, true), 0});
    blocks.push_back({QStringLiteral("Eingaben"), PixelFont(HeadingSize, true), Gap});
    for (const QString& line : page.Inputs)
        blocks.push_back({line, PixelFont(BodySize, false), 0});
    blocks.push_back({QStringLiteral("Ergebnis"), PixelFont(HeadingSize, true), Gap});
    qreal pending = 0;
    for (const QString& line : page.Results) {
        if (line.trimmed().isEmpty()) {
            pending = BodySize / 2;
            continue;
        }
        blocks.push_back({line, PixelFont(BodySize, false), pending});
        pending = 0;
    }
    return blocks;
}

qreal Height(QPainter& painter, const TBlock& block, qreal width)
{
    painter.setFont(block.Font);
    return painter.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, block.Text).height();
}

qreal TextHeight(QPainter& painter, const std::vector<TBlock>& blocks, qreal width)
{
    qreal height = 0;
    for (const TBlock& block : blocks)
        height += block.GapBefore + Height(painter, block, width);
    return height;
}

// Lays the chart out anew at `size` (its own units, the canvas's units
// here), so that it reads the same whatever its size on screen or whether
// its tab was ever shown, draws it into `target`, and gives it back its
// former size.
void RenderChart(QPainter& painter, QChart& chart, const QRectF& target)
{
    const QSizeF former = chart.size();
    const auto layOut = [&chart](const QSizeF& size) {
        chart.resize(size);
        if (chart.layout() != nullptr)
            chart.layout()->activate();
    };
    layOut(target.size());
    chart.scene()->render(&painter, target, chart.sceneBoundingRect(), Qt::KeepAspectRatio);
    layOut(former);
}

} // namespace

void PaintPlanPage(QPainter& painter, const QRectF& area, const TPlanPage& page)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.save();
    const std::vector<TBlock> blocks = TextBlocks(page);
    const qreal aspect = area.height() / area.width();
    const qreal charts = static_cast<qreal>(page.Charts.size());
    const qreal captions = charts * (Gap + HeadingSize * 1.5);

    // Widen the canvas until the charts get their least height below the text.
    qreal width = StartWidth;
    qreal chartRoom = 0;
    for (int step = 0; step < 40; ++step) {
        chartRoom = width * aspect - TextHeight(painter, blocks, width) - captions;
        if (charts == 0 || chartRoom >= charts * MinChartAspect * width)
            break;
        width *= 1.1;
    }

    painter.translate(area.topLeft());
    painter.scale(area.width() / width, area.width() / width);
    painter.setPen(Qt::black);

    qreal y = 0;
    for (const TBlock& block : blocks) {
        y += block.GapBefore;
        const qreal height = Height(painter, block, width);
        painter.drawText(QRectF(0, y, width, height), Qt::TextWordWrap, block.Text);
        y += height;
    }
    for (const TPlanPageChart& chart : page.Charts) {
        y += Gap;
        const TBlock caption{chart.Caption, PixelFont(HeadingSize, true), 0};
        const qreal captionHeight = Height(painter, caption, width);
        painter.drawText(QRectF(0, y, width, captionHeight), Qt::TextWordWrap, caption.Text);
        y += HeadingSize * 1.5;
        const qreal height = std::min(width * ChartAspect, chartRoom / charts);
        if (chart.View != nullptr && chart.View->chart() != nullptr)
            RenderChart(painter, *chart.View->chart(), QRectF(0, y, width, height));
        y += height;
    }
    painter.restore();
}

bool WritePlanPdf(const TPlanPage& page, const QString& path, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(page.Title);
        writer.setCreator(QStringLiteral("Sammelbilder-Planer"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("Das PDF konnte nicht angelegt werden");
            return false;
        }
        // The painter's origin is the top left corner inside the margins.
        PaintPlanPage(painter, QRectF(0, 0, writer.width(), writer.height()), page);
        painter.end();
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool PrintPlanPage(const TPlanPage& page, QPrinter& printer, QString& error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("Der Drucker ließ sich nicht ansprechen");
        return false;
    }
    PaintPlanPage(painter, QRectF(0, 0, printer.width(), printer.height()), page);
    if (!painter.end()) {
        error = QStringLiteral("Der Druck ist gescheitert");
        return false;
    }
    return true;
}
