// The lists of games that the dialogs, panels and reports show, and the
// one-line description of a game.
#include <cstdlib>

#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "util/VkUFunctions.h"

namespace {

// The pieces are appended as they stand, so the statement before them must already have a WHERE
// clause, and a condition with an OR at its top level needs parentheses of its own. A condition
// "g.x = 1" with the order "g.y" gives " AND g.x = 1 ORDER BY g.y"; two empty strings give an
// empty tail.
CString Tail(const CString& strExtraCondition, const CString& strOrder) {
    CString tail;
    if (!strExtraCondition.IsEmpty()) tail += " AND " + strExtraCondition;
    if (!strOrder.IsEmpty()) tail += " ORDER BY " + strOrder;
    return tail;
}

}  // namespace

// Runs a joined select whose format holds one %s for the column list and which names the games
// table g. Returns the number of rows, 0 when none match and -1 when the statement fails, so a
// caller must tell the last two apart.
int CQBGames::SelectGamesJoined(const CString& strSQLFormat, CString strColumns, const CString& strTail) {
    RemoveAll();
    if (strColumns.IsEmpty()) strColumns = DefaultColumns();
    // The tail is added after the formatting: a percent sign in a caller's condition, as in a LIKE
    // pattern, would otherwise be read as a format specifier. Callers that format the statement
    // themselves write %%s, which their own pass turns into the %s filled here.
    const CString sql = CString::Sprintf(strSQLFormat, AliasedColumns(strColumns, "g.")) + strTail;
    // The statement uses the list prefixed with g., while SelectBySQL is given the plain column
    // names.
    return SelectBySQL(sql, strColumns) ? GetSize() : -1;
}

// A select on the games table alone, so columns, order and condition name their columns without an
// alias. The condition is joined with a bare AND: one with a top-level OR must bring its own
// parentheses, or it would let in games of other brackets.
int CQBGames::GetQBGamesByQBBracketID(long lQBBracketID, CString strColumns, CString strOrder,
                                      CString strExtraCondition) {
    CString filter = CString::Sprintf("|s|qb_bracket_id|e| = %ld", lQBBracketID);
    if (!strExtraCondition.IsEmpty()) filter += " AND " + strExtraCondition;
    return Select(strColumns, filter, strOrder);
}

int CQBGames::GetPlayoffQBGamesByQBBracketID(long lQBBracketID) {
    return GetQBGamesByQBBracketID(lQBBracketID, "", "|s|id|e|", "|s|playoff|e| = 1");
}

// The extra condition and the order must use the aliases of the join: g for the game, t for the
// home team, d for its division and pa for the playing area. Bracket games are left out by the
// test for -1, and the away team is not looked at.
int CQBGames::GetQBGamesByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder,
                                     CString strExtraCondition) {
    // The league is found through the home team's division. A game whose
    // playing area is gone (or was never set) is still a game of the league.
    return SelectGamesJoined(
        CString::Sprintf("SELECT %%s FROM (((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| t ON "
                         "g.|s|home_team_id|e| = t.|s|id|e|) INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| "
                         "= d.|s|id|e|) LEFT OUTER JOIN |s|playing_areas|e| pa ON g.|s|playing_area_id|e| = "
                         "pa.|s|id|e|) WHERE d.|s|qb_league_id|e| = %ld AND g.|s|qb_bracket_id|e| = -1",
                         lQBLeagueID),
        strColumns, Tail(strExtraCondition, strOrder));
}

// Both teams must be in the division, so a game between two divisions of a league is in the
// league's list but in neither division's. The aliases for conditions and orders are g, ht, at and
// pa.
int CQBGames::GetQBGamesByQBDivisionID(long lQBDivisionID, CString strColumns, CString strOrder,
                                       CString strExtraCondition) {
    // The playing area is joined with an outer join to keep games without one. The teams are
    // joined with inner joins, so a game whose home or away team has no row is not listed.
    return SelectGamesJoined(
        CString::Sprintf("SELECT %%s FROM (((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| ht ON "
                         "g.|s|home_team_id|e| = ht.|s|id|e|) INNER JOIN |s|qb_teams|e| at ON g.|s|away_team_id|e| = "
                         "at.|s|id|e|) LEFT OUTER JOIN |s|playing_areas|e| pa ON g.|s|playing_area_id|e| = "
                         "pa.|s|id|e|) WHERE ht.|s|qb_division_id|e| = %ld AND at.|s|qb_division_id|e| = %ld AND "
                         "g.|s|qb_bracket_id|e| = -1",
                         lQBDivisionID, lQBDivisionID),
        strColumns, Tail(strExtraCondition, strOrder));
}

