#include "planner/collection/rarity_page.h"

#include "planner/collection/collection_model.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>

TRarityPage::TRarityPage(TCollectionModel& collection, QWidget* parent)
    : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    FactorChart->setRenderHint(QPainter::Antialiasing);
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
    if (Stale_)
        Compute();
}

void TRarityPage::Compute()
{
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
        const TAlbumLayout layout = Collection_.Album().Layout;
        auto packets = Collection_.PacketLog();
        ComputeButton->setEnabled(false);
        Watcher_.setFuture(QtConcurrent::run([layout, packets = std::move(packets)]() -> TAnswer {
            try {
                std::vector<TRaritySectionInput> sections;
                for (const TLayoutSection& section : layout.Sections()) {
                    std::string name = layout.Code(section.Start);
                    if (section.Count() > 1)
                        name += "–" + layout.Code(section.Start + section.Count() - 1);
                    sections.push_back({name, section.Count(), 0});
                }
                for (const auto& packet : packets) {
                    for (const std::int32_t picture : packet) {
                        const TLayoutSection& section = layout.SectionOf(picture);
                        ++sections[static_cast<std::size_t>(&section - layout.Sections().data())].Drawn;
                    }
                }
                return {TestRarity(sections, static_cast<std::int64_t>(packets.size())), {}};
            } catch (const std::exception& error) {
                return {std::nullopt, QString::fromUtf8(error.what())};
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
        ReportText->setPlainText(QString::fromStdString(RarityText(*Report_)));
        ShowChart(*Report_);
    } else {
        ReportText->setPlainText(answer.Error);
    }
    emit AnswerShown();
    if (Stale_)
        Compute();
}

void TRarityPage::ShowChart(const TRarityReport& report)
{
    QChart& chart = *FactorChart->chart();
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);
    chart.setTitle(QStringLiteral("Geschätzter Faktor je Abschnitt (1: so häufig wie der Rest), mit 95-%-Bereich"));
    chart.legend()->hide();
    auto* factors = new QScatterSeries;
    factors->setMarkerSize(10);
    factors->setColor(QColor(0x00, 0x00, 0x80));
    double top = 2;
    for (const TSectionRarity& s : report.Sections) {
        if (std::isfinite(s.FactorHigh))
            top = std::max(top, s.FactorHigh);
        if (std::isfinite(s.Factor))
            top = std::max(top, s.Factor);
    }
    top = std::min(top * 1.1, 100.0);
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, static_cast<qreal>(report.Sections.size()) - 0.5);
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setTitleText(QStringLiteral("Faktor"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    auto* one = new QLineSeries;
    one->append(-0.5, 1);
    one->append(static_cast<qreal>(report.Sections.size()) - 0.5, 1);
    one->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    chart.addSeries(one);
    one->attachAxis(x);
    one->attachAxis(y);
    for (std::size_t i = 0; i < report.Sections.size(); ++i) {
        const TSectionRarity& s = report.Sections[i];
        const auto at = static_cast<qreal>(i);
        x->append(QString::fromStdString(s.Name), at);
        if (!std::isfinite(s.Factor))
            continue;
        factors->append(at, s.Factor);
        auto* interval = new QLineSeries;
        interval->append(at, std::max(0.0, s.FactorLow));
        interval->append(at, std::isfinite(s.FactorHigh) ? s.FactorHigh : top);
        interval->setPen(QPen(s.EnoughData ? QColor(0x00, 0x00, 0x80) : QColor(0xa0, 0xa0, 0xa0), 2));
        chart.addSeries(interval);
        interval->attachAxis(x);
        interval->attachAxis(y);
    }
    chart.addSeries(factors);
    factors->attachAxis(x);
    factors->attachAxis(y);
}
