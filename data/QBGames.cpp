/*
 * Holds the rules of a single game (set scores, validation, playoff round names, team or
 * placeholder sides) and the queries that find, count and delete games. The deletions by id,
 * division, bracket and sport all build a piece of SQL naming the games and hand it to
 * DeleteQBGamesIn(), which removes dependent rows first, then the games, then the references left
 * to them. SportGameSelects() is the shared definition of a sport's games, used both for deleting
 * them and for testing whether there are any.
 */
#include "data/QBGames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/QBBrackets.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "util/VkUFunctions.h"

// Compares within 0.005 because the marker may come back from a floating-point column slightly
// changed, and an exact comparison would then miss it.
bool IsNoSportsmanship(double dValue) { return std::fabs(dValue - kQBNoSportsmanship) < 0.005; }

const CVkColumns<CQBGame>& CQBGame::Columns() {
    static const CVkColumns<CQBGame> columns = {
        {"id", &CQBGame::id},
        {"qb_bracket_id", &CQBGame::qb_bracket_id},
        {"qb_league_id", &CQBGame::qb_league_id, VkDateForm::DateTime, true},
        {"game_set", &CQBGame::game_set},
        {"game_number", &CQBGame::game_number},
        {"match_up", &CQBGame::match_up},
        {"home_team_id", &CQBGame::home_team_id},
        {"away_team_id", &CQBGame::away_team_id},
        {"home_seed", &CQBGame::home_seed},
        {"away_seed", &CQBGame::away_seed},
        {"game_time", &CQBGame::game_time, VkDateForm::Date},
        {"start_time", &CQBGame::start_time, VkDateForm::Time},
        {"end_time", &CQBGame::end_time, VkDateForm::Time},
        {"playing_area_id", &CQBGame::playing_area_id},
        {"home_set_1", &CQBGame::home_set_1},
        {"home_set_2", &CQBGame::home_set_2},
        {"home_set_3", &CQBGame::home_set_3},
        {"home_set_4", &CQBGame::home_set_4},
        {"home_set_5", &CQBGame::home_set_5},
        {"away_set_1", &CQBGame::away_set_1},
        {"away_set_2", &CQBGame::away_set_2},
        {"away_set_3", &CQBGame::away_set_3},
        {"away_set_4", &CQBGame::away_set_4},
        {"away_set_5", &CQBGame::away_set_5},
        {"home_sportsmanship", &CQBGame::home_sportsmanship},
        {"away_sportsmanship", &CQBGame::away_sportsmanship},
        {"result", &CQBGame::result},
        {"played", &CQBGame::played},
        {"playoff", &CQBGame::playoff},
        {"home_high", &CQBGame::home_high},
        {"playoff_top_team_from", &CQBGame::playoff_top_team_from},
        {"playoff_bottom_team_from", &CQBGame::playoff_bottom_team_from},
        {"reservation_id", &CQBGame::reservation_id},
        {"added_by", &CQBGame::added_by},
        {"home_score", &CQBGame::home_score},
        {"away_score", &CQBGame::away_score},
        {"number_of_sets", &CQBGame::number_of_sets},
        {"playoff_home_team_name", &CQBGame::playoff_home_team_name},
        {"playoff_away_team_name", &CQBGame::playoff_away_team_name},
        {"playoff_round_id", &CQBGame::playoff_round_id},
        {"counted_holds", &CQBGame::counted_holds},
    };
    return columns;
}

int CQBGame::GetHomeSet(int nSet) const {
    // The array is a copy of the five members, so set n sits at index n - 1. A set number outside
    // 1 to 5 reads as 0, the same as a set without points.
    const int sets[] = {home_set_1, home_set_2, home_set_3, home_set_4, home_set_5};
    return nSet >= 1 && nSet <= 5 ? sets[nSet - 1] : 0;
}

int CQBGame::GetAwaySet(int nSet) const {
    const int sets[] = {away_set_1, away_set_2, away_set_3, away_set_4, away_set_5};
    return nSet >= 1 && nSet <= 5 ? sets[nSet - 1] : 0;
}

