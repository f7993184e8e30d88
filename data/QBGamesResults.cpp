// Taking a result back, playing-area conflicts of a game slot, and the
// sportsmanship column of the game lists.
#include <algorithm>

#include "util/Holds.h"
#include "data/QBGames.h"
#include "data/QBRankings.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "util/VkUFunctions.h"

int CQBGames::GetQBGameForScoreByIDForUpdate(long lID, CQBGameLookUps& lookUps, bool bDelete) {
    lookUps = CQBGameLookUps();
    if (m_nDatabaseType != VK_DB_SQLITE && m_nDatabaseType != VK_DB_MYSQL) return GetQBGameByIDForUpdate(lID);
    // Each look-up is a subquery of its own: the locking read locks the
    // game's row alone.
    const CString sport =
        "COALESCE(CASE WHEN g.|s|qb_bracket_id|e| > 0 THEN (SELECT b.|s|qb_sport_id|e| FROM |s|qb_brackets|e| b WHERE "
        "b.|s|id|e| = g.|s|qb_bracket_id|e|) ELSE (SELECT l.|s|qb_sport_id|e| FROM ((|s|qb_teams|e| t INNER JOIN "
        "|s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| l ON "
        "d.|s|qb_league_id|e| = l.|s|id|e|) WHERE t.|s|id|e| = g.|s|home_team_id|e|) END, -1)";
    const CString division =
        "(SELECT t.|s|qb_division_id|e| FROM |s|qb_teams|e| t WHERE t.|s|id|e| = g.|s|home_team_id|e|)";
    // The sports a change of the game marks (CQBSports::SportsOf): of its
    // bracket, its league, and its home team's league and division's league
    // (both teams of a game are of one sport).
    const CString marked =
        "COALESCE((SELECT b.|s|qb_sport_id|e| FROM |s|qb_brackets|e| b WHERE b.|s|id|e| = g.|s|qb_bracket_id|e|), -1) "
        "AS |s|score_marked_bracket|e|, COALESCE((SELECT l.|s|qb_sport_id|e| FROM |s|qb_leagues|e| l WHERE "
        "l.|s|id|e| = g.|s|qb_league_id|e|), -1) AS |s|score_marked_league|e|, COALESCE((SELECT l.|s|qb_sport_id|e| "
        "FROM (|s|qb_teams|e| t INNER JOIN |s|qb_leagues|e| l ON t.|s|qb_league_id|e| = l.|s|id|e|) WHERE t.|s|id|e| "
        "= g.|s|home_team_id|e|), -1) AS |s|score_marked_team|e|, COALESCE((SELECT l.|s|qb_sport_id|e| FROM "
        "((|s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN "
        "|s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e|) WHERE t.|s|id|e| = g.|s|home_team_id|e|), -1) AS "
        "|s|score_marked_division|e|";
    CString sql = "SELECT " + AliasedColumns("", "g.") + ", " + sport + " AS |s|score_sport_id|e|, COALESCE(" +
                  division + ", -1) AS |s|score_division_id|e|, " + marked;
    if (bDelete) {
        // As GetQBGamesByQBDivisionID finds the division's league games.
        sql += ", CASE WHEN EXISTS (SELECT o.|s|id|e| FROM ((|s|qb_games|e| o INNER JOIN |s|qb_teams|e| ht ON "
               "o.|s|home_team_id|e| = ht.|s|id|e|) INNER JOIN |s|qb_teams|e| at ON o.|s|away_team_id|e| = at.|s|id|e|) "
               "WHERE ht.|s|qb_division_id|e| = " +
               division + " AND at.|s|qb_division_id|e| = " + division +
               " AND o.|s|qb_bracket_id|e| = -1 AND o.|s|played|e| = 1 AND o.|s|id|e| <> g.|s|id|e|) THEN 1 ELSE 0 END "
               "AS |s|score_other_played|e|";
        // The statistics tables, as CSportStatistics::TableExists lists them.
        sql += CString::Sprintf(", (SELECT GROUP_CONCAT(x.%s) FROM (%s) x) AS |s|score_tables|e|",
                                m_nDatabaseType == VK_DB_SQLITE ? "name" : "table_name",
                                CVkSqlDialect::GetTableListSQL(m_nDatabaseType, "statistics%"));
    } else {
        sql += ", COALESCE((SELECT s.|s|term_id|e| FROM |s|qb_sports|e| s WHERE s.|s|id|e| = " + sport +
               "), -1) AS |s|score_term_id|e|, COALESCE((SELECT d.|s|game_played|e| FROM |s|qb_divisions|e| d WHERE "
               "d.|s|id|e| = " +
               division + "), 0) AS |s|score_division_played|e|";
    }
    sql += " FROM |s|qb_games|e| g WHERE g.|s|id|e| = " + CString::Sprintf("%ld", lID) +
           m_pDatabase->GetLockingReadClause();
    RemoveAll();
    lookUps.forDelete = bDelete;
    m_pLookUps = &lookUps;
    const int n = LoadRows(sql, nullptr);
    m_pLookUps = nullptr;
    if (n > 0) NoteHeldRow(*GetAt(0));
    lookUps.known = n > 0;
    return n;
}

