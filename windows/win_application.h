// TWinApplication: the Windows program's application object, its message
// loop, its error handling and its end.
//
// The message loop: every message, in the loop and in the progress steps of
// a computation, goes through `Dispatch`, which first gives the window a
// chance to take it (the Enter key, the dialog keys Tab and Escape), then
// translates and dispatches it. `ProcessMessages` handles every message
// that is waiting and returns as soon as none is left; it never waits.
//
// Error handling: `RunCommand` runs one command of the window; an error
// that leaves it is caught there, before it could cross the Windows message
// dispatch, and shown by the error dialog (win_error_box.h). OK goes on with
// the window as the command left it. Abort ends the process at once with
// exit status 0: no further message is handled and no interrupted
// computation resumes. Once the application has been told to end, errors
// are no longer shown.
//
// Nesting: a computation may start another one from its progress step; at
// most `MaxNestedComputations` run at once, as in the Linux window, and a
// refusal of one more is shown once for a burst of them
// (computation_nesting.h).
//
// The end: `Terminate` tells the application to end. While a computation
// runs (a `TBusy` is alive) the window stays and keeps reacting in progress
// steps; once the outermost computation has ended the window paints what it
// left and is destroyed, and the loop ends with exit status 0.
//
// The title, which the error dialog shows, is the file name of the running
// executable without directory and extension.
#pragma once

#include "core/windows_api.h"
#include "presentation/computation_nesting.h"

#include <exception>
#include <functional>
#include <string>

class TWinApplication;

// Takes messages meant for the main window before they are dispatched.
class TMessageFilter {
public:
    virtual ~TMessageFilter() = default;
    // True when the message was handled and must not be dispatched.
    virtual bool PreTranslate(MSG& message) = 0;
};

enum class TErrorChoice { Ok, Abort };

// Shows the error dialog modally; tests may put in their own.
using TErrorPresenter =
    std::function<TErrorChoice(HWND owner, const std::wstring& title, const std::wstring& text)>;

class TWinApplication {
public:
    TWinApplication();
    ~TWinApplication();
    TWinApplication(const TWinApplication&) = delete;
    TWinApplication& operator=(const TWinApplication&) = delete;

    // The one instance; it must exist.
    static TWinApplication& Instance();

    const std::wstring& Title() const { return Title_; }

    void SetMainWindow(HWND window, TMessageFilter* filter);
    HWND MainWindow() const { return MainWindow_; }
    void SetErrorPresenter(TErrorPresenter presenter);

    // Runs the message loop until the main window is gone; the exit status.
    int Run();
    void ProcessMessages();
    void Dispatch(MSG& message);

    void HandleException(std::exception_ptr error) noexcept;

    void Terminate();
    bool Terminated() const { return Terminated_; }
    bool Busy() const { return Nesting_.Running() > 0; }

    static constexpr int MaxNestedComputations = TComputationNesting::MaxNested;

    // Marks a running computation for as long as it lives; throws
    // ETooDeeplyNested when `MaxNestedComputations` already run.
    class TBusy {
    public:
        TBusy();
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    };

private:
    void EndAfterComputations();

    std::wstring Title_;
    HWND MainWindow_ = nullptr;
    TMessageFilter* Filter_ = nullptr;
    TErrorPresenter Presenter_;
    bool Terminated_ = false;
    TComputationNesting Nesting_;
};

// The file name of `path` without directory and extension.
std::wstring ApplicationTitle(const std::wstring& path);

// The event boundary of every command.
void RunCommand(const std::function<void()>& command) noexcept;
