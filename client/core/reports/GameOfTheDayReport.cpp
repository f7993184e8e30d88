#include "client/core/reports/GameOfTheDayReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dbcore/VkTable.h"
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
// The comments and the previous result: their size, bold, and the share of
// a line's width their wrapping is reckoned on (bold letters are wider
// than the average FitName reckons).
constexpr int kTextSize = 14;
constexpr double kBoldShare = 0.85;
// The highest row a sheet takes, in points.
constexpr double kMostRowPoints = 409;
// The sizes of the title, the match and the time lines.
constexpr int kTitleSize = 24;
constexpr int kLineSize = 16;
// The page the sheet is fitted to (the template's: Letter across, half an
// inch of margin, 0.6 inch below and the footer above it), in points; the
// height of a row that nothing is written in; the least size a text of
// the sheet is written at (a standings name fitted to its cell), and the
// least size any may print at once the sheet is fitted to its page.
constexpr double kPageWidthPoints = (11 - 0.5 - 0.5) * 72;
constexpr double kPageHeightPoints = (8.5 - 0.5 - 0.6 - 0.3) * 72;
constexpr double kEmptyRowPoints = 13;
constexpr double kLeastWrittenSize = kLeastStandingsNameSize;
constexpr double kLeastPrintedSize = 9;

void Text(IExcelWorkbook& book, const CString& value, int nColumn, int nRow, int nHorizontal, int nSize, bool bBold) {
    const CString cell = GetCellName(nColumn, nRow);
    book.SetAlignment(cell, cell, nHorizontal, kBottom);
    book.SetFont(cell, cell, nSize, kAutomatic, bBold ? TRUE : FALSE, kNoUnderline, "Arial");
    // Names, comments and counts alike, as they stand.
    book.SetCellText(value, cell);
}

