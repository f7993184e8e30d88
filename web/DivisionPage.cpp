// The division page: an index of the page's divisions, then for each its
// standings and its schedule (a grid of game sets with a sportsmanship
// table under it, or a dated list). Which divisions share a page follows
// the main web setting "sort" (DivisionPages.h).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "web/DivisionPages.h"
#include "util/HtmlFile.h"
#include "data/Options.h"
#include "data/PlayingAreas.h"
#include "data/QBColors.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "web/SportReads.h"
#include "web/Standings.h"
#include "data/Terms.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

// Names the page's file from the same sort value that SelectDivisionPageDivisions uses to pick its
// rows, so both switches must cover the same cases or a page would be filed under a name that does
// not fit its content. A sort value outside the cases gives an empty name. CreateDivisionPage does
// not get that far with one, because the selection for it is empty.
CString DivisionPageFileName(CWebRun& run, int nSort, const CTerm& term, const CQBSport& sport,
                             const CQBDivision& division, const CQBDayOfPlay& dayOfPlay, const CQBLeague& league) {
    const CString t = term.GetTermName(), s = sport.GetSportName();
    const long id = sport.GetID();
    switch (nSort) {
    case VK_SORT_DAY:
        // The first argument joins the kind of row to its id, so day 5 and league 5 are passed as
        // "day 5" and "league 5" and cannot be taken for the same row.
        return run.RowPageName(CString::Sprintf("day %ld", dayOfPlay.GetID()), id, t, s, dayOfPlay.GetDOPName());
    case VK_SORT_DAY_AND_LEAGUE:
        return run.RowPageName(CString::Sprintf("day %ld league %ld", dayOfPlay.GetID(), league.GetID()), id, t, s,
                               dayOfPlay.GetDOPName() + league.GetLeagueName());
    case VK_SORT_DIVISION:
        return run.RowPageName(CString::Sprintf("division %ld", division.GetID()), id, t, s,
                               division.GetDivisionName());
    case VK_SORT_LEAGUE:
        return run.RowPageName(CString::Sprintf("league %ld", league.GetID()), id, t, s, league.GetLeagueName());
    case VK_SORT_SPORT:
        // With this sort the sport has a single division page. Its ending is the one the default
        // mode gives its "Leagues" placeholder.
        return run.SportPageName(term, sport, "Leagues.html");
    default: return CString();
    }
}

// Fills the caller's list and returns the number of rows. CreateDivisionPage takes a negative
// result as a failed query, with its text in GetLastError, and 0 as a page that is not to be
// written.
int SelectDivisionPageDivisions(CQBDivisions& divisions, int nSort, const CQBSport& sport,
                                const CQBDivision& division, const CQBDayOfPlay& dayOfPlay, const CQBLeague& league) {
    switch (nSort) {
    case VK_SORT_DAY:
        return divisions.ListQBDivisionsOfDayOfPlay(dayOfPlay.GetID());
    case VK_SORT_DAY_AND_LEAGUE:
        return divisions.ListQBDivisionsOfLeague(league.GetID(), dayOfPlay.GetID(), "", true, true);
    case VK_SORT_DIVISION: return divisions.GetQBDivisionByID(division.GetID(), "", "");
    // Differs from the day-and-league case only in the day argument: with std::nullopt the
    // league's divisions are not narrowed to one day of play.
    case VK_SORT_LEAGUE: return divisions.ListQBDivisionsOfLeague(league.GetID(), std::nullopt, "", true, true);
    case VK_SORT_SPORT: return divisions.ListQBDivisionsOfSport(sport.GetID(), true);
    // Clearing the list keeps it in step with the returned 0 when the caller passes one that still
    // holds rows.
    default: divisions.RemoveAll(); return 0;
    }
}


namespace {

const char* const kDateFormat = "%m/%d/%Y";
// The # flag of Microsoft's time formatting drops the leading zero of the hour: "7:05 PM", not
// "07:05 PM". These strings are also compared with each other as grid labels, so row, column and
// cell must go on sharing this one format.
const char* const kTimeFormat = "%#I:%M %p";

// The colours of an alternating row.
struct RowColours {
    CString background;
    CString font;
};
// The callers pass "index % 2 == 0", so the first row of a table or group gets the light pair and
// the second the plain pair.
RowColours RowColoursOf(CWebRun& run, bool bLight) {
    const CWebPageSettings& s = run.settings;
    return bLight ? RowColours{s.standings_light, s.standings_light_font}
                  : RowColours{s.standings_background, s.standings_font};
}

// True when a standings label is one of the value table's labels (a label
// outside it shows itself on this page): those never give a bare "-" for a
// team with games and a rating.
bool IsValueLabel(const CString& strLabel) {
    CQBTeam probe;
    probe.SetGames(1);
    probe.SetTeamName("x");
    probe.SetSportsmanshipAverage(1.0);
    // Both sides are built with an empty font so that the two HTML strings differ only in their
    // text. The colour name "x" is there for the same reason as the probe's team name: a label
    // that shows it must not come out as "-".
    return StandingsCellText(strLabel, probe, "", "x") != FontText("", "-");
}

// Writes the page of a selection of divisions; a query that fails is noted
// as a failure of the run and reads as no rows.
class CDivisionPageWriter {
public:
    // Keeps references only. The run, page, term and sport must outlive the writer, which holds in
    // CreateDivisionPage because they are its parameters or locals declared before the writer.
    CDivisionPageWriter(CWebRun& run, CHtmlFile& page, const CTerm& term, const CQBSport& sport)
        : m_run(run), m_page(page), m_term(term), m_sport(sport) {}

