// Drawing a playoff bracket into a CBracketGrid: the main side (a single-
// elimination bracket or the winners side of a double-elimination one) and
// the losers side, each new (just seeded: place holders, the seeded teams'
// names, byes removed) or stored (the stored games looked up by label), and
// the first round seeded from the seed templates. The functions read the
// stored games through a CBracketGameSource and never write the database;
// CBracketOpen opens a stored bracket for the window. The window shows the
// grid, the save reads it back.
#pragma once

#include <vector>

#include "data/BracketGames.h"
#include "client/core/brackets/BracketGrid.h"
#include "client/core/brackets/BracketSeedTemplates.h"
#include "data/QBBrackets.h"

// The largest bracket the window draws and the seed templates cover.
constexpr int kMaxDrawnBracketTeams = 64;
// The smallest double-elimination bracket (its losers side needs a round).
constexpr int kMinDoubleEliminationTeams = 4;
// The forms of the date and the time in an information cell.
constexpr const char* kBracketDateFormat = "%m/%d/%Y";
constexpr const char* kBracketTimeFormat = "%I:%M %p";

// Why a bracket of that many teams cannot be drawn; empty when it can. The
// seeding refuses such a bracket with this text before anything is drawn.
CString BracketSizeError(int nTeams, bool bDoubleElimination);

// What the drawing starts from.
struct CBracketDrawRequest {
    // The bracket row: its id, number of teams, kind and abbreviation.
    CQBBracket bracket;
    // True: a stored bracket, whose games are looked up by label; false: a
    // new bracket (just seeded, or a losers side without games yet).
    bool existing = false;
    // The seeded teams' names in seed order; a new main side shows them in
    // its first round (the save finds each team by its name).
    std::vector<CString> seedNames;
};

// The drawing: the grid, and the template tokens it was seeded with.
struct CBracketDrawing {
    CBracketGrid grid;
    bool losersSide = false;
    bool doubleElimination = false;
    // The seed template tokens of the first round (of the last section read).
    std::vector<CString> seedTokens;
    // The game numbers of the losers-side round drawn last.
    std::vector<CString> gameNumbers;
};

// Draws the bracket of the request: the losers side when the row is a
// losers side, else the main side. A null source draws the stored games as
// not found. False, with the message of BracketSizeError and an empty
// drawing, when the size is refused.
bool DrawBracket(const CBracketDrawRequest& request, CBracketGameSource* pGames,
                 const CBracketSeedTemplates& templates, CBracketDrawing& drawing, CString& strError);

// A stored bracket drawn from its games in the database (read once on the
// connection). False with the message when the size is refused, or when a
// query failed: the drawing then shows what could be read.
bool DrawStoredBracket(CDatabase* pDatabase, const CQBBracket& bracket, const CBracketSeedTemplates& templates,
                       CBracketDrawing& drawing, CString& strError);

// The frames of every game of a drawing, block by block left to right and
// top to bottom within a block: a game is a row that holds a game id.
std::vector<CBracketFrame> BracketGameFrames(const CBracketDrawing& drawing);
// The frame of the game whose information cell was clicked (row, column):
// the block of the column, its distance and, in the championship blocks of
// a winners side, the spacer offset.
CBracketFrame BracketFrameAt(const CBracketDrawing& drawing, int nRow, int nColumn);

// ---- opening a stored bracket for the window: its row, whether its games
// are read from the database (a losers side whose games were never saved is
// laid out anew), and its drawing. The reads run on one connection and
// write nothing; what cannot be read is told through the notice layer, as
// the save tells its failures.

// What the window shows of an opened bracket.
struct CStoredBracket {
    CQBBracket bracket;
    // True: the drawing shows the stored games; false: a new layout.
    bool existing = false;
    CBracketDrawing drawing;
};

class CBracketOpen {
public:
    // The connection the reads run on; null opens one of its own.
    explicit CBracketOpen(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // Reads the bracket with the id (bExisting: draw its stored games) and
    // draws it with the templates. False, with the reason told, when the
    // bracket is gone, cannot be read or cannot be drawn. A read that fails
    // part way is told too, and the drawing shows what could be read (true
    // while there is something to show).
    bool Open(long lBracketID, bool bExisting, const CBracketSeedTemplates& templates, CStoredBracket& stored);

    static constexpr const char* kMissingText = "Bracket no longer exist. Abort edit.";

private:
    CDatabase* m_pDatabase;
};

// ---- what the window's game editor reads and writes

// The text of an information cell from its three parts, separated by three
// blanks.
CString BracketInfoText(const CString& strDate, const CString& strTime, const CString& strArea);
// The parts of an information text: the date before the first separator,
// the time up to the next, the area after it. False (the parts emptied)
// when the text does not hold both separators.
bool SplitBracketInfoText(const CString& strText, CString& strDate, CString& strTime, CString& strArea);
// True when a slot's text names where its team comes from (the winner or
// loser of a game, a game of another bracket, a double bye, and for the
// bottom slot the champion of another bracket): the editor offers no team
// for such a slot.
bool IsBracketPlaceHolder(const CString& strText, bool bBottomSlot);
// The selected game's team slot gets a team: its name in the name column
// and its id as the slot row's team id; the row is marked as set by the
// user, so that the save places the game's sides again by their seeds.
void SetBracketTeam(CBracketGrid& grid, const CBracketFrame& frame, bool bTop, const CString& strName, long lTeamID);
// The selected game's information cell gets the text.
void SetBracketInformation(CBracketGrid& grid, const CBracketFrame& frame, const CString& strText);

