/*
 * Stateless helpers for the page writers: day names built once on the first call, thin forwards
 * for folder and file name, and a stat test that follows symbolic links.
 */
#include "web/WebPageSettings.h"

#include <sys/stat.h>

#include "platform/ProgramFolder.h"

const CStringArray& WebDayNames() {
    static const CStringArray names = [] {
        CStringArray a;
        for (const char* n : {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) a.Add(n);
        return a;
    }();
    return names;
}

CString WebProgramFolder() { return GetProgramFolder(); }

CString WebSafeName(const CString& strName) { return CWebPageNames::SafeName(strName); }

bool IsRegularFile(const CString& strPath) {
    struct stat st {};
    return ::stat(strPath, &st) == 0 && S_ISREG(st.st_mode);
}
