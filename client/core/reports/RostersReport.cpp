/*
 * Prints one sheet per team of a selection, with its players and, on request, their statistics,
 * and supplies the league, division and team lists whose choices Select turns into that selection.
 * Print finds the teams first, then loads the statistics definitions, sums and formulas once for
 * all of them, and only then opens a sheet for each team, so a selection without teams or a failed
 * load starts no spreadsheet. For each team it reads the roster, looks up each player by id and
 * writes the rows before formatting them, because the formatted ranges depend on the rows and
 * columns filled. Failures go to the run rather than into the result.
 */
#include "client/core/reports/RostersReport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "desktop/core/TransactionWork.h"
#include "data/Participants.h"
#include "data/QBDivisions.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "platform/ExcelWorkbook.h"
#include "desktop/core/ReportRun.h"
#include "client/core/scores/ResultVocabulary.h"
#include "data/StatisticFormulas.h"

namespace {

// The sheet of the rosters in "QBReports.xls".
constexpr int kRostersSheet = 6;
// The first statistic column (D) and the rows the formula format covers.
constexpr int kFirstStatisticColumn = 4;
// The format starts at row 3, the first player row, so it covers 98 players.
constexpr int kFormatLastRow = 100;
// The narrowest printed area: to column K without statistics, P with.
constexpr int kPlainLastColumn = 11;
constexpr int kStatisticsLastColumn = 16;

CString Cell(int nColumn, int nRow) { return GetCellName(nColumn, nRow); }

// The entries sorted as the pane's sorted lists show them, " <All>" first.
void SortWithAll(std::vector<CIdEntry>& entries) {
    // A level without entries gets no " <All>" either, so its list stays empty.
    if (entries.empty()) return;
    entries.push_back({CIdEntry::kAll, 0});
    // The entry is appended and reaches the top only through the sort, so its place depends on
    // CompareListText putting its text before the names. Entries with equal texts keep the order
    // in which they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CIdEntry& a, const CIdEntry& b) { return CompareListText(a.text, b.text) < 0; });
}

// A plain statistic's sum: a whole number as one, else with its fraction
// (up to three decimals, trailing zeros dropped).
CString SumText(double dSum) {
    // The limit is half of the last printed decimal, so a sum that would round to three zero
    // decimals is caught here: 11.9998 gives "12". What passes has a nonzero decimal, and trimming
    // its zeros cannot leave a bare point: 7.5 becomes "7.500", then "7.5".
    if (std::fabs(dSum - std::round(dSum)) < 0.0005) return CString::Sprintf("%0.0f", std::round(dSum));
    CString text = CString::Sprintf("%0.3f", dSum);
    text.TrimRight('0');
    return text;
}

// The sport's statistics table and definitions, the sums of that table and
// the formulas over them: what the statistic columns of a page need.
struct Statistics {
    // The position of a statistic in this list is also its index in the formulas and its offset
    // from column D on the sheet, so the order must not change after loading.
    std::vector<CQBStatistic> definitions;
    CSportStatisticsSums sums;
    // Built only once the sums are loaded, since it needs their columns. As the last member it is
    // destroyed before the definitions and sums it was built from.
    std::unique_ptr<CStatisticFormulas> formulas;
};

}  // namespace

// ------------------------------------------------------------------ the lists

bool CRostersReport::ListLeagues(long lSportID, std::vector<CIdEntry>& entries, CString& strError) {
    if (!CChoiceLists::LoadLeagues(lSportID, entries, strError)) return false;
    // Unlike SortWithAll, this adds " <All>" even to an empty list, so a sport without leagues can
    // still be chosen as a whole.
    entries.push_back({CIdEntry::kAll, 0});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CIdEntry& a, const CIdEntry& b) { return CompareListText(a.text, b.text) < 0; });
    return true;
}

