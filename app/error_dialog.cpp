#include "app/error_dialog.h"

#include "core/errors.h"

TErrorDialog ErrorDialogFor(const QString& title, const QString& message)
{
    const QString lineBreak = QStringLiteral("\r\n");
    const QString sentence = QString::fromStdString(WithFinalPeriod(message.toStdString()));
    const QString text = sentence + lineBreak + lineBreak
                         + QStringLiteral("Press OK to ignore and risk data corruption.") + lineBreak
                         + QStringLiteral("Press Abort to kill the program.");
    return {title, text, QStringLiteral("&OK"), QStringLiteral("Abort")};
}