    void WriteIndex(const CQBDivisions& divisions);
    void WriteDivision(const CQBDivision& division, const CQBDayOfPlay& dayOfPlay);

private:
    void WriteStandings(const CQBDivision& division);
    CString TeamNameCell(const CQBTeam& team, const CString& strFont, bool bMarked);
    void WriteGridSchedule(const CQBDivision& division);
    void WriteSportsmanshipTable(const CQBDivision& division);
    void WriteListSchedule(const CQBDivision& division);
    CString GridGameCell(const CQBGame& game, const CString& strFont);
    // The division's rows: the sport's reads within a scope, else read for
    // it (held until the next read of its kind).
    std::vector<const CQBTeam*> DivisionTeams(const CQBDivision& division, CQBTeams::DivisionTeamOrder order);
    // With bScheduledList false, the games come in game-set order for the grid. With true, they
    // come in the order the dated list is grouped by.
    std::vector<const CQBGame*> DivisionGames(const CQBDivision& division, bool bScheduledList);
    CString TeamName(long lQBTeamID);
    CString AreaName(long lPlayingAreaID);
    int SortDivisionChoice();
    void WriteDarkCell(const CString& strText);
    void Failed(const CString& strWhat, const CString& strError);

    CWebRun& m_run;
    CHtmlFile& m_page;
    const CTerm& m_term;
    const CQBSport& m_sport;
    // Names read once per page.
    std::map<long, CString> m_teamNames;
    std::map<long, CString> m_areaNames;
    // Owns the rows that DivisionTeams returns pointers to when it had to query. The next such
    // query replaces the object, so pointers from an earlier call must not be used after it.
    std::unique_ptr<CQBTeams> m_readTeams;
    // The same rule as for m_readTeams: the pointers from DivisionGames last until the next call
    // that queries.
    std::unique_ptr<CQBGames> m_readGames;
};

// Only notes the failure and returns, so the callers go on with whatever they have and the rest of
// the page is still written. strWhat is set into the middle of the sentence and brings its own
// article, as in "the teams" or "a team".
void CDivisionPageWriter::Failed(const CString& strWhat, const CString& strError) {
    m_run.NoteWebFailure(CString::Sprintf("Could not read %s for %s %s: %s", strWhat, m_term.GetTermName(),
                                          m_sport.GetSportName(), strError));
}

// The text goes into the page as HTML without escaping. Literal headings need none, and the grid
// escapes area names before they get here.
void CDivisionPageWriter::WriteDarkCell(const CString& strText) {
    m_page.WriteCell(FontText(m_run.settings.standings_dark_font, strText), "", -1, "center", -1, -1, false);
}

void CDivisionPageWriter::WriteIndex(const CQBDivisions& divisions) {
    const CWebPageSettings& s = m_run.settings;
    m_page.BeginTable(1, 0, 10, -1, -1, false, "");
    m_page.BeginRow(s.standings_background);
    for (int i = 0; i < divisions.GetSize(); ++i) {
        // Starts a new row after every fourth link: nine divisions give rows of 4, 4 and 1. The
        // test for i > 0 keeps the row opened before the loop from being closed while empty.
        if (i > 0 && i % 4 == 0) {
            m_page.EndRow();
            m_page.BeginRow(s.standings_background);
        }
        const CString name = divisions.GetAt(i)->GetDivisionName();
        // The link target must be built exactly like the anchor in WriteDivision, WebSafeName
        // first and then HtmlEscape. If only one of the two is changed, the index links lead
        // nowhere.
        m_page.WriteCell(CString::Sprintf("<a href=\"#%s\">%s</a>", HtmlEscape(WebSafeName(name)),
                                          FontText(s.standings_font, HtmlEscape(name))),
                         s.standings_background, -1, "center", -1, -1, false);
    }
    m_page.EndRow();
    m_page.EndTable();
}

// Writes one division in page order: rule, anchor, heading, standings, then the schedule in the
// form the division calls for. It can be called for many divisions of one page, and the team and
// area names found for one are reused for the next.
void CDivisionPageWriter::WriteDivision(const CQBDivision& division, const CQBDayOfPlay& dayOfPlay) {
    const CWebPageSettings& s = m_run.settings;
    CString dayName = dayOfPlay.GetDOPName();
    // A page that is not for one day of play may come with an unnamed day. The division's own day
    // is then looked up, so divisions on the same page can show different days. If the lookup
    // finds nothing, the heading is written with the day left blank.
    if (dayName.IsEmpty()) {
        CQBDayOfPlays days(m_run.WebDatabase());
        const int n = days.GetQBDayOfPlayByID(division.GetQBDayOfPlayID(), "dop_name", "");
        if (n < 0) Failed("the day of play", days.GetLastError());
        if (n > 0) dayName = days.GetAt(0)->GetDOPName();
    }
    std::printf("Creating %s %s %s web page...\n", m_term.GetTermName().GetString(),
                m_sport.GetSportName().GetString(), division.GetDivisionName().GetString());

    m_page.WriteHorizontalRule(s.standings_font);
    m_page.BeginCenter();
    m_page.WriteLine(CString::Sprintf("<a name=\"%s\"></a>", HtmlEscape(WebSafeName(division.GetDivisionName()))));
    CString leagueName;
    const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID());
    // The test for a null pointer must come first, since there are no reads outside a scope. A
    // league the reads do not know is queried as well, so the name does not depend on what was
    // loaded.
    if (!reads || !reads->FindLeagueDisplayName(division.GetQBLeagueID(), leagueName)) {
        CQBLeagues leagues(m_run.WebDatabase());
        leagueName = leagues.GetLeagueDisplayName(division.GetQBLeagueID());
        // The lookup returns the name itself and no row count, so the error text is the only sign
        // of a failed query.
        if (!leagues.GetLastError().IsEmpty()) Failed("the league", leagues.GetLastError());
    }
    m_page.WriteLine(CString::Sprintf(
        "<h2><font color=\"%s\">Division - %s<br>Day of Play - %s<br>League - %s</font></h2>", s.standings_font,
        HtmlEscape(division.GetDivisionName()), HtmlEscape(dayName), HtmlEscape(leagueName)));
    m_page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">Standings</font></h3>", s.standings_font));
    WriteStandings(division);
    // An unscheduled division gets a sentence in place of a table, and its schedule type is not
    // looked at. Otherwise type 0 means the grid and any other type the dated list.
    if (!division.GetScheduled()) {
        m_page.WriteLine(
            CString::Sprintf("<font color=\"%s\">Schedule has not been created for this division.</font>", s.standings_font));
    } else if (division.GetScheduleType() == 0) {
        WriteGridSchedule(division);
        // Only the grid needs this extra table, because the dated list shows the ratings in its
        // own "S.R." columns.
        if (m_sport.GetSportsmanship()) WriteSportsmanshipTable(division);
    } else {
        WriteListSchedule(division);
    }
    m_page.EndCenter();
}

