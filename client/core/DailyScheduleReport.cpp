/*
 * Lays the games of a date range out on one sheet and prints it in page-sized row ranges. Run
 * reads the games, opens the template, then writes a block per game: group heading, time and
 * place, column headings, team rows and a dark separator. CSheetWriter does the cell work, and
 * both its heading row and its team rows walk the same label list, which keeps headings and values
 * in the same columns. The separator rows are collected while writing and given to PlanPages, so
 * paging can only happen after the last block is placed.
 */
#include "DailyScheduleReport.h"

#include "ClientTransaction.h"
#include "ExcelWorkbook.h"
#include "PlayingAreas.h"
#include "QBColors.h"
#include "QBGames.h"
#include "QBTeams.h"
#include "ReportRun.h"

#include <algorithm>
#include <map>

namespace {

using namespace xl;

constexpr int kHeaderFill = kGrey, kSeparatorFill = kDarkGrey;
constexpr double kHeaderHeight = 39;
// The middle of 13 columns, the smallest width Run uses; on a wider sheet the titles therefore sit
// left of the middle.
constexpr int kTitleColumn = 7;

// The # flag drops leading zeros in the Microsoft format codes, giving 3/5/2024 and 7:05 PM.
const char* const kDateForm = "%#m/%#d/%Y";
const char* const kTimeForm = "%#I:%M %p";

// "Team Name" spans three sheet columns, every other label one.
int WidthOf(const CString& strLabel) { return strLabel == "Team Name" ? 3 : 1; }

// Writes the daily schedule into the sheet, row by row.
class CSheetWriter {
public:
    // The workbook and the labels are held by reference, so both must outlive the writer; Run
    // fills the labels before it creates one.
    CSheetWriter(IExcelWorkbook& book, const CStringArray& labels, int nColumns)
        : m_book(book), m_labels(labels), m_nColumns(nColumns) {}

    void Text(int nColumn, int nRow, const CString& strValue) {
        m_book.SetCellValue(strValue, GetCellName(nColumn, nRow), FALSE);
    }
    // A centred line of the title column.
    void Line(int nRow, const CString& strValue, int nSize, BOOL bBold) {
        const CString cell = GetCellName(kTitleColumn, nRow);
        Text(kTitleColumn, nRow, strValue);
        m_book.SetAlignment(cell, cell, kCentre, kBottom);
        m_book.SetFont(cell, cell, nSize, kAutomatic, bBold, kNoUnderline, "Arial");
    }
    // The row merged into one cell that names a day.
    void DateRow(int nRow, const CString& strDate) {
        const CString from = First(nRow), to = Last(nRow);
        m_book.MergeCells(from, to, FALSE);
        Text(1, nRow, strDate);
        m_book.SetAlignment(from, to, kCentre, kBottom);
        m_book.SetFont(from, to, 16, kAutomatic, TRUE, kNoUnderline, "Arial");
    }
    // Row-wide formatting comes first and the per-cell settings after it, because NameCells
    // replaces the centring with left alignment. The column moves on by WidthOf: with "Team Name"
    // in column 2, the name takes 2 to 4 and the next label goes to 5.
    void HeaderRow(int nRow, bool bPlayoff) {
        const CString from = First(nRow), to = Last(nRow);
        m_book.SetAlignment(from, to, kCentre, kBottom);
        m_book.SetFont(from, to, 14, kAutomatic, FALSE, kNoUnderline, "Arial");
        m_book.SetFill(from, to, kHeaderFill, kSolid, kAutomatic);
        m_book.SetBorder(from, to, kAutomatic, kContinuous, kThin);
        m_book.SetRowHeight(from, kHeaderHeight);
        m_book.SetWrapText(from, to, TRUE);
        int column = 1;
        for (int i = 0; i < m_labels.GetSize(); ++i) {
            const CString& label = m_labels.GetAt(i);
            const CString cell = GetCellName(column, nRow);
            if (label == "Team #" && bPlayoff)
                Text(column, nRow, "Seed #");
            else
                Text(column, nRow, StandingsHeadingCell(label));
            if (label == "Team Name") NameCells(column, nRow, false);
            if (label == "Ranking") m_book.SetLeftBorder(cell, cell, kAutomatic, kContinuous, kThin);
            column += WidthOf(label);
        }
    }
    void TeamRow(int nRow, const CQBGame& game, const CQBTeam& team, const CString& strColorName) {
        const CString from = First(nRow), to = Last(nRow);
        m_book.SetFill(from, to, kHeaderFill, kSolid, kAutomatic);
        m_book.SetAlignment(from, to, kCentre, kBottom);
        m_book.SetFont(from, to, 14, kAutomatic, FALSE, kNoUnderline, "Arial");
        int column = 1;
        for (int i = 0; i < m_labels.GetSize(); ++i) {
            const CString& label = m_labels.GetAt(i);
            const CString cell = GetCellName(column, nRow);
            CString value;
            // Playoff games show the seed here, matching the "Seed #" heading that HeaderRow
            // writes for them. Any team that is not the away team gets the home seed.
            if (label == "Team #" && game.GetPlayoff())
                value = team.GetID() == game.GetAwayTeamID() ? game.GetAwaySeed() : game.GetHomeSeed();
            else
                value = StandingsValueCell(label, team, strColorName);
            Text(column, nRow, value);
            if (label == "Team Name") NameCells(column, nRow, true);
            if (label == "Ranking") m_book.SetLeftBorder(cell, cell, kAutomatic, kContinuous, kThin);
            // Fixed to two decimals, so a numeric 0.5 is shown as 0.50.
            if (label == "S.R." || label == "%" || label == "Rating Score") m_book.SetNumberFormat(cell, cell, "0.00");
            column += WidthOf(label);
        }
    }
    void SeparatorRow(int nRow) { m_book.SetFill(First(nRow), Last(nRow), kSeparatorFill, kSolid, kAutomatic); }

