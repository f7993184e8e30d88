// What both desktop programs set up once their QApplication exists and for
// as long as they run: numbers and dates in SQL and files written the C way
// whatever the user's locale (the locale is for what the windows show), the
// program's name on its windows and notices, and the notices of the code
// below the windows shown as message boxes and balloons.
#pragma once

#include "platform/Notice.h"
#include "desktop/ui/QtNoticeSink.h"

class CDesktopProgramSetup {
public:
    explicit CDesktopProgramSetup(const char* programName);
    CDesktopProgramSetup(const CDesktopProgramSetup&) = delete;
    CDesktopProgramSetup& operator=(const CDesktopProgramSetup&) = delete;

private:
    CQtNoticeSink m_sink;
    CScopedNoticeSink m_installed;
};