// Does more than build a cell: for a team with roster rows it also creates the roster page. It is
// called only for the "Team Name" column, so standings without that column create no roster pages
// here.
CString CDivisionPageWriter::TeamNameCell(const CQBTeam& team, const CString& strFont, bool bMarked) {
    CString text = FontText(strFont, HtmlEscape(team.GetTeamName()));
    int n = 0;
    if (const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID())) {
        n = static_cast<int>(reads->TeamRoster(team.GetID()).size());
    } else {
        CQBRosters rosters(m_run.WebDatabase());
        // Only the number of rows matters, so just the id column is asked for. A failed query
        // gives a negative number, which is noted and then treated like an empty roster: the name
        // stays plain text.
        n = rosters.GetQBRostersByQBTeamID(team.GetID(), "id", "");
        if (n < 0) Failed("the roster", rosters.GetLastError());
    }
    if (n > 0) {
        // The page is created before the link is written, and the link is used only if the result
        // counts as linkable. Otherwise the plain name set at the top stays, so the standings do
        // not point to a page that could not be made.
        if (WebLinked(CreateTeamRosterPage(m_run, m_term.GetTermName(), m_sport, team)))
            text = FontText(strFont,
                            CString::Sprintf("<a href=\"%s\">%s</a>",
                                             HtmlEscape(TeamRosterPageName(m_run, m_term.GetTermName(), m_sport, team)),
                                             HtmlEscape(team.GetTeamName())));
    }
    return bMarked ? "<strong>" + text + "</strong>" : text;
}

