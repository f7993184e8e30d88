// The pages of the web site: one declaration of every page entry point of
// the generator. Every page function says whether it succeeded, and its
// caller carries a failure up to main, whose exit code is then non-zero:
// functions that write a page always (or do work) return bool, true when
// everything they wrote is complete; functions whose page may rightly be
// left out return a WebResult, which tells "written, link it" from "nothing
// to show, no page" and from "failed".
//
// Every text from the database or a setting is HTML-escaped where it lands
// in a page (HtmlEscape), colours come from the run's settings (already
// checked) or through HtmlColour, and a page links only to pages the run
// wrote. Every page function is handed the run it writes for (CWebRun) and
// builds every table object on its connection (CWebRun::WebDatabase).
#pragma once

#include <memory>
#include <vector>

#include "util/HtmlFile.h"
#include "data/QBBrackets.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/Terms.h"
#include "web/WebPageSettings.h"

class CWebRun;

enum class WebResult {
    Written,  // the page was written completely: link it
    Empty,    // nothing to show: no page was written, nothing failed
    Failed,   // the page could not be written completely (or a query failed)
};
inline bool WebLinked(WebResult r) { return r == WebResult::Written; }
inline bool WebOk(WebResult r) { return r != WebResult::Failed; }

// ---- run control and the fixed pages (core)

// The full run: home, banner, content, frame and frameless index pages, and
// the pages of every sport that is due; stamps last_web_creation only for
// sports whose pages were all written. While its pages are being written a
// sport's last_web_creation is a date before 2000, so that a run stopped
// on the way leaves it due; its stamp is the second before its reads
// began.
bool CreateAllPages(CWebRun& run);
// Whether the full run rewrites a sport's pages: it asks for pages
// (create_sport_pages) and it changed since they were last written
// (last_accessed later than last_web_creation), either stamp is older than
// 2000 or not a date, or its menu page is missing from the page folder.
bool SportPagesDue(const CQBSport& sport, const CString& strMenuPagePath);
// The placeholder pages of the sport named by "Sport_ID" in vkqbclnt.ini.
bool CreateDefaultPages(CWebRun& run);
// Writes the placeholder page of the default mode for one of a sport's
// fixed pages (strEnding, e.g. "Daily.html"), replacing a page of that
// name: a heading, a rule and the footer. False (noted) when it was not
// written.
bool WritePlaceholderPage(CWebRun& run, long lQBSportID, const CString& strTermName, const CString& strSportName,
                          const CString& strEnding);
// Hands the page folder to the upload program or the configured external
// program (nothing for the transfer choice "Do not transfer files."). False
// when the program could not be started.
bool PublishWebPages(CWebRun& run, CString strMode);
// The footer of a page: contact, e-mail and home-page lines.
void WritePageFooter(CWebRun& run, CHtmlFile page);
// Writes our "sortTable.js" into the page folder (the full run, with the
// pages that load it, whatever the transfer choice). False when it could
// not.
bool WriteSortTableScript(CWebRun& run);

// ---- daily schedule (brackets helper)

// The daily schedule page of the sport named in vkqbclnt.ini; always ends
// by writing "Finished" = "Yes" there.
bool CreateDailySchedulePage(CWebRun& run);

// ---- sport menu, leagues and division pages (leagues helper)

// The sport's menu page and every page it links. The menu is written last,
// once the others are in their files (when they are written behind), and
// links only the pages that are in the folder. Called after
// LoadSportWebSettings for the sport.
bool CreateSportPages(CWebRun& run, CTerm term, CQBSport sport);
// The leagues page: Written when the menu is to link it.
WebResult CreateLeaguesPage(CWebRun& run, CTerm term, CQBSport sport);
// One division page (standings and schedule): Empty when the selection
// found no division (no file is written or touched).
WebResult CreateDivisionPage(CWebRun& run, CTerm term, CQBSport sport, CQBDivision division, CQBDayOfPlay dayOfPlay,
                             CQBLeague league);

// ---- statistics, rosters, top ten, game of the day (statistics helper)

// The statistical leaders page and the letter pages of all statistics.
bool CreateStatisticsPages(CWebRun& run, CTerm term, CQBSport sport);
// Fills the work table calculations with the sums of one statistic:
// Written when rows were inserted, Empty when there were none.
WebResult FillStatisticCalculations(CWebRun& run, CQBSport sport, CQBStatistic statistic, bool bPerGame);
// A team's roster page: Empty when the team has no roster entries.
WebResult CreateTeamRosterPage(CWebRun& run, CString strTermName, CQBSport sport, CQBTeam team);
// While it lives, the roster pages of the sport (read ahead of its pages,
// their files written behind) are built on a thread of their own once
// everything they show is read; Stop waits for them and gives what the
// building threw, which the run notes as its failures (a page whose
// building failed is not written). The run owns it while the sport's pages
// are written (CWebRun::BeginRosterPagesBehind); without it the pages are
// built where they are asked for.
class CRosterPagesBehind {
public:
    explicit CRosterPagesBehind(CWebRun& run);
    ~CRosterPagesBehind();
    std::vector<CString> Stop();
    CRosterPagesBehind(const CRosterPagesBehind&) = delete;
    CRosterPagesBehind& operator=(const CRosterPagesBehind&) = delete;

    struct Builder;  // the builder thread and the pages waiting for it
    Builder* GetBuilder() const { return m_pBuilder.get(); }

private:
    std::unique_ptr<Builder> m_pBuilder;
};
// The file name of a team's roster page in this run.
CString TeamRosterPageName(CWebRun& run, const CString& strTermName, const CQBSport& sport, const CQBTeam& team);
// The Top Ten page: Empty when the sport has no top-level league.
WebResult CreateTopTenPage(CWebRun& run, CTerm term, CQBSport sport);
// The game of the day page, global (bGlobal, sport id -1, no term name) or
// of one sport; the term name is used only in the file name.
bool CreateGameOfTheDayPage(CWebRun& run, CString strTermName, long lQBSportID, bool bGlobal);

// ---- brackets (brackets helper)

// The brackets index page (written in every case) and each bracket's page:
// Written when the sport has at least one bracket page to link.
WebResult CreateBracketsPage(CWebRun& run, CTerm term, CQBSport sport);
// One bracket's page (the losers-side page for a losers-side row): Empty
// when it was skipped (no teams).
WebResult CreateBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket);
WebResult WriteBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket);
WebResult WriteLosersSideBracketPage(CWebRun& run, CString strTermName, CString strSportName, CQBBracket bracket);
// The bracket layouts (pure functions from a bracket's games to its grids)
// are declared in BracketLayout.h.
