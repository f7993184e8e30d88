// Saving a bracket window's drawing: the bracket row when it is new, then
// every game of the grid with its round, label, seeds, teams or place
// holders, the links to the games its teams come from, its date, time and
// playing area, and on a losers side the champion links of the winners
// side (a stored game keeps its sides, seeds, names and result as read
// under the lock, unless the user set one of its teams in the game panel); then every slot still holding a place holder whose game was
// already played gets that game's winner or loser as a score moves it on
// (a losers side drawn after winners-side games were played); all in one
// transaction on one connection. The sport is marked changed in the same
// transaction so that the next full web run rewrites its pages. After the
// commit every scheduled game is checked for a clash in its playing area,
// and the user may go back to the first one.
//
// Errors and the conflict question go through the notice layer. A save
// that fails leaves the bracket row and the grid as they were: no id that
// the rolled-back transaction handed out stays behind.
#pragma once

#include <map>
#include <vector>

#include "client/core/brackets/BracketDrawing.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDatabase;

// The playing areas as the game panel lists them, "<facility> :: <area>";
// text compared with case ignored.
class CBracketAreaList {
public:
    // False, with the error text, when the list could not be read.
    bool Load(CDatabase* pDatabase, CString& strError);
    void Add(long lAreaID, const CString& strName) { m_names.push_back({lAreaID, strName}); }
    // -1 when no entry has the text (or its id is not above 0).
    long GetAreaID(const CString& strText) const;
    // Empty when no entry has the id.
    CString GetAreaName(long lAreaID) const;

private:
    struct Entry {
        long id;
        CString name;
    };
    std::vector<Entry> m_names;
};

// The date and the time of an information cell, in the forms the program
// writes them: "month/day/year" (four-digit year) and "hour:minutes AM|PM"
// (a 24-hour "hour:minutes" as well), leading zeros optional. False for any
// other text; the date lands at midnight, the time on the zero date.
bool ReadBracketDate(const CString& strText, COleDateTime& date);
bool ReadBracketTime(const CString& strText, COleDateTime& time);

enum class BracketSaveResult {
    Saved,       // stored; no conflict, or the user kept the conflicts
    Reschedule,  // stored; the user wants to go back to a conflicting game
    Failed,      // nothing stored (the message was shown)
};

class CBracketSave {
public:
    // The connection the save runs on; null opens one of its own.
    explicit CBracketSave(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // The areas whose names the information texts hold (by default read
    // from the database at the save).
    void SetAreas(const CBracketAreaList& areas) {
        m_areas = areas;
        m_bAreasSet = true;
    }

    // Saves the bracket row (when its id is -1) and every game of the
    // drawing. Saved or Reschedule: the row holds its id (and the names the
    // table gave it), every game of the grid its database id. Failed: both
    // are unchanged.
    BracketSaveResult Save(CQBBracket& bracket, CBracketDrawing& drawing);
    // After Reschedule: the game the user wants to go back to.
    long GetRescheduleGameID() const { return m_lRescheduleGameID; }
    // After Saved or Reschedule: a game whose team the user set was scored
    // by another user meanwhile and kept its sides, while the rest of the
    // save was stored; the window shows the stored bracket again instead of
    // closing, and tells the user (BracketOvertakenText). The labels of
    // those games.
    bool WasOvertaken() const { return !m_overtaken.empty(); }
    const std::vector<CString>& GetOvertakenGames() const { return m_overtaken; }

    // The game length a sport without a readable row gets.
    static constexpr int kDefaultHours = 1;
    static constexpr int kDefaultMinutes = 5;

private:
    struct Context;
    // The seeds stored with the teams in the games of the bracket and of the
    // other side of its pair, read before the save writes.
    bool ReadStoredSeeds(Context& ctx, const CQBBracket& bracket);
    bool WriteGames(Context& ctx, CQBBracket& bracket, CBracketGrid& grid, const CBracketDrawing& drawing);
    bool SaveGame(Context& ctx, const CQBBracket& bracket, CBracketGrid& grid, const CBracketFrame& frame,
                  int nPreviousIDColumn, bool bLastLosersBlock);
    // After the games are written and linked: each slot of a saved game
    // that holds a place holder and is fed by a played game gets the side
    // that game sends on (the score path's advancement).
    bool PlaceDecidedSides(Context& ctx, const CBracketDrawing& drawing);
    void CheckConflicts(Context& ctx, const CQBBracket& bracket, const CBracketDrawing& drawing);

    CDatabase* m_pDatabase;
    CBracketAreaList m_areas;
    bool m_bAreasSet = false;
    long m_lRescheduleGameID = -1;
    std::vector<CString> m_overtaken;
};

// What the user is told after a save that stored everything but the teams
// set in the game panel for the games (labels) another user scored
// meanwhile: bShownAsStored, the window shows the bracket as now stored;
// else it is to be opened again to show it.
CString BracketOvertakenText(const std::vector<CString>& games, bool bShownAsStored);

// The frame of the game with that id; invalid when no game has it.
CBracketFrame BracketFrameOfGame(const CBracketDrawing& drawing, long lGameID);