// Writes one row per team and one cell per label of the run. Labels and alignments are read with
// the same index, so the two arrays must stay the same length and in the same order.
void CDivisionPageWriter::WriteStandings(const CQBDivision& division) {
    const CStringArray& labels = m_run.standingsLabels;
    const CStringArray& alignments = m_run.standingsAlignments;
    m_page.BeginTable(1, -1, -1, 100, -1, true, "");
    WriteStandingsHeaderRow(m_run, m_page);

    const std::vector<const CQBTeam*> teams =
        DivisionTeams(division, division.GetManualSort() ? CQBTeams::DivisionTeamOrder::ManualSort
                                                         : CQBTeams::DivisionTeamOrder::Standings);

    // The colour of a team is looked up only when some column shows it, which saves a lookup per
    // team for standings without a "Color" column.
    bool hasColorColumn = false;
    for (int c = 0; c < labels.GetSize(); ++c) hasColorColumn = hasColorColumn || labels[c] == "Color";
    CQBColors colors(m_run.WebDatabase());
    for (size_t i = 0; i < teams.size(); ++i) {
        const CQBTeam& team = *teams[i];
        const RowColours row = RowColoursOf(m_run, i % 2 == 0);  // the 1st, 3rd, ... team
        const double rating = team.GetSportsmanshipAverage();
        // A team without a rating carries a special value that must not be compared with the
        // minimum. It is tested first so that such a team is not marked as low.
        const bool noRating = IsNoSportsmanship(rating);
        // Low sportsmanship, or as many no-shows as the sport allows.
        const bool lowRating =
            m_sport.GetSportsmanship() && !noRating && rating < m_sport.GetMinimumSportsmanship();
        // The count must be above 0, or a sport with the limit switched on and no count set would
        // mark every team, since 0 no-shows >= 0 holds. With a count of 2, a team is marked from
        // its second no-show on.
        const bool noShowLimit = m_sport.GetNoShowLimit() && m_sport.GetNoShowCount() > 0 &&
                                 team.GetNoShows() >= m_sport.GetNoShowCount();
        const CString colorName = hasColorColumn ? colors.GetColorName(team.GetQBColorID()) : CString();
        m_page.BeginRow(row.background);
        for (int c = 0; c < labels.GetSize(); ++c) {
            const CString& label = labels[c];
            CString text;
            // These three labels are handled before the value table is asked, because this page
            // shows them in its own way: a linked name, a rating in bold when low, and the bare
            // team number.
            if (label == "Team Name") {
                text = TeamNameCell(team, row.font, lowRating || noShowLimit);
            } else if (label == "S.R.") {
                // With a minimum of 3, a rating of 2.5 is shown as a bold "2.50" and one of 3 as a
                // plain "3.00", since only a rating below the minimum is low. A missing rating is
                // a bold "-".
                if (lowRating) text = "<b>" + FontText(row.font, CString::Sprintf("%0.2f", rating)) + "</b>";
                else if (noRating) text = "<b>" + FontText(row.font, "-") + "</b>";
                else text = FontText(row.font, CString::Sprintf("%0.2f", rating));
            } else if (label == "Team #") {
                text = FontText(row.font, std::to_string(team.GetTeamNumber()));
            } else if (IsValueLabel(label)) {
                text = StandingsCellText(label, team, row.font, colorName);
            } else {
                text = FontText(row.font, StandingsHeadingHtml(label));
            }
            m_page.WriteCell(text, "", -1, alignments[c], -1, -1, false);
        }
        m_page.EndRow();
    }
    m_page.EndTable();
}

// Takes the teams from the sport's reads if they hold this division in this order, else queries
// them. The returned pointers do not own the rows, so finish with them before the next call.
std::vector<const CQBTeam*> CDivisionPageWriter::DivisionTeams(const CQBDivision& division,
                                                                CQBTeams::DivisionTeamOrder order) {
    std::vector<const CQBTeam*> rows;
    const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID());
    if (const std::vector<CQBTeam>* teams = reads ? reads->DivisionTeams(division.GetID(), order) : nullptr) {
        for (const CQBTeam& team : *teams) rows.push_back(&team);
        return rows;
    }
    using Order = CQBTeams::DivisionTeamOrder;
    m_readTeams = std::make_unique<CQBTeams>(m_run.WebDatabase());
    int n = 0;
    if (order == Order::Name) {
        // Only these two columns are read in this order, so a caller may use no more than the id
        // and name of a team. The sportsmanship table keeps to that; a new column there needs its
        // field added here.
        n = m_readTeams->ListQBTeamsOfDivisionByName(division.GetID(), "id, team_name");
    } else if (order == Order::ManualSort) {
        n = m_readTeams->GetQBTeamsByQBDivisionID(division.GetID(), "", CQBDivisions::kManualSortOrder, "");
    } else {
        n = m_readTeams->ListQBTeamsOfDivisionInStandingsOrder(division.GetID(), m_sport.GetID());
    }
    if (n < 0) Failed("the teams", m_readTeams->GetLastError());
    for (int i = 0; i < m_readTeams->GetSize(); ++i) rows.push_back(m_readTeams->GetAt(i));
    return rows;
}

