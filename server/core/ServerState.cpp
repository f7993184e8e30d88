/*
 * Holds the process-wide settings records and fills them from stored rows. LoadWebSettingGlobals
 * queries the tables and passes the rows to the two copy functions, which write only to the record
 * they are given. ResetServerState sets the login and web records back to defaults but leaves
 * g_strProgramFolder and g_bPrinterAvailable as they are.
 */
#include "ServerState.h"

CString g_strProgramFolder;
CString g_strCurrentUser;
CQBDesktopUserOption g_CurrentRights;
BOOL g_bPrinterAvailable = FALSE;
CWebSettings g_WebSettings;
CFrameSettings g_FrameSettings;
CQBWebSettingColor g_MasterColors;

// Overwrites every field of settings, whatever the rows hold. A field added to CWebSettings needs
// a line here and another in the matching block of LoadWebSettingGlobals, or loading never changes
// it.
void CopyWebSettings(const CQBWebSettingSecurity& security, const CQBWebSettingMain& main, CWebSettings& settings) {
    settings.ftp_option = security.GetFtpOption();
    settings.host_name = security.GetHostName();
    settings.ssl = security.GetSSL();
    settings.login_name = security.GetLoginName();
    settings.login_password = security.GetLoginPassword();
    settings.upload_directory = security.GetUploadDirectory();
    settings.external_program = security.GetExternalProgram();
    settings.command_line_argument = security.GetCommandLineArgument();
    settings.page_directory = security.GetPageDirectory();
    settings.contact_name = main.GetContactName();
    settings.email_address = main.GetEmailAddress();
    settings.home_page = main.GetHomePage();
    settings.company_name = main.GetCompanyName();
    settings.sort = main.GetSort();
}

void CopyFrameSettings(const CQBWebSettingMain& main, CFrameSettings& settings) {
    settings.first_logo = main.GetFirstLogo();
    settings.second_logo = main.GetSecondLogo();
    settings.hyperlink_one = main.GetHyperlinkOne();
    settings.hyperlink_two = main.GetHyperlinkTwo();
    settings.banner_background = main.GetBannerBackground();
    settings.banner_font = main.GetBannerFont();
    settings.content_background = main.GetContentBackground();
    settings.content_font = main.GetContentFont();
    settings.content_hyperlink = main.GetContentHyperlink();
    settings.message = main.GetMessage();
}

void LoadWebSettingGlobals() {
    CQBWebSettingSecurities securities;
    CQBWebSettingSecurity security;
    const bool haveSecurity = securities.GetQBWebSettingSecurity("") > 0;
    // Row 0 is read only when the count is above zero; otherwise security stays
    // default-constructed.
    if (haveSecurity) security = *securities.GetAt(0);
    CQBWebSettingMains mains;
    const bool haveMain = mains.GetQBWebSettingMain("") > 0;
    if (haveSecurity || haveMain) {
        // Starts from the current values so that a missing row keeps its half: with a main row but
        // no security row, contact_name is replaced while host_name stays.
        CWebSettings settings = g_WebSettings;
        CWebSettings loaded;
        // A default row stands in for a missing one. Its values reach only loaded, and the two
        // flags below keep them out of settings.
        CopyWebSettings(security, haveMain ? *mains.GetAt(0) : CQBWebSettingMain(), loaded);
        if (haveSecurity) {
            settings.ftp_option = loaded.ftp_option;
            settings.host_name = loaded.host_name;
            settings.ssl = loaded.ssl;
            settings.login_name = loaded.login_name;
            settings.login_password = loaded.login_password;
            settings.upload_directory = loaded.upload_directory;
            settings.external_program = loaded.external_program;
            settings.command_line_argument = loaded.command_line_argument;
            settings.page_directory = loaded.page_directory;
        }
        if (haveMain) {
            settings.contact_name = loaded.contact_name;
            settings.email_address = loaded.email_address;
            settings.home_page = loaded.home_page;
            settings.company_name = loaded.company_name;
            settings.sort = loaded.sort;
            // No merge is needed here, because all frame fields come from the main row.
            CopyFrameSettings(*mains.GetAt(0), g_FrameSettings);
        }
        g_WebSettings = settings;
    }
    CQBWebSettingColors colors;
    // The colours load even when both other tables gave no row.
    if (colors.GetMasterQBWebSettingColor("", "") > 0) g_MasterColors = *colors.GetAt(0);
}

void ResetServerState() {
    g_strCurrentUser.Empty();
    g_CurrentRights = CQBDesktopUserOption();
    g_WebSettings = CWebSettings();
    g_FrameSettings = CFrameSettings();
    g_MasterColors = CQBWebSettingColor();
}
