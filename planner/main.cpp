// Start-up of the planner: the application, the one window, the event loop.
//
// Qt 6 scales the window from 96 dpi to the screen's resolution; the factor
// is used as it is, also when it is not a whole number. The window opens
// the collection once the event loop runs, so a dialog about a database
// that cannot be opened has the window behind it. Qt's own dialogs and
// buttons speak German, as the program does.
#include "planner/collection/collector_window.h"
#include "planner/qt_translation.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Sammelbilder"));
    QApplication::setApplicationName(QStringLiteral("Planer"));
    InstallQtTranslation(application);
    TCollectorWindow window;
    window.show();
    QTimer::singleShot(0, &window, &TCollectorWindow::OpenAtStart);
    return QApplication::exec();
}