// Works like DivisionTeams: the sport's reads first, else a query whose rows stay in m_readGames.
// A failed query is noted and the caller goes on to draw its table.
std::vector<const CQBGame*> CDivisionPageWriter::DivisionGames(const CQBDivision& division, bool bScheduledList) {
    std::vector<const CQBGame*> rows;
    const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID());
    if (const std::vector<CQBGame>* games = reads ? reads->DivisionGames(division.GetID(), bScheduledList) : nullptr) {
        for (const CQBGame& game : *games) rows.push_back(&game);
        return rows;
    }
    m_readGames = std::make_unique<CQBGames>(m_run.WebDatabase());
    int n = 0;
    if (bScheduledList) {
        // The order must match the grouping in WriteListSchedule. Choice 0 separates game sets, so
        // the games of a set have to be next to each other; otherwise the list would break into a
        // new group at each change of set.
        const CQBGames::ScheduleListOrder order = SortDivisionChoice() == 0 ? CQBGames::ScheduleListOrder::GameSetFirst
                                                                            : CQBGames::ScheduleListOrder::DateFirst;
        n = m_readGames->ListScheduledQBGamesOfDivision(division.GetID(), order);
    } else {
        n = m_readGames->ListQBGamesOfDivision(division.GetID());
    }
    if (n < 0) Failed("the games", m_readGames->GetLastError());
    for (int i = 0; i < m_readGames->GetSize(); ++i) rows.push_back(m_readGames->GetAt(i));
    return rows;
}

// Looks in the names already queried, then in the sport's reads, then in the database. The name is
// returned unescaped, so each caller must escape it for HTML.
CString CDivisionPageWriter::TeamName(long lQBTeamID) {
    const auto it = m_teamNames.find(lQBTeamID);
    if (it != m_teamNames.end()) return it->second;
    CString known;
    const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID());
    if (reads && reads->FindTeamName(lQBTeamID, known)) return known;
    CQBTeams teams(m_run.WebDatabase());
    const int n = teams.GetQBTeamByID(lQBTeamID, "team_name", "");
    if (n < 0) Failed("a team", teams.GetLastError());
    const CString name = n > 0 ? teams.GetAt(0)->GetTeamName() : CString();
    // An empty name is stored too. A team that is missing or could not be read is therefore
    // queried, and its failure noted, once per page and not once per game.
    m_teamNames[lQBTeamID] = name;
    return name;
}

// Keeps every answer, whether from the reads or a query, as the grid asks for the same area again
// and again while it compares labels. Callers escape the name.
CString CDivisionPageWriter::AreaName(long lPlayingAreaID) {
    const auto it = m_areaNames.find(lPlayingAreaID);
    if (it != m_areaNames.end()) return it->second;
    CString name;
    if (const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID())) {
        name = reads->AreaDisplayName(lPlayingAreaID);
    } else {
        CPlayingAreas areas(m_run.WebDatabase());
        name = areas.GetPlayingAreaDisplayName(lPlayingAreaID);
    }
    m_areaNames[lPlayingAreaID] = name;
    return name;
}

// The order of the tests decides the text. An unplayed game shows names only, whatever its result
// says; a rain-out shows no score; and a win for both is tested before the scores are compared, as
// it puts both teams in bold even when the scores differ. A played game of 5 to 3 puts only the
// first team in bold, and a tie neither.
CString CDivisionPageWriter::GridGameCell(const CQBGame& game, const CString& strFont) {
    const CString home = HtmlEscape(TeamName(game.GetHomeTeamID()));
    const CString away = HtmlEscape(TeamName(game.GetAwayTeamID()));
    if (!game.GetPlayed()) return FontText(strFont, home + " vs. " + away);
    if (game.GetResult().Find(kQBResultRainOut) >= 0) return "Game Canceled";
    auto scored = [](const CString& name, int score) { return name + " (" + std::to_string(score) + ")"; };
    const CString homeText = scored(home, game.GetHomeScore());
    const CString awayText = scored(away, game.GetAwayScore());
    auto bold = [](const CString& t) { return "<i><b>" + t + "</b></i>"; };
    if (game.GetResult().Find(kQBResultBothWin) >= 0) return FontText(strFont, bold(homeText) + " vs. " + bold(awayText));
    if (game.GetHomeScore() > game.GetAwayScore()) return FontText(strFont, bold(homeText) + " vs. " + awayText);
    if (game.GetHomeScore() < game.GetAwayScore()) return FontText(strFont, homeText + " vs. " + bold(awayText));
    return FontText(strFont, homeText + " vs. " + awayText);
}