int CQBGames::SelectWithWinningPercentages(const CString& strColumns, const CString& strFilter,
                                           const CString& strOrder, std::map<long, double>& percentages) {
    // A scalar look-up for each side: a side without a team gets none.
    auto percentage = [](const char* side) {
        return CString::Sprintf("(SELECT t.|s|winning_percentage|e| FROM |s|qb_teams|e| t WHERE t.|s|id|e| = "
                                "|s|qb_games|e|.|s|%s_team_id|e|) AS |s|%s_winning_percentage|e|",
                                side, side);
    };
    CString sql = "SELECT " + AliasedColumns(strColumns, "") + ", " + percentage("home") + ", " + percentage("away") +
                  " FROM |s|qb_games|e|";
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    RemoveAll();
    m_pWinningPercentages = &percentages;
    const int n = LoadRows(sql, nullptr);
    m_pWinningPercentages = nullptr;
    return n;
}

int CQBGames::GetQBGameByIDWithTeamNames(long lID, CString& strHomeTeamName, CString& strAwayTeamName) {
    auto name = [](const char* side) {
        return CString::Sprintf("(SELECT t.|s|team_name|e| FROM |s|qb_teams|e| t WHERE t.|s|id|e| = "
                                "g.|s|%s_team_id|e|) AS |s|%s_team_name|e|",
                                side, side);
    };
    const CString sql = "SELECT " + AliasedColumns("", "g.") + ", " + name("home") + ", " + name("away") +
                        CString::Sprintf(" FROM |s|qb_games|e| g WHERE g.|s|id|e| = %ld", lID);
    CString names[2];
    RemoveAll();
    m_pTeamNames = names;
    const int n = LoadRows(sql, nullptr);
    m_pTeamNames = nullptr;
    strHomeTeamName = names[0];
    strAwayTeamName = names[1];
    return n;
}

void CQBGames::StoreOtherColumn(CQBGame& row, const CString& strName, const CDynamicField& field) {
    if (m_pTeamNames) {
        if (strName == "home_team_name") m_pTeamNames[0] = field.AsString();
        else if (strName == "away_team_name") m_pTeamNames[1] = field.AsString();
        return;
    }
    if (m_pWinningPercentages) {
        // After the row's own columns, its teams among them.
        const bool home = strName == "home_winning_percentage";
        if ((home || strName == "away_winning_percentage") && !field.m_bNull)
            m_pWinningPercentages->emplace(home ? row.GetHomeTeamID() : row.GetAwayTeamID(), field.AsDouble());
        return;
    }
    if (!m_pLookUps) return;
    if (strName == "score_sport_id") m_pLookUps->sportID = field.AsLong();
    else if (strName == "score_term_id") m_pLookUps->termID = field.AsLong();
    else if (strName == "score_division_id") m_pLookUps->divisionID = field.AsLong();
    else if (strName == "score_division_played") m_pLookUps->divisionPlayed = field.AsLong() != 0;
    else if (strName == "score_other_played") m_pLookUps->divisionOtherPlayed = field.AsLong() != 0;
    else if (strName.Left(13) == "score_marked_") {
        if (field.AsLong() > 0) m_pLookUps->markedSports.insert(field.AsLong());
    } else if (strName == "score_tables" && m_pLookUps->sportID > 0) {
        // After score_sport_id, as the statement lists them.
        const CString wanted = StatisticsTableName(m_pLookUps->sportID);
        CStringArray names;
        CStringListUtil util;
        util.SplitString(field.AsString(), ",", names, FALSE);
        for (const CString& name : names)
            if (IsStatisticsTableName(name) && name.CompareNoCase(wanted) == 0) m_pLookUps->statisticsTable = true;
    }
}

