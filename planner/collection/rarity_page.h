// TRarityPage: whether some sections of the current album turn up less
// often, judged from the packets opened: per section the estimated factor
// with its 95 % interval as a chart, and the test's words. The chart's
// axis is not scaled to an interval that reaches far up for lack of data:
// that is cut at the top and marked there. Labels that do not fit are left
// out rather than cut.
//
// The packet log is read on the user-interface thread (the store is not
// shared between threads); counting and testing run on a worker.
#pragma once

#include "core/forecast/rarity_test.h"
#include "ui_rarity_page.h"

#include <QFutureWatcher>
#include <QWidget>

#include <optional>

class TCollectionModel;

class TRarityPage : public QWidget, public Ui::TRarityPage {
    Q_OBJECT

public:
    TRarityPage(TCollectionModel& collection, QWidget* parent = nullptr);

    void Compute();
    bool Busy() const { return Watcher_.isRunning(); }
    const std::optional<TRarityReport>& Report() const { return Report_; }

signals:
    void Message(const QString& text);
    void AnswerShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TAnswer {
        std::optional<TRarityReport> Report;
        QString Error;
        QStringList Labels;  // under the chart, one per section
    };
    void Show();
    void ShowChart(const TRarityReport& report);
    // Ticks and labels for the current size of the plot.
    void FitAxes();

    TCollectionModel& Collection_;
    QFutureWatcher<TAnswer> Watcher_;
    std::optional<TRarityReport> Report_;
    QStringList Labels_;
    bool Stale_ = true;
};
