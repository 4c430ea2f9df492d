/*
 * Computes the outlook of the current album and shows it as text and as a chart. Compute gathers
 * what the job needs on the GUI thread, sets Track_, TrackText_ and a new Path_, then hands the
 * long work to Runner_, whose signals lead back to Show, which also draws the chart, or to
 * ShowFailure. Changes to the album or the inputs set Stale_, and a hidden page puts off the new
 * run until it is shown.
 */
#include "planner/collection/forecast_page.h"

#include "core/album/album_state.h"
#include "planner/collection/collection_model.h"
#include "planner/flow_layout.h"
#include "planner/plan_outcome.h"
#include "planner/plan_text.h"
#include "presentation/axis_ticks.h"
#include "core/forecast/on_track_text.h"
#include "core/text/decimal_text.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <exception>

TForecastPage::TForecastPage(TCollectionModel& collection, QWidget* parent)
    : QWidget(parent), Collection_(collection), Runner_(this)
{
    setupUi(this);
    // The inputs wrap onto further rows rather than widen the page.
    WrapRow(InputLayout, Qt::AlignLeft);
    InputLayout = nullptr;
    PathChart->setRenderHint(QPainter::Antialiasing);
    // The chart is what the eye looks for; the text needs a few lines.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 2);
    PathChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    // A plot of another size has room for other ticks; fitting them may
    // change the plot once more, which is handled when it arrives.
    // A plot too low for the upright axis title hides it rather than cut it.
    connect(PathChart->chart(), &QChart::plotAreaChanged, this, [this] {
        QChart& chart = *PathChart->chart();
        RefitTicks(chart);
        for (QAbstractAxis* axis : chart.axes(Qt::Vertical)) {
            // The title stands upright, so its text width is measured against the plot's height,
            // with 8 pixels to spare: a title 130 wide shows from a height of 138.
            const double title = QFontMetricsF(axis->titleFont()).horizontalAdvance(axis->titleText());
            axis->setTitleVisible(chart.plotArea().height() >= title + 8);
        }
    }, Qt::QueuedConnection);
    SetBusy(false);
    const auto stale = [this] {
        Stale_ = true;
        if (isVisible())
            Compute();
    };
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, stale);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, stale);
    connect(FriendsField, &QSpinBox::valueChanged, this, stale);
    connect(CheapestBox, &QCheckBox::toggled, this, stale);
    connect(ComputeButton, &QPushButton::clicked, this, &TForecastPage::Compute);
    // Stale_ was cleared when the run began, so showing the page again does not restart a
    // cancelled one; a change or the compute button does.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Runner_.Cancel();
        SetBusy(false);
        ResultText->setPlainText(QStringLiteral("Abgebrochen."));
    });
    connect(&Runner_, &TPlanRunner::Finished, this, &TForecastPage::Show);
    connect(&Runner_, &TPlanRunner::Failed, this, &TForecastPage::ShowFailure);
    connect(&Runner_, &TPlanRunner::ProgressChanged, this,
            [this](double fraction) { Progress->setValue(static_cast<int>(fraction * 100)); });
}

void TForecastPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Stale_)
        Compute();
}

void TForecastPage::Compute()
{
    // Cleared before the work, not after it, so a change that arrives during the run marks the
    // page again and a failed run is not repeated at every showing.
    Stale_ = false;
    Outcome_.reset();
    if (!Collection_.HasAlbum()) {
        Runner_.Cancel();
        SetBusy(false);
        ResultText->setPlainText(QStringLiteral("Kein Album gewählt."));
        PathChart->chart()->removeAllSeries();
        return;
    }
    try {
        const TAlbum& album = Collection_.Album();
        // A local copy of the album's settings: the friends field overrides the count, while the
        // box can only switch to the cheapest mode; unticked, it leaves the album's own mode in
        // force.
        TPlanInput settings = AlbumPlanSettings(album);
        settings.Friends = FriendsField->value();
        if (CheapestBox->isChecked())
            settings.OrderMode = TOrderMode::Cheapest;
        const TPlanInput input = ForecastInput(AlbumStandingOf(album), settings);
        const auto packets = Collection_.PacketLog();
        Track_ = AlbumOnTrack(album, packets);
        // One line each, without the last line break.
        TrackText_ = QString::fromStdString(OnTrackText(Track_, album.Spent())).trimmed();
        // Each run gets its own TPath, shared by page and job. A job that is still winding down
        // therefore writes Band into its own object, not into that of a newer run. Band belongs to
        // the worker until the job has finished, so read it only from Show onwards.
        auto path = std::make_shared<TPath>();
        path->Distinct = DistinctPath(packets);
        Path_ = path;
        const auto bandPackets = static_cast<std::int64_t>(packets.size());
        SetBusy(true);
        // The job captures the album by value, so it works on a snapshot and does not touch
        // Collection_ from the worker. The band comes after the outcome and is skipped when there
        // is no outcome or the run was cancelled.
        Runner_.Start([input, path, album, bandPackets](TJobControl& control) {
            TPlanRunner::TOutcome outcome = ComputeOutcome(input, control);
            if (outcome && !control.CancelRequested())
                path->Band = AlbumDistinctBand(album, bandPackets);
            return outcome;
        });
    } catch (const std::exception& error) {
        ShowFailure(QString::fromUtf8(error.what()));
    }
}