void CQBGame::SetHomeSet(int nSet, int nScore) {
    // Pointers rather than values, so that the assignment reaches the member itself. A set number
    // outside 1 to 5 is ignored without notice.
    int* sets[] = {&home_set_1, &home_set_2, &home_set_3, &home_set_4, &home_set_5};
    if (nSet >= 1 && nSet <= 5) *sets[nSet - 1] = nScore;
}

void CQBGame::SetAwaySet(int nSet, int nScore) {
    int* sets[] = {&away_set_1, &away_set_2, &away_set_3, &away_set_4, &away_set_5};
    if (nSet >= 1 && nSet <= 5) *sets[nSet - 1] = nScore;
}

// Reads the ids out of counted_holds leniently: whatever does not start a number is skipped one
// character at a time. "12,,7" gives 12 and 7; an empty text gives an empty list. Order and
// duplicates are kept.
std::vector<long> CQBGame::GetCountedHoldIDs() const {
    std::vector<long> ids;
    const char* p = counted_holds.GetString();
    while (*p) {
        char* end = nullptr;
        const long id = std::strtol(p, &end, 10);
        // strtol leaves end at p when it finds no number, as at a comma. Without stepping on by
        // one character the loop would stay there forever.
        if (end == p) {
            ++p;
            continue;
        }
        if (id > 0) ids.push_back(id);
        p = end;
    }
    return ids;
}

// Writes the form GetCountedHoldIDs reads: 12 and 7 become "12,7", with the comma put before every
// id but the first. Ids of 0 or less are written as given but dropped on reading.
void CQBGame::SetCountedHoldIDs(const std::vector<long>& ids) {
    counted_holds.Empty();
    for (long id : ids) counted_holds.AppendFormat(counted_holds.IsEmpty() ? "%ld" : ",%ld", id);
}

// Collects one line per problem and returns an empty text for a valid game. Scores, ratings and
// sets are tested only once the game is marked as played, so a scheduled game can be stored
// without them.
CString CQBGame::Validate() const {
    CString errors;
    // Playoff games are let off the set and game number but must name their bracket instead.
    if (game_set < 0 && !playoff) errors += "Invalid game set.\r\n";
    if (game_number < 0 && !playoff) errors += "Invalid game number.\r\n";
    if (match_up.IsEmpty()) errors += "Invalid match up.\r\n";
    if (playoff && qb_bracket_id <= 0) errors += "Must have a bracket id for playoff games.\r\n";
    if (played) {
        if (result.IsEmpty()) errors += "Result can't be blank.\r\n";
        if (home_score < 0 || away_score < 0) errors += "Enter score.\r\n";
        // "No rating" as a DOUBLE column gives it back, rounding noise included.
        auto badRating = [](double v) { return v < 0.0 && !IsNoSportsmanship(v); };
        if (badRating(home_sportsmanship) || badRating(away_sportsmanship)) errors += "Enter Sportsmanship.\r\n";
        // There are five set columns, so a number_of_sets of 7 still tests sets 1 to 5. With 0 or
        // less the loop does not run.
        const int sets = number_of_sets < 5 ? number_of_sets : 5;
        for (int k = 1; k <= sets; ++k)
            if (GetHomeSet(k) < 0 || GetAwaySet(k) < 0) errors.AppendFormat("Enter set %d score.\r\n", k);
        // Find looks for the marks anywhere in the result text, so a result may carry several of
        // them. A forfeit or no-show needs a winner and therefore unequal scores, unless the text
        // also holds the double mark.
        const bool forfeitOrNoShow = result.Find(kQBResultForfeit) >= 0 || result.Find(kQBResultNoShow) >= 0;
        if (forfeitOrNoShow && result.Find(kQBResultDouble) < 0 && home_score == away_score)
            errors += "Score can't be tied for Forfiets and No Shows.\r\n";
    }
    return errors;
}

namespace {
// The position decides the stored round id: entry i stands for id i + 1. Reordering or inserting
// names would change the meaning of ids already stored, and the 6 used in the functions below has
// to match the length.
const char* const kRoundNames[] = {"Championship(2)", "Championship", "Finals", "Semifinals", "Quarterfinals",
                                   "Play In"};
}  // namespace

