// What every page reaches of the run it is written for (CWebRun, which
// holds it): the page settings that every page reads (colours, titles,
// logos, links, contact lines, the transfer choice and page folder, the
// page-link flags of the current sport), the one database connection of
// the run that every table object borrows, where the pages go, the
// failures of the run, and the page file-name helpers every page uses; and
// the day names.
//
// Every colour in the page settings has passed HtmlColour: it is a colour
// value or empty. Texts are kept as stored; pages escape them (HtmlEscape).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "Containers.h"
#include "HtmlFile.h"
#include "Odbc.h"
#include "OleDateTime.h"
#include "QBLeagues.h"
#include "QBSports.h"
#include "QBTeams.h"
#include "QBWebSettings.h"
#include "QBWebSettingsValue.h"
#include "Terms.h"
#include "WebPageNames.h"
#include "VkUFunctions.h"

// The site's settings (CQBWebSettingsValue: the colours, main settings and
// transfer settings by their column names, e.g. company_name, hyperlink,
// ftp_option, page_directory) and the page-link flags of the current
// sport. The colours are the master row's, replaced per sport; the message
// is " " when the stored message is empty; the page folder is never empty
// once loaded (default <program folder>/pages).
struct CWebPageSettings : CQBWebSettingsValue {
    // Page-link flags of the current sport (qb_sports).
    bool bracket_link = false;
    bool daily_link = false;
    bool god_link = false;
    bool league_link = false;
    bool top_ten_link = false;
    bool stat_top_link = false;
    bool stat_all_link = false;
};

// The page settings of the run (CWebRun).
CWebPageSettings& WebSettings();
// Where the run's pages go (every page of the run is made with it).
CHtmlPageSink& PageSink();
// For tests: the step hook (CHtmlPageStepHook) of the run's pages made
// from now on, those written behind among them; an empty hook for none.
void SetPageStepHookForTesting(CHtmlPageStepHook hook);

// Day names: index 0 empty, then "Sun" ... "Sat", indexed by the day-of-week
// number of a date (1 = Sunday).
const CStringArray& WebDayNames();

// The program folder (the folder of the running executable, or the one a
// test set with SetProgramFolderForTesting), without a trailing '/'.
CString WebProgramFolder();

// "<font color=...>html</font>": the colour is one of the page settings
// (already a colour value or empty), the html ready markup (database text
// escaped before).
inline CString FontText(const CString& strColour, const CString& strHtml) {
    std::string text;
    text.reserve(27 + strColour.str().size() + strHtml.str().size());
    text += "<font color=\"";
    text += strColour.str();
    text += "\">";
    text += strHtml.str();
    text += "</font>";
    return CString(std::move(text));
}

// Copies a written page into the folder "previews" of the program folder,
// where the desktop program shows it; a failure is noted and gives false.
bool CopyPageToPreviews(const CString& strPagePath, const CString& strFileName);

// ---- the run's database connection

// Opens the run's one connection (the colour settings table object opens
// it; the main and transfer settings table objects borrow it). False, with
// the reason in *pstrError, when the database cannot be opened. Opening
// again first closes the previous connection.
bool OpenWebDatabase(CString* pstrError = nullptr);
// Releases the settings table objects and closes the connection.
void CloseWebDatabase();
// The run's connection, which every table object of the run borrows; null
// before OpenWebDatabase.
CDatabase* WebDatabase();
// The database kind of the connection (for name markers).
int WebDatabaseType();
// The three settings table objects of the run (null before the open).
CQBWebSettingColors* WebColorTable();
CQBWebSettingMains* WebMainTable();
CQBWebSettingSecurities* WebSecurityTable();

// ---- settings

// Prints "Configuring web settings...", loads the master colours, the main
// settings and the transfer settings (each the lowest-id row). False when a
// query failed; a missing row leaves its settings as they were.
bool LoadWebSettings();
// The sport's colours (its own row, or the master row) and its seven
// page-link flags. False when a query failed.
bool LoadSportWebSettings(long lQBSportID);
// The names of a sport and of its term; empty when either row is missing.
// False (the failure noted) when a query failed.
bool ReadSportAndTermNames(long lQBSportID, CString& strSportName, CString& strTermName);
// Marks the sport as changed, so that the next full run rewrites its pages
// (its menu among them). False (the failure noted) when it could not.
bool MarkSportPagesDue(long lQBSportID);
// Ranks the teams of a league (CQBTeams::RankQBTeamsOfQBLeague) the first
// time a sport's pages ask for it; the first top league asked of a sport
// has every top league of the sport ranked with it
// (CQBTeams::RankQBTeamsOfQBSportTopLeagues). Later calls for the same
// league, until ForgetRankedLeagues, find it ranked already. False (the failure noted)
// when the ranking could not be written.
bool RankLeagueOnce(const CQBLeague& league);
// The teams RankLeagueOnce ranked (ranking above 0), by ranking, as
// CQBTeams::GetRankedQBTeamsByQBLeagueID reads them back; null when the
// league was not ranked since ForgetRankedLeagues.
const std::vector<CQBTeam>* RankedTeamsOfLeague(long lQBLeagueID);
// The next request for each league ranks it again (a sport's pages begin).
void ForgetRankedLeagues();
// True once LoadWebSettings ran in this run (publishing needs the transfer
// settings even after a mode that loaded none).
bool WebSettingsLoaded();
// Puts the colours of the master row back (after a sport's pages).
void RestoreMasterColours();