void TForecastPage::Show(TPlanRunner::TOutcome outcome)
{
    SetBusy(false);
    Outcome_ = std::move(outcome);
    QStringList lines;
    if (Outcome_) {
        for (const std::string& line : ResultLines(*Outcome_))
            lines << QString::fromStdString(line);
    }
    lines << QString() << TrackText_;
    ResultText->setPlainText(lines.join(QLatin1Char('\n')));
    ShowChart();
    emit AnswerShown();
}

void TForecastPage::ShowFailure(const QString& message)
{
    SetBusy(false);
    ResultText->setPlainText(QStringLiteral("Keine Prognose: %1").arg(message));
    PathChart->chart()->removeAllSeries();
    emit AnswerShown();
}

void TForecastPage::ShowChart()
{
    QChart& chart = *PathChart->chart();
    chart.removeAllSeries();
    // removeAxis gives the axis back to us rather than deleting it.
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    // Distinct starts with the entry for 0 packets, so a single entry means no packet yet, and a
    // line needs two points.
    if (!Path_ || Path_->Distinct.size() < 2) {
        chart.setTitle(QStringLiteral("Noch keine Tüte eingetragen"));
        return;
    }
    // The area does not own its edges: they are its children.
    auto* band = new QAreaSeries;
    auto* low = new QLineSeries(band);
    auto* high = new QLineSeries(band);
    for (const TDistinctBandPoint& point : Path_->Band) {
        low->append(static_cast<qreal>(point.Packets), point.Low);
        high->append(static_cast<qreal>(point.Packets), point.High);
    }
    band->setUpperSeries(high);
    band->setLowerSeries(low);
    band->setName(QStringLiteral("5 % bis 95 % der Sammler"));
    band->setColor(QColor(0x90, 0xca, 0xf9, 160));
    band->setBorderColor(QColor(0x64, 0xb5, 0xf6));
    auto* own = new QLineSeries;
    own->setName(QStringLiteral("Dein Weg"));
    // The index is the packet count: with Distinct 0, 5, 9 the points are (0, 0), (1, 5) and (2,
    // 9).
    for (std::size_t n = 0; n < Path_->Distinct.size(); ++n)
        own->append(static_cast<qreal>(n), Path_->Distinct[n]);
    QPen pen(QColor(0x00, 0x00, 0x80));
    pen.setWidth(3);
    own->setPen(pen);
    chart.addSeries(band);
    chart.addSeries(own);
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Tüten gekauft"));
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Verschiedene Bilder"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    // attachAxis works only once both series and axes belong to the chart, hence after the
    // addSeries and addAxis calls.
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // Packets and pictures are counted: ticks on whole numbers only.
    std::int32_t highest = 1;
    // Both curves count, since the own path may rise above the band: a band top of 58 and an own
    // 61 give a y axis up to 61.
    for (const TDistinctBandPoint& point : Path_->Band)
        highest = std::max(highest, point.High);
    for (const std::int32_t distinct : Path_->Distinct)
        highest = std::max(highest, distinct);
    // Entries less one are the packets: 41 entries make an x axis from 0 to 40.
    SetCountingAxisRange(chart, *x, 0, static_cast<double>(Path_->Distinct.size() - 1));
    SetCountingAxisRange(chart, *y, 0, highest);
    chart.setTitle(QStringLiteral("Besser als %1 der Sammler nach %2 Tüten")
                       .arg(QString::fromStdString(PercentText(Track_.ShareBehind, 1 - Track_.ShareBehind)))
                       .arg(Track_.Packets));
}

void TForecastPage::SetBusy(bool busy)
{
    Progress->setVisible(busy);
    Progress->setValue(0);
    CancelButton->setVisible(busy);
    ComputeButton->setEnabled(!busy);
}
