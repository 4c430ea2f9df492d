// TForecastPage: the plan's answers for the current album as it stands
// (the same figures as `sammelbilder-cli album forecast`): packets and
// money still to come, the cheapest stop, the chance within the budget
// left, with friends who swap; and a chart of the collector's own path
// (different pictures against packets bought) over the band that 5 % to
// 95 % of collectors reach, from the exact law, with the line "better
// than N % of collectors".
//
// The computation runs on a worker thread (TPlanRunner) with a progress
// bar and "Abbrechen"; it starts when the page is shown after a change or
// on "Berechnen".
#pragma once

#include "core/forecast/album_forecast.h"
#include "core/forecast/distinct_band.h"
#include "planner/plan_runner.h"
#include "ui_forecast_page.h"

#include <QWidget>

#include <memory>
#include <vector>

class TCollectionModel;

class TForecastPage : public QWidget, public Ui::TForecastPage {
    Q_OBJECT

public:
    TForecastPage(TCollectionModel& collection, QWidget* parent = nullptr);

    // Starts the forecast of the album as it stands now.
    void Compute();
    bool Busy() const { return Runner_.Running(); }
    // The last answer, or nothing.
    const TPlanOutcome* Outcome() const { return Outcome_.get(); }
    const TOnTrack& Track() const { return Track_; }

signals:
    void Message(const QString& text);
    // An answer or an error has been shown.
    void AnswerShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TPath {
        std::vector<std::int32_t> Distinct;       // after each packet, the first at 0 packets
        std::vector<TDistinctBandPoint> Band;     // filled on the worker
    };

    void Show(TPlanRunner::TOutcome outcome);
    void ShowFailure(const QString& message);
    void ShowChart();
    void SetBusy(bool busy);

    TCollectionModel& Collection_;
    TPlanRunner Runner_;
    TPlanRunner::TOutcome Outcome_;
    std::shared_ptr<TPath> Path_;
    TOnTrack Track_;
    QString TrackText_;
    bool Stale_ = true;
};
