// TPlanRunner: the planner's computations, off the user-interface thread.
//
// `Start` runs one piece of work on a thread of its own and returns at
// once. At most one computation is current: starting another one, or
// `Cancel`, asks the current one to stop (its `TJobControl` says so, and the
// work checks it between chunks) and its outcome is never delivered, even
// if it arrives. The outcome of the current computation arrives on the
// runner's thread by a queued call, as `Finished` or, when the work threw,
// as `Failed` with the error's text. While it runs, `ProgressChanged`
// reports how far it has come, a few times a second, and the work may hand
// over first answers (`TJobControl::DeliverPartial`), which arrive as
// `Partial`, in order and only while the computation is current, always
// before its `Finished`.
//
// The destructor asks every computation still running to stop and waits
// for their threads, so no thread outlives the runner.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QThread;
struct TPlanOutcome;
class TPlanRunner;

// What a running computation shares with the window.
class TJobControl {
public:
    bool CancelRequested() const noexcept { return Cancel_.load(); }
    void RequestCancel() noexcept { Cancel_.store(true); }
    const std::atomic<bool>& CancelFlag() const noexcept { return Cancel_; }
    // How far the work has come, 0 to 1.
    void SetProgress(double fraction) noexcept { Progress_.store(fraction, std::memory_order_relaxed); }
    double Progress() const noexcept { return Progress_.load(std::memory_order_relaxed); }
    // A first answer, from the worker thread; the runner shows it as
    // `Partial` while this computation is current.
    void DeliverPartial(std::shared_ptr<const TPlanOutcome> outcome) const
    {
        if (PartialSink_)
            PartialSink_(std::move(outcome));
    }

private:
    friend class TPlanRunner;
    std::atomic<bool> Cancel_{false};
    std::atomic<double> Progress_{0};
    std::function<void(std::shared_ptr<const TPlanOutcome>)> PartialSink_;
};

class TPlanRunner : public QObject {
    Q_OBJECT

public:
    using TOutcome = std::shared_ptr<const TPlanOutcome>;
    // Runs on the worker thread. Returns nothing when it stopped because it
    // was asked to.
    using TWork = std::function<TOutcome(TJobControl&)>;

    explicit TPlanRunner(QObject* parent = nullptr);
    ~TPlanRunner() override;

    void Start(TWork work);
    // Stops the current computation; nothing is delivered for it.
    void Cancel();
    // A computation is current and has not delivered yet.
    bool Running() const { return Current_ != nullptr; }
    // Threads not yet ended, the superseded ones included.
    int LiveThreads() const { return static_cast<int>(Jobs_.size()); }

signals:
    void Finished(TPlanRunner::TOutcome outcome);
    void Partial(TPlanRunner::TOutcome outcome);
    void Failed(const QString& message);
    void ProgressChanged(double fraction);

private:
    struct TJob {
        std::shared_ptr<TJobControl> Control;
        QThread* Thread = nullptr;
    };

    void Deliver(const std::shared_ptr<TJobControl>& control, TOutcome outcome,
                 const QString& error, bool failed);
    void Forget(QThread* thread);

    std::vector<TJob> Jobs_;
    std::shared_ptr<TJobControl> Current_;
    QTimer ProgressTimer_;
};
