// The sport's menu page, which links every page of the sport, and the
// leagues page ("Standings and Schedules"), which links the sport's
// division pages grouped as the main web setting "sort" asks
// (DivisionPages.h).
#include <cstdio>
#include <utility>
#include <vector>

#include "web/DivisionPages.h"
#include "util/HtmlFile.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "web/SportReads.h"
#include "web/Standings.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// "<font color="c"><a href="file">text</a></font>": file a page name of
// the run, text ready markup.
CString LinkLine(CWebRun& run, const CString& strFile, const CString& strHtml) {
    return CString::Sprintf("<font color=\"%s\"><a href=\"%s\">%s</a></font>", run.settings.standings_font,
                            HtmlEscape(strFile), strHtml);
}

void WriteLinkWithBreaks(CWebRun& run, CHtmlFile& page, const CString& strFile, const CString& strHtml) {
    page.WriteLine(LinkLine(run, strFile, strHtml));
    page.WriteLineBreak();
    page.WriteLineBreak();
}

// Ranks the teams of every top league of the sport (written to the
// database). False when a query or a write failed (noted).
bool RankTopLeagues(CWebRun& run, const CQBSport& sport) {
    CQBLeagues leagues(run.WebDatabase());
    if (leagues.GetTopQBLeaguesByQBSportID(sport.GetID(), "", "") < 0) {
        run.NoteWebFailure("Could not read the leagues of " + sport.GetSportName() + ": " + leagues.GetLastError());
        return false;
    }
    bool ok = true;
    for (int i = 0; i < leagues.GetSize(); ++i) ok = run.RankLeagueOnce(*leagues.GetAt(i)) && ok;
    return ok;
}

// Writes the links of the leagues page by the sort setting: the number of
// links written; failures are noted.
class CLeagueLinks {
public:
    CLeagueLinks(CWebRun& run, CHtmlFile& page, const CTerm& term, const CQBSport& sport)
        : m_run(run), m_page(page), m_term(term), m_sport(sport) {}

    int Write(int nSort) {
        switch (nSort) {
        case VK_SORT_DAY: ByDay(); break;
        case VK_SORT_DAY_AND_LEAGUE: ByDayAndLeague(); break;
        case VK_SORT_DIVISION: ByDivision(); break;
        case VK_SORT_LEAGUE: ByLeague(); break;
        default: break;
        }
        return m_nLinks;
    }

private:
    // The division page of the rows given, and its link when it was
    // written.
    void Link(const CQBDivision& division, const CQBDayOfPlay& dayOfPlay, const CQBLeague& league,
              const CString& strText, const CString& strIndent) {
        const WebResult r = CreateDivisionPage(m_run, m_term, m_sport, division, dayOfPlay, league);
        if (!WebLinked(r)) return;
        const int nSort = m_run.settings.sort;
        m_page.WriteLine(strIndent +
                         LinkLine(m_run,
                                  DivisionPageFileName(m_run, nSort, m_term, m_sport, division, dayOfPlay, league),
                                  HtmlEscape(strText)));
        m_page.WriteLineBreak();
        m_page.WriteLineBreak();
        ++m_nLinks;
    }

    bool Read(int nFound, const CString& strWhat, const CString& strError) {
        if (nFound >= 0) return true;
        m_run.NoteWebFailure(CString::Sprintf("Could not read the %s of %s %s: %s", strWhat, m_term.GetTermName(),
                                              m_sport.GetSportName(), strError));
        return false;
    }

    void ByDay() {
        CQBDayOfPlays days(m_run.WebDatabase());
        Read(days.GetQBDayOfPlaysByQBSportID(m_sport.GetID(), "", ""), "days of play", days.GetLastError());
        for (int i = 0; i < days.GetSize(); ++i)
            Link(CQBDivision(), *days.GetAt(i), CQBLeague(), days.GetAt(i)->GetDOPName(), "");
    }

