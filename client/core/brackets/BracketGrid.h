// The bracket window's drawing as data: a grid of cells (text, back colour,
// text colour) under columns that carry a group caption (the round's
// title), a caption, a text limit, a width and a hidden flag. The drawing
// functions (BracketDrawing.h) fill it, the window paints it and edits it
// through the same operations, and the save reads it back. Cells are
// addressed by row and column from 0; a read outside the grid gives an
// empty cell and a write outside it is dropped, so a template that names a
// slot the grid does not have changes nothing.
//
// Every round takes a block of five columns, the layout the window and the
// save rely on (c is the block's first working column):
//   c, c + 1  hidden, without text (the round's margin)
//   c + 2  the seed on a team row, the label "G<n>" on the information row
//   c + 3  the team's name or place holder; the game's date, time and area
//   c + 4  the score on a team row; the connector
// The two championship blocks of a double-elimination winners side have a
// spacer column in front; the last column shows the champion.
//
// The ids are typed fields of the block's rows, never cell text: the game's
// id on its information row, the team's id on a team row, both kept at the
// block's first working column c (they move with their block when a column
// is removed). The window shows only the cells' texts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"

// A colour as 0xRRGGBB; kBracketNoFill is a cell without a back colour.
using BracketColor = std::uint32_t;
constexpr BracketColor BracketRGB(int r, int g, int b) {
    return (static_cast<BracketColor>(r) << 16) | (static_cast<BracketColor>(g) << 8) | static_cast<BracketColor>(b);
}
constexpr BracketColor kBracketNoFill = 0xFF000000u;
// Bars and connectors of the games.
constexpr BracketColor kBracketGameColor = BracketRGB(50, 200, 255);
// The information cell of a game that may still be edited.
constexpr BracketColor kBracketInfoColor = BracketRGB(255, 255, 240);
// The selected game.
constexpr BracketColor kBracketSelectedColor = BracketRGB(255, 0, 0);
// Cells of games the seeding removed, and the text of the distance row.
constexpr BracketColor kBracketWhite = BracketRGB(255, 255, 255);
constexpr BracketColor kBracketBlack = BracketRGB(0, 0, 0);

constexpr int kBracketColumnsPerRound = 5;
// The caption of the team-name column of a block.
constexpr const char* kBracketInfoCaption = "Date   Time   Area";
// The separator of date, time and area in an information cell.
constexpr const char* kBracketInfoSeparator = "   ";

struct CBracketColumn {
    CString group;    // the round's title; empty for the champion column
    CString caption;
    int textLimit = 80;
    int width = 0;
    bool hidden = false;
};

// The game id of a row that holds no game, and of a game not yet stored.
constexpr long kBracketNoGame = 0;
constexpr long kBracketUnsavedGame = -1;
// The team id of a slot without a team, and of a name that is no listed
// team.
constexpr long kBracketNoTeam = 0;
constexpr long kBracketUnlistedTeam = -1;

struct CBracketCell {
    CString text;
    BracketColor back = kBracketNoFill;
    BracketColor textColor = kBracketBlack;
    // The ids of the block's row (only at a block's first working column).
    long gameID = kBracketNoGame;
    long teamID = kBracketNoTeam;
    // The user set the team row's team in the game panel.
    bool teamSet = false;
};

// The frame of one game: what the click handling selects and the frame
// painter paints.
struct CBracketFrame {
    int column = -1;     // first column of the block (the spacer of a championship block)
    int offset = 0;      // 1 in a championship block: the working columns start one further right
    int infoRow = -1;    // the information row
    int distance = -1;   // rows from the information row to each team row
    bool championship = false;

    bool IsValid() const { return column >= 0 && infoRow >= 0 && distance >= 0; }
    int WorkColumn() const { return column + offset; }
    int TopRow() const { return infoRow - distance; }
    int BottomRow() const { return infoRow + distance; }
};

class CBracketGrid {
public:
    int GetRowCount() const { return static_cast<int>(m_cells.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

    // One column at the end, with the settings of a bracket column; the new
    // column's index.
    int AddColumn(const CString& strGroup, const CString& strCaption, int nTextLimit, int nWidth, bool bHidden);
    // Removes a column; the columns right of it move one to the left.
    void RemoveColumn(int nColumn);
    const CBracketColumn& GetColumn(int nColumn) const;
    void SetColumnHidden(int nColumn, bool bHidden);
    // One empty row at the end.
    void AddRow();

    bool Inside(int nRow, int nColumn) const {
        return nRow >= 0 && nRow < GetRowCount() && nColumn >= 0 && nColumn < GetColumnCount();
    }
    CString GetText(int nRow, int nColumn) const { return Cell(nRow, nColumn).text; }
    // The text's whole number, read as the C library reads one (blanks
    // skipped, digits up to the first other character, 0 without any).
    long GetNumber(int nRow, int nColumn) const;
    BracketColor GetBack(int nRow, int nColumn) const { return Cell(nRow, nColumn).back; }
    BracketColor GetTextColor(int nRow, int nColumn) const { return Cell(nRow, nColumn).textColor; }
    void SetText(int nRow, int nColumn, const CString& strText);
    void SetBack(int nRow, int nColumn, BracketColor color);
    void SetTextColor(int nRow, int nColumn, BracketColor color);
    const CBracketCell& Cell(int nRow, int nColumn) const;

    // The ids of a block's row, nColumn the block's first working column
    // (CBracketFrame::WorkColumn()): the game of an information row
    // (kBracketNoGame on a row without one) and the team of a team row.
    long GetGameID(int nRow, int nColumn) const { return Cell(nRow, nColumn).gameID; }
    bool HoldsGame(int nRow, int nColumn) const { return GetGameID(nRow, nColumn) != kBracketNoGame; }
    void SetGameID(int nRow, int nColumn, long lGameID);
    long GetTeamID(int nRow, int nColumn) const { return Cell(nRow, nColumn).teamID; }
    void SetTeamID(int nRow, int nColumn, long lTeamID);
    // Whether the user set the team row's team in the game panel (a stored
    // game keeps its sides as stored otherwise).
    bool IsTeamSet(int nRow, int nColumn) const { return Cell(nRow, nColumn).teamSet; }
    void SetTeamSet(int nRow, int nColumn, bool bSet);
    // The cell loses its text, its ids and its mark of a team set (colours
    // stay).
    void ClearCell(int nRow, int nColumn);

    // Paints the frame of a game: the top team row from the working column
    // + 1 to + 4 (and the spacer of a championship block), the bottom team
    // row the same four, every row between them the connector. Nothing for
    // a frame with a negative distance.
    void PaintFrame(const CBracketFrame& frame, BracketColor color);

private:
    std::vector<CBracketColumn> m_columns;
    std::vector<std::vector<CBracketCell>> m_cells;
};

// The whole number at the start of a text as the C library reads it:
// leading blanks skipped, an optional sign, digits up to the first other
// character; 0 without digits. Never overflows (clamped).
long BracketNumber(const CString& strText);
