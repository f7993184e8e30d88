/*
 * Defines the process-wide login state; its reset covers term, sport, user and rights, while
 * program folder and printer flag keep their values.
 */
#include "client/core/shell/ClientState.h"

CString g_strProgramFolder;
long g_lTermID = -1;
CString g_strTermName;
long g_lSportID = -1;
CString g_strSportName;
CDesktopUser g_CurrentUser;
CQBDesktopUserOption g_CurrentRights;
BOOL g_bPrinterAvailable = FALSE;

void ResetClientState() {
    g_lTermID = -1;
    g_strTermName.Empty();
    g_lSportID = -1;
    g_strSportName.Empty();
    g_CurrentUser = CDesktopUser();
    g_CurrentRights = CQBDesktopUserOption();
}
