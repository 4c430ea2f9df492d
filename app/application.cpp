/*
 * Runs commands behind an exception barrier and decides when the program ends. RunCommand passes
 * what a command throws to HandleException, which asks Nesting_ whether to show it and Presenter_
 * for the user's choice. Terminate and TBusy share Nesting_ and Terminated_: with nothing running
 * Terminate stops the event loop itself, otherwise the end of the outermost TBusy does.
 */
#include "app/application.h"

#include "app/message_box_presenter.h"
#include "presentation/error_text.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <utility>

namespace {

QString MessageOf(std::exception_ptr error)
{
    return QString::fromStdString(ErrorMessageOf(std::move(error)));
}

[[noreturn]] void AbortProgram()
{
    // _Exit runs no destructors or atexit handlers and need not flush streams, so buffered output
    // would be lost without these flushes.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

// Layout, scene updates and paint requests are posted events, and each
// round may post those of the next.
constexpr int PaintRounds = 3;

} // namespace

QString ApplicationTitle(const QString& path)
{
    // Only the last suffix is cut: "/opt/sim.v2.exe" gives "sim.v2".
    return QFileInfo(path).completeBaseName();
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      Title_(ApplicationTitle(QCoreApplication::applicationFilePath())),
      Presenter_(std::make_unique<TMessageBoxPresenter>())
{
}

TApplication::~TApplication() = default;

TApplication& TApplication::Instance()
{
    auto* const application = qobject_cast<TApplication*>(QCoreApplication::instance());
    Q_ASSERT(application != nullptr);
    return *application;
}

void TApplication::SetErrorPresenter(std::unique_ptr<TErrorPresenter> presenter)
{
    Presenter_ = std::move(presenter);
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    if (Terminated_)
        return;
    // This check needs the exception, so it comes before the move below empties `error`.
    if (!Nesting_.Shows(error))
        return;
    try {
        const TErrorDialog dialog = ErrorDialogFor(Title_, MessageOf(std::move(error)));
        if (Presenter_->Present(dialog) == TErrorChoice::Abort)
            AbortProgram();
    } catch (...) {
        // Showing the error failed as well (memory is gone); the window
        // goes on as the command left it.
    }
}

void TApplication::Terminate()
{
    Terminated_ = true;
    if (!Busy())
        QCoreApplication::exit(0);
}

void TApplication::EndAfterComputations()
{
    // Handling events below may end another TBusy and get here again; the flag, set before the
    // loop, makes that inner call return.
    if (std::exchange(Ending_, true))
        return;
    for (int round = 0; round < PaintRounds; ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::exit(0);
}

TApplication::TBusy::TBusy()
{
    // If Enter throws, the object was never constructed and its destructor does not run, so Leave
    // is called only after a successful Enter.
    Instance().Nesting_.Enter();
}

TApplication::TBusy::~TBusy()
{
    TApplication& application = Instance();
    if (application.Nesting_.Leave() && application.Terminated_)
        application.EndAfterComputations();
}

void RunCommand(const std::function<void()>& command) noexcept
{
    try {
        command();
    } catch (...) {
        TApplication::Instance().HandleException(std::current_exception());
    }
}