// ---- failures of the run

// Every failure of the run (a query, a page, a start) is counted here as
// well as returned: the exit code is non-zero when any was counted. Pages
// call it through the helpers below or directly with a reason, which goes
// to standard error.
void NoteWebFailure(const CString& strReason);
int WebFailureCount();
void ResetWebFailures();

// ---- page files

// The file-name form of a name (CWebPageNames::SafeName).
CString WebSafeName(const CString& strName);
// The sports of the site: every term by name with its linked sports by
// name (the order of the contents frame). False (the failure noted) when a
// query failed; what could be read is there.
struct CSiteTerm {
    CTerm term;
    std::vector<CQBSport> sports;
};
bool ReadSiteSports(std::vector<CSiteTerm>& site);
// The names given to the run's pages (a CWebPageNames) start afresh when
// the run's connection opens. NameSiteSports gives every sport of the site
// the start of its page names ("T_S", or "T_S-2", ... where two sports
// would share pages: CWebPageNames::AssignSports) and reserves the names of
// their fixed pages, so that no page of a row takes one of them; a run
// does it before it names any page, whichever sports it writes.
void NameSiteSports(const std::vector<CSiteTerm>& site);
// The same for a mode that writes pages of one sport: the site's sports,
// then that sport when it is not on the site. False (noted) when a query
// failed.
bool NameSitePagesFor(long lQBSportID, const CString& strTermName, const CString& strSportName);
// The start of every page name of the sport ("T_S" when the sports of the
// site were not named).
CString SportPagePrefix(long lQBSportID, const CString& strTermName, const CString& strSportName);
// The page file name (no folder) of a fixed page of a sport, e.g.
// SportPageName(term, sport, "Leagues.html"); "T_S.html" for the menu page.
CString SportPageName(long lQBSportID, const CString& strTermName, const CString& strSportName,
                      const CString& strSuffix);
CString SportPageName(const CTerm& term, const CQBSport& sport, const CString& strSuffix);
// Reserves the names of the fixed pages of a sport (already reserved when
// the site's sports were named).
void ReserveSportPageNames(long lQBSportID, const CString& strTermName, const CString& strSportName);
// The page file name of a row of a sport (a team's roster, a bracket, a
// division page): the sport's start, the file-name form of strName and
// strEnding, or, when another page has that name, one of its own
// (CWebPageNames::Claim). strKey names the page by its rows' kinds and ids
// ("team 12", "day 3 league 5"): the same key gets the same name
// throughout the run.
CString RowPageName(const CString& strKey, long lQBSportID, const CString& strTermName, const CString& strSportName,
                    const CString& strName, const CString& strEnding = ".html");
// The full path of a page file in the page folder.
CString PagePath(const CString& strFileName);
// Whether the path names a file; PageExists: a page file of the page folder.
bool IsRegularFile(const CString& strPath);
bool PageExists(const CString& strFileName);
// The page folder, created when missing; false (and a failure noted) when
// it cannot be created.
bool EnsurePageFolder();

// Closes a page and says whether it is complete; an incomplete page is
// counted as a failure of the run, with its reason.
bool FinishPage(CHtmlFile& page);
// Waits until every page closed so far is in its file, when the pages are
// written behind (CHtmlWriteBehind): false when one was not written, each
// such page noted as a failure of the run with its reason.
bool WaitForPageFiles();

// The title of a page: the site's title (company_name), or, on a site
// without one, the page's own heading (plain text), or without that the
// site's generic title. Never empty.
CString PageTitle(const CString& strHeading = CString());
// Writes the page head every page of a sport uses: PageTitle of the
// heading, background standings_background, the three link colours, the
// body tag, the sortable table id (empty for none), no base target.
void WriteStandardHeader(CHtmlFile& page, const CString& strHeading, const CString& strSortTableID = CString());

// The moment the pages show as "now": the clock of the machine, or the one
// a test fixed with SetWebClockForTesting (an invalid date gives the
// machine's clock back).
COleDateTime WebNow();
void SetWebClockForTesting(const COleDateTime& when);
// Today's date in the form the pages show ("%m/%d/%Y").
CString WebToday();
