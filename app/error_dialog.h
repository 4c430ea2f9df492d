// The application's error dialog: what it shows and who shows it.
//
// `ErrorDialogFor` builds the dialog for one error message. The title is
// the application title. The text is the message with a period appended
// (unless it is empty or already ends with one), CR LF CR LF, "Press OK to
// ignore and risk data corruption.", CR LF, "Press Abort to kill the
// program.". The buttons are "&OK", the default, which the Escape key and
// the dialog's close button choose as well, and "Abort". The texts are
// fixed English texts, like every message of the runtime.
//
// A `TErrorPresenter` shows such a dialog modally and returns the user's
// choice. The application shows it as a message box; tests put in a
// presenter of their own.
#pragma once

#include <QString>

struct TErrorDialog {
    QString Title;
    QString Text;
    QString OkButton;
    QString AbortButton;
};

enum class TErrorChoice { Ok, Abort };

TErrorDialog ErrorDialogFor(const QString& title, const QString& message);

class TErrorPresenter {
public:
    virtual ~TErrorPresenter() = default;
    virtual TErrorChoice Present(const TErrorDialog& dialog) = 0;
};
