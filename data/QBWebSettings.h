// Settings of the generated web site: the page colours (one master row with
// the defaults, and a row of its own for a sport whose pages differ) and the
// single row of publishing settings (how the written pages are transferred,
// where to, and the local folder they are written to).
#pragma once

#include "VkTable.h"

class CQBWebSettingColor : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(bool, master, Master, false)
    // HTML colours ("#rrggbb"), stored and returned as given.
    VK_COLUMN(CString, active_link, ActiveLink, "")
    VK_COLUMN(CString, bracket_background, BracketBackground, "")
    VK_COLUMN(CString, bracket_font, BracketFont, "")
    VK_COLUMN(CString, bracket_main_font, BracketMainFont, "")
    VK_COLUMN(CString, bracket_shadow, BracketShadow, "")
    VK_COLUMN(CString, hyperlink, Hyperlink, "")
    VK_COLUMN(CString, standings_background, StandingsBackground, "")
    VK_COLUMN(CString, standings_dark, StandingsDark, "")
    VK_COLUMN(CString, standings_dark_font, StandingsDarkFont, "")
    VK_COLUMN(CString, standings_font, StandingsFont, "")
    VK_COLUMN(CString, standings_light, StandingsLight, "")
    VK_COLUMN(CString, standings_light_font, StandingsLightFont, "")
    VK_COLUMN(CString, visited_link, VisitedLink, "")
public:
    // Nothing to check: every text is accepted.
    CString Validate() const { return CString(); }
    static const CVkColumns<CQBWebSettingColor>& Columns();
};

class CQBWebSettingColors : public CVkTable<CQBWebSettingColor> {
public:
    explicit CQBWebSettingColors(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Loads the sport's own row, or the master row when the sport has none.
    // The caller tells the two apart by the loaded row's master flag.
    int GetQBWebSettingColorByQBSportID(long lQBSportID);

    // Add refuses a second row of a sport's own, or a second master row.
    using CVkTable::Add;

    // Writes the row; with bAllSports its thirteen colours go into every row
    // (each keeps its sport and master flag) and every sport is stamped so
    // that its pages are rewritten.
    bool Update(CQBWebSettingColor* pRow, bool bAllSports);

protected:
    const char* TableName() const override { return "qb_web_setting_colors"; }
    const char* Noun() const override { return "web setting colors"; }
    CString UniquenessErrors(const CQBWebSettingColor& row, bool bUpdate) override;
};

// The publishing row. login_password is the upload account's password: the
// upload program needs it as stored, so it is kept as text, but it is never
// written to a log, a message or any debug output.
class CQBWebSettingSecurity : public CObject {
    VK_COLUMN(long, id, ID, -1)
    // 0 the upload program, 1 the external program below, 2 no transfer.
    VK_COLUMN(int, ftp_option, FtpOption, 0)
    VK_COLUMN(CString, host_name, HostName, "")
    VK_COLUMN(bool, ssl, SSL, false)
    VK_COLUMN(CString, login_name, LoginName, "")
    VK_COLUMN(CString, login_password, LoginPassword, "")
    VK_COLUMN(CString, upload_directory, UploadDirectory, "")
    // Empty: the pages go into the folder "pages" below the program folder.
    VK_COLUMN(CString, page_directory, PageDirectory, "")
    VK_COLUMN(CString, external_program, ExternalProgram, "")
    VK_COLUMN(CString, command_line_argument, CommandLineArgument, "")
public:
    static const CVkColumns<CQBWebSettingSecurity>& Columns();
};

class CQBWebSettingSecurities : public CVkTable<CQBWebSettingSecurity> {
public:
    explicit CQBWebSettingSecurities(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBWebSettingSecurityByID(long lID, CString strColumns, CString strOrder);

protected:
    const char* TableName() const override { return "qb_web_setting_securities"; }
    const char* Noun() const override { return "web setting securities"; }
};