int CQBGames::ListQBGamesOfDivision(long lQBDivisionID) {
    return GetQBGamesByQBDivisionID(lQBDivisionID, "", "g.|s|game_set|e|, g.|s|game_number|e|", "");
}

// Leaves out the games whose match-up is "0-0"; as SQL compares, a game with a null match-up drops
// out too. Both orders may sort by the area's name because the division select joins the playing
// areas as pa.
int CQBGames::ListScheduledQBGamesOfDivision(long lQBDivisionID, ScheduleListOrder order) {
    return GetQBGamesByQBDivisionID(
        lQBDivisionID, "",
        order == ScheduleListOrder::GameSetFirst
            ? "g.|s|game_set|e|, g.|s|game_time|e|, g.|s|start_time|e|, pa.|s|playing_area_name|e|, g.|s|game_number|e|"
            : "g.|s|game_time|e|, g.|s|start_time|e|, pa.|s|playing_area_name|e|, g.|s|game_set|e|, g.|s|game_number|e|",
        "g.|s|match_up|e| NOT LIKE '0-0'");
}

int CQBGames::ListQBGamesOfQBSportDivisions(long lQBSportID, bool bScheduledOnly, ScheduleListOrder order,
                                            CString strColumns) {
    // Both teams in one division of the sport's leagues (found through the
    // home team's index, not among every league game); the rows of a
    // division together, each division's in the order of its own list.
    CString within = "g.|s|game_set|e|, g.|s|game_number|e|";
    // These sort keys repeat those of ListQBGamesOfDivision and ListScheduledQBGamesOfDivision. A
    // change to an order there has to be made here as well, or a division's games will be sorted
    // differently in the two lists.
    if (bScheduledOnly) {
        within = order == ScheduleListOrder::GameSetFirst
                     ? "g.|s|game_set|e|, g.|s|game_time|e|, g.|s|start_time|e|, pa.|s|playing_area_name|e|, "
                       "g.|s|game_number|e|"
                     : "g.|s|game_time|e|, g.|s|start_time|e|, pa.|s|playing_area_name|e|, g.|s|game_set|e|, "
                       "g.|s|game_number|e|";
    }
    // The division leads the order, which keeps its games adjacent, and the game's ID comes last
    // so that games equal in the other keys have a fixed order.
    return SelectGamesJoined(
        CString::Sprintf("SELECT %%s FROM (((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| ht ON "
                         "g.|s|home_team_id|e| = ht.|s|id|e|) INNER JOIN |s|qb_teams|e| at ON g.|s|away_team_id|e| = "
                         "at.|s|id|e|) LEFT OUTER JOIN |s|playing_areas|e| pa ON g.|s|playing_area_id|e| = "
                         "pa.|s|id|e|) WHERE g.|s|home_team_id|e| IN (SELECT t.|s|id|e| FROM |s|qb_teams|e| t WHERE "
                         "t.|s|qb_division_id|e| IN (SELECT d.|s|id|e| FROM |s|qb_divisions|e| d, |s|qb_leagues|e| l "
                         "WHERE d.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld)) AND "
                         "at.|s|qb_division_id|e| = ht.|s|qb_division_id|e| AND g.|s|qb_bracket_id|e| = -1",
                         lQBSportID),
        strColumns,
        CString(bScheduledOnly ? " AND g.|s|match_up|e| NOT LIKE '0-0'" : "") + " ORDER BY ht.|s|qb_division_id|e|, " +
            within + ", g.|s|id|e|");
}

int CQBGames::ListPlayedLeagueQBGamesOfTeam(long lQBTeamID) {
    // The parentheses around the two team tests matter: AND binds tighter than OR, so without them
    // a home game of the team would be listed whatever its bracket and played flag.
    return Select("",
                  CString::Sprintf("(|s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld) AND "
                                   "|s|qb_bracket_id|e| = -1 AND |s|played|e| = 1",
                                   lQBTeamID, lQBTeamID),
                  "|s|game_set|e|, |s|game_number|e|");
}

