// QbClient: the desktop program of league staff.
#include <QtWidgets/QApplication>

#include "desktop/ui/DesktopProgramSetup.h"
#include "client/ui/shell/QbClientApp.h"

// Runs the Qt event loop only after InitInstance succeeds; both paths leave through ExitInstance,
// whose result is the process's exit code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CDesktopProgramSetup setup("QbClient");
    CQbClientApp theApp;
    if (!theApp.InitInstance()) return theApp.ExitInstance(0);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}
