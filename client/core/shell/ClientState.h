// The application state of the desktop program: one of each for the whole
// process. The login fills the current term, sport, user and rights; the
// toolbar's term and sport switch changes the term and sport; every window
// reads them at the moment it needs them.
#pragma once

#include "platform/CString.h"
#include "data/DesktopUsers.h"
#include "data/QBDesktopUserOptions.h"

// Folder of the running program, without a trailing '/'.
extern CString g_strProgramFolder;
extern long g_lTermID;
extern CString g_strTermName;
extern long g_lSportID;
extern CString g_strSportName;
// The logged-in user (its password column holds the stored hash only).
extern CDesktopUser g_CurrentUser;
// That user's rights; every flag false until the login fills it.
extern CQBDesktopUserOption g_CurrentRights;
// A default printer was found at start-up.
extern BOOL g_bPrinterAvailable;

// Puts every item back to its state before the login (tests).
void ResetClientState();