    CString First(int nRow) const { return GetCellName(1, nRow); }
    CString Last(int nRow) const { return GetCellName(m_nColumns, nRow); }

private:
    // The three cells of a team name, merged and aligned left.
    void NameCells(int nColumn, int nRow, bool bShrink) {
        const CString from = GetCellName(nColumn, nRow), to = GetCellName(nColumn + 2, nRow);
        m_book.MergeCells(from, to, FALSE);
        m_book.SetAlignment(from, to, kLeft, kBottom);
        if (bShrink) m_book.SetShrinkToFit(from, to, TRUE);
    }

    IExcelWorkbook& m_book;
    const CStringArray& m_labels;
    int m_nColumns;
};

// The group heading of a game: bracket and round, or league (with its
// sub-league) and division.
CString GroupHeading(const CQBGame& game, const CQBGameDescription& d) {
    if (game.GetPlayoff()) return CString::Sprintf("%s - %s", d.divisionOrBracket, d.leagueOrRound);
    if (d.subLeague.IsEmpty()) return CString::Sprintf("%s - %s", d.leagueOrRound, d.divisionOrBracket);
    return CString::Sprintf("%s :: %s - %s", d.leagueOrRound, d.subLeague, d.divisionOrBracket);
}

} // namespace

// Counts sheet columns, not labels: ten labels with one "Team Name" among them occupy 12.
int CDailyScheduleReport::OccupiedColumns(const CStringArray& labels) {
    int columns = 0;
    for (int i = 0; i < labels.GetSize(); ++i) columns += WidthOf(labels.GetAt(i));
    return columns;
}

// Takes the last row of each block in ascending order and never splits a block. With ends 10, 17,
// 24 and 20 rows a page, the block ending at 24 no longer fits, so the pages are 1 to 17 and 18 to
// 24. No blocks give no pages.
std::vector<CDailySchedulePage> CDailyScheduleReport::PlanPages(const std::vector<int>& blockEnds, int nPageRows) {
    std::vector<CDailySchedulePage> pages;
    int start = 1, end = 0;  // the page being filled: its first row and its last block's end
    for (int blockEnd : blockEnds) {
        // The first test asks whether the page already holds a block. Without it, a block taller
        // than a page would push an empty page; instead it gets a page of its own that exceeds
        // nPageRows.
        if (end >= start && blockEnd - start + 1 > nPageRows) {
            pages.push_back({start, end});
            start = end + 1;
        }
        end = blockEnd;
    }
    if (end >= start) pages.push_back({start, end});
    return pages;
}

