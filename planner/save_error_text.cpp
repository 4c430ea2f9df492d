/*
 * Looks at the file system first and at Qt's error code only when the folder and the path give no
 * reason themselves, so the most concrete cause wins.
 */
#include "planner/save_error_text.h"

#include <QDir>
#include <QFileInfo>

QString SaveErrorText(const QString& path, QFileDevice::FileError error)
{
    const QFileInfo file(path);
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    const QFileInfo folder(file.absolutePath());
    // Asked before isDir(), which is also false for a folder that does not exist.
    if (!folder.exists())
        return QStringLiteral("Den Ordner „%1“ gibt es nicht")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isDir())
        return QStringLiteral("„%1“ ist kein Ordner").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    // Without this, a directory in the file's place would get one of the less exact texts below.
    if (file.isDir())
        return QStringLiteral("„%1“ ist ein Ordner, keine Datei").arg(name);
    switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("„%1“ kann nicht geschrieben werden – fehlen die Schreibrechte?").arg(name);
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return QStringLiteral("Beim Schreiben von „%1“ ging etwas schief – ist der Datenträger voll?")
            .arg(name);
    default:
        return QStringLiteral("„%1“ konnte nicht geschrieben werden").arg(name);
    }
}
