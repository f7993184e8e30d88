/*
 * Writes the rows of a standings table into a worksheet: headings, teams and separators, all
 * filled to the width StandingsSpan gives. The heading and team rows walk the same labels in the
 * same order, a team name taking three merged columns and any other label one, so both must be
 * given the same columns for values to stand under their headings. FitName decides from estimated
 * character widths whether a name may shrink or must wrap, and ApplyNameFit sets that on the
 * cells. WrappedLines and WrappedRowHeight estimate the room a wrapped text takes.
 */
#include "client/core/reports/StandingsBlock.h"

#include "platform/ExcelWorkbook.h"
#include "data/QBTeams.h"
#include "dbcore/VkTable.h"

#include <algorithm>
#include <string>

namespace {

using namespace xl;

constexpr int kFontSize = kStandingsValueSize;
// The headings' size: the longest word of a heading ("Allowed", "Ranking")
// fits the template's column, so a heading wraps between words only.
constexpr int kHeadingFontSize = 11;
// The least width of the block, whatever the sport's columns.
constexpr int kLeastSpan = 13;

// Marks the one label three columns wide; the span and both row writers rely on it to agree.
bool IsTeamName(const CString& label) { return label == "Team Name"; }

void Font(IExcelWorkbook& book, const CString& from, const CString& to, int nSize = kFontSize) {
    book.SetFont(from, to, nSize, kAutomatic, FALSE, kNoUnderline, "Arial");
}

void LeftBorder(IExcelWorkbook& book, const CString& cell) {
    book.SetLeftBorder(cell, cell, kAutomatic, kContinuous, kThin);
}

// A template column of ten characters, in points, and the width of an
// average character of a name in Arial, in ems (on the wide side, so that
// a name taken to fit does).
constexpr double kColumnPoints = 56;
constexpr double kCharacterEms = 0.55;
constexpr int kLeastNameSize = kLeastStandingsNameSize;

} // namespace

CNameFit FitName(const CString& strName, double dColumns, int nSize, int nLeast) {
    // The characters that fit at the least size, which must be above 0. Three columns at size 8
    // hold 3 * 56 / (0.55 * 8), about 38.2, so 38 characters keep the full size and rely on
    // shrinking, while 39 wrap.
    const double fitsAtLeast = dColumns * kColumnPoints / (kCharacterEms * nLeast);
    if (strName.GetLength() <= fitsAtLeast) return {nSize, false};
    // A wrapped name takes the least size, but is never enlarged beyond nSize.
    return {std::min(nSize, nLeast), true};
}

// Ten characters give exactly 1 column, and 23 give 166 / 75, about 2.21.
double TemplateColumns(double dCharacters) {
    // A character is 7 pixels, a column has 5 more of margin; the template
    // column of ten characters is 75 pixels.
    return (dCharacters * 7 + 5) / 75;
}

int WrappedLines(const CString& strText, double dColumns, int nSize) {
    // At least one character a line, or the loop over a long word would not end in a very narrow
    // column.
    const int perLine = std::max(1, static_cast<int>(dColumns * kColumnPoints / (kCharacterEms * nSize)));
    const std::string text = strText.str();
    int lines = 0, used = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Without a further space the word runs to the end of the text, and the next start lies
        // past it, which ends the loop. Repeated spaces give empty words and are skipped.
        const size_t end = std::min(text.find(' ', at), text.size());
        int word = static_cast<int>(end - at);
        at = end + 1;
        if (word == 0) continue;
        if (used > 0 && used + 1 + word <= perLine) {
            used += 1 + word;
            continue;
        }
        // A new line, and as many more as a long word fills.
        ++lines;
        // With 10 characters a line, a word of 12 fills one line and leaves 2 on the next, where a
        // word of 7 still fits: 2 + 1 + 7 = 10.
        while (word > perLine) {
            word -= perLine;
            ++lines;
        }
        used = word;
    }
    // An empty text still takes one line.
    return std::max(lines, 1);
}

// Two lines at size 10 need 2 * 12 + 1.5 = 25.5 points.
double WrappedRowHeight(int nLines, int nSize) { return nLines * 1.2 * nSize + 1.5; }

