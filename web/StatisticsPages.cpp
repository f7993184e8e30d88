// The statistics pages of a sport: the statistical leaders page (the ten
// best of each printed statistic, in totals and per game) and the 26 letter
// pages of all players, each a sortable table of every statistic.
#include <cstdio>
#include <string>
#include <vector>

#include "data/Calculations.h"
#include "util/HtmlFile.h"
#include "data/QBRosters.h"
#include "web/SportReads.h"
#include "web/StatisticSums.h"
#include "web/StatisticsPageParts.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

// One leaders table from the run's rows of the work table: at most ten.
bool WriteLeadersTable(CWebRun& run, CHtmlFile& page, CDatabase& db, const CWebNameLookups& names,
                       const CQBStatistic& statistic, bool bPerGame) {
    const CWebPageSettings& s = run.settings;
    CCalculations calculations(&db);
    // The same key under which FillStatisticLeadersOn stored the rows; with another one the query
    // would not meet them.
    calculations.SetRunKey(run.StatisticsRunKey(db));
    // The direction must match the one StatisticLeaders used to choose the rows. A negative count
    // means that the query failed: the row loop then does not run and the table shows its headings
    // only.
    const int count = calculations.SelectByValue(statistic.SortsDescending());

    page.BeginTable(1, -1, -1, 100, -1, true, "");
    page.BeginRow(s.standings_dark);
    page.WriteHeaderCell(FontText(s.standings_dark_font, "Player Name"), "", -1, "", -1, false);
    page.WriteHeaderCell(FontText(s.standings_dark_font, "Team"), "", -1, "", -1, false);
    page.WriteCell(FontText(s.standings_dark_font, "# Games"), "", -1, "center", -1, -1, false);
    page.WriteCell(FontText(s.standings_dark_font, HtmlEscape(statistic.GetStatName())), "", -1, "center", -1, -1, false);
    page.EndRow();
    // The limit of ten holds here too, whatever number of rows the work table has for the run.
    for (int i = 0; i < count && i < 10; ++i) {
        const CCalculation& row = *calculations.GetAt(i);
        page.BeginRow(s.standings_background);
        const CWebNameLookups::Person* person = names.FindParticipant(row.GetInteger1());
        // A participant id without a match still gets its row with this text, so the place in the
        // ranking is not lost.
        const CString name = person ? PersonNameHtml(*person) : CString("Member not found in database.");
        page.WriteCell(FontText(s.standings_font, name), "", -1, "", -1, -1, false);
        page.WriteCell(FontText(s.standings_font, HtmlEscape(names.TeamName(row.GetInteger2()))), "", -1, "", -1, -1, false);
        page.WriteCell(FontText(s.standings_font, std::to_string(row.GetInteger3())), "", -1, "center", -1, -1,
                       false);
        // Three decimals are used only for a formula in the totals table, where string_1 is set. A
        // formula total of 0.3333 prints as "0.333", a plain total of 17 as "17.00", and any per
        // game value of 2.5 as "2.50".
        const char* format = !bPerGame && !row.GetString1().IsEmpty() ? "%0.3f" : "%0.2f";
        page.WriteCell(FontText(s.standings_font, CString::Sprintf(format, row.GetDouble1())), "", -1, "center", -1, -1,
                       false);
        page.EndRow();
    }
    page.EndTable();
    // Reported after the table is closed, so the page keeps complete markup even when the query
    // failed.
    if (count < 0) run.NoteWebFailure("Could not read the statistic sums: " + calculations.GetLastError());
    return count >= 0;
}