// Ids 1 to 6 take the fixed names and higher ids count on from there: 4 gives "Semifinals", 7
// gives "Round 1", 9 gives "Round 3". Below 1 there is no round and the text is empty.
CString CQBGame::PlayoffRoundName(int nRoundID) {
    if (nRoundID < 1) return CString();
    if (nRoundID <= 6) return kRoundNames[nRoundID - 1];
    return CString::Sprintf("Round %ld", static_cast<long>(nRoundID - 6));
}

CString CQBGame::GetPlayoffRoundName() const { return PlayoffRoundName(playoff_round_id); }

// The reverse of PlayoffRoundName: "Semifinals" stores 4 and "Round 3" stores 9. The comparison is
// exact apart from spaces around the name.
void CQBGame::SetPlayoffRoundName(CString strName) {
    strName.Trim();
    // Set first, so that each early return below leaves the game without a round instead of with
    // its former one.
    playoff_round_id = -1;
    if (strName.IsEmpty()) return;
    for (int i = 0; i < 6; ++i)
        if (strName == kRoundNames[i]) {
            playoff_round_id = i + 1;
            return;
        }
    // "Round n"; any other text is no round at all rather than a wrong one.
    if (strName.Left(6) != "Round ") return;
    const CString number = strName.Mid(6);
    if (number.IsEmpty()) return;
    // Digits alone are accepted, since atol would read "3a" as 3 and let a mistyped name through.
    for (int i = 0; i < number.GetLength(); ++i)
        if (number[i] < '0' || number[i] > '9') return;
    const long n = std::atol(number);
    // "Round 0" is refused, as it would become id 6, which is "Play In". The upper limit keeps n +
    // 6 well within an int.
    if (n >= 1 && n < 100000) playoff_round_id = static_cast<int>(n + 6);
}

// The teamName callback is called just for a side that holds a team; otherwise the stored
// placeholder text is returned, so the callback needs no answer for a missing team.
CString CQBGame::GetSideName(bool bHome, const std::function<CString(long)>& teamName) const {
    if (!IsTeamSide(bHome)) return bHome ? playoff_home_team_name : playoff_away_team_name;
    return teamName(bHome ? home_team_id : away_team_id);
}

int CQBGame::GetWinFactor() const {
    // A game counts as a playoff here if it has a bracket or carries the playoff flag; either is
    // enough to go on to the round.
    if (qb_bracket_id <= 0 && !playoff) return 20;
    if (playoff_round_id < 1) return 20;
    switch (playoff_round_id) {
    case 1:
    case 2:
    case 3: return 50;
    case 4: return 40;
    case 5: return 35;
    case 6: return 20;
    // Ids from 7 up, the "Round n" names, end here. They weigh more than "Play In" but less than
    // "Quarterfinals".
    default: return 25;
    }
}

// A bracket game gets its sport from the bracket, and if that cannot be read the answer is -1,
// without trying the teams. Other games go through the home team, so the away team plays no part.
long CQBGame::GetQBSportID(CDatabase* pDatabase) const {
    if (qb_bracket_id > 0) {
        CQBBrackets brackets(pDatabase);
        if (brackets.GetQBBracketByID(qb_bracket_id, "qb_sport_id", "") > 0) return brackets.GetAt(0)->GetQBSportID();
        return -1;
    }
    CQBTeams teams(pDatabase);
    return teams.GetQBSportIDByQBTeamID(home_team_id);
}

// Decides whether a typed name is a team of the sport or a placeholder. A match stores the team id
// and empties the text; otherwise the id becomes -1 and the text is kept, so that a side does not
// hold both.
void CQBGame::ResolveSlot(CString strName, long lQBSportID, CDatabase* pDatabase, long& lTeamID, CString& strSlot) {
    // Without a sport there is nothing to look the name up in: the text is stored and the team id
    // stays as it was.
    if (lQBSportID < 1) {
        strSlot = strName;
        return;
    }
    CQBTeams teams(pDatabase);
    // The name goes into the SQL as a quoted literal, so MakeSQLSafe has to treat it first; a name
    // such as O'Brien would otherwise end the literal early.
    const CString condition =
        "t.|s|team_name|e| = '" + CVkUFunctions::MakeSQLSafe(strName, teams.GetDatabaseType()) + "'";
    if (teams.GetQBTeamsByQBSportID(lQBSportID, "id", "", condition) > 0) {
        lTeamID = teams.GetAt(0)->GetID();
        strSlot.Empty();
    } else {
        lTeamID = -1;
        strSlot = strName;
    }
}

