// TApplication: the application object with its error handling and its end.
//
// Error handling: `RunCommand` runs one command of the window; an error that
// leaves it is caught there, before it could cross Qt's event dispatch, and
// shown by the error dialog (see error_dialog.h). OK goes on with the window
// as the command left it. Abort ends the process at once with exit status 0,
// after flushing the standard streams: no further event is handled and no
// interrupted computation resumes. Once the application has been told to
// end, errors are no longer shown.
//
// Nesting: a computation may start another one from its progress step; at
// most `MaxNestedComputations` run at once, and a refusal of one more is
// shown once for a burst of them (computation_nesting.h).
//
// The end: `Terminate` tells the application to end. While a computation
// runs (a `TBusy` is alive) the event loop keeps going, so that every
// running computation, also one nested in another's progress step, finishes
// with its report and chart; once the outermost one has ended the window
// paints what it left, without handling any more input, and the loop stops
// when control is back in it. Otherwise it stops as soon as the current
// event returns.
//
// The title, which the error dialog shows, is the file name of the running
// executable without directory and extension, whatever name the program
// was started under. No application name is set.
#pragma once

#include "app/error_dialog.h"
#include "presentation/computation_nesting.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The one instance; it must exist.
    static TApplication& Instance();

    QString Title() const { return Title_; }

    void SetErrorPresenter(std::unique_ptr<TErrorPresenter> presenter);

    // Shows `error` in the error dialog, unless the application is ending.
    void HandleException(std::exception_ptr error) noexcept;

    void Terminate();
    bool Terminated() const { return Terminated_; }
    bool Busy() const { return Nesting_.Running() > 0; }
    // How many computations run now, each nested in the one before.
    int RunningComputations() const { return Nesting_.Running(); }

    static constexpr int MaxNestedComputations = TComputationNesting::MaxNested;

    // Marks a running computation for as long as it lives. Throws
    // ETooDeeplyNested, before anything else happens, when
    // `MaxNestedComputations` already run.
    class TBusy {
    public:
        TBusy();
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    };

private:
    // Lets the window paint what the computations left, then ends the loop.
    void EndAfterComputations();

    QString Title_;
    std::unique_ptr<TErrorPresenter> Presenter_;
    bool Terminated_ = false;
    bool Ending_ = false;
    TComputationNesting Nesting_;
};

// The file name of `path` without directory and extension.
QString ApplicationTitle(const QString& path);

// The event boundary of every command: runs `command` and hands an error
// that leaves it to the application's error handling.
void RunCommand(const std::function<void()>& command) noexcept;
