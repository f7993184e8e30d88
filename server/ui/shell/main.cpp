// QbServer: the administration program of the league system.
#include <QtWidgets/QApplication>

#include "desktop/ui/DesktopProgramSetup.h"
#include "server/ui/shell/QbServerApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CDesktopProgramSetup setup("QbServer");
    CQbServerApp theApp;
    if (!theApp.InitInstance()) return theApp.StartFailed() ? 1 : 0;
    return QApplication::exec();
}