bool CQBGames::ClearQBGameResult(long lQBGameID, bool bFullUndo) {
    m_strLastError.Empty();
    if (GetQBGameByIDForUpdate(lQBGameID) <= 0) {
        if (m_strLastError.IsEmpty()) m_strLastError = "Game no longer exists. Can't delete.\r\n";
        return false;
    }
    return ClearQBGameResult(*GetAt(0), bFullUndo);
}

bool CQBGames::ClearQBGameResult(CQBGame game, bool bFullUndo, const CQBGameLookUps* pLookUps) {
    m_strLastError.Empty();
    // The unneeded second championship game is marked played without being
    // played: it has no result, and counts for nothing.
    if (game.GetResult() == kQBResultRemoved) {
        m_strLastError = kRemovedGameText;
        return false;
    }
    // A game without a result never entered the standings: taking it out
    // would count it against both teams.
    if (!game.GetPlayed()) return true;

    // The full undo gives back the holds the result counted down; a partial
    // one keeps them counted (with their record) for the result that
    // replaces it.
    const std::vector<long> countedHolds = bFullUndo ? game.GetCountedHoldIDs() : std::vector<long>();
    return RunAtomically([&] {
        game.SetPlayed(false);
        if (bFullUndo) game.SetCountedHolds("");
        if (!Update(&game)) return false;
        // A rained-out game never entered the standings.
        if (game.GetResult().Find(kQBResultRainOut) >= 0) return true;

        const bool home = !(game.GetPlayoff() && game.GetHomeTeamID() < 0);
        const bool away = !(game.GetPlayoff() && game.GetAwayTeamID() < 0);
        CQBTeams teams(m_pDatabase);
        auto fail = [&](const char* pszWhat, const CString& strDetail) {
            m_strLastError = CString(pszWhat) + strDetail;
            return false;
        };
        const bool known = pLookUps && pLookUps->known;
        const long lSportID = known ? pLookUps->sportID : game.GetQBSportID(m_pDatabase);
        CQBRankings bonuses(m_pDatabase);
        bonuses.LoadSideBonuses(lSportID);
        // The loser's side is read from the scores, as a save reads it.
        const bool homeLost = game.GetHomeScore() < game.GetAwayScore();
        std::vector<CQBTeams::GameSide> sides;
        std::vector<const char*> titles;
        if (home) {
            sides.push_back({false, homeLost});
            titles.push_back("Error Removing Home Team's Game Stats:\r\n");
        }
        if (away) {
            sides.push_back({true, !homeLost});
            titles.push_back("Error Removing Away Team's Game Stats:\r\n");
        }
        size_t failed = 0;
        if (!sides.empty() && !teams.ApplyQBGameToQBTeams(game, sides, true, &bonuses, bFullUndo, &failed))
            return fail(titles[failed], teams.GetLastError());
        if (!bFullUndo) return true;

        // The game's rows of the sport's statistics table, when it has one
        // (whatever its statistics flag says now).
        if (lSportID > 0) {
            CSportStatistics statistics(StatisticsTableName(lSportID), m_pDatabase);
            const bool exists = known && pLookUps->forDelete ? pLookUps->statisticsTable : statistics.TableExists();
            if (!statistics.GetLastError().IsEmpty() || (exists && !statistics.DeleteByQBGameID(game.GetID())))
                return fail("Error deleting game stats:\r\n", statistics.GetLastError());
        }

        // The holds the result counted down get their games back, whoever
        // is on the rosters now.
        CHolds holds(m_pDatabase);
        if (!holds.IncrementCountLeftByIDs(countedHolds)) return fail("Error Updating Holds:", holds.GetLastError());
        return true;
    });
}

