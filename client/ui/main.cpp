// QbClient: the desktop program of league staff.
#include <QtWidgets/QApplication>

#include <clocale>

#include "QbClientApp.h"
#include "QtNoticeSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Numbers and dates in SQL and files are written the C way whatever the
    // user's locale; the locale is for what the windows show.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    QApplication::setApplicationName("QbClient");
    SetNoticeAppTitle("QbClient");
    CQtNoticeSink sink;
    CScopedNoticeSink installed(sink);

    CQbClientApp theApp;
    if (!theApp.InitInstance()) return theApp.ExitInstance(0);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}
