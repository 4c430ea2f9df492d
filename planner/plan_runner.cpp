/*
 * Runs each piece of work on its own QThread and brings its results back to the runner's thread by
 * queued calls. Current_ names the one computation whose results still count, while Jobs_ holds
 * every thread until it has ended, superseded ones included. Each result is compared with Current_
 * on arrival, so a late one is dropped without any lock. A job thus ends in two separate steps:
 * Deliver settles its outcome and Forget lets go of its thread.
 */
#include "planner/plan_runner.h"

#include <QThread>

#include <exception>
#include <new>
#include <utility>

namespace {

constexpr int ProgressIntervalMs = 100;

// Rethrows the stored error to sort it by type. bad_alloc has to come before std::exception, its
// base class, or its own text would never be used.
QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Nicht genug Speicher für diese Rechnung");
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace

TPlanRunner::TPlanRunner(QObject* parent) : QObject(parent)
{
    ProgressTimer_.setInterval(ProgressIntervalMs);
    connect(&ProgressTimer_, &QTimer::timeout, this, [this] {
        if (Current_)
            emit ProgressChanged(Current_->Progress());
    });
}

TPlanRunner::~TPlanRunner()
{
    // All jobs are asked to stop before the first wait, so they wind down side by side instead of
    // one after another.
    for (const TJob& job : Jobs_)
        job.Control->RequestCancel();
    for (const TJob& job : Jobs_) {
        job.Thread->wait();
        delete job.Thread;
    }
}

void TPlanRunner::Start(TWork work)
{
    Cancel();
    auto control = std::make_shared<TJobControl>();
    // The sink is stored inside the control, so a shared pointer captured here would keep the
    // control alive forever.
    const std::weak_ptr<TJobControl> weak = control;
    control->PartialSink_ = [this, weak](TOutcome outcome) {
        // Queued like the final answer, so it always comes before it.
        QMetaObject::invokeMethod(
            this,
            [this, weak, outcome] {
                // Checked when the queued call runs, not when it is posted, because Start or
                // Cancel may have come in between.
                const std::shared_ptr<TJobControl> sender = weak.lock();
                if (sender && sender == Current_ && !sender->CancelRequested())
                    emit Partial(outcome);
            },
            Qt::QueuedConnection);
    };
    // The thread's own share of `control` keeps it valid for the work even after Current_ has
    // moved on.
    QThread* thread = QThread::create([this, control, work = std::move(work)] {
        TOutcome outcome;
        QString error;
        bool failed = false;
        // An exception leaving the thread's function would end the program, so it is turned into a
        // text here.
        try {
            outcome = work(*control);
        } catch (...) {
            error = MessageOf(std::current_exception());
            failed = true;
        }
        // The runner waits for this thread before it goes, so it is still
        // there to take the call.
        QMetaObject::invokeMethod(
            this, [this, control, outcome, error, failed] { Deliver(control, outcome, error, failed); },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, this, [this, thread] { Forget(thread); });
    Jobs_.push_back({control, thread});
    Current_ = control;
    thread->start(QThread::LowPriority);
    ProgressTimer_.start();
}

void TPlanRunner::Cancel()
{
    // Only asks: the job stays in Jobs_ and its thread runs on until the work notices the flag.
    if (Current_)
        Current_->RequestCancel();
    Current_.reset();
    ProgressTimer_.stop();
}

void TPlanRunner::Deliver(const std::shared_ptr<TJobControl>& control, TOutcome outcome,
                          const QString& error, bool failed)
{
    // A superseded or cancelled computation is no longer the current one.
    if (control != Current_)
        return;
    const bool cancelled = Current_->CancelRequested();
    // Cleared before the signals, so a connected slot finds Running() false and may call Start
    // itself.
    Current_.reset();
    ProgressTimer_.stop();
    if (cancelled)
        return;
    if (failed)
        emit Failed(error);
    else if (outcome)
        emit Finished(std::move(outcome));
}

void TPlanRunner::Forget(QThread* thread)
{
    for (auto it = Jobs_.begin(); it != Jobs_.end(); ++it) {
        if (it->Thread == thread) {
            // The erase invalidates the iterator, hence the return straight after it.
            Jobs_.erase(it);
            thread->deleteLater();
            return;
        }
    }
}
