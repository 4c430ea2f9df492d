/*
 * Runs the rarity test for the current album on a worker thread and shows its answer as text and
 * as a chart. Compute copies what the test needs and starts the run, the watcher's finished signal
 * leads to Show, and Show fills the text, the labels and the chart. Stale_ links these steps: a
 * change that comes while the page is hidden or a run is under way only sets it, and showEvent or
 * Show then computes again. Ticks and labels depend on the plot's size, so FitAxes runs for a new
 * chart and again when the plot area changes.
 */
#include "planner/collection/rarity_page.h"

#include "core/forecast/album_rarity.h"
#include "core/forecast/rarity_text.h"
#include "planner/collection/collection_model.h"
#include "presentation/rarity_axis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QColor Navy(0x00, 0x00, 0x80);
const QString Caption = QStringLiteral("Geschätzter Faktor je Abschnitt (1: so häufig wie der Rest), mit 95-%-Bereich");
// A label's padding on both sides (4 pixels each in Qt Charts), and a
// little for rounding.
constexpr double LabelGap = 10;

// A section's name under the chart: its label where that alone tells the
// section ("MEX"), otherwise its name in the report ("1-20").
QStringList ChartLabels(const TAlbumLayout& layout, const std::vector<std::string>& names)
{
    QStringList labels;
    for (std::size_t i = 0; i < layout.Sections().size(); ++i) {
        const std::string& label = layout.Sections()[i].Label;
        // The count includes the section itself, so 1 means that no other section has this label.
        const auto same = std::count_if(layout.Sections().begin(), layout.Sections().end(),
                                        [&](const TLayoutSection& s) { return s.Label == label; });
        // Names are read by the section's index, so there must be one for each section of the
        // layout, in the same order. Two sections both labelled "MEX" would each show their name
        // instead.
        labels << QString::fromStdString(!label.empty() && same == 1 ? label : names[i]);
    }
    return labels;
}

} // namespace

TRarityPage::TRarityPage(TCollectionModel& collection, QWidget* parent)
    : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    FactorChart->setRenderHint(QPainter::Antialiasing);
    // The caption above says what the chart shows; the plot keeps the height.
    FactorChart->chart()->legend()->hide();
    FactorChart->chart()->setLocalizeNumbers(true);
    QLocale german(QLocale::German, QLocale::Germany);
    // A factor of 1000 is then written "1000", not "1.000", which could be taken for 1 with three
    // decimals.
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    FactorChart->chart()->setLocale(german);
    Splitter->setStretchFactor(0, 2);
    Splitter->setStretchFactor(1, 1);
    // Another plot size has room for other ticks and labels; fitting them may
    // change the plot once more, which is handled when it arrives.
    connect(FactorChart->chart(), &QChart::plotAreaChanged, this, &TRarityPage::FitAxes, Qt::QueuedConnection);
    // A hidden page only notes the change, so edits made elsewhere start no run until the page is
    // shown.
    const auto stale = [this] {
        Stale_ = true;
        if (isVisible())
            Compute();
    };
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, stale);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, stale);
    connect(ComputeButton, &QPushButton::clicked, this, &TRarityPage::Compute);
    connect(&Watcher_, &QFutureWatcher<TAnswer>::finished, this, &TRarityPage::Show);
}

void TRarityPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Stale_ starts as true, so the first showing computes without a click on the button.
    if (Stale_)
        Compute();
}

void TRarityPage::Compute()
{
    // Cleared before the run starts, so that a change during the run can set it again for Show to
    // find.
    Stale_ = false;
    if (Watcher_.isRunning()) {
        Stale_ = true;  // computed again once the running one is shown
        return;
    }
    if (!Collection_.HasAlbum()) {
        Report_.reset();
        ReportText->setPlainText(QStringLiteral("Kein Album gewählt."));
        return;
    }
    try {
        // The worker gets its own copy of the layout and takes over the packets, so it never
        // touches Collection_.
        const TAlbumLayout layout = Collection_.Album().Layout;
        auto packets = Collection_.PacketLog();
        // Disabled only after the log has been read: an error while reading leaves the button
        // usable.
        ComputeButton->setEnabled(false);
        Watcher_.setFuture(QtConcurrent::run([layout, packets = std::move(packets)]() -> TAnswer {
            // A std::exception travels as text in the answer, so that result() in Show does not
            // throw it.
            try {
                TRarityReport report = TestAlbumRarity(layout, packets);
                // The names are copied out first, because the braced list below is evaluated from
                // left to right: the report has been moved away by the time ChartLabels runs.
                std::vector<std::string> names;
                for (const TSectionRarity& section : report.Sections)
                    names.push_back(section.Name);
                return {std::move(report), {}, ChartLabels(layout, names)};
            } catch (const std::exception& error) {
                return {std::nullopt, QString::fromUtf8(error.what()), {}};
            }
        }));
    } catch (const std::exception& error) {
        ReportText->setPlainText(QString::fromUtf8(error.what()));
    }
}

