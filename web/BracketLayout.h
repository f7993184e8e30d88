// The layout of a playoff bracket on its web page: every game of the
// bracket takes a fixed pattern of cells of one table (the top team's row,
// a label row with the game's number, date, time and place, and the bottom
// team's row, joined by a shaded column). The layouts fill two grids of the
// same size, the cell texts (HTML fragments, every text from the database
// escaped) and the cell shades (colours), and list the round names of the
// header row; the bracket pages (BracketPages.cpp) turn them into HTML.
//
// The layouts are pure: they read the bracket's games, team names and area
// abbreviations through a CBracketGameSource (BracketGames.h); the size,
// round titles, game numbers and the champion follow the rules every view
// of a bracket shares (BracketRules.h).
//
// Two layouts:
//   main         a single-elimination bracket, or the winners half of a
//                double-elimination bracket (with its two championship
//                games and the champion);
//   losers side  the losers half of a double-elimination bracket.
#pragma once

#include <vector>

#include "data/BracketGames.h"
#include "data/BracketRules.h"
#include "platform/CString.h"
#include "platform/Containers.h"
#include "data/QBBrackets.h"

// The largest bracket drawn: more teams than this is bad data (the bracket
// editor and the printed brackets stop there too), and would make grids of
// millions of cells.
constexpr int kMaxBracketTeams = 256;

// The colours of the cells (the page settings' bracket colours).
struct CBracketColors {
    CString font;      // seeds, team names, scores, the champion
    CString mainFont;  // game labels, date lines, "Loser Champion", "Advances to Championship"
    CString shadow;    // shaded cells
};

// The grids of one bracket page.
class CBracketLayout {
public:
    CBracketLayout() = default;
    CBracketLayout(int nRows, int nColumns);

    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    // Empty outside the grid.
    CString GetText(int nRow, int nColumn) const;
    CString GetShade(int nRow, int nColumn) const;
    // Writes outside the grid are ignored.
    void SetText(int nRow, int nColumn, const CString& strText);
    void SetShade(int nRow, int nColumn, const CString& strColor);

    // The header row's names, left to right, and the columns each spans:
    // together as many as the grid has.
    CStringArray roundNames;
    std::vector<int> roundSpans;
    // Main layout: the second championship game is shown as removed.
    bool removed = false;

private:
    bool Inside(int nRow, int nColumn) const {
        return nRow >= 0 && nRow < m_nRows && nColumn >= 0 && nColumn < m_nColumns;
    }
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CString> m_text;
    std::vector<CString> m_shade;
};

// The main layout of a bracket row (single elimination, or the winners half
// of a double-elimination bracket). A bracket of more than kMaxBracketTeams
// teams gives an empty layout (0 rows and columns, no round names).
CBracketLayout LayOutMainBracket(const CQBBracket& bracket, CBracketGameSource& games,
                                 const CBracketColors& colors);
// The losers-side layout of the losers half of a double-elimination bracket.
CBracketLayout LayOutLosersSideBracket(const CQBBracket& bracket, CBracketGameSource& games,
                                       const CBracketColors& colors);