// Writes the leaders page by sending each statistic through the work table: fill it with ten
// leaders, read them back into a table, then empty it before the next statistic. A failure is
// remembered in ok while the page goes on to its end, so one bad statistic does not cost the
// others their tables.
bool WriteLeadersPage(CWebRun& run, const CTerm& term, const CQBSport& sport, CDatabase& db,
                      const CWebNameLookups& names) {
    const CWebPageSettings& s = run.settings;
    CHtmlFile page(run.PagePath(run.SportPageName(term, sport, "Stats.html")), run.Sink());
    const CString heading = CString::Sprintf("%s Statistical Leaders as of %s", IsolatedName(sport.GetSportName()), run.WebToday());
    run.WriteStandardHeader(page, heading);
    page.BeginCenter();
    page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(heading)));
    page.WriteHorizontalRule(s.standings_font);

    bool ok = true;
    CQBStatistics statistics(&db);
    if (statistics.GetQBStatisticsByQBSportID(sport.GetID(), "", "", "") < 0) {
        run.NoteWebFailure("Could not read the statistics of " + sport.GetSportName() + ": " +
                           statistics.GetLastError());
        ok = false;
    }
    std::vector<CQBStatistic> list;
    // Copied into a plain vector because FillStatisticLeadersOn takes the whole list: the
    // computation needs all definitions of the sport, including those that are not printed.
    for (int i = 0; i < statistics.GetSize(); ++i) list.push_back(*statistics.GetAt(i));
    CCalculations work(&db);
    work.SetRunKey(run.StatisticsRunKey(db));
    for (const CQBStatistic& statistic : list) {
        if (!statistic.GetPrint()) continue;
        const CString other = statistic.GetOther();
        for (bool perGame : {false, true}) {
            // "Both" passes in both rounds, "Total" only in the first and "Per Game" only in the
            // second; with any other text the statistic gets no table.
            if (other != "Both" && other != (perGame ? "Per Game" : "Total")) continue;
            page.WriteLine(CString::Sprintf("<font color=\"%s\"><h3>%s%s Leaders</h3></font>", s.standings_font,
                                            HtmlEscape(statistic.GetStatName()), perGame ? "/game" : ""));
            // The ten leaders in the work table (without a statistics table it
            // is not refilled), read back as the engine stores them.
            if (FillStatisticLeadersOn(run, db, run.WebDatabaseType(), sport, list, statistic, perGame, 10) ==
                WebResult::Failed)
                ok = false;
            // The call stands left of && so that the table is written even when ok is already
            // false.
            ok = WriteLeadersTable(run, page, db, names, statistic, perGame) && ok;
            page.WriteLineBreak();
            page.WriteHorizontalRule(s.standings_font);
            page.WriteLineBreak();
        }
        // Runs once after both rounds, since each fill empties the run's rows itself. It keeps the
        // last leaders from staying in the work table when the page is done.
        if (!work.DeleteAll()) {
            run.NoteWebFailure("Could not empty the statistic sums: " + work.GetLastError());
            ok = false;
        }
    }
    return EndCentredPage(run, page) && ok;
}

// The rows of every letter page (index 0 'A' ... 25 'Z'): on SQLite the
// sport's roster read once and sorted by the first letter of the last name
// as its LIKE matches it (an ASCII letter in either case; rows by id, the
// order of the letter query there); on other engines the letter query, so
// that their collation decides what a letter holds. False when a query
// failed (noted).
bool ReadLetterRows(CWebRun& run, const CQBSport& sport, CDatabase& db, const CWebNameLookups& names,
                    std::vector<std::vector<CQBRoster>>& rows) {
    // Gives all 26 letters a list, so the index computed below exists and a letter without players
    // still has an empty one.
    rows.assign(26, {});
    // Every row of the sport by id, each filed on the one page its last
    // name belongs to (CWebPageNames::LetterPageOf): the same on every
    // engine, whatever the name starts with.
    std::vector<const CQBRoster*> read;
    // Declared at function level because read may hold pointers to its rows; it has to live until
    // they have been copied into the letter lists.
    CQBRosters rosters(&db);
    // Reads that the run already holds for this sport are used when there are any, which saves the
    // query; otherwise the rosters are read here.
    if (const CSportReads* reads = run.ActiveSportReads(sport.GetID())) {
        read = reads->RostersByID();
    } else {
        const int count = rosters.GetQBRostersByQBSportID(sport.GetID());
        if (count < 0) {
            run.NoteWebFailure("Could not read the rosters of " + sport.GetSportName() + ": " + rosters.GetLastError());
            return false;
        }
        for (int i = 0; i < count; ++i) read.push_back(rosters.GetAt(i));
    }
    for (const CQBRoster* roster : read) {
        const CWebNameLookups::Person* person = names.FindParticipant(roster->GetParticipantID());
        // The letter becomes an index by its distance from 'A', so 'C' goes to list 2; this relies
        // on LetterPageOf returning a capital from 'A' to 'Z'. A roster row whose participant is
        // not found is left out. A player on two teams has two roster rows and appears twice on
        // the page.
        if (person) rows[CWebPageNames::LetterPageOf(person->last) - 'A'].push_back(*roster);
    }
    return true;
}