bool CRostersReport::ListDivisions(long lLeagueID, std::vector<CIdEntry>& entries, CString& strError) {
    entries.clear();
    const bool ok = VkRunGuarded(strError, [&] {
        CQBDivisions divisions;
        const int n = divisions.ListQBDivisionsOfLeague(lLeagueID, std::nullopt, "", true, true);
        if (n < 0) {
            strError = divisions.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            entries.push_back({divisions.GetAt(i)->GetDivisionName(), divisions.GetAt(i)->GetID()});
        return true;
    });
    // After a failed read the list is emptied, which also keeps SortWithAll from adding " <All>"
    // to it.
    if (!ok) entries.clear();
    SortWithAll(entries);
    return ok;
}

bool CRostersReport::ListTeams(long lDivisionID, std::vector<CIdEntry>& entries, CString& strError) {
    const bool ok = VkLoadIdEntries<CQBTeams>(
        entries, strError, [&](CQBTeams& t) { return t.ListQBTeamsOfDivisionByName(lDivisionID, "id, team_name"); },
        [](const CQBTeam& row) { return CIdEntry{row.GetTeamName(), row.GetID()}; });
    // The teams come by name from the database but are sorted again, so that all three lists
    // follow the one comparison that also places " <All>".
    SortWithAll(entries);
    return ok;
}

CRostersSelection CRostersReport::Select(long lLeagueEntry, bool bDivisionEnabled, long lDivisionEntry,
                                         bool bTeamEnabled, long lTeamEntry) {
    CRostersSelection selection;
    // At most one id is set. An " <All>" has id 0 and falls through to the level above, and the id
    // left in a disabled list is ignored: league 4 with division 7 disabled selects league 4,
    // while with division 7 enabled and team 0 it selects division 7.
    if (bTeamEnabled && lTeamEntry > 0) selection.teamID = lTeamEntry;
    else if (bDivisionEnabled && lDivisionEntry > 0) selection.divisionID = lDivisionEntry;
    else if (lLeagueEntry > 0) selection.leagueID = lLeagueEntry;
    return selection;
}

// ------------------------------------------------------------------ the report

CRostersReport::CRostersReport(long lSportID, bool bShowStatistics)
    : m_lSportID(lSportID), m_bShowStatistics(bShowStatistics), m_today(COleDateTime::GetCurrentTime()) {}

CRostersReport::Result CRostersReport::Print(CReportRun& run, const CRostersSelection& selection) {
    CString error;
    Result result = Result::Ran;
    const bool ok = VkRunGuarded(error, [&] {
        CQBRosters rosters;
        // The other tables and the sums work on the database of rosters, which is declared first
        // and therefore destroyed after them.
        CDatabase* db = rosters.GetDatabase();
        CQBTeams teams(db);
        CQBSports sports(db);
        CParticipants participants(db);

        // The teams, by name (or the one team).
        int nTeams = 0;
        // The same precedence as in Select, the most specific id first. A team id that no longer
        // has a row gives 0 and ends as NoTeams.
        if (selection.teamID > 0) nTeams = teams.GetQBTeamByID(selection.teamID, "id, team_name", "");
        else if (selection.divisionID > 0) nTeams = teams.ListQBTeamsOfDivisionByName(selection.divisionID, "id, team_name");
        else if (selection.leagueID > 0) nTeams = teams.ListQBTeamsOfLeagueByName(selection.leagueID);
        else nTeams = teams.ListQBTeamsOfSportByName(m_lSportID);
        if (nTeams < 0) {
            error = "Could not read the teams: " + teams.GetLastError();
            return false;
        }
        if (nTeams == 0) {
            result = Result::NoTeams;
            return true;
        }

        // The statistics, when asked for and the sport keeps them.
        std::unique_ptr<Statistics> stats;
        // stats stays null when the sport is not found, names no statistics table or has no
        // definitions. The page is then laid out as if no statistics were asked for, which is why
        // the code below tests stats and not m_bShowStatistics.
        if (m_bShowStatistics) {
            const int nSports = sports.GetQBSportByID(m_lSportID, "", "");
            if (nSports < 0) {
                error = "Could not read the sport: " + sports.GetLastError();
                return false;
            }
            if (nSports > 0 && !sports.GetAt(0)->GetStatisticsTable().IsEmpty()) {
                auto loaded = std::make_unique<Statistics>();
                CQBStatistics definitions(db);
                const int n = definitions.GetQBStatisticsByQBSportID(m_lSportID, "", "", "");
                if (n < 0) {
                    error = "Could not read the statistics: " + definitions.GetLastError();
                    return false;
                }
                for (int i = 0; i < n; ++i) loaded->definitions.push_back(*definitions.GetAt(i));
                if (!loaded->definitions.empty()) {
                    CString sumsError;
                    if (!loaded->sums.Load(*db, sports.GetDatabaseType(), *sports.GetAt(0), sumsError)) {
                        error = "Could not read the statistics: " + sumsError;
                        return false;
                    }
                    loaded->formulas =
                        std::make_unique<CStatisticFormulas>(loaded->definitions, loaded->sums.Columns());
                    // Handed over only when complete, so a non-null stats has at least one
                    // definition, loaded sums and its formulas.
                    stats = std::move(loaded);
                }
            }
        }
        const int nStatistics = stats ? static_cast<int>(stats->definitions.size()) : 0;

        for (int t = 0; t < teams.GetSize(); ++t) {
            const CQBTeam& team = *teams.GetAt(t);
            // When the sheet does not open, the remaining teams are not tried; those already
            // printed stand.
            if (!run.OpenSheet("QBReports.xls", kRostersSheet, "rosters")) return true;
            IExcelWorkbook& book = run.Book();
            book.SetColumnWidth("A1", 12);
            book.SetColumnWidth("B1", 25);
            book.SetCellText(CString::Sprintf("%s Roster as of %s", team.GetTeamName(), m_today.Format("%#m/%#d/%Y")),
                             "A1");
            book.SetCellValue("Member #", "A2", FALSE);
            book.SetCellValue("Name", "B2", FALSE);
            // The last column with a heading. Without statistics it is C, though only A and B have
            // headings, so that the range from C2 to this column below runs forward.
            int last = 3;
            if (stats) {
                book.SetCellValue("Games", "C2", FALSE);
                for (int s = 0; s < nStatistics; ++s) {
                    const int column = kFirstStatisticColumn + s;
                    book.SetCellText(stats->definitions[static_cast<size_t>(s)].GetStatName(), Cell(column, 2));
                    if (stats->formulas->IsFormula(s))
                        book.SetNumberFormat(Cell(column, 3), Cell(column, kFormatLastRow), "0.000");
                }
                // Three statistics fill D to F: 4 + 3 - 1 = 6.
                last = kFirstStatisticColumn + nStatistics - 1;
            }

            // The players, by last name and first name.
            if (rosters.GetTeamRoster(team.GetID(), "", false) < 0) {
                run.AddFailure("Could not read the roster of " + team.GetTeamName() + ": " + rosters.GetLastError());
                // The team's sheet is neither printed nor saved, and the next team goes on.
                continue;
            }
            if (rosters.GetSize() == 0) book.SetCellValue(kNoPlayers, "A3", FALSE);
            // The next free row. It advances only when a player is written, so a skipped player
            // leaves no gap. After the loop it is the row below the last player, or row 3, where
            // the text for an empty roster stands; the ranges below end at it so that this text is
            // formatted and printed too.
            int row = 3;
            for (int p = 0; p < rosters.GetSize(); ++p) {
                const long participantID = rosters.GetAt(p)->GetParticipantID();
                const int found = participants.GetParticipantByID(participantID, "", "");
                if (found < 0) {
                    run.AddFailure("Could not read a player of " + team.GetTeamName() + ": " +
                                   participants.GetLastError());
                    continue;
                }
                // A player no longer in the participants gets no row.
                if (found == 0) continue;
                const CParticipant& player = *participants.GetAt(0);
                book.SetCellValue("........." + player.GetMemberIDLastFour(), Cell(1, row), FALSE);
                book.SetCellText(player.GetFullName(), Cell(2, row));
                if (stats) {
                    // The sums are kept by team and player, so a player on two rosters shows
                    // separate figures on each page.
                    const CStatisticTotals& totals = stats->sums.Totals(team.GetID(), participantID);
                    book.SetCellValue(CString::Sprintf("%ld", totals.games), Cell(3, row), FALSE);
                    for (int s = 0; s < nStatistics; ++s) {
                        // A plain statistic prints this value whether or not it was computed, so
                        // it shows 0 if nothing was set; only a formula turns a failure into the
                        // error text.
                        double value = 0.0;
                        const bool computed = stats->formulas->Value(s, totals, value);
                        CString text;
                        if (stats->formulas->IsFormula(s)) text = computed ? CString::Sprintf("%1.3f", value) : CString(kFormulaError);
                        else text = SumText(value);
                        book.SetCellValue(text, Cell(kFirstStatisticColumn + s, row), FALSE);
                    }
                }
                ++row;
            }

            // The look of the page.
            book.SetShrinkToFit("A1", Cell(last, row), TRUE);
            // A name too long for its column wraps at a word, its row growing,
            // rather than shrinking past reading.
            if (row > 3) {
                // Must follow the shrinking set for the whole sheet, which it takes back for the
                // names. Without players row - 1 would be 2 and the range would take in the
                // heading in B2, hence the condition.
                book.SetShrinkToFit(Cell(2, 3), Cell(2, row - 1), FALSE);
                book.SetWrapText(Cell(2, 3), Cell(2, row - 1), TRUE);
            }
            book.SetFont("A2", "B2", 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.SetFont("C2", Cell(last, 2), 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.SetBorder("A2", Cell(last, 2), xl::kAutomatic, xl::kContinuous, xl::kThin);
            // Widened only after the heading font and border are set, so the added columns carry
            // just the merged title and the printed area. With 3 statistics F becomes P; with 20
            // the last column is already 23 and stays.
            last = std::max(last, stats ? kStatisticsLastColumn : kPlainLastColumn);
            book.SetOrientation(stats ? xl::kLandscape : xl::kPortrait);
            book.SetFont("A1", Cell(last, 1), 12, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.MergeCells("A1", Cell(last, 1), FALSE);
            book.SetAlignment("A1", Cell(last, 1), xl::kCentre, xl::kBottom);
            if (stats) book.SetAlignment("C2", Cell(last, row), xl::kCentre, xl::kBottom);

            book.SetPrintArea("A1", Cell(last, row), TRUE, 1, 1);
            run.Print(1, 1);
            run.SaveScratch("SaveTest.xls");
        }
        // Ends the spreadsheet program once, after the last team, since all the sheets share it.
        run.Quit();
        return true;
    });
    // The result is still Ran after a failure, so a caller must look at the run to learn of it.
    if (!ok) run.AddFailure(error.IsEmpty() ? CString("The rosters could not be read.") : error);
    return result;
}