// A game belongs to the sport here when either of its teams does. With both teams in the sport it
// is found once through each side, and the UNION reduces the two finds to one row.
int CQBGames::ListLeagueQBGamesOfQBSport(long lQBSportID, CString strColumns) {
    // The games found through the team indexes, not among every league game.
    const CString teams = CQBTeams::SportTeamIDsSQL(lQBSportID);
    // The text of the team select passes through two rounds of formatting in this form, first as
    // an argument and then as part of the format in SelectGamesJoined, so it must not contain a
    // percent sign.
    if (m_nDatabaseType == VK_DB_MYSQL) {
        // MariaDB runs the IN over a UNION below once for every game row:
        // here the sport's teams lead, joined to the games through the team
        // indexes in the order written. The same rows in the same order.
        return SelectGamesJoined(
            CString::Sprintf("SELECT %%s FROM (SELECT h.|s|id|e| FROM (%s) ht STRAIGHT_JOIN |s|qb_games|e| h ON "
                             "h.|s|home_team_id|e| = ht.|s|id|e| UNION SELECT a.|s|id|e| FROM (%s) at STRAIGHT_JOIN "
                             "|s|qb_games|e| a ON a.|s|away_team_id|e| = at.|s|id|e|) s STRAIGHT_JOIN |s|qb_games|e| g "
                             "ON g.|s|id|e| = s.|s|id|e| WHERE g.|s|qb_bracket_id|e| = -1",
                             teams, teams),
            strColumns, " ORDER BY g.|s|game_set|e|, g.|s|game_number|e|, g.|s|id|e|");
    }
    // The outer select reads the games table without an alias, which lets Select take the caller's
    // plain column names. The bracket test stands outside the IN and so applies to home and away
    // finds alike.
    return Select(strColumns,
                  CString::Sprintf("|s|id|e| IN (SELECT |s|id|e| FROM |s|qb_games|e| WHERE |s|home_team_id|e| IN (%s) "
                                   "UNION SELECT |s|id|e| FROM |s|qb_games|e| WHERE |s|away_team_id|e| IN (%s)) AND "
                                   "|s|qb_bracket_id|e| = -1",
                                   teams, teams),
                  "|s|game_set|e|, |s|game_number|e|, |s|id|e|");
}

// Combines the sport's league games, found through the home team's division, with the games of its
// brackets. Unlike in the other lists, strExtraCondition must begin with its own AND. It is put
// into both halves, so it may name g and the playing area a, but not t, d, l or b, which exist in
// one half alone.
int CQBGames::GetScheduleQBGames(long lQBSportID, CString strColumns, CString strExtraCondition, int nPlayed,
                                 int nKind, bool bByTime) {
    RemoveAll();
    if (strColumns.IsEmpty()) strColumns = DefaultColumns();
    // The order names the date and start time: the combined rows carry them
    // whatever the caller asked for.
    CString selected = strColumns;
    // Names are compared whole, so a longer name that merely contains "game_time" does not count
    // as listed. A request for "id, game_time" is selected as "id, game_time, start_time".
    for (const char* column : {"game_time", "start_time"}) {
        CStringArray names;
        CStringListUtil().SplitString(strColumns, ", ", names, FALSE);
        bool listed = false;
        for (const CString& name : names) listed = listed || name == column;
        if (!listed) selected += CString(", ") + column;
    }
    // Both halves of the UNION use this one list, because they must have the same number of
    // columns in the same order.
    const CString columns = AliasedColumns(selected, "g.");
    CString played, kind;
    // 0 keeps the unplayed games and 1 the played ones; another value puts no condition on the
    // flag.
    if (nPlayed == 0) played = "AND g.|s|played|e| = 0";
    else if (nPlayed == 1) played = "AND g.|s|played|e| = 1";
    // 3 keeps playoff games and 4 the others, both without the games marked 'Removed'. For other
    // values the condition stays empty, and removed games are not filtered out here.
    if (nKind == 3) kind = "AND g.|s|playoff|e| = 1 AND g.|s|result|e| <> 'Removed'";
    else if (nKind == 4) kind = "AND g.|s|playoff|e| = 0 AND g.|s|result|e| <> 'Removed'";
    // The order applies to the combined rows, where the alias g no longer exists, so the columns
    // are named plainly. The names area_name and division_name come from the first half of the
    // UNION; a bracket's name sorts in the place of a division's.
    const CString order = bByTime ? "|s|game_time|e|, |s|start_time|e|, |s|division_name|e|, |s|area_name|e|"
                                  : "|s|area_name|e|, |s|game_time|e|, |s|start_time|e|, |s|division_name|e|";
    // UNION merges rows that are equal in every selected column. Two games with the same date,
    // time, area and division would come back as one if the caller's columns don't tell them
    // apart, so a caller that needs each game should ask for the ID.
    const CString sql = CString::Sprintf(
        "SELECT * FROM (SELECT %s, a.|s|playing_area_name|e| AS area_name, d.|s|division_name|e| AS "
        "division_name FROM ((((|s|qb_games|e| g INNER JOIN |s|qb_teams|e| t ON g.|s|home_team_id|e| = t.|s|id|e|) "
        "INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| l ON "
        "d.|s|qb_league_id|e| = l.|s|id|e|) LEFT OUTER JOIN |s|playing_areas|e| a ON g.|s|playing_area_id|e| = "
        "a.|s|id|e|) WHERE g.|s|qb_bracket_id|e| = -1 AND l.|s|qb_sport_id|e| = %ld %s %s %s UNION SELECT "
        "%s, a.|s|playing_area_name|e| AS area, b.|s|bracket_name|e| AS division_name FROM "
        "((|s|qb_games|e| g INNER JOIN |s|qb_brackets|e| b ON g.|s|qb_bracket_id|e| = b.|s|id|e|) LEFT OUTER JOIN "
        "|s|playing_areas|e| a ON g.|s|playing_area_id|e| = a.|s|id|e|) WHERE b.|s|qb_sport_id|e| = %ld %s %s %s) "
        "AS temp ORDER BY %s",
        columns, lQBSportID, strExtraCondition, played, kind, columns, lQBSportID, strExtraCondition, played, kind,
        order);
    // SelectBySQL gets the list without the date and start time added above: those were added for
    // the sorting.
    return SelectBySQL(sql, strColumns) ? GetSize() : -1;
}