// The first game set fixes the columns, and later sets are fitted to them by position: the third
// game of a set stands in the third column. Sets count from 0, and only those below the division's
// number of game sets are shown.
void CDivisionPageWriter::WriteGridSchedule(const CQBDivision& division) {
    const CWebPageSettings& s = m_run.settings;
    // Setting 0: the columns are playing areas and each row starts at a
    // time; otherwise the columns are start times and each row is on an
    // area. Both headings come from the first game set.
    const bool byTime = division.GetSetting() == 0;
    // These four lambdas are the only place where the two layouts differ in what a label is. For a
    // game at 7:05 PM on Field 1, setting 0 gives the row label "7:05 PM" and the column label
    // "Field 1"; any other setting swaps them.
    auto timeOf = [](const CQBGame& game) { return game.GetStartTime().Format(kTimeFormat); };
    auto areaOf = [this](const CQBGame& game) { return HtmlEscape(AreaName(game.GetPlayingAreaID())); };
    auto rowLabel = [&](const CQBGame& game) { return byTime ? timeOf(game) : areaOf(game); };
    auto columnLabel = [&](const CQBGame& game) { return byTime ? areaOf(game) : timeOf(game); };

    m_page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">Schedule</font></h3>", s.standings_font));
    m_page.BeginTable(1, -1, -1, 100, -1, true, "");
    m_page.BeginRow(s.standings_dark);
    WriteDarkCell("Date");
    // The heading row is opened before the loop but can be finished only once the games of set 0
    // are known. The flag tells the end of the method whether that happened, so that the row is
    // closed exactly once.
    bool headerOpen = true;
    // The division's games are read once, in game-set order, and shown a
    // game set to a row.
    const std::vector<const CQBGame*> allGames = DivisionGames(division, false);
    std::vector<CString> columnLabels;
    for (int set = 0; set < division.GetGameSets(); ++set) {
        std::vector<const CQBGame*> games;
        for (const CQBGame* game : allGames)
            if (game->GetGameSet() == set) games.push_back(game);
        if (set == 0) {
            for (size_t g = 0; g < games.size(); ++g) {
                // The heading for the row label is written together with the first column, so a
                // first game set without games leaves "Date" as the only heading.
                if (g == 0) WriteDarkCell(byTime ? "Time" : "Area");
                columnLabels.push_back(columnLabel(*games[g]));
                WriteDarkCell(columnLabels.back());
            }
            m_page.EndRow();
            headerOpen = false;
        }
        // A game cell names its own time or area where the headings do not
        // tell it: games of one row that differ in the row's label, or a
        // game that differs from its column's label.
        bool rowAgrees = true;
        // front() is reached only from inside the loop over the same games, so an empty set does
        // not call it and rowAgrees stays true.
        for (const CQBGame* game : games) rowAgrees = rowAgrees && rowLabel(*game) == rowLabel(*games.front());
        const RowColours row = RowColoursOf(m_run, set % 2 == 0);
        m_page.BeginRow(row.background);
        for (size_t g = 0; g < games.size(); ++g) {
            const CQBGame& game = *games[g];
            // The date and the row label are taken from the first game and stand for the whole
            // row. A set without games gives a row without cells.
            if (g == 0) {
                m_page.WriteCell(FontText(row.font, game.GetGameTime().Format(kDateFormat)), "", -1, "center", -1, -1,
                                 false);
                m_page.WriteCell(FontText(row.font, rowLabel(game)), "", -1, "center", -1, -1, false);
            }
            const bool ownRowLabel = !rowAgrees;
            // The size test must come before the index. If the first set had four games, the fifth
            // game of a later set has no column label to compare with and names its own.
            const bool ownColumnLabel = g >= columnLabels.size() || columnLabels[g] != columnLabel(game);
            CString own;
            // The time comes before the area in both layouts. With setting 0, a game at 8:00 PM on
            // Field 3, in the Field 1 column of a row whose games differ in time, gets "8:00 PM -
            // Field 3" above its teams. If only the area differs, the cell says just "Field 3".
            if (byTime ? ownRowLabel : ownColumnLabel) own = timeOf(game);
            if (byTime ? ownColumnLabel : ownRowLabel) own += (own.IsEmpty() ? "" : " - ") + areaOf(game);
            const CString cell = GridGameCell(game, row.font);
            m_page.WriteCell(own.IsEmpty() ? cell : FontText(row.font, own) + "<br>" + cell, "", -1, "center", -1, -1,
                             false);
        }
        m_page.EndRow();
    }
    if (headerOpen) m_page.EndRow();  // a division without game sets
    m_page.EndTable();
}

