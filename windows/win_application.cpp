/*
 * Pumps the thread's messages and turns exceptions that leave a command into an error dialog. The
 * constructor publishes the object through a global pointer that `Instance` dereferences
 * unchecked, so the object has to outlive every `RunCommand` and `TBusy`. `Run` and
 * `ProcessMessages` both feed `Dispatch`, and errors from there and from `RunCommand` meet in
 * `HandleException`. `Terminate` and the `TBusy` destructor share `Terminated_` and the nesting
 * count, so the window is destroyed by whichever of them finds that no computation runs any more.
 */
#include "windows/win_application.h"

#include "presentation/error_text.h"
#include "core/wide_text.h"
#include "windows/win_error_box.h"

#include <cstdio>
#include <utility>

namespace {

TWinApplication* TheApplication = nullptr;

[[noreturn]] void AbortProgram()
{
    // ExitProcess unwinds no stack and runs no destructors of interrupted code, so buffered output
    // is written out first.
    std::fflush(nullptr);
    ExitProcess(0);
}

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A full buffer means the path was cut off, so the size doubles (260, 520, ...) and the
        // call is repeated. A failing call returns 0, which gives an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

std::wstring ApplicationTitle(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    // `chart.v2.exe` becomes `chart.v2`; a name whose only dot comes first, such as `.exe`, stays
    // whole.
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name;
}

TWinApplication::TWinApplication()
    : Title_(ApplicationTitle(ExecutablePath())), Presenter_(ShowErrorBox)
{
    TheApplication = this;
}

TWinApplication::~TWinApplication()
{
    TheApplication = nullptr;
}

TWinApplication& TWinApplication::Instance()
{
    return *TheApplication;
}

void TWinApplication::SetMainWindow(HWND window, TMessageFilter* filter)
{
    MainWindow_ = window;
    Filter_ = filter;
}

void TWinApplication::SetErrorPresenter(TErrorPresenter presenter)
{
    Presenter_ = std::move(presenter);
}

void TWinApplication::Dispatch(MSG& message)
{
    try {
        if (Filter_ != nullptr && MainWindow_ != nullptr && Filter_->PreTranslate(message))
            return;
        if (MainWindow_ != nullptr && IsDialogMessageW(MainWindow_, &message))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } catch (...) {
        HandleException(std::current_exception());
    }
}

int TWinApplication::Run()
{
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return 0;
}

void TWinApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the quit message, so it is posted again. Returning at once
        // keeps this loop from fetching it over and over.
        if (message.message == WM_QUIT) {
            // For the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TWinApplication::HandleException(std::exception_ptr error) noexcept
{
    if (Terminated_)
        return;
    if (!Nesting_.Shows(error))
        return;
    try {
        const std::wstring text = Widen(ErrorDialogText(ErrorMessageOf(std::move(error))));
        if (Presenter_(MainWindow_, Title_, text) == TErrorChoice::Abort)
            AbortProgram();
    } catch (...) {
        // Showing the error failed as well (memory is gone); the window
        // goes on as the command left it.
    }
}

void TWinApplication::Terminate()
{
    Terminated_ = true;
    if (!Busy())
        EndAfterComputations();
}

void TWinApplication::EndAfterComputations()
{
    if (MainWindow_ == nullptr)
        return;
    // What the last computation left is painted before the window goes.
    RedrawWindow(MainWindow_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Cleared before the call because DestroyWindow sends messages before it returns; code they
    // reach finds no main window, and a second call of this method does nothing.
    const HWND window = std::exchange(MainWindow_, nullptr);
    Filter_ = nullptr;
    DestroyWindow(window);
}

TWinApplication::TBusy::TBusy()
{
    // When `Enter` throws, the object was never built and its destructor does not run, so `Leave`
    // is not called for a refused computation.
    Instance().Nesting_.Enter();
}

TWinApplication::TBusy::~TBusy()
{
    TWinApplication& application = Instance();
    if (application.Nesting_.Leave() && application.Terminated_)
        application.EndAfterComputations();
}

void RunCommand(const std::function<void()>& command) noexcept
{
    try {
        command();
    } catch (...) {
        TWinApplication::Instance().HandleException(std::current_exception());
    }
}