// Both days are included: the upper bound is formatted as the end of its day, so a game stored
// with a time of day on dtLast still counts. The range begins with AND because GetScheduleQBGames
// inserts it unchanged.
int CQBGames::GetScheduleQBGamesBetween(long lQBSportID, COleDateTime dtFirst, COleDateTime dtLast,
                                        CString strColumns, int nPlayed, int nKind, bool bByTime) {
    const CString range = CString::Sprintf("AND g.|s|game_time|e| >= %s AND g.|s|game_time|e| <= %s",
                                           CVkUFunctions::FormatSQLDate(dtFirst, m_nDatabaseType, false),
                                           CVkUFunctions::FormatSQLDate(dtLast, m_nDatabaseType, true));
    return GetScheduleQBGames(lQBSportID, strColumns, range, nPlayed, nKind, bByTime);
}

int CQBGames::GetScheduleQBGamesBetweenDates(long lQBSportID, COleDateTime dtFirst, COleDateTime dtLast,
                                             CString strColumns, bool bKind) {
    return GetScheduleQBGamesBetween(lQBSportID, dtFirst, dtLast, strColumns, 0, bKind ? 1 : 0, true);
}

// Looks at league and bracket games alike. The extra condition is put in parentheses here, so it
// may contain a top-level OR without loosening the date and played tests.
int CQBGames::GetUnplayedQBGamesBetweenDates(COleDateTime dtFirst, COleDateTime dtLast, CString strColumns,
                                             CString strExtraCondition, CString strOrder) {
    CString filter = CString::Sprintf("|s|played|e| = 0 AND |s|game_time|e| >= %s AND |s|game_time|e| <= %s",
                                      CVkUFunctions::FormatSQLDate(dtFirst, m_nDatabaseType, false),
                                      CVkUFunctions::FormatSQLDate(dtLast, m_nDatabaseType, true));
    if (!strExtraCondition.IsEmpty()) filter += " AND (" + strExtraCondition + ")";
    return Select(strColumns, filter, strOrder);
}

int CQBGames::ListUnplayedQBGamesOfDate(COleDateTime dtDate) {
    // The same date as first and last day covers that whole day; the ID settles the order of games
    // that start together.
    return GetUnplayedQBGamesBetweenDates(dtDate, dtDate, "", "", "|s|start_time|e|, |s|id|e|");
}

