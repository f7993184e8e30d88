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
    return Select("", lQBSportID > 0 ? CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID) : "|s|global|e| = 1",
                  "");
}

int CQBGameOfTheDays::GetNewestQBGameOfTheDaysByQBSportID(long lQBSportID) {
    m_strLastError.Empty();
    return Select("", lQBSportID > 0 ? CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID) : "|s|global|e| = 1",
                  "|s|game_date|e| DESC, |s|id|e| DESC");
}

bool CQBGameOfTheDays::CountByDate(COleDateTime dtDate, long lQBSportID) {
    const CString date = CVkUFunctions::FormatSQLDate(dtDate, m_nDatabaseType, false);
    const CString filter = lQBSportID > 0
                               ? CString::Sprintf("|s|game_date|e| = %s AND |s|qb_sport_id|e| = %ld", date, lQBSportID)
                               : CString::Sprintf("|s|game_date|e| = %s AND |s|global|e| = 1", date);
    return Count(filter) > 0;
}

bool CQBGameOfTheDays::ClearDeletedQBGames() {
    m_strLastError.Empty();
    return RunAtomically([&] {
        for (const char* column : {"qb_game_id", "previous_qb_game_id"})
            if (!Execute(CString::Sprintf("UPDATE |s|qb_game_of_the_days|e| SET |s|%s|e| = -1 WHERE |s|%s|e| > 0 AND "
                                          "|s|%s|e| NOT IN (SELECT |s|id|e| FROM |s|qb_games|e|)",
                                          column, column, column)))
                return false;
        return true;
    });
}