    void ByDayAndLeague() {
        CQBDayOfPlays days(m_run.WebDatabase());
        Read(days.GetQBDayOfPlaysByQBSportID(m_sport.GetID(), "", ""), "days of play",
             days.GetLastError());
        CQBLeagues leagues(m_run.WebDatabase());
        Read(leagues.GetTopQBLeaguesByQBSportID(m_sport.GetID(), "", ""), "leagues",
             leagues.GetLastError());
        for (int i = 0; i < days.GetSize(); ++i) {
            const CQBDayOfPlay& day = *days.GetAt(i);
            CQBDivisions divisions(m_run.WebDatabase());
            const int n = divisions.CountQBDivisionsByQBDayOfPlayID(day.GetID());
            if (!Read(n, "divisions", divisions.GetLastError()) || n == 0) continue;
            m_page.WriteLine(CString::Sprintf("<h4><font color=\"%s\">%s</font></h4>", m_run.settings.standings_font,
                                              HtmlEscape(day.GetDOPName())));
            for (int l = 0; l < leagues.GetSize(); ++l)
                Link(CQBDivision(), day, *leagues.GetAt(l), leagues.GetAt(l)->GetLeagueName(),
                     "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
        }
    }

    void ByDivision() {
        CQBDivisions divisions(m_run.WebDatabase());
        Read(divisions.ListQBDivisionsOfSport(m_sport.GetID(), false), "divisions", divisions.GetLastError());
        for (int i = 0; i < divisions.GetSize(); ++i)
            Link(*divisions.GetAt(i), CQBDayOfPlay(), CQBLeague(), divisions.GetAt(i)->GetDivisionName(), "");
    }

    void ByLeague() {
        CQBLeagues leagues(m_run.WebDatabase());
        Read(leagues.GetTopQBLeaguesByQBSportID(m_sport.GetID(), "", ""), "leagues",
             leagues.GetLastError());
        for (int i = 0; i < leagues.GetSize(); ++i)
            Link(CQBDivision(), CQBDayOfPlay(), *leagues.GetAt(i), leagues.GetAt(i)->GetLeagueName(), "");
    }

    CWebRun& m_run;
    CHtmlFile& m_page;
    const CTerm& m_term;
    const CQBSport& m_sport;
    int m_nLinks = 0;
};

}  // namespace

WebResult CreateLeaguesPage(CWebRun& run, CTerm term, CQBSport sport) {
    const CWebPageSettings& s = run.settings;
    // One division page of the whole sport takes the leagues page's name.
    if (s.sort == VK_SORT_SPORT)
        return CreateDivisionPage(run, term, sport, CQBDivision(), CQBDayOfPlay(), CQBLeague());

    CHtmlFile page(run.PagePath(run.SportPageName(term, sport, "Leagues.html")), run.Sink());
    run.WriteStandardHeader(page, IsolatedName(sport.GetSportName()) + " Standings and Schedules");
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s Standings and Schedules</font></h1>", s.standings_font,
                                    HtmlEscape(sport.GetSportName())));
    page.EndCenter();
    page.WriteHorizontalRule(s.standings_font);

    RankTopLeagues(run, sport);
    CLeagueLinks links(run, page, term, sport);
    if (links.Write(s.sort) == 0)
        page.WriteLine(CString::Sprintf("<font color=\"%s\">No Divisions have been created for any leagues.</font>",
                                        s.standings_font));

    page.WriteHorizontalRule(s.standings_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    // Failures of the division pages and queries are noted for the run; the
    // page itself is there to link when it was written.
    return run.FinishPage(page) ? WebResult::Written : WebResult::Failed;
}

namespace {

// A sport without games (new, or emptied for a new season) has no daily
// schedule and no game of the day to show: the placeholder pages of a new
// sport take the place of those of its last season. False (noted) when the
// games could not be read or a page not written.
bool WritePlaceholdersOfASportWithoutGames(CWebRun& run, const CTerm& term, const CQBSport& sport) {
    CQBGames games(run.WebDatabase());
    const int found = games.HasQBGamesOfQBSport(sport.GetID());
    if (found < 0) {
        run.NoteWebFailure("Could not read the games of " + sport.GetSportName() + ": " + games.GetLastError());
        return false;
    }
    if (found > 0) return true;
    bool ok = true;
    for (const char* ending : {"Daily.html", "GameOfDay.html"})
        ok = WritePlaceholderPage(run, sport.GetID(), term.GetTermName(), sport.GetSportName(), ending) && ok;
    return ok;
}

}  // namespace

