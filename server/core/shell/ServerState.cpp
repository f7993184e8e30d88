/*
 * Defines the process-wide state; the reset clears user, rights and web settings but keeps program
 * folder and printer flag.
 */
#include "server/core/shell/ServerState.h"

CString g_strProgramFolder;
CString g_strCurrentUser;
CQBDesktopUserOption g_CurrentRights;
BOOL g_bPrinterAvailable = FALSE;
CQBWebSettingsValue g_WebSettings;

void LoadWebSettingGlobals() { g_WebSettings.Load(nullptr); }

void ResetServerState() {
    g_strCurrentUser.Empty();
    g_CurrentRights = CQBDesktopUserOption();
    g_WebSettings = CQBWebSettingsValue();
}