void CQBGame::SetPlayoffHomeTeamName(CString strName, long lQBSportID, CDatabase* pDatabase) {
    ResolveSlot(strName, lQBSportID, pDatabase, home_team_id, playoff_home_team_name);
}

void CQBGame::SetPlayoffAwayTeamName(CString strName, long lQBSportID, CDatabase* pDatabase) {
    ResolveSlot(strName, lQBSportID, pDatabase, away_team_id, playoff_away_team_name);
}

// ---------------------------------------------------------------- CQBGames

bool CQBGames::SelectBySQL(CString strSQL, CString strColumns) { return AppendRowsBySQL(strSQL, strColumns); }

int CQBGames::GetQBGamesByPlayingAreaIDAndGameTime(long lPlayingAreaID, COleDateTime firstDay, COleDateTime lastDay,
                                                   CString strColumns, CString strOrder) {
    // The last day is formatted with the extra true, as the upper bound in
    // CQBGameOfTheDays::CountByDate is, so that games stored with a time on that day are included.
    return Select(strColumns,
                  CString::Sprintf("|s|playing_area_id|e| = %ld AND |s|game_time|e| >= %s AND |s|game_time|e| <= %s",
                                   lPlayingAreaID, CVkUFunctions::FormatSQLDate(firstDay, m_nDatabaseType),
                                   CVkUFunctions::FormatSQLDate(lastDay, m_nDatabaseType, true)),
                  strOrder);
}

int CQBGames::ListQBGamesOfPlayingAreaByTime(long lPlayingAreaID, COleDateTime firstDay, COleDateTime lastDay) {
    return GetQBGamesByPlayingAreaIDAndGameTime(lPlayingAreaID, firstDay, lastDay, "",
                                                "|s|game_time|e|, |s|start_time|e|");
}

int CQBGames::Count(CString strFilter) {
    CString sql = "SELECT COUNT(|s|id|e|) AS |s|totalCount|e| FROM |s|qb_games|e|";
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    int count = 0;
    // A failed read gives -1, so callers can tell it from a count of 0.
    return ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { count = f.AsInt(); }) ? count : -1;
}

bool CQBGames::DeleteEmployeeSchedulesForQBGames(CString strQBGameIDs) {
    return RunAtomically([&] {
        // The calendar rows go first because they are found through the schedules; with the
        // schedules gone the subquery would find nothing and the calendar rows would stay behind.
        return Execute(CString::Sprintf(
                   "DELETE FROM |s|vr_employee_calendars|e| WHERE |s|vr_employee_schedule_id|e| IN (  SELECT |s|id|e|  "
                   "FROM |s|vr_employee_schedules|e|  WHERE |s|qb_game_id|e| IN (%s) )",
                   strQBGameIDs)) &&
               Execute(CString::Sprintf("DELETE FROM |s|vr_employee_schedules|e| WHERE |s|qb_game_id|e| IN (%s)",
                                        strQBGameIDs));
    });
}

bool CQBGames::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "No games to delete.";
        return false;
    }
    return DeleteQBGamesIn(CString::Sprintf("%ld", lID));
}

