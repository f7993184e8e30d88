/*
 * Turns the coming games of a facility's playing areas into a printed workbook sheet.
 * ListFacilities and ListAreas fill the choice lists; the facility's name, the areas and the days
 * then go to the constructor, and Title and Print read those stored values without changing them.
 * Print works in two passes: it first gathers the formatted cells of each area in memory, then
 * opens the template and writes, formats and prints them. A database failure is handed to the
 * CReportRun, so the result Ran does not by itself mean that pages came out.
 */
#include "server/core/reports/GameReport.h"

#include <algorithm>

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBGames.h"
#include "desktop/core/ReportRun.h"

namespace {

// The sheet of the report in "QBReports.xls" and its columns A to G.
constexpr int kGameReportSheet = 6;
// Sizes kLayout and the cells of a GameRow alike, so a new column needs an entry in kLayout and a
// value in the row Print builds, at the same position.
constexpr int kColumns = 7;

struct Column {
    double width;
    const char* heading;
};
// The size of a game's row, and its first column of names (the sport).
constexpr int kRowSize = 6;
// Counted from 0, unlike the columns of Cell, which start at 1: indexes 0 and 1 are date and time,
// 2 is the sport in column C.
constexpr int kFirstNameColumn = 2;
constexpr Column kLayout[kColumns] = {{7, "Date"},   {6, "Time"},      {14, "Sport"},   {13, "League/Round"},
                                      {13, "Division/Bracket"}, {16.57, "Away"}, {16.57, "Home"}};

CString Cell(int nColumn, int nRow) { return GetCellName(nColumn, nRow); }
// The "#" drops leading zeros, so 5 March 2024 reads "3/5/2024". Title also compares days through
// this text.
CString Day(const COleDateTime& day) { return day.Format("%#m/%#d/%Y"); }

// Ignores case; entries whose names differ only in case keep the order in which the database gave
// them.
void SortByText(std::vector<CIdEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const CIdEntry& a, const CIdEntry& b) {
        return a.text.CompareNoCase(b.text) < 0;
    });
}

// A game row's cells, A to G.
struct GameRow {
    CString cells[kColumns];
};

}  // namespace

