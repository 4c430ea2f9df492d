#include "error_dialog.h"

TErrorDialog ErrorDialogFor(const QString& title, const QString& message)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString sentence = message;
    if (!sentence.isEmpty() && !sentence.endsWith(u'.'))
        sentence += u'.';
    const QString text = sentence + lineBreak + lineBreak
                         + QStringLiteral("Press OK to ignore and risk data corruption.") + lineBreak
                         + QStringLiteral("Press Abort to kill the program.");
    return {title, text, QStringLiteral("&OK"), QStringLiteral("Abort")};
}