// The text is placed inside IN (...), so it may be a list of ids such as "12,15" or a SELECT
// giving one id column. It must not be empty, as "IN ()" is not valid SQL on the usual servers. It
// is used several times, and a SELECT is evaluated anew each time.
bool CQBGames::DeleteQBGamesIn(CString strQBGameIDs) {
    CStringArray statistics;
    CString error;
    // The table list is read before the transaction starts, so a failure here returns with nothing
    // changed.
    if (!ListStatisticsTables(*m_pDatabase, m_nDatabaseType, statistics, error)) {
        m_strLastError = error;
        return false;
    }
    return RunAtomically([&] {
        // The referee tables belong to another product and may be missing:
        // their failure stays in the last-error text only.
        DeleteEmployeeSchedulesForQBGames(strQBGameIDs);
        // Statistics go before the games: if the ids come from a SELECT on qb_games, it would give
        // no rows once the games are deleted. An error in one table ends the whole deletion.
        for (const CString& table : statistics) {
            CSportStatistics rows(table, m_pDatabase);
            if (!rows.DeleteByQBGameIDs(strQBGameIDs)) {
                m_strLastError = rows.GetLastError();
                return false;
            }
        }
        if (!Execute(CString::Sprintf("DELETE FROM |s|qb_games|e| WHERE |s|id|e| IN (%s)", strQBGameIDs)))
            return false;
        // A link names the winner (n) or the loser (-n) of game n.
        for (const char* link : {"playoff_top_team_from", "playoff_bottom_team_from"})
            if (!Execute(CString::Sprintf(
                    "UPDATE |s|qb_games|e| SET |s|%s|e| = 0 WHERE |s|%s|e| <> 0 AND NOT EXISTS (SELECT 1 FROM "
                    "|s|qb_games|e| r WHERE r.|s|id|e| = ABS(|s|qb_games|e|.|s|%s|e|))",
                    link, link, link)))
                return false;
        // Has to follow the deletion of the games, since it looks for ids that are missing from
        // qb_games. Its error text lives in the other object and is copied over for the caller.
        CQBGameOfTheDays featured(m_pDatabase);
        if (featured.ClearDeletedQBGames()) return true;
        m_strLastError = featured.GetLastError();
        return false;
    });
}

// The order is relied on by position: 0 and 1 are the two ways to a league game, 2 is the bracket
// games. SportLeagueGameIDs and SportBracketGameIDs index into it, so a new select must not shift
// these.
std::vector<CString> CQBGames::SportGameSelects(long lQBSportID) {
    // League games are found through their home team's division and,
    // should that team be gone already, through the league they carry.
    return {CString::Sprintf("SELECT g.|s|id|e| FROM (((|s|qb_games|e| g  INNER JOIN |s|qb_teams|e| t ON "
                             "g.|s|home_team_id|e| = t.|s|id|e|)  INNER JOIN |s|qb_divisions|e| d ON "
                             "t.|s|qb_division_id|e| = d.|s|id|e|)  INNER JOIN |s|qb_leagues|e| l ON "
                             "d.|s|qb_league_id|e| = l.|s|id|e|)  WHERE g.|s|qb_bracket_id|e| = -1 AND "
                             "l.|s|qb_sport_id|e| = %ld",
                             lQBSportID),
            CString::Sprintf("SELECT g.|s|id|e| FROM |s|qb_games|e| g WHERE g.|s|qb_bracket_id|e| = -1 AND "
                             "g.|s|qb_league_id|e| IN (SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE "
                             "|s|qb_sport_id|e| = %ld)",
                             lQBSportID),
            CString::Sprintf("SELECT g.|s|id|e| FROM (|s|qb_games|e| g  INNER JOIN |s|qb_brackets|e| b ON "
                             "g.|s|qb_bracket_id|e| = b.|s|id|e|)  WHERE b.|s|qb_sport_id|e| = %ld",
                             lQBSportID)};
}

CString CQBGames::SportLeagueGameIDs(long lQBSportID) {
    const std::vector<CString> selects = SportGameSelects(lQBSportID);
    // UNION drops duplicates, so a game found both through its home team and through its league
    // appears once.
    return selects[0] + " UNION " + selects[1];
}

CString CQBGames::SportBracketGameIDs(long lQBSportID) { return SportGameSelects(lQBSportID)[2]; }

// Call this while the sport's leagues and brackets still exist, because the selects reach the
// games through those rows. The outer RunAtomically joins the two deletions, so that league games
// do not go without the bracket games.
bool CQBGames::DeleteQBGamesByQBSportID(long lQBSportID) {
    if (lQBSportID <= 0) {
        m_strLastError = "Invalid qb_sport_id.";
        return false;
    }
    return RunAtomically(
        [&] { return DeleteQBGamesIn(SportLeagueGameIDs(lQBSportID)) && DeleteQBGamesIn(SportBracketGameIDs(lQBSportID)); });
}

