// The application state of the administration program: one of each for the
// whole process. Start-up fills the program folder, the printer flag and the
// web-site settings; the login fills the user and the rights. The panes and
// dialogs read them when they need them; the web panes write the settings
// back only after the database took the change.
#pragma once

#include "platform/CString.h"
#include "data/QBDesktopUserOptions.h"
#include "data/QBWebSettingsValue.h"

// Folder of the running program, without a trailing '/'.
extern CString g_strProgramFolder;
// The user name typed at the login.
extern CString g_strCurrentUser;
// The logged-in user's rights row: one flag per right (every flag false
// until the login fills it). They do not change during the run.
extern CQBDesktopUserOption g_CurrentRights;
// A default printer was found at start-up (without one, reports print to
// PDF).
extern BOOL g_bPrinterAvailable;

// The web site's settings: the master colours, the main row and the
// publishing row.
extern CQBWebSettingsValue g_WebSettings;

// Reads the stored rows into g_WebSettings (CQBWebSettingsValue::Load): a
// table without a row (or that cannot be read) leaves its part as it was.
void LoadWebSettingGlobals();

// Puts every item back to its state before the login (tests).
void ResetServerState();
