// Game of the day (qb_game_of_the_days): the game of a date featured for one
// sport, or for all sports at once (the global row: qb_sport_id -1, global
// set), with a heading and comments for the web page. One row per sport and
// one global row: a new choice overwrites its row and keeps the game
// featured before in previous_qb_game_id. A database that holds several
// rows of one scope (an older sample campus wrote three a sport) has the
// newest by id stand for it: the desktop stores into that row and the
// generator shows it.
#pragma once

#include "dbcore/VkTable.h"

class CQBGameOfTheDay : public CObject {
    VK_COLUMN(long, id, ID, -1)
    // -1 in the global row.
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    // The date of play of the featured game (stored without a time).
    VK_COLUMN(COleDateTime, game_date, GameDate, COleDateTime::GetCurrentTime())
    VK_COLUMN(long, qb_game_id, QBGameID, -1)
    VK_COLUMN(long, previous_qb_game_id, PreviousQBGameID, -1)
    VK_COLUMN(bool, global, Global, false)
    VK_COLUMN(CString, header, Header, "")
    VK_COLUMN(CString, comments, Comments, "")
    // The page also shows the result of the previous game.
    VK_COLUMN(bool, show_previous, ShowPrevious, false)
public:
    CQBGameOfTheDay() = default;
    CQBGameOfTheDay(const CQBGameOfTheDay&) = default;
    CQBGameOfTheDay& operator=(const CQBGameOfTheDay&) = default;
    ~CQBGameOfTheDay() override = default;

    // Nothing to test: always empty.
    CString Validate() const { return CString(); }
    static const CVkColumns<CQBGameOfTheDay>& Columns();
};

class CQBGameOfTheDays : public CVkTable<CQBGameOfTheDay> {
public:
    explicit CQBGameOfTheDays(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Rows are only overwritten, never deleted one by one (the sport's
    // deletion removes the sport's row).
    bool Delete(long) = delete;

    // The number of rows matching the filter (empty: all), -1 on an error.
    long Count(CString strFilter);
    // The sport's rows, or the global rows for a sport id of 0 or less.
    int GetQBGameOfTheDaysByQBSportID(long lQBSportID);
    // The row of the scope: the sport's own row (never a global row that
    // names the sport), or the global row for a sport id of 0 or less; of
    // several, the newest by id. 1 row, 0 when none is stored, or -1.
    int GetQBGameOfTheDayOfScope(long lQBSportID);
    // The same read under lock (SelectForUpdate), for a write that builds
    // on the row it reads.
    int GetQBGameOfTheDayOfScopeForUpdate(long lQBSportID);
    // True when the row of the scope (GetQBGameOfTheDayOfScope) features a
    // game of that date; the time of day is not compared.
    bool CountByDate(COleDateTime dtDate, long lQBSportID);
    // Rows featuring a game that no longer exists, as current or previous
    // game, no longer name it (-1).
    bool ClearDeletedQBGames();

protected:
    const char* TableName() const override { return "qb_game_of_the_days"; }
    const char* Noun() const override { return "game of the days"; }
};
