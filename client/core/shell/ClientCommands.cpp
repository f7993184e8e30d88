/*
 * Carries out the shell's commands through static calls that keep no state; only
 * CurrentColorTarget reads the login globals. Database exceptions are caught and deleted at this
 * level, so callers see a bool, a default or an error text instead. The preview paths are built in
 * one helper, and each start of the generator goes through the overload that takes arguments.
 */
#include "client/core/shell/ClientCommands.h"

#include <cstdlib>

#include "client/core/shell/ClientState.h"
#include "desktop/core/TransactionWork.h"
#include "platform/Containers.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "platform/ProgramFolder.h"
#include "data/QBSports.h"
#include "data/QBWebSettings.h"
#include "util/WebPageNames.h"

namespace {
// The flag of an option read as an integer, or false when the option has no
// row or cannot be read.
bool OptionFlag(const char* option, int& value) {
    try {
        CQBOptions options;
        // Zero rows and a negative count both end here, with value left as the caller set it.
        if (options.GetQBOptionByOption(option, "flag") <= 0) return false;
        // atoi reads leading digits only, so "1x" gives 1 and an empty flag gives 0.
        value = std::atoi(options.GetAt(0)->GetFlag());
        return true;
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

// A preview page: the generator copies its pages there under the names it
// gave them.
CString PreviewPath(const CString& strFileName) { return ProgramFilePath("previews/" + strFileName); }
}  // namespace

bool CClientCommands::IsPublishingOn() {
    int flag = -1;
    // The flag counts only after a successful read, so the starting -1 never decides the result.
    return OptionFlag("Web Publishing", flag) && flag == 0;
}

CStringArray CClientCommands::PublishArguments() {
    CStringArray args;
    args.Add(kGeneratorArgument);
    return args;
}

CString CClientCommands::StartGenerator() { return StartGenerator(PublishArguments()); }

CString CClientCommands::StartGenerator(const CStringArray& args) { return VkStartGenerator(args); }

CString CClientCommands::PublishFailure(int nExitCode, bool bCrashed, const CString& strPrinted) {
    // Both conditions are needed: a crashed run is a failure even if its exit code reads 0.
    if (!bCrashed && nExitCode == 0) return CString();
    CString text = strPrinted;
    if (!text.Trim().IsEmpty()) return text;
    return bCrashed ? CString("Nothing was published: the generator stopped before it ended.")
                    : CString::Sprintf("Nothing was published: the generator ended with exit code %d.", nExitCode);
}

bool CClientCommands::NewSeason(long lSportID, CString& strError) {
    try {
        CQBSports sports;
        if (sports.NewSeason(lSportID)) return true;
        strError = CString("New Season failed!\r\n") + sports.GetLastError();
    } catch (CDBException* e) {
        // The text has to be taken from the exception before Delete frees it.
        strError = CString("New Season failed!\r\n") + VkDatabaseErrorText(e);
        e->Delete();
    }
    return false;
}

bool CClientCommands::StampSportUsed(long lSportID) {
    try {
        CQBSports sports;
        return sports.UpdateLastAccessed(lSportID);
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

CString CClientCommands::ColorPreviewPath(const CString& strTerm, const CString& strSport) {
    return PreviewPath(CWebPageNames::SportPage(strTerm, strSport, "_preview.html"));
}

CWebColorTarget CClientCommands::CurrentColorTarget() {
    return {g_lSportID, g_strSportName, ColorPreviewPath(g_strTermName, g_strSportName)};
}

CString CClientCommands::DailyPreviewPath(const CString& strTerm, const CString& strSport) {
    return PreviewPath(CWebPageNames::SportPage(strTerm, strSport, "Daily.html"));
}

CString CClientCommands::GameOfDayPath(bool bPerSport, const CString& strTerm, const CString& strSport) {
    if (!bPerSport) return PreviewPath("GameOfDay.html");
    return PreviewPath(CWebPageNames::SportPage(strTerm, strSport, "GameOfDay.html"));
}

bool CClientCommands::IsGameOfDayPerSport() {
    int flag = 1;
    if (!OptionFlag("Game Of Day", flag)) return true;
    // A row that exists must read exactly 1: flags of 0, 2 or an empty text all give the one
    // shared page, while a missing row gives a page per sport.
    return flag == 1;
}

CString CClientCommands::CurrentPagesPath(const CString& strPage) {
    CString folder, error;
    const bool read = VkRunGuarded(error, [&] {
        // The row the generator reads: the lowest id.
        CQBWebSettingSecurities table;
        const int n = table.GetQBWebSettingSecurity("id, page_directory");
        if (n < 0) error = table.GetLastError();
        if (n > 0) folder = table.GetAt(0)->GetPageDirectory();
        // Zero rows still counts as a successful read: the folder stays empty and no message
        // appears. Only a failed read reaches the message box, and a path is returned even then.
        return n >= 0;
    });
    // The pages then lie where the generator writes them by default.
    if (!read) AfxMessageBox("The folder of the web pages could not be read: " + error, MB_OK | MB_ICONERROR);
    return WebPageFolder(folder, GetProgramFolder()) + "/" + strPage;
}