DailyScheduleOutcome CDailyScheduleReport::Run(CReportRun& run, long lSportID, const CString& strSportName,
                                               const COleDateTime& firstDay, const COleDateTime& lastDay) {
    // Results of an earlier run are cleared first, so a run that stops early leaves no old pages
    // or columns behind.
    m_strLastError.Empty();
    m_pages.clear();
    m_columns = CStandingsColumns();
    m_nColumnCount = 0;
    DailyScheduleOutcome outcome = DailyScheduleOutcome::Printed;
    CString error;
    const bool ok = VkRunGuarded(error, [&] {
        CQBGames games(m_pDatabase);
        const int n = games.GetScheduleQBGamesBetweenDates(lSportID, firstDay, lastDay, "", true);
        if (n < 0) {
            error = games.GetLastError();
            return false;
        }
        // Having no games is an outcome, not an error: the lambda returns true, since false ends
        // in ReadFailed. The check comes before the template is opened.
        if (n == 0) {
            outcome = DailyScheduleOutcome::NoGames;
            return true;
        }
        if (!run.Open("QBReports.xls")) {
            outcome = DailyScheduleOutcome::OpenFailed;
            return true;
        }
        GetStandingsColumnHeaders(lSportID, m_columns);
        // The width must cover the three columns of "Team Name" as well: 12 labels that include it
        // need 14 columns, which then wins over the minimum of 13.
        m_nColumnCount = std::max({m_columns.count, OccupiedColumns(m_columns.labels), 13});

        IExcelWorkbook& book = run.Book();
        book.SelectSheet(kSheet);
        CSheetWriter sheet(book, m_columns.labels, m_nColumnCount);
        const CString first = firstDay.Format(kDateForm), last = lastDay.Format(kDateForm);
        const bool oneDay = first == last;
        sheet.Line(1, strSportName, 24, TRUE);
        sheet.Line(2, oneDay ? CString::Sprintf("Schedule for %s", first)
                             : CString::Sprintf("Schedule for %s - %s", first, last),
                   16, FALSE);

        CQBTeams teams(games.GetDatabase());
        CQBColors colors(games.GetDatabase());
        CPlayingAreas areas(games.GetDatabase());
        std::map<long, CString> areaNames, colorNames;
        // Looks each id up once per run and keeps the answer, even an empty name, since areas and
        // colors recur from game to game.
        auto cached = [](std::map<long, CString>& cache, long id, auto read) {
            auto it = cache.find(id);
            if (it == cache.end()) it = cache.emplace(id, read(id)).first;
            return it->second;
        };

        CString currentDate = games.GetAt(0)->GetGameTime().Format(kDateForm);
        // Each block starts with ++row, so row stands on the blank line before it. For one day the
        // first heading lands in row 5; for several, the date takes row 4 and the heading row 6.
        int row = 4;
        if (!oneDay) sheet.DateRow(row++, currentDate);
        std::vector<int> blockEnds;
        for (int i = 0; i < n; ++i) {
            const CQBGame& game = *games.GetAt(i);
            const CQBGameDescription described = games.DescribeQBGame(&game);
            const CString place = cached(areaNames, game.GetPlayingAreaID(),
                                         [&](long id) { return areas.GetPlayingAreaDisplayName(id); });
            const CString date = game.GetGameTime().Format(kDateForm);
            // The date row goes below the previous separator, so a page break there carries it
            // along with its first game. After a separator in row 11, row is 12, the date goes to
            // 13 and the heading to 15.
            if (date != currentDate) {
                sheet.DateRow(++row, date);
                ++row;
            }
            sheet.Line(++row, GroupHeading(game, described), 14, TRUE);
            const CString start = game.GetStartTime().Format(kTimeForm);
            sheet.Line(++row,
                       game.GetPlayoff() ? CString::Sprintf("%s: %s - %s", game.GetMatchUp(), start, place)
                                         : CString::Sprintf("%s - %s", start, place),
                       14, FALSE);
            sheet.HeaderRow(++row, game.GetPlayoff());
            ++row;
            const int nTeams = teams.GetQBTeamsOfGame(game.GetHomeTeamID(), game.GetAwayTeamID(), "");
            // A failed read is recorded and the report goes on: the team loop runs zero times and
            // the block still gets its separator.
            if (nTeams < 0)
                run.AddFailure(CString::Sprintf("The teams of the game at %s on %s could not be read: %s", start,
                                                date, teams.GetLastError()));
            for (int t = 0; t < nTeams; ++t) {
                const CQBTeam& team = *teams.GetAt(t);
                const CString color = cached(colorNames, team.GetQBColorID(),
                                             [&](long id) { return colors.GetColorName(id); });
                sheet.TeamRow(row++, game, team, color);
            }
            sheet.SeparatorRow(row);
            // The separator closes the block, so its row is the end that PlanPages works with.
            blockEnds.push_back(row++);
            currentDate = date;
        }

        m_pages = PlanPages(blockEnds, kPageRows);
        // Each page is printed separately, after the print area is moved to its rows across the
        // full width.
        for (const CDailySchedulePage& page : m_pages) {
            book.SetPrintArea(sheet.First(page.first), sheet.Last(page.last), TRUE, 1, 1);
            run.Print(1, 1);
        }
        run.SaveScratch("SaveTest.xls");
        return true;
    });
    // Placed after the guarded part so that the early returns for no games, a failed open or a
    // failed read also reach it.
    run.Quit();
    if (!ok) {
        m_strLastError = "The games of the daily schedule could not be read: " + error;
        return DailyScheduleOutcome::ReadFailed;
    }
    return outcome;
}
