// The standings of a game's teams as the printed schedules show them under
// a game: a header row with the sport's column labels and one row per
// team, "Team Name" over three merged columns and "Ranking" last behind a
// left border, then a dark separator row. The daily schedule and the game
// of the day print the same block.
#pragma once

#include "platform/CString.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/StandingsColumns.h"

class IExcelWorkbook;
class CQBTeam;

// How a name is fitted into a cell of dColumns template columns (ten
// characters wide) at nSize points: a name that fits there, or would at no
// less than nLeast points, keeps nSize and shrinks to fit; a longer one
// prints at nLeast points and wraps at a word, its row growing, rather than
// shrinking past reading.
struct CNameFit {
    int nSize;
    bool bWrap;
};
CNameFit FitName(const CString& strName, double dColumns, int nSize, int nLeast);
// The template columns (ten characters wide) that a sheet column of
// dCharacters characters makes.
double TemplateColumns(double dCharacters);
// The lines a text takes wrapped at its words across dColumns template
// columns at nSize points, reckoned as FitName reckons widths (a word
// longer than a line breaks within itself).
int WrappedLines(const CString& strText, double dColumns, int nSize);
// The height in points of a row that holds nLines lines at nSize points.
double WrappedRowHeight(int nLines, int nSize);
// The size of a team row's values, the least size a name of a team row is
// fitted to its cell at, and the height of the heading row, in points.
inline constexpr int kStandingsValueSize = 14;
inline constexpr int kLeastStandingsNameSize = 10;
inline constexpr double kStandingsHeaderRowPoints = 39;
// The least size a name prints at where it is cut to fit its cell.
inline constexpr int kLeastPrintedNameSize = 7;
// CutNameToFit (desktop/core/ReportRun.h) cuts a name to its cell.
// Sets the fit's wrap or shrink on the range.
void ApplyNameFit(IExcelWorkbook& book, const CString& strFrom, const CString& strTo, const CNameFit& fit);

// The sheet columns the labels take: one each, three for "Team Name"; never
// fewer than the columns' count (13 at least), so the fills, borders and
// the print area cover every value.
int StandingsSpan(const CStandingsColumns& columns);

// The header row: the labels from column 1 ("Seed #" for "Team #" in a
// playoff game, nothing for a "Blank" spacer), grey, bordered below, 39
// points high, wrapped.
void WriteStandingsHeaderRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow, bool bPlayoff);

// A team's row: its values under the labels (StandingsValueCell), grey.
// strSeed, when the game is a playoff game, stands under "Team #" in place
// of the team number.
void WriteStandingsTeamRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow, const CQBTeam& team,
                           const CString& strColorName, bool bPlayoff, const CString& strSeed);

// The dark separator row after a game's teams.
void WriteStandingsSeparatorRow(IExcelWorkbook& book, const CStandingsColumns& columns, int nRow);