// A text as the sheet prints it in a cell dColumns template columns wide:
// each line the user typed (a line break counts) wrapped at its words, on
// no more than nMostLines lines; a text that takes more is cut after what
// fits, its last line ending in "…", so that what prints is its start, in
// order.
struct FittedText {
    CString text;
    int lines = 1;
};
FittedText FitLines(CString strText, double dColumns, int nMostLines) {
    strText.Replace("\r\n", "\n");
    strText.Replace("\r", "\n");
    std::vector<CString> paragraphs;
    for (int from = 0;;) {
        const int end = strText.Find('\n', from);
        paragraphs.push_back(end < 0 ? strText.Mid(from) : strText.Mid(from, end - from));
        if (end < 0) break;
        from = end + 1;
    }
    const auto linesOf = [&](const CString& p) { return WrappedLines(p, dColumns, kTextSize); };
    std::vector<CString> kept;
    std::vector<int> keptLines;
    int used = 0;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const int lines = linesOf(paragraphs[i]);
        if (used + lines <= nMostLines) {
            kept.push_back(paragraphs[i]);
            keptLines.push_back(lines);
            used += lines;
            continue;
        }
        // The lines left take the start of this paragraph and "…"; with
        // none left, the last paragraph kept ends in it.
        CString cut = paragraphs[i];
        int room = nMostLines - used;
        if (room == 0 && !kept.empty()) {
            cut = kept.back();
            room = keptLines.back();
            used -= room;
            kept.pop_back();
            keptLines.pop_back();
        }
        int fits = 0;
        for (int low = 0, high = VkCharacterCount(cut); low <= high;) {
            const int middle = (low + high) / 2;
            if (linesOf(FirstCharacters(cut, middle) + "\xE2\x80\xA6") <= std::max(room, 1)) {
                fits = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        CString start = FirstCharacters(cut, fits);
        start.TrimRight();
        kept.push_back(start + "\xE2\x80\xA6");
        used += std::max(room, 1);
        break;
    }
    FittedText fitted;
    for (size_t i = 0; i < kept.size(); ++i) fitted.text += (i ? "\n" : "") + kept[i];
    fitted.lines = std::max(used, 1);
    return fitted;
}

// The template columns a text from kTextColumn to nSpan wraps on.
double TextColumns(int nSpan) {
    return TemplateColumns(kColumnCharacters) * (nSpan - kTextColumn + 1) * kBoldShare;
}

// The lines of the text's size that an area dPoints high holds (one at
// least).
int LinesIn(double dPoints) {
    const double line = WrappedRowHeight(1, kTextSize) - WrappedRowHeight(0, kTextSize);
    return std::max(1, static_cast<int>((dPoints - WrappedRowHeight(0, kTextSize)) / line));
}

// Writes the text across columns kTextColumn to nSpan from nRow on, bold,
// from the top of its area, wrapped at its words: on one row as high as
// its lines, or merged over as many rows as it takes at the highest row,
// but no further than nLastRow, and no higher than dMostPoints with the
// rows left below it (what passes is cut); an area that with the rows left
// below it would be higher takes the rows to nLastRow. The row after it.
int WriteTextArea(IExcelWorkbook& book, const CString& strText, int nRow, int nLastRow, int nSpan,
                  double dMostPoints = std::numeric_limits<double>::max()) {
    const int mostRows = std::max(1, nLastRow - nRow + 1);
    const FittedText fitted =
        FitLines(strText, TextColumns(nSpan), LinesIn(std::min(mostRows * kMostRowPoints, dMostPoints)));
    const double height = WrappedRowHeight(fitted.lines, kTextSize);
    int rows = std::min(mostRows, static_cast<int>(std::ceil(height / kMostRowPoints)));
    if (height + (mostRows - rows) * kEmptyRowPoints > dMostPoints) rows = mostRows;
    const CString from = GetCellName(kTextColumn, nRow), to = GetCellName(nSpan, nRow + rows - 1);
    Text(book, fitted.text, kTextColumn, nRow, kLeft, kTextSize, true);
    book.MergeCells(from, to, FALSE);
    book.SetWrapText(from, to, TRUE);
    book.SetAlignment(from, to, kLeft, kTop);
    for (int r = nRow; r < nRow + rows; ++r) book.SetRowHeight(GetCellName(kTextColumn, r), height / rows);
    return nRow + rows;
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

// The height in points of a standings team row: its values' line, or the
// lines of a name wrapped in its cell.
double TeamRowPoints(const CStandingsColumns& columns, const CQBTeam& team, const CString& strColorName) {
    double points = WrappedRowHeight(1, kStandingsValueSize);
    for (int i = 0; i < columns.labels.GetSize(); ++i) {
        const CString label = columns.labels.GetAt(i);
        if (label != "Team Name" && label != "Color") continue;
        const double cells = label == "Team Name" ? 3 : 1;
        const CString value = StandingsValueCell(label, team, strColorName);
        const CNameFit fit = FitName(value, cells, kStandingsValueSize, kLeastStandingsNameSize);
        if (fit.bWrap) points = std::max(points, WrappedRowHeight(WrappedLines(value, cells, fit.nSize), fit.nSize));
    }
    return points;
}

// The height rows 1 to 20 may take together so that, fitted to its page,
// no text of the sheet prints below the least printed size (or, when the
// standings are too wide for that, no smaller than their width makes it).
double SheetPointsToFit(int nSpan) {
    const double width = nSpan * (kColumnCharacters * 7 + 5) * 0.75;
    return kPageHeightPoints / std::min(kLeastPrintedSize / kLeastWrittenSize, kPageWidthPoints / width);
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
    Text(book, what.header, kGameTitleColumn, 1, kCentre, kTitleSize, true);
    const int span = StandingsSpan(sheet.columns);
    // The rows above the comments, in points.
    double above = WrappedRowHeight(1, kTitleSize) + 2 * WrappedRowHeight(1, kLineSize);
    {
        // The match, centred in G; one longer than the columns either side
        // of G hold wraps at its words across the printed width, centred,
        // its row growing (a merged cell does not grow by itself).
        const CString match = CString::Sprintf("%s %s - %s vs. %s", d.leagueOrRound, d.sport, d.awayTeam, d.homeTeam);
        const double middle = TemplateColumns(kColumnCharacters) * (2 * kGameTitleColumn - 1);
        if (!FitName(match, middle, kMatchSize, kMatchSize).bWrap) {
            Text(book, match, kGameTitleColumn, 2, kCentre, kMatchSize, false);
        } else {
            const double width = TemplateColumns(kColumnCharacters) * span;
            const CString from = GetCellName(1, 2), to = GetCellName(span, 2);
            Text(book, match, 1, 2, kCentre, kMatchSize, false);
            book.MergeCells(from, to, FALSE);
            book.SetWrapText(from, to, TRUE);
            const double height =
                std::min(kMostRowPoints, WrappedRowHeight(WrappedLines(match, width, kMatchSize), kMatchSize));
            book.SetRowHeight(from, height);
            above += height - WrappedRowHeight(1, kLineSize);
        }
    }
    Text(book, CString::Sprintf("%s %s", sheet.game.GetStartTime().Format("%I:%M %p"), sheet.area), kGameTitleColumn, 3,
         kCentre, kLineSize, false);

    int row = 4;
    const bool playoff = sheet.game.GetPlayoff();
    WriteStandingsHeaderRow(book, sheet.columns, row++, playoff);
    above += kStandingsHeaderRowPoints;
    for (const Sheet::Side& side : sheet.sides) {
        WriteStandingsTeamRow(book, sheet.columns, row++, side.team, side.color, playoff, side.seed);
        above += TeamRowPoints(sheet.columns, side.team, side.color);
    }
    WriteStandingsSeparatorRow(book, sheet.columns, row++);
    above += kEmptyRowPoints;
    {
        // The comments from the top of their area, on as many lines as they
        // take, above the previous result; both within the printed rows,
        // and the comments only on the lines that let the sheet fit its
        // page at a size to read.
        const double previous =
            sheet.previous.IsEmpty()
                ? 0
                : WrappedRowHeight(FitLines(sheet.previous, TextColumns(span), LinesIn(kMostRowPoints)).lines, kTextSize);
        row = WriteTextArea(book, what.comments, row, kLastRow - (sheet.previous.IsEmpty() ? 0 : 1), span,
                            SheetPointsToFit(span) - above - previous);
        if (!sheet.previous.IsEmpty()) WriteTextArea(book, sheet.previous, row, kLastRow, span);
    }

    book.SetPrintArea("A1", GetCellName(span, kLastRow), TRUE, 1, 1);
    run.Print(1, 1);
    run.SaveScratch("SaveTest.xls");
    run.Quit();
    return Result::Printed;
}
