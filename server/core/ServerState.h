// The application state of the administration program: one of each for the
// whole process. Start-up fills the program folder, the printer flag and the
// web-site settings; the login fills the user and the rights. The panes and
// dialogs read them when they need them; the web panes write the settings
// records back only after the database took the change.
#pragma once

#include "CString.h"
#include "QBDesktopUserOptions.h"
#include "QBWebSettings.h"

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

// Site and upload settings: the publishing row and the contact columns of
// the main row.
struct CWebSettings {
    int ftp_option = 0;
    CString host_name;
    bool ssl = false;
    CString login_name;
    // The upload account's password, as stored: never shown or logged.
    CString login_password;
    CString upload_directory;
    CString external_program;
    CString command_line_argument;
    CString contact_name;
    CString email_address;
    CString home_page;
    CString company_name;
    CString page_directory;
    int sort = 0;
};
// The frames of the site: logos, links, frame colours and the message (one
// blank when the stored message is empty).
struct CFrameSettings {
    CString first_logo;
    CString second_logo;
    CString hyperlink_one;
    CString hyperlink_two;
    CString banner_background;
    CString banner_font;
    CString content_background;
    CString content_font;
    CString content_hyperlink;
    CString message;
};

extern CWebSettings g_WebSettings;
extern CFrameSettings g_FrameSettings;
// The thirteen master colours of the pages (the master row of the colour
// table).
extern CQBWebSettingColor g_MasterColors;

// Copies the stored rows into the records: the publishing row and the main
// row into g_WebSettings and g_FrameSettings, the master colour row into
// g_MasterColors. A table without a row (or that cannot be read) leaves its
// record as it was.
void LoadWebSettingGlobals();
void CopyWebSettings(const CQBWebSettingSecurity& security, const CQBWebSettingMain& main, CWebSettings& settings);
void CopyFrameSettings(const CQBWebSettingMain& main, CFrameSettings& settings);

// Puts every item back to its state before the login (tests).
void ResetServerState();