bool CGameReport::ListFacilities(std::vector<CIdEntry>& entries, CString& strError) {
    entries.clear();
    return VkRunGuarded(strError, [&] {
        CFacilities facilities;
        const int n = facilities.ListFacilities("");
        if (n < 0) {
            strError = facilities.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            entries.push_back({facilities.GetAt(i)->GetFacilityName(), facilities.GetAt(i)->GetID()});
        SortByText(entries);
        return true;
    });
}

bool CGameReport::ListAreas(long lFacilityID, std::vector<CIdEntry>& entries, CString& strError) {
    entries.clear();
    return VkRunGuarded(strError, [&] {
        CPlayingAreas areas;
        const int n = areas.GetPlayingAreasByFacilityID(lFacilityID, "", "");
        if (n < 0) {
            strError = areas.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            entries.push_back({areas.GetAt(i)->GetPlayingAreaName(), areas.GetAt(i)->GetID()});
        SortByText(entries);
        // Put in after the sort so that it stays first whatever the names are. An empty list stays
        // empty, which lets the caller tell a facility without areas from one with a choice.
        if (!entries.empty()) entries.insert(entries.begin(), CIdEntry{CIdEntry::kAll, 0});
        return true;
    });
}

CGameReport::CGameReport(const CString& strFacility, std::vector<CIdEntry> areas,
                         const COleDateTime& firstDay, const COleDateTime& lastDay)
    : m_strFacility(strFacility), m_areas(std::move(areas)), m_firstDay(firstDay), m_lastDay(lastDay) {}

CString CGameReport::Title() const {
    // Compared as formatted text, so two values on the same day count as one day even when their
    // times differ.
    const bool oneDay = Day(m_firstDay) == Day(m_lastDay);
    // One area: titled with its own name (also when " <All>" chose it).
    if (m_areas.size() < 2) {
        const CString area = m_areas.empty() ? CString() : m_areas.front().text;
        return oneDay ? CString::Sprintf("Game Report for %s :: %s, %s", m_strFacility, area, Day(m_firstDay))
                      : CString::Sprintf("Game Report for %s :: %s, %s - %s", m_strFacility, area, Day(m_firstDay),
                                         Day(m_lastDay));
    }
    return oneDay ? CString::Sprintf("Game Report for %s, %s", m_strFacility, Day(m_firstDay))
                  : CString::Sprintf("Game Report for %s, %s - %s", m_strFacility, Day(m_firstDay), Day(m_lastDay));
}

// The areas and blocks share one index: blocks[a] holds the rows of m_areas[a], and an area
// without games keeps an empty block so that the two stay in step.
CGameReport::Result CGameReport::Print(CReportRun& run) {
    // Read every area's games first: a database failure starts nothing.
    std::vector<std::vector<GameRow>> blocks(m_areas.size());
    CString error;
    const bool read = VkRunGuarded(error, [&] {
        CQBGames games;
        for (size_t a = 0; a < m_areas.size(); ++a) {
            const int n = games.ListQBGamesOfPlayingAreaByTime(m_areas[a].id, m_firstDay, m_lastDay);
            if (n < 0) {
                error = games.GetLastError();
                return false;
            }
            std::vector<CQBGame> rows;
            // The games are copied out before DescribeQBGame is called on the same object, so the
            // loop below does not depend on what that object's list holds in the meantime.
            for (int i = 0; i < n; ++i) rows.push_back(*games.GetAt(i));
            for (const CQBGame& game : rows) {
                // "Rain Out" is looked for anywhere in the result, in this exact case, so a result
                // with more text around it is left out too.
                if (game.GetPlayed() || game.GetResult().Find("Rain Out") >= 0) continue;
                const CQBGameDescription parts = games.DescribeQBGame(&game);
                blocks[a].push_back({{Day(game.GetGameTime()), game.GetStartTime().Format("%#I:%M %p"), parts.sport,
                                      parts.leagueOrRound, parts.divisionOrBracket, parts.awayTeam,
                                      parts.homeTeam}});
            }
        }
        return true;
    });
    if (!read) {
        run.AddFailure(error);
        return Result::Ran;
    }
    // Also true when there are no areas at all. Returning here means no template is opened for an
    // empty report.
    if (std::all_of(blocks.begin(), blocks.end(), [](const auto& b) { return b.empty(); })) return Result::NoGames;

    if (!run.OpenSheet("QBReports.xls", kGameReportSheet, "game report")) return Result::Ran;
    IExcelWorkbook& book = run.Book();
    const CString first = Cell(1, 1), last = Cell(kColumns, 1);
    book.MergeCells(first, last, FALSE);
    book.SetFont(first, first, 10, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
    book.SetAlignment(first, first, xl::kCentre, xl::kBottom);
    book.SetCellText(Title(), first);
    // The widths set here are the ones CutNameToFit measures against below, so both must come from
    // kLayout.
    for (int c = 0; c < kColumns; ++c) book.SetColumnWidth(Cell(c + 1, 1), kLayout[c].width);

    const bool several = m_areas.size() > 1;
    int row = 2;
    for (size_t a = 0; a < m_areas.size(); ++a) {
        if (blocks[a].empty()) continue;
        if (several) {
            // Leaves a blank row before each area's name. With two areas and three games in the
            // first, the name is in row 3, the headings in row 4 and the games in rows 5 to 7; row
            // 8 stays blank and the second name goes to row 9. A single area has no name row, so
            // its headings are in row 2 directly below the title.
            ++row;
            book.SetCellText(m_areas[a].text, Cell(1, row));
            book.SetFont(Cell(1, row), Cell(kColumns, row), 7, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
            book.SetBorder(Cell(1, row), Cell(kColumns, row), xl::kAutomatic, xl::kContinuous, xl::kThin);
            ++row;
        }
        book.SetRangeProperty(Cell(1, row), Cell(kColumns, row), xl::kPageBreak);
        for (int c = 0; c < kColumns; ++c) book.SetCellText(kLayout[c].heading, Cell(c + 1, row));
        book.SetFont(Cell(1, row), Cell(kColumns, row), 8, xl::kAutomatic, TRUE, xl::kNoUnderline, "Arial");
        book.SetBorder(Cell(1, row), Cell(kColumns, row), xl::kAutomatic, xl::kContinuous, xl::kThin);
        ++row;
        for (const GameRow& game : blocks[a]) {
            // Days, times and names as they stand ("'Canes", "1e5"), at the
            // report's 6 points: a name (from the sport on) too long for its
            // column is cut with "…" rather than shrunk past reading.
            for (int c = 0; c < kColumns; ++c)
                book.SetCellText(c < kFirstNameColumn ? game.cells[c]
                                                      : CutNameToFit(game.cells[c], ColumnWidthPoints(kLayout[c].width),
                                                                     kRowSize),
                                 Cell(c + 1, row));
            // The size must be the one passed to CutNameToFit above, or the names are cut for
            // another width than they take up.
            book.SetFont(Cell(1, row), Cell(kColumns, row), kRowSize, xl::kAutomatic, FALSE, xl::kNoUnderline, "Arial");
            book.SetShrinkToFit(Cell(1, row), Cell(kColumns, row), TRUE);
            ++row;
        }
    }
    // After each block, row is the next free row, so the last one written is the row before it.
    const int lastRow = row - 1;

    book.SetOrientation(xl::kPortrait);
    // Blocks of kBlockRows rows from the title on, each fitted to a page;
    // every page of each is printed, so every row prints once.
    for (int top = 1; top <= lastRow; top += kBlockRows) {
        // With 100 games in a single area the last row is 102, which gives the blocks 1 to 65 and
        // 66 to 102; min keeps the last block from reaching past the written rows.
        const int bottom = std::min(top + kBlockRows - 1, lastRow);
        book.SetPrintArea(Cell(1, top), Cell(kColumns, bottom), TRUE, 1, 1);
        run.Print(0, 0);
    }
    run.SaveScratch("SaveTest.xls");
    run.Quit();
    return Result::Ran;
}