// Returns 1 when the sport has a game, 0 when it has none and -1 when the query fails, so a caller
// must not take any nonzero value for yes.
int CQBGames::HasQBGamesOfQBSport(long lQBSportID) {
    // Each kind of game on its own, each test ending at its first row.
    CString sql = "SELECT CASE WHEN";
    // The first test follows a space and the later ones " OR ", giving CASE WHEN EXISTS (a) OR
    // EXISTS (b) OR EXISTS (c) THEN 1 ELSE 0 END.
    const char* join = " ";
    for (const CString& select : SportGameSelects(lQBSportID)) {
        sql += join;
        sql += "EXISTS (" + select + ")";
        join = " OR ";
    }
    sql += " THEN 1 ELSE 0 END AS |s|found|e|";
    int found = 0;
    if (!ReadFirstField(sql, "found", [&](const CDynamicField& field) { found = field.AsLong() != 0 ? 1 : 0; }))
        return -1;
    return found;
}

// Adds to ids without emptying it first, so the result can be gathered together with the bracket
// games in one set. League games are found here through the home team alone, not through the
// league they carry.
bool CQBGames::GetLeagueQBGameIDsByQBSportID(long lQBSportID, std::set<long>& ids) {
    return ForEachRecord(CString::Sprintf("SELECT g.|s|id|e| FROM (((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| t ON "
                                          "g.|s|home_team_id|e| = t.|s|id|e|) INNER JOIN |s|qb_divisions|e| d ON "
                                          "t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| l ON "
                                          "d.|s|qb_league_id|e| = l.|s|id|e|) WHERE g.|s|qb_bracket_id|e| = -1 AND "
                                          "l.|s|qb_sport_id|e| = %ld",
                                          lQBSportID),
                         [&](CDynamicRecordset& rs) { ids.insert(rs.GetField(0)->AsLong()); });
}

bool CQBGames::GetBracketQBGameIDsByQBSportID(long lQBSportID, std::set<long>& ids) {
    return ForEachRecord(CString::Sprintf("SELECT g.|s|id|e| FROM (|s|qb_games|e| g INNER JOIN |s|qb_brackets|e| b ON "
                                          "g.|s|qb_bracket_id|e| = b.|s|id|e|) WHERE b.|s|qb_sport_id|e| = %ld",
                                          lQBSportID),
                         [&](CDynamicRecordset& rs) { ids.insert(rs.GetField(0)->AsLong()); });
}

// Both teams must belong to the division. For division 4, a game between a team of 4 and a team of
// 5 stays, and so does a bracket game, since its qb_bracket_id is not -1.
bool CQBGames::DeleteQBGamesByQBDivisionID(long lQBDivisionID) {
    if (lQBDivisionID <= 0) {
        m_strLastError = "Invalid qb_division_id.";
        return false;
    }
    return RunAtomically([&] {
        return DeleteQBGamesIn(CString::Sprintf(
            "SELECT g.|s|id|e| FROM ((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| ht ON g.|s|home_team_id|e| = "
            "ht.|s|id|e|) INNER JOIN |s|qb_teams|e| at ON g.|s|away_team_id|e| = at.|s|id|e|) WHERE "
            "ht.|s|qb_division_id|e| = %ld AND       at.|s|qb_division_id|e| = %ld AND       g.|s|qb_bracket_id|e| = -1",
            lQBDivisionID, lQBDivisionID));
    });
}

bool CQBGames::DeleteQBGamesByQBBracketID(long lQBBracketID) {
    // Refusing 0 and below matters here: league games carry -1 as their bracket, so an id of -1
    // would select the league games of every sport.
    if (lQBBracketID <= 0) {
        m_strLastError = "DeleteQBGamesByQBBracketID: invalid qb_bracket_id.";
        return false;
    }
    return RunAtomically([&] {
        return DeleteQBGamesIn(CString::Sprintf(
            "SELECT g.|s|id|e| FROM |s|qb_games|e| g WHERE g.|s|qb_bracket_id|e| = %ld", lQBBracketID));
    });
}