// The dates and the times of day in dtFirst and dtLast are two separate ranges. From the 1st at
// 18:00 to the 3rd at 21:00 finds a 19:00 game on the 2nd, but not one at 10:00 that day. A
// positive division ID takes precedence over the league, and a negative one stands for a bracket.
int CQBGames::GetUnplayedQBGamesInTimeWindow(COleDateTime dtFirst, COleDateTime dtLast, long lQBLeagueID,
                                             long lQBDivisionID, CString strColumns, CString strExtraCondition,
                                             CString strOrder) {
    // The league and division lists join divisions, which have start times
    // of their own: there the game columns are named through the alias g.
    const bool joined = (lQBLeagueID > 0 && lQBDivisionID == 0) || lQBDivisionID > 0;
    // The caller's own condition and order must follow the same choice: they are passed on as
    // given, with g. needed in the league and division lists.
    const CString g = joined ? "g." : "";
    CString filter = CString::Sprintf(
        "%s|s|played|e| = 0 AND %s|s|game_time|e| >= %s AND %s|s|game_time|e| <= %s AND %s|s|start_time|e| >= %s AND "
        "%s|s|start_time|e| <= %s",
        g, g, CVkUFunctions::FormatSQLDate(dtFirst, m_nDatabaseType, false), g,
        CVkUFunctions::FormatSQLDate(dtLast, m_nDatabaseType, true), g,
        CVkUFunctions::FormatSQLTime(dtFirst, m_nDatabaseType), g,
        CVkUFunctions::FormatSQLTime(dtLast, m_nDatabaseType));
    if (!strExtraCondition.IsEmpty()) filter += " AND (" + strExtraCondition + ")";
    if (lQBLeagueID > 0 && lQBDivisionID == 0)
        return GetQBGamesByQBLeagueID(lQBLeagueID, strColumns, strOrder, filter);
    if (lQBDivisionID > 0) return GetQBGamesByQBDivisionID(lQBDivisionID, strColumns, strOrder, filter);
    // The bracket's ID is passed negated, so -7 selects the games of bracket 7. No alias is
    // needed, as a negative ID leads to the plain select below.
    if (lQBDivisionID < 0) filter.AppendFormat(" AND |s|qb_bracket_id|e| = %ld", -lQBDivisionID);
    return Select(strColumns, filter, strOrder);
}

// Chooses its list as GetUnplayedQBGamesInTimeWindow does: a positive division ID first, a
// negative one as a negated bracket ID, and the league when the division is 0. With neither, the
// search covers the unplayed games of the whole table.
int CQBGames::ListUnplayedQBGames(const CQBUnplayedGameSearch& search) {
    // The league and division lists join divisions: there the game columns
    // are named through the alias g.
    const bool byLeague = search.lQBLeagueID > 0 && search.lQBDivisionID == 0;
    const bool joined = byLeague || search.lQBDivisionID > 0;
    const CString g = joined ? "g." : "";
    CString filter = CString::Sprintf("%s|s|played|e| = 0 AND %s|s|game_time|e| >= %s AND %s|s|game_time|e| <= %s", g, g,
                                      CVkUFunctions::FormatSQLDate(search.firstDay, m_nDatabaseType, false), g,
                                      CVkUFunctions::FormatSQLDate(search.lastDay, m_nDatabaseType, true));
    // The time window applies to every day of the range, not from the first day's start to the
    // last day's end.
    if (search.bTimeOfDay)
        filter.AppendFormat(" AND %s|s|start_time|e| >= %s AND %s|s|start_time|e| <= %s", g,
                            CVkUFunctions::FormatSQLTime(search.startTime, m_nDatabaseType), g,
                            CVkUFunctions::FormatSQLTime(search.endTime, m_nDatabaseType));
    // An ID of 0 or less leaves its condition out. The team tests are tied to a side: a team given
    // as home team is not found in its away games.
    if (search.lPlayingAreaID > 0) filter.AppendFormat(" AND %s|s|playing_area_id|e| = %ld", g, search.lPlayingAreaID);
    if (search.lHomeTeamID > 0) filter.AppendFormat(" AND %s|s|home_team_id|e| = %ld", g, search.lHomeTeamID);
    if (search.lAwayTeamID > 0) filter.AppendFormat(" AND %s|s|away_team_id|e| = %ld", g, search.lAwayTeamID);
    const CString order =
        CString::Sprintf("%s|s|playing_area_id|e|, %s|s|game_time|e|, %s|s|start_time|e|", g, g, g);
    if (byLeague) return GetQBGamesByQBLeagueID(search.lQBLeagueID, "", order, filter);
    if (search.lQBDivisionID > 0) return GetQBGamesByQBDivisionID(search.lQBDivisionID, "", order, filter);
    if (search.lQBDivisionID < 0) filter.AppendFormat(" AND |s|qb_bracket_id|e| = %ld", -search.lQBDivisionID);
    return Select("", filter, order);
}

