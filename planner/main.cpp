// Start-up of the planner: the application, the one window, the event loop.
//
// Qt 6 scales the window from 96 dpi to the screen's resolution; the factor
// is used as it is, also when it is not a whole number.
#include "planner/planner_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    TPlannerWindow window;
    window.show();
    return QApplication::exec();
}
