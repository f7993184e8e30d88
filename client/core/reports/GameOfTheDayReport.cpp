#include "client/core/reports/GameOfTheDayReport.h"

#include <algorithm>

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/PlayingAreas.h"
#include "data/QBColors.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/StandingsBlock.h"
#include "client/core/reports/StandingsColumns.h"

#include <vector>

namespace {

using namespace xl;

constexpr int kGameTitleColumn = 7;
constexpr int kTextColumn = 2;
// The template's columns, in characters, and the size of the match line.
constexpr double kColumnCharacters = 9;
constexpr int kMatchSize = 16;

void Text(IExcelWorkbook& book, const CString& value, int nColumn, int nRow, int nHorizontal, int nSize, bool bBold) {
    const CString cell = GetCellName(nColumn, nRow);
    book.SetAlignment(cell, cell, nHorizontal, kBottom);
    book.SetFont(cell, cell, nSize, kAutomatic, bBold ? TRUE : FALSE, kNoUnderline, "Arial");
    // Names, comments and counts alike, as they stand.
    book.SetCellText(value, cell);
}

// What the sheet shows, read before a cell is written.
struct Sheet {
    CQBGame game;
    CQBGameDescription description;
    CString area;
    CStandingsColumns columns;
    struct Side {
        CQBTeam team;
        CString color;
        CString seed;
    };
    std::vector<Side> sides;  // away first
    CString previous;         // the previous result line, or empty
};

// False with the text in strError on a database failure; found false when
// the game does not exist.
bool ReadSheet(const CGameOfTheDayPrint& what, Sheet& sheet, bool& found, CString& strError) {
    found = false;
    return VkRunGuarded(strError, [&] {
        CQBGames games;
        CDatabase* db = games.GetDatabase();
        const int n = games.GetQBGameByID(what.gameID, "", "");
        if (n < 0) {
            strError = games.GetLastError();
            return false;
        }
        if (n == 0) return true;
        found = true;
        sheet.game = *games.GetAt(0);
        sheet.description = games.DescribeQBGame(&sheet.game);
        CPlayingAreas areas(db);
        sheet.area = areas.GetPlayingAreaDisplayName(sheet.game.GetPlayingAreaID());
        if (!GetStandingsColumnHeaders(sheet.game.GetQBSportID(db), sheet.columns)) {
            // A game whose sport cannot be read still gets its ranking column.
            sheet.columns.labels.RemoveAll();
            sheet.columns.labels.Add("Ranking");
            sheet.columns.count = 13;
        }
        CQBTeams teams(db);
        CQBColors colors(db);
        for (const bool home : {false, true}) {
            const long id = home ? sheet.game.GetHomeTeamID() : sheet.game.GetAwayTeamID();
            if (id <= 0 || teams.GetQBTeamByID(id, "", "") <= 0) continue;
            Sheet::Side side;
            side.team = *teams.GetAt(0);
            side.color = colors.GetColorName(side.team.GetQBColorID());
            side.seed = home ? sheet.game.GetHomeSeed() : sheet.game.GetAwaySeed();
            sheet.sides.push_back(side);
        }
        if (what.showPrevious && what.previousGameID > 0 && games.GetQBGameByID(what.previousGameID, "", "") > 0) {
            const CQBGame previous = *games.GetAt(0);
            const CQBGameDescription d = games.DescribeQBGame(&previous);
            // A game not played yet has no result to show, only its teams.
            const bool homeFirst = previous.GetHomeScore() >= previous.GetAwayScore();
            if (!previous.GetPlayed())
                sheet.previous = CString::Sprintf("Previous Result: %s vs %s, not played yet", d.homeTeam, d.awayTeam);
            else if (homeFirst)
                sheet.previous = CString::Sprintf("Previous Result: %s %d %s %d", d.homeTeam, previous.GetHomeScore(),
                                                  d.awayTeam, previous.GetAwayScore());
            else
                sheet.previous = CString::Sprintf("Previous Result: %s %d %s %d", d.awayTeam, previous.GetAwayScore(),
                                                  d.homeTeam, previous.GetHomeScore());
        }
        return true;
    });
}

} // namespace

CGameOfTheDayReport::Result CGameOfTheDayReport::Print(CReportRun& run, const CGameOfTheDayPrint& what) {
    Sheet sheet;
    bool found = false;
    CString error;
    if (!ReadSheet(what, sheet, found, error)) {
        run.AddFailure(error);
        return Result::ReadFailed;
    }
    if (!found) return Result::GameNotFound;
    if (!run.Open(kTemplate)) return Result::OpenFailed;

    IExcelWorkbook& book = run.Book();
    book.SelectSheet(kSheet);
    const CQBGameDescription& d = sheet.description;
    Text(book, what.header, kGameTitleColumn, 1, kCentre, 24, true);
    {
        // The match, centred in G; one longer than the columns either side
        // of G hold wraps at its words across the printed width, centred,
        // its row growing (a merged cell does not grow by itself).
        const CString match = CString::Sprintf("%s %s - %s vs. %s", d.leagueOrRound, d.sport, d.awayTeam, d.homeTeam);
        const double middle = TemplateColumns(kColumnCharacters) * (2 * kGameTitleColumn - 1);
        if (!FitName(match, middle, kMatchSize, kMatchSize).bWrap) {
            Text(book, match, kGameTitleColumn, 2, kCentre, kMatchSize, false);
        } else {
            const int span = StandingsSpan(sheet.columns);
            const double width = TemplateColumns(kColumnCharacters) * span;
            const CString from = GetCellName(1, 2), to = GetCellName(span, 2);
            Text(book, match, 1, 2, kCentre, kMatchSize, false);
            book.MergeCells(from, to, FALSE);
            book.SetWrapText(from, to, TRUE);
            book.SetRowHeight(from, std::min(409.0, WrappedRowHeight(WrappedLines(match, width, kMatchSize), kMatchSize)));
        }
    }
    Text(book, CString::Sprintf("%s %s", sheet.game.GetStartTime().Format("%I:%M %p"), sheet.area), kGameTitleColumn, 3,
         kCentre, 16, false);

    int row = 4;
    const bool playoff = sheet.game.GetPlayoff();
    WriteStandingsHeaderRow(book, sheet.columns, row++, playoff);
    for (const Sheet::Side& side : sheet.sides)
        WriteStandingsTeamRow(book, sheet.columns, row++, side.team, side.color, playoff, side.seed);
    WriteStandingsSeparatorRow(book, sheet.columns, row++);
    {
        // The comments wrap between words across the sheet's width, on as
        // many lines as they take (a merged cell does not grow by itself).
        const int span = StandingsSpan(sheet.columns);
        const CString from = GetCellName(kTextColumn, row), to = GetCellName(span, row);
        Text(book, what.comments, kTextColumn, row, kLeft, 14, true);
        book.MergeCells(from, to, FALSE);
        book.SetWrapText(from, to, TRUE);
        // About five characters of 14-point bold a column of nine.
        const int perLine = std::max(1, (span - kTextColumn + 1) * 5);
        const int lines = (what.comments.GetLength() + perLine - 1) / perLine;
        if (lines > 1) book.SetRowHeight(from, std::min(409.0, 18.0 * lines + 4));
        ++row;
    }
    if (!sheet.previous.IsEmpty()) Text(book, sheet.previous, kTextColumn, row, kLeft, 14, true);

    book.SetPrintArea("A1", GetCellName(StandingsSpan(sheet.columns), kLastRow), TRUE, 1, 1);
    run.Print(1, 1);
    run.SaveScratch("SaveTest.xls");
    run.Quit();
    return Result::Printed;
}