// Gathers everything the 26 pages share first (definitions, sums, formulas, rows by letter, the
// navigation line) and then writes the pages from memory. Failures while gathering only lower ok,
// and the pages are still written with what could be read.
bool WriteLetterPages(CWebRun& run, const CTerm& term, const CQBSport& sport, CDatabase& db,
                      const CWebNameLookups& names) {
    const CWebPageSettings& s = run.settings;
    const int kind = run.WebDatabaseType();
    bool ok = true;

    // The statistics by name, when the sport keeps them.
    const bool hasTable = !sport.GetStatisticsTable().IsEmpty();
    std::vector<CQBStatistic> list;
    if (hasTable) {
        CQBStatistics statistics(&db);
        // The order of this query becomes the order of the statistic columns, both in the headings
        // and in the cells.
        if (statistics.GetQBStatisticsByName(sport.GetID()) < 0) {
            run.NoteWebFailure("Could not read the statistics of " + sport.GetSportName() + ": " +
                               statistics.GetLastError());
            ok = false;
        }
        for (int i = 0; i < statistics.GetSize(); ++i) list.push_back(*statistics.GetAt(i));
    }
    // WriteLeadersPage may already have loaded these sums; the run's cache then returns them
    // without another read of the table.
    const CSportStatisticsSums* sums = hasTable ? run.GetStatisticsSums(db, kind, sport) : nullptr;
    if (hasTable && !sums) {
        run.NoteWebFailure("Could not read the statistics table of " + sport.GetSportName());
        ok = false;
    }
    // An empty set of sums that supplies columns and totals when the real ones are absent, so the
    // code below needs no separate path. It must outlive the page loop, which takes references to
    // its totals.
    CSportStatisticsSums noSums;
    // Built once for all pages. Its indexes follow list, which ties cell k of a row to heading k
    // of the table.
    CStatisticFormulas formulas(list, sums ? sums->Columns() : noSums.Columns());

    std::vector<std::vector<CQBRoster>> letterRows;
    // ReadLetterRows stands first in the expression so that it runs even after an earlier failure.
    ok = ReadLetterRows(run, sport, db, names, letterRows) && ok;

    // The same line of 26 links goes on every page, so it is put together once. The link names are
    // made with the same SportPageName call as the files below, and the two must stay alike or the
    // links would lead nowhere.
    CString navigation;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const CString l(CString::Sprintf("%c", letter));
        navigation += CString::Sprintf("<a href=\"%s\">[%s]</a>",
                                       HtmlEscape(run.SportPageName(term, sport, "ParticipantStat" + l + ".html")), l);
    }

    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const CString l(CString::Sprintf("%c", letter));
        CHtmlFile page(run.PagePath(run.SportPageName(term, sport, "ParticipantStat" + l + ".html")), run.Sink());
        const CString heading = CString::Sprintf("All %s Statistics as of %s", IsolatedName(sport.GetSportName()), run.WebToday());
        // The name "StatTable" given to the header is the same one the table below carries; the
        // two have to be changed together.
        run.WriteStandardHeader(page, heading, "StatTable");
        page.BeginCenter();
        page.WriteLine(CString::Sprintf("<h1><font color=\"%s\">%s</font></h1>", s.standings_font, HtmlEscape(heading)));
        page.WriteLine(CString::Sprintf(
            "<h4><font color=\"%s\">Click on a column header to sort using that column.</font></h4>", s.standings_font));
        page.WriteLine(CString::Sprintf(
            "<h5><font color=\"%s\">Please be patient when loading or sorting pages.</font></h5>", s.standings_font));
        page.WriteLine(navigation);
        page.WriteHorizontalRule(s.standings_font);
        page.BeginTable(1, -1, -1, 100, -1, true, "StatTable");
        page.BeginRow(s.standings_dark);
        for (const char* heading : {"Player Name", "Team Name", "League", "Games"})
            page.WriteHeaderCell(FontText(s.standings_dark_font, heading), "", -1, "", -1, false);
        for (const CQBStatistic& statistic : list)
            page.WriteHeaderCell(FontText(s.standings_dark_font, HtmlEscape(statistic.GetStatName())), "", -1, "", -1, false);
        page.EndRow();

        // A letter without players gives a page with the heading row alone, so every navigation
        // link has its page.
        for (const CQBRoster& roster : letterRows[letter - 'A']) {
            page.BeginRow(s.standings_background);
            const CWebNameLookups::Person* person = names.FindParticipant(roster.GetParticipantID());
            const CString name = person ? PersonNameHtml(*person) : HtmlEscape("<not found>");
            page.WriteCell(FontText(s.standings_font, name), "", -1, "", -1, -1, false);
            page.WriteCell(FontText(s.standings_font, HtmlEscape(names.TeamName(roster.GetQBTeamID()))), "", -1, "", -1, -1,
                           false);
            page.WriteCell(FontText(s.standings_font, HtmlEscape(names.LeagueDisplayNameByQBTeamID(roster.GetQBTeamID()))), "",
                           -1, "", -1, -1, false);
            if (hasTable) {
                // Totals are looked up by team and participant together, so a player on two teams
                // shows separate figures in each row.
                const CStatisticTotals& totals =
                    sums ? sums->Totals(roster.GetQBTeamID(), roster.GetParticipantID()) : noSums.Totals(0, 0);
                page.WriteCell(FontText(s.standings_font, std::to_string(totals.games)), "", -1, "", -1, -1, false);
                // The formulas are walked by index because StatisticCellText needs the position of
                // the statistic, which is the same as in list and in the headings.
                for (int k = 0; k < formulas.GetCount(); ++k)
                    page.WriteCell(StatisticCellText(formulas, k, totals, s.standings_font), "", -1, "center", -1, -1,
                                   false);
            }
            page.EndRow();
        }
        page.EndTable();
        // The page is finished before ok is considered, so an earlier failure does not leave this
        // page without its end.
        ok = EndCentredPage(run, page) && ok;
    }
    return ok;
}

}  // namespace

// Creates the leaders page and then the letter pages. The connection and the names are required by
// both, so without either of them no page is begun.
bool CreateStatisticsPages(CWebRun& run, CTerm term, CQBSport sport) {
    CDatabase* db = run.WebDatabase();
    if (!db) {
        run.NoteWebFailure("No database connection for the statistics pages.");
        return false;
    }
    // The names stay owned by the run; both page writers borrow them by reference.
    const CWebNameLookups* names = run.GetWebNameLookups(*db);
    if (!names) {
        run.NoteWebFailure("Could not read the names of the players and teams.");
        return false;
    }
    printf("Creating League Leaders for %s %s\n", term.GetTermName().GetString(), sport.GetSportName().GetString());
    // Flushed at once so that the progress line shows before the long work starts, also when the
    // output is buffered.
    fflush(stdout);
    bool ok = WriteLeadersPage(run, term, sport, *db, *names);
    printf("Creating Stat page for %s %s\n", term.GetTermName().GetString(), sport.GetSportName().GetString());
    fflush(stdout);
    // The letter pages are written even when the leaders page failed; the result is true only when
    // both succeeded.
    ok = WriteLetterPages(run, term, sport, *db, *names) && ok;
    return ok;
}
