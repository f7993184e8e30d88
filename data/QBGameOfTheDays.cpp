/*
 * Reads the featured game of a sport or of the global scope and clears references to games that
 * are gone. ScopeFilter() picks the rows of a scope and ScopeRowID() turns that into a subquery
 * for the newest id; the two scope reads and CountByDate() build on it, so they agree on which row
 * stands for the scope. ClearDeletedQBGames() compares with qb_games as it is now, so it has to
 * run after the games are deleted.
 */
#include "data/QBGameOfTheDays.h"

#include "util/VkUFunctions.h"

const CVkColumns<CQBGameOfTheDay>& CQBGameOfTheDay::Columns() {
    static const CVkColumns<CQBGameOfTheDay> columns = {
        {"id", &CQBGameOfTheDay::id},
        {"qb_sport_id", &CQBGameOfTheDay::qb_sport_id},
        {"game_date", &CQBGameOfTheDay::game_date, VkDateForm::Date},
        {"qb_game_id", &CQBGameOfTheDay::qb_game_id},
        {"previous_qb_game_id", &CQBGameOfTheDay::previous_qb_game_id},
        {"global", &CQBGameOfTheDay::global},
        {"header", &CQBGameOfTheDay::header},
        {"comments", &CQBGameOfTheDay::comments},
        {"show_previous", &CQBGameOfTheDay::show_previous},
    };
    return columns;
}

long CQBGameOfTheDays::Count(CString strFilter) {
    m_strLastError.Empty();
    CString sql = "SELECT COUNT(|s|id|e|) AS |s|totalCount|e| FROM |s|qb_game_of_the_days|e|";
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    long count = 0;
    return ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { count = f.AsLong(); }) ? count : -1;
}

int CQBGameOfTheDays::GetQBGameOfTheDaysByQBSportID(long lQBSportID) {
    m_strLastError.Empty();
    // Unlike ScopeFilter, this does not ask for global = 0, so a global row that names the sport
    // is returned too.
    return Select("", lQBSportID > 0 ? CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID) : "|s|global|e| = 1",
                  "");
}

namespace {

// The rows of a scope: the sport's own rows, or the global rows.
CString ScopeFilter(long lQBSportID) {
    return lQBSportID > 0 ? CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|global|e| = 0", lQBSportID)
                          : CString("|s|global|e| = 1");
}

// The id of the scope's row (the newest of its rows).
CString ScopeRowID(long lQBSportID) {
    // With no row in the scope MAX gives NULL, and a comparison with NULL matches nothing, so the
    // callers get 0 rows rather than an error.
    return "(SELECT MAX(|s|id|e|) FROM |s|qb_game_of_the_days|e| WHERE " + ScopeFilter(lQBSportID) + ")";
}

}  // namespace

int CQBGameOfTheDays::GetQBGameOfTheDayOfScope(long lQBSportID) {
    m_strLastError.Empty();
    return Select("", "|s|id|e| = " + ScopeRowID(lQBSportID), "");
}

int CQBGameOfTheDays::GetQBGameOfTheDayOfScopeForUpdate(long lQBSportID) {
    m_strLastError.Empty();
    return SelectForUpdate("", "|s|id|e| = " + ScopeRowID(lQBSportID), "");
}

bool CQBGameOfTheDays::CountByDate(COleDateTime dtDate, long lQBSportID) {
    // The day's range: a date stored with a time of day is that day too.
    return Count(CString::Sprintf("|s|game_date|e| >= %s AND |s|game_date|e| <= %s AND |s|id|e| = ",
                                  CVkUFunctions::FormatSQLDate(dtDate, m_nDatabaseType, false),
                                  CVkUFunctions::FormatSQLDate(dtDate, m_nDatabaseType, true)) +
                 ScopeRowID(lQBSportID)) > 0;
}

bool CQBGameOfTheDays::ClearDeletedQBGames() {
    m_strLastError.Empty();
    return RunAtomically([&] {
        // The "> 0" test leaves rows alone that name no game. With game 12 deleted, a row holding
        // 12 in either column gets -1 there and keeps its other column.
        for (const char* column : {"qb_game_id", "previous_qb_game_id"})
            if (!Execute(CString::Sprintf("UPDATE |s|qb_game_of_the_days|e| SET |s|%s|e| = -1 WHERE |s|%s|e| > 0 AND "
                                          "|s|%s|e| NOT IN (SELECT |s|id|e| FROM |s|qb_games|e|)",
                                          column, column, column)))
                return false;
        return true;
    });
}
