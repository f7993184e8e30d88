/*
 * Puts the process-wide locale, application name and notice sink in place in one constructor.
 */
#include "desktop/ui/DesktopProgramSetup.h"

#include <QtWidgets/QApplication>

#include <clocale>

CDesktopProgramSetup::CDesktopProgramSetup(const char* programName) : m_installed(m_sink) {
    // On Unix, constructing QApplication applies the environment's locale, so these calls have to
    // follow it.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    QApplication::setApplicationName(programName);
    SetNoticeAppTitle(programName);
}
