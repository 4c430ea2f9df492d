/*
 * Fills the dialog's four strings, passing the message through ErrorDialogText as UTF-8.
 */
#include "app/error_dialog.h"

#include "presentation/error_text.h"

TErrorDialog ErrorDialogFor(const QString& title, const QString& message)
{
    return {title, QString::fromStdString(ErrorDialogText(message.toStdString())),
            QString::fromUtf8(ErrorOkButton), QString::fromUtf8(ErrorAbortButton)};
}