// Follows the grid and shows for each team, in name order, one cell per game set.
void CDivisionPageWriter::WriteSportsmanshipTable(const CQBDivision& division) {
    const CWebPageSettings& s = m_run.settings;
    m_page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">Sportsmanship</font></h3>", s.standings_font));
    m_page.BeginTable(1, -1, -1, 100, -1, true, "");
    m_page.BeginRow(s.standings_dark);
    WriteDarkCell("Team");
    // The headings count from 1 and game sets from 0, so "Wk 1" heads the cells of game set 0.
    for (int k = 1; k <= division.GetGameSets(); ++k) WriteDarkCell(CString::Sprintf("Wk %d", k));
    m_page.EndRow();

    const std::vector<const CQBTeam*> teams = DivisionTeams(division, CQBTeams::DivisionTeamOrder::Name);
    for (size_t i = 0; i < teams.size(); ++i) {
        const CQBTeam& team = *teams[i];
        const RowColours row = RowColoursOf(m_run, i % 2 == 0);
        m_page.BeginRow(row.background);
        m_page.WriteCell(FontText(row.font, HtmlEscape(team.GetTeamName())), "", -1, "center", -1, -1, false);
        // Declared outside the branch that fills it because games keeps pointers to its rows until
        // the team's last cell is written.
        CQBGames played(m_run.WebDatabase());
        std::vector<const CQBGame*> games;
        if (const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID())) {
            for (const CQBGame& game : reads->PlayedLeagueGames(team.GetID())) games.push_back(&game);
        } else {
            if (played.ListPlayedLeagueQBGamesOfTeam(team.GetID()) < 0) Failed("the games", played.GetLastError());
            for (int g = 0; g < played.GetSize(); ++g) games.push_back(played.GetAt(g));
        }
        // Each week shows the team's text of every game it played in that
        // game set (one, as a rule), "-" when it played none.
        size_t next = 0;
        for (int week = 0; week < division.GetGameSets(); ++week) {
            while (next < games.size() && games[next]->GetGameSet() < week) ++next;
            CString text;
            for (; next < games.size() && games[next]->GetGameSet() == week; ++next) {
                const CQBGame& game = *games[next];
                if (!text.IsEmpty()) text += " / ";
                // A game lists its two teams' texts by side, so the team's id decides which one to
                // show. If it is not the home team, it is taken to be the away team.
                text += game.GetHomeTeamID() == team.GetID() ? game.GetHomeSportsmanshipText()
                                                             : game.GetAwaySportsmanshipText();
            }
            m_page.WriteCell(FontText(row.font, text.IsEmpty() ? CString("-") : HtmlEscape(text)), "", -1, "center", -1,
                             -1, false);
        }
        m_page.EndRow();
    }
    m_page.EndTable();
}

// Returns 0, grouping by game set, when the option is missing or cannot be read, and also when its
// flag does not start with a number, since atol then gives 0.
int CDivisionPageWriter::SortDivisionChoice() {
    if (const CSportReads* reads = m_run.ActiveSportReads(m_sport.GetID())) return reads->ScheduleListChoice();
    CQBOptions options(m_run.WebDatabase());
    const int n = options.GetQBOptionByOption("Sort Division", "flag");
    if (n < 0) Failed("the option \"Sort Division\"", options.GetLastError());
    return n > 0 ? static_cast<int>(std::atol(options.GetAt(0)->GetFlag())) : 0;
}