namespace {

constexpr long kSecondsPerDay = 24L * 60 * 60;

COleDateTime TimeOfDay(long lSeconds) {
    COleDateTime t;
    t.SetTime(static_cast<int>(lSeconds / 3600), static_cast<int>(lSeconds / 60 % 60), static_cast<int>(lSeconds % 60));
    return t;
}

}  // namespace

CQBGames::ConflictResult CQBGames::GetConflictingQBGames(COleDateTime dtDate, COleDateTime dtStart, long lOwnQBGameID,
                                                         long lPlayingAreaID, int nHours, int nMinutes,
                                                         bool bOnlyFromToday) {
    m_strLastError.Empty();
    // The slot runs from its start to one minute before its end: a game
    // from 18:00 for 1:00 occupies 18:00 to 18:59.
    const long lStart = dtStart.GetHour() * 3600L + dtStart.GetMinute() * 60L + dtStart.GetSecond();
    const long lEnd = std::max(lStart, lStart + nHours * 3600L + nMinutes * 60L - 60);
    const COleDateTimeSpan oneDay(1, 0, 0, 0);

    // A stored game overlaps the part [from, to] of the slot on a date when
    // it is on that date and starts by its end and ends at or after its
    // start (a game without an end time: starts within it), or when it ran
    // past midnight: it ended (on the next date) at or after the start, or
    // it started on the day before and ends on this date after the start.
    auto part = [&](const COleDateTime& date, long lFrom, long lTo) {
        const CString from = CVkUFunctions::FormatSQLTime(TimeOfDay(lFrom), m_nDatabaseType);
        const CString to = CVkUFunctions::FormatSQLTime(TimeOfDay(lTo), m_nDatabaseType);
        // "On a date": within its range, so that a date stored with a time
        // of day is that day too, the column compared as stored (its index).
        const auto onDay = [&](const COleDateTime& day) {
            return CString::Sprintf("|s|game_time|e| >= %s AND |s|game_time|e| <= %s",
                                    CVkUFunctions::FormatSQLDate(day, m_nDatabaseType),
                                    CVkUFunctions::FormatSQLDate(day, m_nDatabaseType, true));
        };
        return CString::Sprintf(
            "(%s AND |s|start_time|e| <= %s AND (|s|end_time|e| >= %s OR |s|start_time|e| >= %s OR "
            "|s|end_time|e| < |s|start_time|e|)) OR (%s AND |s|end_time|e| < |s|start_time|e| AND "
            "|s|end_time|e| >= %s)",
            onDay(date), to, from, from, onDay(date - oneDay), from);
    };
    CString times = part(dtDate, lStart, std::min(lEnd, kSecondsPerDay - 1));
    if (lEnd >= kSecondsPerDay)
        times += " OR " + part(dtDate + oneDay, 0, std::min(lEnd - kSecondsPerDay, kSecondsPerDay - 1));

    CString filter = CString::Sprintf("|s|playing_area_id|e| = %ld AND |s|id|e| <> %ld AND (%s)", lPlayingAreaID,
                                      lOwnQBGameID, times);
    if (bOnlyFromToday)
        filter += " AND |s|played|e| = 0 AND |s|game_time|e| >= " + CVkUFunctions::SQLCurrentDate(m_nDatabaseType);
    const int n = Select("", filter, "");
    if (n < 0) return ConflictError;
    return n > 0 ? Conflict : NoConflict;
}

CString CQBGame::GetSportsmanshipText(bool bHome) const {
    if (!played) return "-";
    const double rating = bHome ? home_sportsmanship : away_sportsmanship;
    const bool won = bHome ? home_score > away_score : away_score > home_score;
    const char* side = won ? "W" : "L";
    if (result.Find(kQBResultForfeit) >= 0) {
        if (IsNoSportsmanship(rating)) return CString(side) + "-F";
        return CString::Sprintf("%0.2f%s-F", rating, side);
    }
    if (result.Find(kQBResultNoShow) >= 0) return CString(side) + "-NS";
    if (result.Find(kQBResultRainOut) >= 0) return "CNCL";
    return CString::Sprintf("%0.2f", rating);
}
