// The layout of a playoff bracket on its web page: every game of the
// bracket takes a fixed pattern of cells of one table (the top team's row,
// a label row with the game's number, date, time and place, and the bottom
// team's row, joined by a shaded column). The layouts fill two grids of the
// same size, the cell texts (HTML fragments, every text from the database
// escaped) and the cell shades (colours), and list the round names of the
// header row; the bracket pages (BracketPages.cpp) turn them into HTML.
//
// The layouts are pure: they read the bracket's games, team names and area
// abbreviations through a CBracketGameSource, which the pages fill from the
// database (CBracketDatabaseGames) and the tests from rows of their own
// (CBracketGameList).
//
// Two layouts:
//   main         a single-elimination bracket, or the winners half of a
//                double-elimination bracket (with its two championship
//                games and the champion);
//   losers side  the losers half of a double-elimination bracket.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CString.h"
#include "Containers.h"
#include "QBBrackets.h"
#include "QBGames.h"

class CDatabase;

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

// What a layout reads of a bracket.
class CBracketGameSource {
public:
    virtual ~CBracketGameSource() = default;
    // The bracket's playoff game with the label ("G5"); null when there is
    // none. Valid while the source lives.
    virtual const CQBGame* FindGame(const CString& strLabel) = 0;
    // The team's name (a team id above 0); empty when there is no such team.
    virtual CString TeamName(long lTeamID) = 0;
    // The abbreviation of the playing area; empty when there is none.
    virtual CString AreaAbbreviation(long lPlayingAreaID) = 0;
};

// A source over rows held in memory: the first game added with a label is
// the one found.
class CBracketGameList : public CBracketGameSource {
public:
    void AddGame(const CQBGame& game);
    void SetTeamName(long lTeamID, const CString& strName) { m_teams[lTeamID] = strName; }
    void SetAreaAbbreviation(long lAreaID, const CString& strAbbreviation) { m_areas[lAreaID] = strAbbreviation; }

    const CQBGame* FindGame(const CString& strLabel) override;
    CString TeamName(long lTeamID) override;
    CString AreaAbbreviation(long lPlayingAreaID) override;

private:
    std::vector<std::unique_ptr<CQBGame>> m_games;
    std::map<CString, const CQBGame*> m_byLabel;
    std::map<long, CString> m_teams;
    std::map<long, CString> m_areas;
};

// A source that reads one bracket's games from the database on a borrowed
// connection: the bracket's playoff games once, each team name and area
// abbreviation once. Failed() tells whether a query failed (the layout then
// shows what could be read; the page reports the failure).
class CBracketDatabaseGames : public CBracketGameSource {
public:
    CBracketDatabaseGames(CDatabase* pDatabase, long lQBBracketID);

    const CQBGame* FindGame(const CString& strLabel) override;
    CString TeamName(long lTeamID) override;
    CString AreaAbbreviation(long lPlayingAreaID) override;

    bool Failed() const { return !m_strError.IsEmpty(); }
    CString GetError() const { return m_strError; }

private:
    CDatabase* m_pDatabase;
    CBracketGameList m_list;
    std::map<long, CString> m_teams;
    std::map<long, CString> m_areas;
    CString m_strError;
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

// k, the number of rounds of a bracket of that many teams: the smallest
// k >= 1 with 2^k >= nTeams (1 or 2 teams give 1, 3 or 4 give 2, 5 to 8
// give 3). Only for nTeams up to kMaxBracketTeams.
int BracketRounds(int nTeams);

// The main layout of a bracket row (single elimination, or the winners half
// of a double-elimination bracket). A bracket of more than kMaxBracketTeams
// teams gives an empty layout (0 rows and columns, no round names).
CBracketLayout LayOutMainBracket(const CQBBracket& bracket, CBracketGameSource& games,
                                 const CBracketColors& colors);
// The losers-side layout of the losers half of a double-elimination bracket.
CBracketLayout LayOutLosersSideBracket(const CQBBracket& bracket, CBracketGameSource& games,
                                       const CBracketColors& colors);