// Returns null when no game matches and also when the select fails. The row belongs to this list,
// so it has to be used before the list is loaded again. There is no order: with several matches,
// the first one the database delivers is taken.
CQBGame* CQBGames::GetPlayoffQBGameByQBBracketIDAndMatchUp(long lQBBracketID, CString strMatchUp,
                                                            CString strColumns) {
    const CString filter = CString::Sprintf(
        "|s|qb_bracket_id|e| = %ld AND |s|playoff|e| = 1 AND |s|match_up|e| = %s", lQBBracketID, Quote(strMatchUp));
    return Select(strColumns, filter, "") > 0 ? GetAt(0) : nullptr;
}

// Gives one row per distinct round, not per game, and the round's ID is the one column read into
// it. The other fields of these rows say nothing about a stored game.
int CQBGames::GetPlayoffRoundIDsByQBSportID(long lQBSportID) {
    RemoveAll();
    return SelectBySQL(CString::Sprintf("SELECT DISTINCT g.|s|playoff_round_id|e| FROM (|s|qb_games|e| g INNER JOIN "
                                        "|s|qb_brackets|e| b ON g.|s|qb_bracket_id|e| = b.|s|id|e|) WHERE "
                                        "b.|s|qb_sport_id|e| = %ld",
                                        lQBSportID),
                       "playoff_round_id")
               ? GetSize()
               : -1;
}

int CQBGames::GetPlayoffRoundIDsByQBBracketID(long lQBBracketID) {
    return SelectBySQL(CString::Sprintf("SELECT DISTINCT |s|playoff_round_id|e| FROM |s|qb_games|e| WHERE "
                                        "|s|qb_bracket_id|e| = %ld",
                                        lQBBracketID),
                       "playoff_round_id")
               ? GetSize()
               : -1;
}

// A positive team ID matches either side, a negative one matches the playoff place-holder names
// instead, and 0 sets no condition. Team and opponent are combined with AND, so 5 against 9 finds
// their meetings whichever of them is at home.
CString CQBGames::TeamGamesFilter(long lQBBracketID, long lPlayoffRoundID, long lQBTeamID,
                                 const CString& strTeamName, long lOpponentID, const CString& strOpponentName,
                                 int nPlayed) const {
    // Removed games carry the played flag without having been played, so they would otherwise turn
    // up among the played ones. This first condition also lets each later one begin with AND.
    CString filter = "|s|result|e| <> 'Removed'";
    if (lQBBracketID > 0) filter.AppendFormat(" AND |s|qb_bracket_id|e| = %ld", lQBBracketID);
    if (lPlayoffRoundID > 0) filter.AppendFormat(" AND |s|playoff_round_id|e| = %ld", lPlayoffRoundID);
    auto side = [&](long lID, const CString& strName) {
        if (lID > 0) filter.AppendFormat(" AND (|s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld)", lID, lID);
        else if (lID < 0)
            filter.AppendFormat(" AND (|s|playoff_home_team_name|e| = %s OR |s|playoff_away_team_name|e| = %s)",
                                Quote(strName), Quote(strName));
    };
    side(lQBTeamID, strTeamName);
    side(lOpponentID, strOpponentName);
    if (nPlayed == 0) filter += " AND |s|played|e| = 0";
    else if (nPlayed == 1) filter += " AND |s|played|e| = 1";
    return filter;
}

int CQBGames::GetQBTeamGames(long lQBBracketID, long lPlayoffRoundID, long lQBTeamID, CString strTeamName,
                             long lOpponentID, CString strOpponentName, int nPlayed) {
    return Select("",
                  TeamGamesFilter(lQBBracketID, lPlayoffRoundID, lQBTeamID, strTeamName, lOpponentID, strOpponentName,
                                  nPlayed),
                  "|s|game_time|e|, |s|start_time|e|, |s|playing_area_id|e|");
}

