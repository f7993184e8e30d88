// The Top Ten page of a sport: which team holds each of the ranks 1 to 10
// in every top league, side by side, then each league's ten best teams with
// their standings figures. The leagues are ranked anew first, so that the
// page and the stored rankings agree.
#include <cstdio>
#include <vector>

#include "util/HtmlFile.h"
#include "data/QBColors.h"
#include "web/Standings.h"
#include "web/StatisticsPageParts.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// The ranked teams of one league (ranking above 0), by ranking.
struct RankedLeague {
    CQBLeague league;
    std::vector<CQBTeam> teams;
    // The first team the query gave for the rank; null when none holds it.
    const CQBTeam* AtRank(long lRank) const {
        for (const CQBTeam& t : teams)
            if (t.GetRanking() == lRank) return &t;
        return nullptr;
    }
};

}  // namespace

WebResult CreateTopTenPage(CWebRun& run, CTerm term, CQBSport sport) {
    CDatabase* db = run.WebDatabase();
    if (!db) {
        run.NoteWebFailure("No database connection for the Top Ten page.");
        return WebResult::Failed;
    }
    const CWebPageSettings& s = run.settings;
    CQBLeagues leagues(db);
    const int count = leagues.GetTopQBLeaguesByQBSportID(sport.GetID(), "", "");
    if (count < 0) {
        run.NoteWebFailure("Could not read the leagues of " + sport.GetSportName() + ": " + leagues.GetLastError());
        return WebResult::Failed;
    }
    if (count == 0) return WebResult::Empty;
    std::vector<CQBLeague> top;
    for (int i = 0; i < count; ++i) top.push_back(*leagues.GetAt(i));

    printf("Creating Top Ten page for %s %s\n", term.GetTermName().GetString(), sport.GetSportName().GetString());
    fflush(stdout);
    bool ok = true;
    CHtmlFile page(run.PagePath(run.SportPageName(term, sport, "TopTen.html")), run.Sink());
    const CString heading = CString::Sprintf("%s Top 10 Teams as of %s", IsolatedName(sport.GetSportName()), run.WebToday());
    run.WriteStandardHeader(page, heading);
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(heading)));
    page.WriteHorizontalRule(s.standings_font);

    // Each league ranked (once for the sport's pages), then its ranked teams read once for the grid
    // and the details.
    std::vector<RankedLeague> ranked;
    page.BeginTable(-1, -1, -1, -1, -1, false, "");
    page.BeginRow("");
    page.WriteHeaderCell("&nbsp;", "", -1, "", -1, false);
    for (const CQBLeague& league : top) {
        ok = run.RankLeagueOnce(league) && ok;
        RankedLeague r;
        r.league = league;
        if (const std::vector<CQBTeam>* rankedTeams = run.RankedTeamsOfLeague(league.GetID())) {
            r.teams = *rankedTeams;
        } else {
            // Not ranked now: the rankings as stored.
            CQBTeams teams(db);
            const int n = teams.GetRankedQBTeamsByQBLeagueID(league.GetID());
            if (n < 0) {
                run.NoteWebFailure("Could not read the teams of " + league.GetLeagueName() + ": " +
                                   teams.GetLastError());
                ok = false;
            }
            for (int i = 0; i < n; ++i) r.teams.push_back(*teams.GetAt(i));
        }
        ranked.push_back(r);
        page.WriteHeaderCell(FontText(s.standings_font, "<u>" + HtmlEscape(league.GetLeagueName()) + "</u>"), "", -1, "", -1,
                             false);
    }
    page.EndRow();
    for (long rank = 1; rank <= 10; ++rank) {
        page.BeginRow("");
        page.WriteCell(FontText(s.standings_font, CString::Sprintf("%ld.", rank)), "", -1, "", -1, -1, false);
        for (const RankedLeague& r : ranked) {
            const CQBTeam* team = r.AtRank(rank);
            page.WriteCell(team ? FontText(s.standings_font, HtmlEscape(team->GetTeamName())) : CString("&nbsp;"), "", -1, "",
                           -1, -1, false);
        }
        page.EndRow();
    }
    page.EndTable();
    page.WriteHorizontalRule(s.standings_font);

    // The standings columns of the details, without the team number and the
    // ranking (the first column is the position).
    const CStringArray& labels = run.standingsLabels;
    const CStringArray& alignments = run.standingsAlignments;
    std::vector<int> columns;
    for (int c = 0; c < labels.GetSize(); ++c)
        if (labels[c] != "Team #" && labels[c] != "Ranking") columns.push_back(c);
    CQBColors colors(db);
    for (const RankedLeague& r : ranked) {
        page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">%s Team Details</font></h3>", s.standings_font,
                                        HtmlEscape(r.league.GetLeagueName())));
        page.BeginTable(1, -1, -1, 100, -1, true, "");
        page.BeginRow(s.standings_dark);
        page.WriteCell(FontText(s.standings_dark_font, "Rank"), "", -1, "center", -1, -1, false);
        for (int c : columns)
            page.WriteCell(FontText(s.standings_dark_font, StandingsHeadingHtml(labels[c])), "", -1, alignments[c], -1, -1,
                           false);
        page.EndRow();
        for (size_t p = 1; p <= r.teams.size() && p <= 10; ++p) {
            const CQBTeam& team = r.teams[p - 1];
            const bool odd = p % 2 == 1;
            const CString& colour = odd ? s.standings_font : s.standings_light_font;
            page.BeginRow(odd ? s.standings_background : s.standings_light);
            page.WriteCell(FontText(colour, CString::Sprintf("%d", static_cast<int>(p))), "", -1, "center", -1, -1, false);
            for (int c : columns) {
                const CString colorName = labels[c] == "Color" ? colors.GetColorName(team.GetQBColorID()) : CString();
                page.WriteCell(StandingsCellText(labels[c], team, colour, colorName), "", -1, alignments[c], -1, -1,
                               false);
            }
            page.EndRow();
        }
        page.EndTable();
        if (&r != &ranked.back()) page.WriteHorizontalRule(s.standings_font);
    }
    // The last details table's rule closes the page.
    ok = EndCentredPage(run, page) && ok;
    return ok ? WebResult::Written : WebResult::Failed;
}