void ApplyNameFit(IExcelWorkbook& book, const CString& strFrom, const CString& strTo, const CNameFit& fit) {
    // A wrapped text does not shrink as well (a template may have set it).
    book.SetShrinkToFit(strFrom, strTo, fit.bWrap ? FALSE : TRUE);
    if (fit.bWrap) book.SetWrapText(strFrom, strTo, TRUE);
}

int StandingsSpan(const CStandingsColumns& columns) {
    int span = 0;
    for (int i = 0; i < columns.labels.GetSize(); ++i) span += IsTeamName(columns.labels.GetAt(i)) ? 3 : 1;
    // Eight labels with a team name among them span 7 + 3 = 10 columns, which the least width
    // raises to 13.
    return std::max({span, columns.count, kLeastSpan});
}

void WriteStandingsHeaderRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow, bool bPlayoff) {
    const CString first = GetCellName(1, nRow);
    const CString last = GetCellName(StandingsSpan(columns), nRow);
    // Centres the whole row first; the team name's cells are set to the left afterwards, so this
    // must come before the loop.
    book.SetAlignment(first, last, kCentre, kBottom);
    Font(book, first, last, kHeadingFontSize);
    book.SetFill(first, last, kGrey, kSolid, kAutomatic);
    book.SetBorder(first, last, kAutomatic, kContinuous, kThin);
    book.SetRowHeight(first, kStandingsHeaderRowPoints);
    book.SetWrapText(first, last, TRUE);
    int column = 1;
    for (int i = 0; i < columns.labels.GetSize(); ++i) {
        const CString label = columns.labels.GetAt(i);
        const CString cell = GetCellName(column, nRow);
        if (IsTeamName(label)) {
            const CString end = GetCellName(column + 2, nRow);
            book.SetCellValue(label, cell, FALSE);
            book.MergeCells(cell, end, FALSE);
            book.SetAlignment(cell, end, kLeft, kBottom);
            column += 3;
            continue;
        }
        if (label == "Ranking") LeftBorder(book, cell);
        // In a playoff this column holds seeds; WriteStandingsTeamRow replaces the value under the
        // same condition.
        book.SetCellValue(bPlayoff && label == "Team #" ? CString("Seed #") : StandingsHeadingCell(label), cell, FALSE);
        ++column;
    }
}

void WriteStandingsTeamRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow, const CQBTeam& team,
                           const CString& strColorName, bool bPlayoff, const CString& strSeed) {
    book.SetFill(GetCellName(1, nRow), GetCellName(StandingsSpan(columns), nRow), kGrey, kSolid, kAutomatic);
    int column = 1;
    for (int i = 0; i < columns.labels.GetSize(); ++i) {
        const CString label = columns.labels.GetAt(i);
        const CString cell = GetCellName(column, nRow);
        const CString value =
            bPlayoff && label == "Team #" ? strSeed : StandingsValueCell(label, team, strColorName);
        if (IsStandingsNameLabel(label)) book.SetCellText(value, cell);
        else book.SetCellValue(value, cell, FALSE);
        if (IsTeamName(label)) {
            const CString end = GetCellName(column + 2, nRow);
            book.MergeCells(cell, end, FALSE);
            // The 3 is the width of the merged cells, in template columns.
            const CNameFit fit = FitName(value, 3, kFontSize, kLeastNameSize);
            ApplyNameFit(book, cell, end, fit);
            book.SetAlignment(cell, end, kLeft, kBottom);
            Font(book, cell, end, fit.nSize);
            column += 3;
            continue;
        }
        if (label == "Ranking") LeftBorder(book, cell);
        if (label == "S.R." || label == "%" || label == "Rating Score") book.SetNumberFormat(cell, cell, "0.00");
        // Only a color name is measured, against its single column. The other values keep the full
        // size, and their shrink and wrap settings are left alone.
        const CNameFit fit = label == "Color" ? FitName(value, 1, kFontSize, kLeastNameSize) : CNameFit{kFontSize, false};
        Font(book, cell, cell, fit.nSize);
        book.SetAlignment(cell, cell, kCentre, kBottom);
        if (label == "Color") ApplyNameFit(book, cell, cell, fit);
        ++column;
    }
}

void WriteStandingsSeparatorRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow) {
    book.SetFill(GetCellName(1, nRow), GetCellName(StandingsSpan(columns), nRow), kDarkGrey, kSolid, kAutomatic);
}