void TRarityPage::Show()
{
    ComputeButton->setEnabled(true);
    const TAnswer answer = Watcher_.result();
    Report_ = answer.Report;
    if (Report_) {
        // Set before ShowChart, whose call to FitAxes reads Labels_.
        Labels_ = answer.Labels;
        ReportText->setPlainText(QString::fromStdString(RarityText(*Report_)));
        ShowChart(*Report_);
    } else {
        ReportText->setPlainText(answer.Error);
    }
    emit AnswerShown();
    // Catches up on changes that came during the run. However many there were, they lead to one
    // further run.
    if (Stale_)
        Compute();
}

void TRarityPage::ShowChart(const TRarityReport& report)
{
    QChart& chart = *FactorChart->chart();
    chart.removeAllSeries();
    // removeAxis gives the axis back to us rather than deleting it.
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    const double top = RarityAxisTop(report.Sections);
    // Section i sits at x = i with half a unit free on either side: four sections give an axis
    // from -0.5 to 3.5.
    const auto end = static_cast<qreal>(report.Sections.size()) - 0.5;
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, end);
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setTitleText(QStringLiteral("Faktor"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    // The series must be in the chart before axes can be attached to it, and from addSeries on the
    // chart owns it.
    const auto attach = [&](QAbstractSeries* series) {
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    auto* one = new QLineSeries;
    one->append(-0.5, 1);
    one->append(end, 1);
    one->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    attach(one);
    auto* factors = new QScatterSeries;
    factors->setMarkerSize(10);
    factors->setColor(Navy);
    // What reaches above the axis ends in a triangle at its top.
    auto* cut = new QScatterSeries;
    cut->setObjectName(QStringLiteral("CutAtTop"));
    cut->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    cut->setMarkerSize(12);
    cut->setColor(Navy);
    for (std::size_t i = 0; i < report.Sections.size(); ++i) {
        const TSectionRarity& s = report.Sections[i];
        const auto at = static_cast<qreal>(i);
        // A section without a finite factor gets no marker and no interval, but keeps its place on
        // the axis.
        if (!std::isfinite(s.Factor))
            continue;
        if (s.Factor <= top)
            factors->append(at, s.Factor);
        if (ReachesAbove(s, top))
            cut->append(at, top);
        auto* interval = new QLineSeries;
        // Both ends stay within the axis. With a top of 4, an interval from 0.5 to 9 is drawn from
        // 0.5 to 4, and an infinite upper end stops at 4 too.
        interval->append(at, std::clamp(s.FactorLow, 0.0, top));
        interval->append(at, std::isfinite(s.FactorHigh) ? std::min(s.FactorHigh, top) : top);
        interval->setPen(QPen(s.EnoughData ? Navy : QColor(0xa0, 0xa0, 0xa0), 2));
        attach(interval);
    }
    attach(factors);
    // A series that was never added does not belong to the chart, so unused triangles must be
    // deleted here. Leaving them out also keeps the caption free of their explanation.
    const bool anyCut = cut->count() > 0;
    if (anyCut)
        attach(cut);
    else
        delete cut;
    ChartCaption->setText(anyCut ? Caption + QStringLiteral("; ▲: reicht über den oberen Rand") : Caption);
    // Called directly, because a new chart may leave the plot area as it was, and then no signal
    // comes.
    FitAxes();
}

void TRarityPage::FitAxes()
{
    QChart& chart = *FactorChart->chart();
    const QRectF plot = chart.plotArea();
    for (QAbstractAxis* axis : chart.axes(Qt::Vertical)) {
        auto* y = qobject_cast<QValueAxis*>(axis);
        if (y == nullptr)
            continue;
        const TAxisTicks ticks = FactorTicks(y->max(), plot.height(), QFontMetricsF(y->labelsFont()).height());
        y->setTickType(QValueAxis::TicksDynamic);
        // Ticks are counted from 0, so an interval of 0.5 puts them at 0, 0.5, 1 and so on. Two
        // decimals turn the format below into "%.2f".
        y->setTickAnchor(0);
        y->setTickInterval(ticks.Interval);
        y->setLabelFormat(QStringLiteral("%.%1f").arg(ticks.Decimals));
    }
    for (QAbstractAxis* axis : chart.axes(Qt::Horizontal)) {
        auto* x = qobject_cast<QCategoryAxis*>(axis);
        if (x == nullptr)
            continue;
        // Labels that would not fit whole are left out, every other one or
        // more, rather than cut.
        const QFontMetricsF metrics(x->labelsFont());
        std::vector<double> widths;
        for (const QString& label : Labels_)
            widths.push_back(metrics.horizontalAdvance(label));
        // A step of 2 keeps the labels of sections 0, 2, 4 and so on. The loops below need a step
        // of at least 1 to come to an end.
        const int step = LabelStep(widths, plot.width(), LabelGap);
        QStringList shown;
        for (int i = 0; i < Labels_.size(); i += step)
            shown << Labels_[i];
        // New labels can change the plot area, which queues another call of this method. Leaving
        // equal labels alone lets that chain end.
        if (x->categoriesLabels() == shown)
            continue;
        for (const QString& label : x->categoriesLabels())
            x->remove(label);
        // The category's value is the section's index, so a label stands under its own section
        // even when others are left out.
        for (int i = 0; i < Labels_.size(); i += step)
            x->append(Labels_[i], i);
    }
}
