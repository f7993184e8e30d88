// Settings of the generated web site: the page colours (one master row with
// the defaults, and a row of its own for a sport whose pages differ) and the
// single row of publishing settings (how the written pages are transferred,
// where to, and the local folder they are written to), and the single row of
// main settings (footer, banner and content frames, introductory message).
//
// Each single-row table is read the same way by every program: its row with
// the lowest id (GetQBWebSettingMain, GetQBWebSettingSecurity), and a second
// row is never added.
#pragma once

#include <functional>

#include "dbcore/VkTable.h"

// True for a colour as the pages write it into a colour attribute: "#" and
// six or three hexadecimal digits, or empty (no colour).
bool VkIsColourValue(const CString& strValue);

class CQBWebSettingColor : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(bool, master, Master, false)
    // HTML colours ("#rrggbb", "#rgb" or empty; Validate refuses others).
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
    // A line for every colour that is not a colour value (of those include
    // accepts, when it is given).
    CString Validate(const std::function<bool(const char*)>& include = {}) const;
    static const CVkColumns<CQBWebSettingColor>& Columns();

    struct Colour {
        const char* name;
        CString CQBWebSettingColor::*member;
    };
    // The thirteen colours: the text columns of Columns(), in its order.
    static const std::vector<Colour>& Colours();
    static bool IsColour(const CString& strColumn);
};

class CQBWebSettingColors : public CVkTable<CQBWebSettingColor> {
public:
    explicit CQBWebSettingColors(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Loads the sport's own row, or the master row when the sport has none.
    // The caller tells the two apart by the loaded row's master flag.
    int GetQBWebSettingColorByQBSportID(long lQBSportID);
    // Loads the master row (the one with the lowest id should there be
    // several); an empty order means by id.
    int GetMasterQBWebSettingColor(CString strColumns, CString strOrder);

    // Add refuses a second row of a sport's own, or a second master row.
    // Add and Update of the master row mark every sport without a row of
    // its own changed: those sports show the master colours; those of a
    // sport's own row mark that sport.
    long Add(CQBWebSettingColor* pRow);

    // Writes the row; with bAllSports its thirteen colours go into every row
    // (each keeps its sport and master flag) and every sport is stamped so
    // that its pages are rewritten. include, when given, names the columns
    // written into this row and checked: the others stay as they are stored
    // in it (with bAllSports the other rows still take all thirteen colours,
    // and all are checked).
    bool Update(CQBWebSettingColor* pRow, bool bAllSports, const std::function<bool(const char*)>& include = {});

private:
    bool MarkSportsOfRow(const CQBWebSettingColor& row);

protected:
    const char* TableName() const override { return "qb_web_setting_colors"; }
    const char* Noun() const override { return "web setting colors"; }
    bool TestsNamesUnderLock() const override { return true; }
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
    CString Validate() const { return CString(); }
    static const CVkColumns<CQBWebSettingSecurity>& Columns();
};

// The folder of the site's pages for a stored page_directory, the one rule
// of every program (the generator writes there, the desktop's View Site
// and the administration program's logos and preview find the pages
// there): Windows separators read as '/', no '/' at the end; empty: the
// folder "pages" of the program folder; a relative folder lies in the
// program folder (given without a '/' at the end).
CString WebPageFolder(const CString& strPageDirectory, const CString& strProgramFolder);

class CQBWebSettingSecurities : public CVkTable<CQBWebSettingSecurity> {
public:
    explicit CQBWebSettingSecurities(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBWebSettingSecurityByID(long lID, CString columns, CString order) {
        return SelectByID(lID, columns, order);
    }
    // Loads the settings row (the lowest id): 1 row, 0 when none is saved
    // yet, or -1.
    int GetQBWebSettingSecurity(CString strColumns);

    // The first save adds the row (refused when one exists already). The
    // values are bound to the statement, never written into its text, so
    // that the upload password appears in no statement and no error text.
    long Add(CQBWebSettingSecurity* pRow);
    // Writes the row and stamps every sport, so that the generator's next
    // run rewrites every sport's pages with the new settings: both in one
    // transaction, or neither.
    bool Update(CQBWebSettingSecurity* pRow);

protected:
    const char* TableName() const override { return "qb_web_setting_securities"; }
    const char* Noun() const override { return "web securities"; }
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBWebSettingSecurity& row, bool bUpdate) override;
};

// The main settings row. sort says how the leagues page groups its
// divisions: 0 "Day", 1 "Day & League", 2 "Division", 3 "League", 4 "Sport".
class CQBWebSettingMain : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, contact_name, ContactName, "")
    VK_COLUMN(CString, email_address, EmailAddress, "")
    VK_COLUMN(CString, home_page, HomePage, "")
    VK_COLUMN(CString, company_name, CompanyName, "")
    VK_COLUMN(int, sort, Sort, 0)
    VK_COLUMN(CString, first_logo, FirstLogo, "")
    VK_COLUMN(CString, second_logo, SecondLogo, "")
    VK_COLUMN(CString, hyperlink_one, HyperlinkOne, "")
    VK_COLUMN(CString, hyperlink_two, HyperlinkTwo, "")
    // Colours of the banner and content frames (as the colour rows).
    VK_COLUMN(CString, banner_background, BannerBackground, "")
    VK_COLUMN(CString, banner_font, BannerFont, "")
    VK_COLUMN(CString, content_background, ContentBackground, "")
    VK_COLUMN(CString, content_font, ContentFont, "")
    VK_COLUMN(CString, content_hyperlink, ContentHyperlink, "")
public:
    // The introductory message, or " " when it is empty: it is never
    // stored empty.
    CString GetMessage() const { return message.IsEmpty() ? CString(" ") : message; }
    void SetMessage(CString value) { message = std::move(value); }
    CString message;

    virtual ~CQBWebSettingMain() = default;
    // A line for every frame colour that is not a colour value.
    CString Validate() const;
    static const CVkColumns<CQBWebSettingMain>& Columns();
};

class CQBWebSettingMains : public CVkTable<CQBWebSettingMain> {
public:
    explicit CQBWebSettingMains(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Loads the settings row (the lowest id): 1 row, 0 when none is saved
    // yet, or -1.
    int GetQBWebSettingMain(CString strColumns);
    // The row with that id (the generator reads the lowest-id row through
    // GetQBWebSettingMain, like every program).
    int GetQBWebSettingMainByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }

    // Both write the message through GetMessage. Add refuses a second row.
    long Add(CQBWebSettingMain* pRow);
    bool Update(CQBWebSettingMain* pRow);

protected:
    const char* TableName() const override { return "qb_web_setting_mains"; }
    const char* Noun() const override { return "web settings"; }
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBWebSettingMain& row, bool bUpdate) override;
};
