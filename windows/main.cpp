// Start-up of the Windows program: the common controls, the application
// object, the one window, the message loop. The program reads no arguments
// and starts without a console window; every orderly end leaves exit
// status 0.
#include "core/windows_api.h"
#include "windows/win_application.h"
#include "windows/win_form.h"

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TWinApplication Application;
    TWinForm Form1(Application);
    Form1.Show(showCommand);
    Application.Run();
    return 0;
}