// The sport is tested through the bracket, so the result stays within the sport even when
// lQBBracketID is 0 and the filter names no bracket.
int CQBGames::ListPlayoffQBGamesForScoreEntry(long lQBSportID, long lQBBracketID, long lPlayoffRoundID,
                                              long lQBTeamID, CString strTeamName, long lOpponentID,
                                              CString strOpponentName, bool bPlayed) {
    const CString filter =
        TeamGamesFilter(lQBBracketID, lPlayoffRoundID, lQBTeamID, strTeamName, lOpponentID, strOpponentName,
                        bPlayed ? 1 : 0) +
        CString::Sprintf(" AND |s|playoff|e| = 1 AND |s|qb_bracket_id|e| IN (SELECT |s|id|e| FROM |s|qb_brackets|e| "
                         "WHERE |s|qb_sport_id|e| = %ld)",
                         lQBSportID);
    return Select("", filter, "|s|game_time|e|, |s|start_time|e|, |s|playing_area_id|e|");
}

// The widest choice given decides: a league lists its games and ignores division and teams, a
// division may be narrowed by the teams, and teams alone find their league games in whatever
// division.
int CQBGames::ListLeagueQBGamesForScoreEntry(long lQBLeagueID, long lQBDivisionID, long lQBTeamID, long lOpponentID,
                                             bool bPlayed) {
    // Every form names the game columns through the alias g.
    CString filter = CString::Sprintf("g.|s|played|e| = %d", bPlayed ? 1 : 0);
    const CString order = "g.|s|game_time|e|, g.|s|start_time|e|, g.|s|playing_area_id|e|";
    if (lQBLeagueID > 0) return GetQBGamesByQBLeagueID(lQBLeagueID, "", order, filter);
    bool anyTeam = false;
    for (long lID : {lQBTeamID, lOpponentID}) {
        if (lID <= 0) continue;
        filter.AppendFormat(" AND (g.|s|home_team_id|e| = %ld OR g.|s|away_team_id|e| = %ld)", lID, lID);
        anyTeam = true;
    }
    if (lQBDivisionID > 0) return GetQBGamesByQBDivisionID(lQBDivisionID, "", order, filter);
    RemoveAll();
    // Without a league, division or team there is nothing to search by: the list is left empty,
    // cleared just above, instead of filling with the league games of the whole table.
    if (!anyTeam) return 0;
    // The format is passed on directly, without a formatting pass of its own, so it has a single
    // percent sign where the other joined selects write two.
    return SelectGamesJoined("SELECT %s FROM |s|qb_games|e| g WHERE g.|s|qb_bracket_id|e| = -1", "",
                             " AND " + filter + " ORDER BY " + order);
}

int CQBGames::CountQBGamesByQBBracketID(long lQBBracketID) {
    return Count(CString::Sprintf("|s|qb_bracket_id|e| = %ld", lQBBracketID));
}

// Empty parts keep their commas, so the seven positions stay fixed: a playoff game, which has no
// sub-league, reads "round, , home team" in the middle.
CString CQBGameDescription::Join() const {
    return sport + ", " + divisionOrBracket + ", " + leagueOrRound + ", " + subLeague + ", " + homeTeam + ", " +
           awayTeam + ", " + term;
}

CString CQBGames::GetQBGameDescription(const CQBGame* pGame) {
    // Checked here as well as in DescribeQBGame, because joining an empty description would give a
    // string of commas instead of an empty one.
    if (!pGame || pGame->GetID() <= 0) return CString();
    return DescribeQBGame(pGame).Join();
}

