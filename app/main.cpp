// Start-up: the application object, the one window, the event loop.
//
// Qt 6 scales every window from 96 dpi to the screen's resolution; the
// factor is used as it is, also when it is not a whole number. The program
// reads no arguments of its own and sets no application name, so the error
// dialog's title is the executable's file name. Every orderly end leaves
// exit status 0.
#include "app/application.h"
#include "app/form1.h"

int main(int argc, char* argv[])
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    TApplication Application(argc, argv);
    TForm1 Form1;
    Form1.show();
    TApplication::exec();
    return 0;
}