bool CreateSportPages(CWebRun& run, CTerm term, CQBSport sport) {
    const CWebPageSettings& s = run.settings;
    const int nFailuresBefore = run.WebFailureCount();
    std::printf("Creating %s %s Pages...\n", term.GetTermName().GetString(), sport.GetSportName().GetString());
    run.ReserveSportPageNames(sport.GetID(), term.GetTermName(), sport.GetSportName());
    run.ForgetRankedLeagues();
    // The menu's entries in their order: the page and its link text.
    std::vector<std::pair<CString, CString>> entries;
    bool ok = true;
    {
        // Rosters, statistics and games read once for every page of the sport.
        const CSportReadScope reads(run, sport);
        // Built behind, the roster pages are done before the reads go.
        run.BeginRosterPagesBehind(sport.GetID());
        ok = run.LoadStandingsColumnHeaders(sport);

        if (s.league_link) {
            const WebResult r = CreateLeaguesPage(run, term, sport);
            ok = WebOk(r) && ok;
            if (WebLinked(r))
                entries.emplace_back(run.SportPageName(term, sport, "Leagues.html"),
                                     s.sort == VK_SORT_SPORT ? "Divisions" : "Leagues");
        }
        // The daily schedule and the game of the day are written by other
        // modes (which mark the sport for this page to link them): linked
        // when they are in the page folder.
        if (s.daily_link) entries.emplace_back(run.SportPageName(term, sport, "Daily.html"), "Daily Schedule");
        if (s.top_ten_link) {
            const WebResult r = CreateTopTenPage(run, term, sport);
            ok = WebOk(r) && ok;
            if (WebLinked(r)) entries.emplace_back(run.SportPageName(term, sport, "TopTen.html"), "Top Ten");
        }
        if (s.god_link) entries.emplace_back(run.SportPageName(term, sport, "GameOfDay.html"), "Game of the Day");
        // Both statistics pages are written together, for either link.
        const bool topStats = sport.GetStatistics() && s.stat_top_link;
        const bool allStats = sport.GetStatistics() && s.stat_all_link;
        if (topStats || allStats) {
            const bool written = CreateStatisticsPages(run, term, sport);
            ok = written && ok;
            if (written && topStats)
                entries.emplace_back(run.SportPageName(term, sport, "Stats.html"), "Participant Statistics (Top Ten)");
            if (written && allStats)
                entries.emplace_back(run.SportPageName(term, sport, "ParticipantStatA.html"),
                                     "Participant Statistics (All Players)");
        }
        if (s.bracket_link) {
            const WebResult r = CreateBracketsPage(run, term, sport);
            ok = WebOk(r) && ok;
            if (WebLinked(r)) entries.emplace_back(run.SportPageName(term, sport, "Brackets.html"), "Brackets");
        }
        ok = WritePlaceholdersOfASportWithoutGames(run, term, sport) && ok;
    }
    // The menu comes last, once the other pages are in their files: it links
    // a page only when it is there (written now, or kept from before by a
    // write that failed), and a run stopped before it leaves no menu that
    // links a page not yet written.
    ok = run.WaitForPageFiles() && ok;
    CHtmlFile page(run.PagePath(run.SportPageName(term, sport, ".html")), run.Sink());
    run.WriteStandardHeader(page, sport.GetSportName());
    page.BeginCenter();
    page.WriteLine(
        CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(sport.GetSportName())));
    page.EndCenter();
    page.WriteHorizontalRule(s.standings_font);
    for (const auto& [file, text] : entries)
        if (run.PageExists(file)) WriteLinkWithBreaks(run, page, file, text);
    page.WriteHorizontalRule(s.standings_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    ok = run.FinishPage(page) && ok;
    // Every failure on the way (a query, a page of any kind, a worker's)
    // was noted by now.
    return ok && run.WebFailureCount() == nFailuresBefore;
}