// Writes one row per game, with an empty row before each group. The cells written for a game must
// stay in the order of the headings, including the two "S.R." columns that appear only when the
// sport keeps ratings.
void CDivisionPageWriter::WriteListSchedule(const CQBDivision& division) {
    const CWebPageSettings& s = m_run.settings;
    const bool ratings = m_sport.GetSportsmanship();
    // Must equal the number of headings below, as the separating rows span that many: six, then
    // "Away" and "Scr.", make 8, and two "S.R." columns make 10.
    const int columns = ratings ? 10 : 8;
    m_page.WriteLine(CString::Sprintf("<h3><font color=\"%s\">Schedule</font></h3>", s.standings_font));
    m_page.BeginTable(1, -1, -1, 100, -1, true, "");
    m_page.BeginRow(s.standings_dark);
    for (const char* heading : {"Date", "Day", "Time", "Location", "Home", "Scr."}) WriteDarkCell(heading);
    if (ratings) WriteDarkCell("S.R.");
    WriteDarkCell("Away");
    WriteDarkCell("Scr.");
    if (ratings) WriteDarkCell("S.R.");
    m_page.EndRow();

    const int choice = SortDivisionChoice();
    const std::vector<const CQBGame*> games = DivisionGames(division, true);

    CString previousKey;
    int counter = 0;
    for (const CQBGame* pGame : games) {
        const CQBGame& game = *pGame;
        CString key;
        // Choice 0 groups by game set and choice 1 by calendar day. With any other choice the key
        // stays empty and the list runs on without separating rows.
        if (choice == 0) key = CString::Sprintf("%d", game.GetGameSet());
        else if (choice == 1) key = game.GetGameTime().Format("%#m/%#d/%Y");
        // The previous key starts out empty, so a separating row also stands above the first
        // group.
        if ((choice == 0 || choice == 1) && key != previousKey) {
            m_page.BeginRow(s.standings_background);
            m_page.WriteCell("&nbsp;", "", -1, "", -1, columns, false);
            m_page.EndRow();
            previousKey = key;
            // Restarting the count makes each group begin with the light colours, whatever the
            // length of the group before it.
            counter = 0;
        }
        const RowColours row = RowColoursOf(m_run, counter % 2 == 0);
        auto cell = [&](const CString& html) { m_page.WriteCell(html, "", -1, "center", -1, -1, false); };
        m_page.BeginRow(row.background);
        const COleDateTime day = game.GetGameTime();
        // An invalid date has no day of the week, so it becomes 0. That lies outside 1 to 7 and
        // leaves the "Day" cell empty instead of indexing the names with it.
        const int weekday = day.GetStatus() == COleDateTime::valid ? day.GetDayOfWeek() : 0;
        cell(FontText(row.font, day.Format(kDateFormat)));
        cell(FontText(row.font, weekday >= 1 && weekday <= 7 ? WebDayNames()[weekday] : CString()));
        cell(FontText(row.font, game.GetStartTime().Format(kTimeFormat)));
        cell(FontText(row.font, HtmlEscape(AreaName(game.GetPlayingAreaID()))));
        const bool rainOut = game.GetResult().Find(kQBResultRainOut) >= 0;
        const bool bothWin = game.GetResult().Find(kQBResultBothWin) >= 0;
        // Tested in the same order as in the grid: "-" until the game is played, then "CNCL" for a
        // rain-out whatever the stored score. A win for both adds a mark to each side, such as "7
        // W".
        auto score = [&](int nScore) {
            if (!game.GetPlayed()) return FontText(row.font, "-");
            if (rainOut) return FontText(row.font, "CNCL");
            return FontText(row.font, CString::Sprintf("%d", nScore) + (bothWin ? " W" : ""));
        };
        auto rating = [&](const CString& strText) {
            return FontText(row.font, game.GetPlayed() ? HtmlEscape(strText) : CString("-"));
        };
        cell(FontText(row.font, HtmlEscape(TeamName(game.GetHomeTeamID()))));
        cell(score(game.GetHomeScore()));
        if (ratings) cell(rating(game.GetHomeSportsmanshipText()));
        cell(FontText(row.font, HtmlEscape(TeamName(game.GetAwayTeamID()))));
        cell(score(game.GetAwayScore()));
        if (ratings) cell(rating(game.GetAwaySportsmanshipText()));
        m_page.EndRow();
        ++counter;
    }
    m_page.EndTable();
}

}  // namespace

// Selects the divisions, names the file and writes the page from header to footer. Failed means
// that the divisions could not be read or the page could not be finished, Empty that there was
// nothing to show.
WebResult CreateDivisionPage(CWebRun& run, CTerm term, CQBSport sport, CQBDivision division, CQBDayOfPlay dayOfPlay,
                             CQBLeague league) {
    const CWebPageSettings& s = run.settings;
    CQBDivisions divisions(run.WebDatabase());
    const int found = SelectDivisionPageDivisions(divisions, s.sort, sport, division, dayOfPlay, league);
    if (found < 0) {
        run.NoteWebFailure(CString::Sprintf("Could not read the divisions of %s %s: %s", term.GetTermName(),
                                            sport.GetSportName(), divisions.GetLastError()));
        return WebResult::Failed;
    }
    // Leaves before the page object is made, so a selection without divisions starts no file. A
    // sort value outside the known ones also ends here, before an empty file name could be used.
    if (found == 0) return WebResult::Empty;

    // The sort value must be the one the divisions were selected with, as it decides both what the
    // page holds and what it is called.
    CHtmlFile page(run.PagePath(DivisionPageFileName(run, s.sort, term, sport, division, dayOfPlay, league)),
                   run.Sink());
    const CString heading = IsolatedName(sport.GetSportName()) + " Standings and Schedules";
    run.WriteStandardHeader(page, league.GetLeagueName().IsEmpty() ? heading
                                                                   : heading + " - " + IsolatedName(league.GetLeagueName()));
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s Standings and Schedules<br>%s</font></h1>",
                                    s.standings_font, HtmlEscape(sport.GetSportName()),
                                    HtmlEscape(league.GetLeagueName())));
    CDivisionPageWriter writer(run, page, term, sport);
    writer.WriteIndex(divisions);
    // The same day of play is passed for every division. WriteDivision looks up the division's own
    // day when this one has no name.
    for (int i = 0; i < divisions.GetSize(); ++i) writer.WriteDivision(*divisions.GetAt(i), dayOfPlay);
    page.EndCenter();
    page.WriteHorizontalRule(s.standings_font);
    WritePageFooter(run, page);
    page.WriteEnd(false);
    // A query that failed on the way has been noted (the run fails and the
    // sport is written again next time); the page itself exists: link it.
    return run.FinishPage(page) ? WebResult::Written : WebResult::Failed;
}