// The joined names are read from the database by the game's ID, while a playoff game's round, team
// IDs and place-holder names come from the object passed in. Parts that can't be found read "<not
// found>".
CQBGameDescription CQBGames::DescribeQBGame(const CQBGame* pGame) {
    CQBGameDescription d;
    if (!pGame || pGame->GetID() <= 0) return d;
    const CString notFound = "<not found>";
    // Reads the first record's columns; a statement that fails reads as one
    // without records (the description never fails).
    auto first = [&](const CString& sql, std::initializer_list<const char*> names, CStringArray& values) {
        bool found = false;
        // The error text from before is put back after the query, so a failed look-up neither
        // leaves its own message nor wipes out one the caller has yet to show.
        const CString saved = m_strLastError;
        ForEachRecord(sql, [&](CDynamicRecordset& rs) {
            if (found) return;
            found = true;
            // Values are added in the order of the names passed in, not of the SELECT. The indexes
            // used below depend on that list, so the two must be changed together.
            for (const char* name : names) values.Add(rs.GetValueAsString(name));
        });
        m_strLastError = saved;
        return found;
    };
    auto teamName = [&](long lTeamID, const CString& strPlaceHolder) {
        // A side without a team yet, with an ID of 0 or less, shows its place-holder name.
        if (lTeamID <= 0) return strPlaceHolder;
        CQBTeams teams(m_pDatabase);
        return teams.GetTeamNameByID(lTeamID);
    };

    if (pGame->GetPlayoff()) {
        CStringArray v;
        const bool found =
            first(CString::Sprintf("SELECT b.|s|bracket_name|e| AS BracketName, s.|s|sport_name|e| AS SportName, "
                                   "t.|s|term_name|e| AS TermName FROM |s|qb_games|e| g, |s|qb_brackets|e| b, "
                                   "|s|qb_sports|e| s, |s|terms|e| t WHERE g.|s|id|e| = %ld AND b.|s|id|e| = "
                                   "g.|s|qb_bracket_id|e| AND b.|s|qb_sport_id|e| = s.|s|id|e| AND s.|s|term_id|e| = "
                                   "t.|s|id|e|",
                                   pGame->GetID()),
                  {"SportName", "BracketName", "TermName"}, v);
        d.sport = found ? v[0] : notFound;
        d.divisionOrBracket = found ? v[1] : notFound;
        // The round's name is in the game itself, yet it is shown only when the bracket, sport and
        // term were found, so that these parts are missing together. The team names below are
        // filled in either way.
        d.leagueOrRound = found ? pGame->GetPlayoffRoundName() : notFound;
        d.subLeague = found ? CString() : notFound;
        d.term = found ? v[2] : notFound;
        d.homeTeam = teamName(pGame->GetHomeTeamID(), pGame->GetPlayoffHomeTeamName());
        d.awayTeam = teamName(pGame->GetAwayTeamID(), pGame->GetPlayoffAwayTeamName());
        return d;
    }

    CStringArray v;
    long lLeagueID = 0;
    CString leagueName = notFound;
    d.sport = d.divisionOrBracket = d.homeTeam = d.awayTeam = d.term = notFound;
    // The tables are joined by equality in the WHERE clause, so one missing row, such as a deleted
    // away team, yields no record and leaves the parts at the "<not found>" set above.
    if (first(CString::Sprintf(
                  "SELECT d.|s|division_name|e| AS DivisionName, s.|s|sport_name|e| AS SportName, "
                  "l.|s|league_name|e| AS LeagueName, l.|s|id|e| AS LeagueID, ht.|s|team_name|e| AS HomeTeam, "
                  "at.|s|team_name|e| AS AwayTeam, t.|s|term_name|e| AS TermName FROM |s|qb_games|e| g, "
                  "|s|qb_leagues|e| l, |s|qb_divisions|e| d, |s|qb_teams|e| ht, |s|qb_teams|e| at, |s|qb_sports|e| s, "
                  "|s|terms|e| t WHERE g.|s|id|e| = %ld AND ht.|s|id|e| = g.|s|home_team_id|e| AND d.|s|id|e| = "
                  "ht.|s|qb_division_id|e| AND  l.|s|id|e| = d.|s|qb_league_id|e| AND s.|s|term_id|e| = t.|s|id|e| AND "
                  "at.|s|id|e| = g.|s|away_team_id|e| AND s.|s|id|e| = l.|s|qb_sport_id|e|",
                  pGame->GetID()),
              {"SportName", "DivisionName", "HomeTeam", "AwayTeam", "TermName", "LeagueName", "LeagueID"}, v)) {
        d.sport = v[0];
        d.divisionOrBracket = v[1];
        d.homeTeam = v[2];
        d.awayTeam = v[3];
        d.term = v[4];
        leagueName = v[5];
        lLeagueID = std::atol(v[6]);
    }
    CStringArray parent;
    // A league with a parent is a sub-league: the parent's name goes to leagueOrRound and its own
    // to subLeague. Without a parent row the league's own name is shown and subLeague stays empty;
    // if the game's record was not found, that name is still "<not found>".
    if (first(CString::Sprintf("SELECT sl.|s|league_name|e| AS LeagueName FROM |s|qb_leagues|e| l, |s|qb_leagues|e| "
                               "sl WHERE l.|s|id|e| = %ld AND sl.|s|id|e| = l.|s|parent_id|e|",
                               lLeagueID),
              {"LeagueName"}, parent)) {
        d.leagueOrRound = parent[0];
        d.subLeague = leagueName;
    } else {
        d.leagueOrRound = leagueName;
    }
    return d;
}
