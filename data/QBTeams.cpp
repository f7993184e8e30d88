/*
 * Finds teams through the divisions and leagues they hang on, deletes them with their dependents,
 * and keeps their standings in step with game results. ApplyQBGame adds a game to a team row in
 * memory or takes it back; ChangeStandings locks the rows, applies such changes, recomputes
 * bonuses and ratings where asked, and writes the rows together. Ranking is a separate step over
 * rows already in rating order, numbered by WriteRankings. The list finders leave their rows in
 * the table object and return their number, or -1 on failure.
 */
#include "data/QBTeams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "util/Holds.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBRankings.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/SportStatistics.h"

namespace {

// The joins of the league-tree finders: l1 is the league the division (or
// the team itself) hangs on, l2 that league's parent.
const char* const kDivisionTeamsFrom =
    " FROM (((|s|qb_teams|e| AS t INNER JOIN |s|qb_divisions|e| AS d ON t.|s|qb_division_id|e| = d.|s|id|e|) "
    "INNER JOIN |s|qb_leagues|e| AS l1 ON d.|s|qb_league_id|e| = l1.|s|id|e|) "
    "LEFT OUTER JOIN |s|qb_leagues|e| AS l2 ON l1.|s|parent_id|e| = l2.|s|id|e|)"
    " WHERE (l1.|s|id|e| = %ld OR l2.|s|id|e| = %ld)";
// This text and the one above are Sprintf formats that take the same league id twice, so a % added
// to them must be doubled. The outer join keeps leagues without a parent row. Only one level is
// climbed: a team two leagues below the asked one is not found.
const char* const kLeagueTeamsFrom =
    " FROM ((|s|qb_teams|e| AS t INNER JOIN |s|qb_leagues|e| AS l1 ON t.|s|qb_league_id|e| = l1.|s|id|e|) "
    "LEFT OUTER JOIN |s|qb_leagues|e| AS l2 ON l1.|s|parent_id|e| = l2.|s|id|e|)"
    " WHERE (l1.|s|id|e| = %ld OR l2.|s|id|e| = %ld)";

// The condition of a seeding's rules on the team columns (prefix "t." or
// none); empty when no rule is set.
CString SeedingCondition(const CQBSeedingRules& rules, const char* prefix) {
    // Each rule that is set adds one part, so callers can test for an empty text. The division
    // size is not among them: it needs the division's alias d, and ListSeedingCandidates adds it
    // itself.
    CStringArray parts;
    // A team without a rating holds kQBNoSportsmanship and is let in by its own comparison,
    // whatever the minimum is. The brackets keep this OR together when other parts are joined to
    // it with AND.
    if (rules.minimumSportsmanship)
        parts.Add(CString::Sprintf("(%s|s|sportsmanship_average|e| >= %f OR %s|s|sportsmanship_average|e| = %.2f)",
                                   prefix, *rules.minimumSportsmanship, prefix, kQBNoSportsmanship));
    // The no-show limit is exclusive and the minimums are inclusive: a limit of 2 admits teams
    // with 0 or 1 no-shows, a minimum of 2 wins admits a team with exactly 2.
    if (rules.noShowLimit) parts.Add(CString::Sprintf("%s|s|no_shows|e| < %d", prefix, *rules.noShowLimit));
    if (rules.minimumWinningPercentage)
        parts.Add(CString::Sprintf("%s|s|winning_percentage|e| >= %f", prefix, *rules.minimumWinningPercentage));
    if (rules.minimumWins) parts.Add(CString::Sprintf("%s|s|wins|e| >= %d", prefix, *rules.minimumWins));
    CStringListUtil util;
    return util.JoinStringArray(" AND ", parts);
}

bool Contains(const CString& strText, const char* mark) { return strText.Find(mark) >= 0; }

// The columns a standings write leaves alone: the team's identity.
bool StandingsColumn(const char* column) {
    // The names are compared by exact text with those of CQBTeam::Columns. An identity column
    // missing from this list would be overwritten by every standings write with whatever the row
    // in memory holds.
    for (const char* identity :
         {"qb_division_id", "qb_league_id", "team_name", "team_number", "qb_color_id", "place", "default_team"})
        if (std::strcmp(column, identity) == 0) return false;
    return true;
}

// The unneeded second championship game is marked played 0-0 without being
// played: it counts for nothing in a team's figures.
const char* const kCountedGame = "|s|result|e| <> 'Removed'";

// Bonus for a win by round: a league game 10, a playoff game by its round.
int WinBonus(const CQBGame& game) {
    // The round name matters only in a playoff game, and a name not listed here earns 15.
    // ApplyQBGame subtracts the same bonus when a game is taken back, so the round must still be
    // the one the game was applied with: a semifinal adds 45 and later removes 45.
    if (!game.GetPlayoff()) return 10;
    const CString round = game.GetPlayoffRoundName();
    if (round == "Finals" || round == "Championship" || round == "Championship(2)") return 60;
    if (round == "Semifinals") return 45;
    if (round == "Quarterfinals") return 35;
    if (round == "Play In") return 10;
    return 15;
}

// Games read for several teams at once (by id), put in the order a read of
// one team's games alone gives, which is the order its sums add in (the last
// bit of a sum can round the written averages): by id, on SQLite its home
// games first (its home index, then its away index).
void InOwnReadOrder(std::vector<const CQBGame*>& games, long lQBTeamID, bool bHomeFirst) {
    // The partition is stable, so both halves stay ordered by id, provided the games came in that
    // order. For a team at home in games 2 and 4 and away in 1 and 3, the order becomes 2, 4, 1,
    // 3.
    if (bHomeFirst)
        std::stable_partition(games.begin(), games.end(),
                              [&](const CQBGame* pGame) { return pGame->GetHomeTeamID() == lQBTeamID; });
}

// The ids as a list for IN ("1, 2").
CString IDList(const std::vector<long>& ids) {
    // An empty vector gives an empty text, which IN () cannot take, so callers test for ids first.
    CStringArray list;
    for (const long lID : ids) list.Add(CString::Sprintf("%ld", lID));
    CStringListUtil util;
    return util.JoinStringArray(", ", list);
}

// What every game a team's figures count is: played, not rained out and
// not the unneeded second championship game.
const char* const kCountedPlayedGame = "|s|result|e| NOT LIKE '%Rain Out%' AND |s|played|e| = 1 AND |s|result|e| <> 'Removed'";

// The ids of the teams those of the list lost to or tied in a counted game.
CString OpponentsSQL(const CString& list) {
    // The condition holds the % signs of LIKE, so it is joined with + and must not become part of
    // a Sprintf format.
    const CString counted = CString(" AND ") + kCountedPlayedGame;
    // Each half names the listed team on one side and returns the other side. The <= takes in
    // ties, and UNION returns an opponent once: a 2-3 home loss to team 9 and a 1-1 draw away at
    // team 9 give one row.
    return "SELECT |s|away_team_id|e| AS |s|id|e| FROM |s|qb_games|e| WHERE |s|home_team_id|e| IN (" + list +
           ") AND (|s|home_score|e| <= |s|away_score|e| OR |s|result|e| LIKE '%Both Win%')" + counted +
           " UNION SELECT |s|home_team_id|e| FROM |s|qb_games|e| WHERE |s|away_team_id|e| IN (" + list +
           ") AND (|s|away_score|e| <= |s|home_score|e| OR |s|result|e| LIKE '%Both Win%')" + counted;
}

// Calls fn(side, other side, won or tied, lost or tied) for the home side
// of a game, then the away side. A game both sides won is won and lost by
// each (as the filters' LIKE, in any case).
template <class Fn>
void ForEachSideOf(const CQBGame& game, Fn fn) {
    // The text is lowered in a copy, so the game keeps its result as stored.
    CString result = game.result;
    result.MakeLower();
    const bool bothWon = Contains(result, "both win");
    for (const bool bHome : {true, false}) {
        // A 4-2 game calls fn with (true, false) for the home side and (false, true) for the away
        // side; a 3-3 game passes (true, true) for both. Team ids are passed on unchecked, so fn
        // must cope with sides that have no valid team.
        const int own = bHome ? game.GetHomeScore() : game.GetAwayScore();
        const int other = bHome ? game.GetAwayScore() : game.GetHomeScore();
        fn(bHome ? game.GetHomeTeamID() : game.GetAwayTeamID(), bHome ? game.GetAwayTeamID() : game.GetHomeTeamID(),
           own >= other || bothWon, own <= other || bothWon);
    }
}

// The row of the id among rows, or nullptr.
template <class Row>
Row* RowWithID(std::vector<Row>& rows, long lID) {
    // The result points into the vector and is valid only until the vector grows or is cleared.
    for (Row& row : rows)
        if (row.id == lID) return &row;
    return nullptr;
}

}  // namespace

const CVkColumns<CQBTeam>& CQBTeam::Columns() {
    // These spellings, "forfiets" included, are repeated in GetColumnList, StandingsColumn and
    // ResetQBTeamStatsForQBDivisionID. A column renamed here has to be renamed there too.
    static const CVkColumns<CQBTeam> columns = {
        {"id", &CQBTeam::id},
        {"qb_division_id", &CQBTeam::qb_division_id},
        {"qb_league_id", &CQBTeam::qb_league_id},
        VkUniqueName("team_name", &CQBTeam::team_name),
        {"team_number", &CQBTeam::team_number},
        {"qb_color_id", &CQBTeam::qb_color_id},
        {"games", &CQBTeam::games},
        {"wins", &CQBTeam::wins},
        {"losses", &CQBTeam::losses},
        {"ties", &CQBTeam::ties},
        {"forfiets", &CQBTeam::forfiets},
        {"no_shows", &CQBTeam::no_shows},
        {"offense", &CQBTeam::offense},
        {"offense_bonus", &CQBTeam::offense_bonus},
        {"defense", &CQBTeam::defense},
        {"defense_bonus", &CQBTeam::defense_bonus},
        {"sportsmanship", &CQBTeam::sportsmanship},
        {"sportsmanship_average", &CQBTeam::sportsmanship_average},
        {"sportsmanship_bonus", &CQBTeam::sportsmanship_bonus},
        {"points_allowed", &CQBTeam::points_allowed},
        {"points_allowed_bonus", &CQBTeam::points_allowed_bonus},
        {"points_scored", &CQBTeam::points_scored},
        {"points_scored_bonus", &CQBTeam::points_scored_bonus},
        {"misc_bonus", &CQBTeam::misc_bonus},
        {"rating", &CQBTeam::rating},
        {"rating_average", &CQBTeam::rating_average},
        {"ranking", &CQBTeam::ranking},
        {"points", &CQBTeam::points},
        {"place", &CQBTeam::place},
        {"winning_percentage", &CQBTeam::winning_percentage},
        {"percentage_bonus", &CQBTeam::percentage_bonus},
        {"win_bonus", &CQBTeam::win_bonus},
        {"default_team", &CQBTeam::default_team},
    };
    return columns;
}

CString CQBTeam::Validate() const {
    CString errors;
    // One tie is enough: a team may hang on a division, or directly on a league with no division.
    if (qb_division_id == -1 && qb_league_id == -1)
        errors += "Invalid team object. Must have ties to a division or league.\r\n";
    if (team_name.IsEmpty()) errors += "Team name can't be blank.\r\n";
    if (team_number <= 0) errors += "Team number must be 1 or greater.\r\n";
    return errors;
}

// ------------------------------------------------------------------ finders

CString CQBTeams::SportTeamIDsSQL(long lQBSportID) {
    // A team belongs to a sport through its own league or through its division's league. UNION
    // lists it once when both lead to the sport. The text has no ORDER BY, so it can stand inside
    // IN (...).
    return CString::Sprintf(
        "SELECT t.|s|id|e| FROM |s|qb_teams|e| t, |s|qb_leagues|e| l WHERE t.|s|qb_league_id|e| = l.|s|id|e| AND "
        "l.|s|qb_sport_id|e| = %ld UNION SELECT t.|s|id|e| FROM |s|qb_teams|e| t, |s|qb_divisions|e| d, "
        "|s|qb_leagues|e| l WHERE t.|s|qb_division_id|e| = d.|s|id|e| AND d.|s|qb_league_id|e| = l.|s|id|e| AND "
        "l.|s|qb_sport_id|e| = %ld",
        lQBSportID, lQBSportID);
}

int CQBTeams::ListQBTeamNamesOfQBSport(long lQBSportID) {
    RemoveAll();
    const CString sql = CString::Sprintf("SELECT |s|id|e|, |s|team_name|e| FROM |s|qb_teams|e| WHERE |s|id|e| IN (%s) "
                                         "ORDER BY |s|id|e|",
                                         SportTeamIDsSQL(lQBSportID));
    return SelectBySQL(sql, "id, team_name") ? GetSize() : -1;
}

CString CQBTeams::GetColumnList() {
    return "id, qb_division_id, qb_league_id, team_name, team_number, qb_color_id, games, wins, losses, ties, "
           "forfiets, no_shows, offense, offense_bonus, defense, defense_bonus, sportsmanship, sportsmanship_average, "
           "sportsmanship_bonus, points_allowed, points_allowed_bonus, points_scored, points_scored_bonus, misc_bonus, "
           "rating, rating_average, ranking, points, place, winning_percentage, percentage_bonus, win_bonus, "
           "default_team";
}

// Rows are added to those already held, so a caller that wants only the new ones clears the table
// first, as LoadTeams does.
bool CQBTeams::SelectBySQL(CString strSQL, CString strColumns) { return AppendRowsBySQL(strSQL, strColumns); }

int CQBTeams::LoadTeams(const CString& strSQL, CString strColumns) {
    RemoveAll();
    return SelectBySQL(strSQL, strColumns) ? GetSize() : -1;
}

int CQBTeams::GetQBTeamsByIDs(const std::vector<long>& ids, CString strColumns, bool bForUpdate, CString strOrder) {
    // IN () is not valid SQL, so no ids means no rows and no statement. The old rows are cleared
    // all the same, since callers go by GetSize afterwards.
    if (ids.empty()) {
        RemoveAll();
        return 0;
    }
    CStringArray list;
    for (long lID : ids) list.Add(CString::Sprintf("%ld", lID));
    CStringListUtil util;
    const CString filter = "|s|id|e| IN (" + util.JoinStringArray(", ", list) + ")";
    // An id without a stored team is simply absent from the rows, and the count is then smaller
    // than ids. ChangeStandings relies on this to notice a team that has gone.
    return bForUpdate ? SelectForUpdate(strColumns, filter, strOrder) : Select(strColumns, filter, strOrder);
}

bool CQBTeams::UpdateStandings(const CQBTeam& team) {
    if (team.id <= 0) {
        m_strLastError = "Invalid teams id.\r\n";
        return false;
    }
    return UpdateRow(team, StandingsColumn);
}

bool CQBTeams::UpdateStandings(const std::vector<CQBTeam>& teams) {
    // All ids are tested before the first row is written, so one bad id leaves every team as it
    // was.
    for (const CQBTeam& team : teams)
        if (team.id <= 0) {
            m_strLastError = "Invalid teams id.\r\n";
            return false;
        }
    return UpdateRows(teams, StandingsColumn);
}

// The order puts the away team first whichever id is larger: home 3 and away 8 sort descending as
// 8, 3, while home 8 and away 3 sort ascending as 3, 8. With one team missing there is a single
// row, so the position alone does not tell which side it is.
int CQBTeams::GetQBTeamsOfGame(long lHomeTeamID, long lAwayTeamID, CString strColumns) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld OR |s|id|e| = %ld", lHomeTeamID, lAwayTeamID),
                  lHomeTeamID < lAwayTeamID ? "|s|id|e| DESC" : "|s|id|e|");
}

// An empty text means no such team, a failed read or a blank name alike.
CString CQBTeams::GetTeamNameByID(long lID) {
    return GetQBTeamByID(lID, "team_name", "") > 0 ? GetAt(0)->GetTeamName() : CString();
}

// -1 comes back for a missing team and a failed read, and it is also the stored value of a team
// without a division. GetDivisionNameByQBTeamID therefore treats anything up to 0 as no division.
long CQBTeams::GetQBDivisionIDByQBTeamID(long lQBTeamID) {
    return GetQBTeamByID(lQBTeamID, "qb_division_id", "") > 0 ? GetAt(0)->GetQBDivisionID() : -1;
}

CString CQBTeams::GetDivisionNameByQBTeamID(long lQBTeamID) {
    const long lDivisionID = GetQBDivisionIDByQBTeamID(lQBTeamID);
    if (lDivisionID <= 0) return CString();
    CQBDivisions divisions(m_pDatabase);
    return divisions.GetDivisionNameByID(lDivisionID);
}

bool CQBTeams::GetPlaceNamesByQBTeamIDs(const std::vector<long>& ids, std::map<long, PlaceNames>& names) {
    names.clear();
    // Nothing asked is a success with an empty map, and the IN list below would be invalid without
    // ids.
    if (ids.empty()) return true;
    // The team's division, the league it hangs on and its division's
    // league, each with its parent league.
    const CString sql =
        "SELECT t.|s|id|e|, t.|s|qb_division_id|e|, d.|s|id|e| AS |s|division_found|e|, d.|s|division_name|e|, "
        "t.|s|qb_league_id|e|, tl.|s|id|e| AS |s|team_league|e|, tl.|s|league_name|e| AS |s|team_league_name|e|, "
        "tp.|s|id|e| AS |s|team_parent|e|, tp.|s|league_name|e| AS |s|team_parent_name|e|, d.|s|qb_league_id|e| AS "
        "|s|division_league_id|e|, dl.|s|id|e| AS |s|division_league|e|, dl.|s|league_name|e| AS "
        "|s|division_league_name|e|, dp.|s|id|e| AS |s|division_parent|e|, dp.|s|league_name|e| AS "
        "|s|division_parent_name|e| FROM (((((|s|qb_teams|e| t LEFT OUTER JOIN |s|qb_divisions|e| d ON d.|s|id|e| = "
        "t.|s|qb_division_id|e|) LEFT OUTER JOIN |s|qb_leagues|e| tl ON tl.|s|id|e| = t.|s|qb_league_id|e|) LEFT OUTER "
        "JOIN |s|qb_leagues|e| tp ON tp.|s|id|e| = tl.|s|parent_id|e| AND tl.|s|parent_id|e| > 0) LEFT OUTER JOIN "
        "|s|qb_leagues|e| dl ON dl.|s|id|e| = d.|s|qb_league_id|e|) LEFT OUTER JOIN |s|qb_leagues|e| dp ON "
        "dp.|s|id|e| = dl.|s|parent_id|e| AND dl.|s|parent_id|e| > 0) WHERE t.|s|id|e| IN (" +
        IDList(ids) + ")";
    // Fields are read by position, so a column added to the SELECT shifts the numbers used here.
    // Columns 5 to 8 and 10 to 13 each hold a league's id and name and then its parent's id and
    // name. The outer joins keep a team whose division or league no longer exists, and its name
    // then stays empty.
    return ForEachRecord(sql, [&](CDynamicRecordset& rs) {
        // A joined row that was not found shows as a null id. The id is tested and not the name,
        // since a league that exists may have a blank name.
        auto found = [&](int i) { return !rs.GetField(i)->m_bNull; };
        // The display name of the league of columns i (its id) to i + 3.
        auto league = [&](int i) {
            if (!found(i)) return CString();
            const CString parent = rs.GetField(i + 3)->AsString();
            return CQBLeagues::DisplayName(rs.GetField(i + 1)->AsString(), found(i + 2) ? &parent : nullptr);
        };
        // Every team read gets an entry here, even when no name is found. An id without a team
        // gets none, so callers must not expect one entry per id.
        PlaceNames& place = names[rs.GetField(0)->AsLong()];
        if (rs.GetField(1)->AsLong() > 0 && found(2)) place.division = rs.GetField(3)->AsString();
        if (rs.GetField(4)->AsLong() > 0) place.league = league(5);
        // The team's own league comes first. The division's league fills in only when that gave no
        // name.
        if (place.league.IsEmpty() && found(2) && rs.GetField(9)->AsLong() > 0) place.league = league(10);
    });
}

int CQBTeams::GetQBTeamsByQBDivisionID(long lQBDivisionID, CString strColumns, CString strOrder,
                                       CString strExtraCondition) {
    CString filter = CString::Sprintf("|s|qb_division_id|e| = %ld", lQBDivisionID);
    // A condition containing OR needs its own brackets here, or teams of other divisions would
    // match. This read has no alias, so columns are named without "t.".
    if (!strExtraCondition.IsEmpty()) filter += " AND " + strExtraCondition;
    return Select(strColumns, filter, strOrder);
}

int CQBTeams::ListQBTeamsOfDivisionByName(long lQBDivisionID, CString strColumns) {
    return GetQBTeamsByQBDivisionID(lQBDivisionID, strColumns, "|s|team_name|e|", "");
}

int CQBTeams::ListQBTeamsOfDivisionByNumber(long lQBDivisionID) {
    return GetQBTeamsByQBDivisionID(lQBDivisionID, "", "|s|team_number|e|", "");
}

int CQBTeams::ListQBTeamsOfDivisionInStandingsOrder(long lQBDivisionID, long lQBSportID) {
    CQBSports sports(m_pDatabase);
    return GetQBTeamsByQBDivisionID(lQBDivisionID, "", sports.GetStandingsOrderBy(lQBSportID), "");
}

int CQBTeams::ListQBTeamsOfQBSportDivisions(long lQBSportID, DivisionTeamOrder order, CString strColumns) {
    CString within = "|s|team_name|e|";
    if (order == DivisionTeamOrder::ManualSort) {
        within = CQBDivisions::kManualSortOrder;
    } else if (order == DivisionTeamOrder::Standings) {
        CQBSports sports(m_pDatabase);
        within = sports.GetStandingsOrderBy(lQBSportID);
        // GetStandingsOrderBy returns text, so a failure shows only in the last error. Without
        // this test the teams could come back in an order that is not the sport's.
        if (!sports.GetLastError().IsEmpty()) {
            m_strLastError = sports.GetLastError();
            RemoveAll();
            return -1;
        }
    }
    // The division id leads the order, so each division's teams stand together and a caller can
    // walk the list group by group. The team id comes last to make the order of equal teams fixed.
    return Select(strColumns,
                  CString::Sprintf("|s|qb_division_id|e| IN (SELECT d.|s|id|e| FROM |s|qb_divisions|e| d, "
                                   "|s|qb_leagues|e| l WHERE d.|s|qb_league_id|e| = l.|s|id|e| AND "
                                   "l.|s|qb_sport_id|e| = %ld)",
                                   lQBSportID),
                  "|s|qb_division_id|e|, " + within + ", |s|id|e|");
}

int CQBTeams::ListRenamedQBTeamsOfSport(long lQBSportID) {
    // Conditions and orders given to the sport and league finders name team columns with the alias
    // t, because the joined tables also have columns such as id.
    return GetQBTeamsByQBSportID(lQBSportID, "", "t.|s|team_name|e|", "t.|s|default_team|e| = 0");
}

int CQBTeams::ListQBTeamsOfSportByRating(long lQBSportID) {
    return GetQBTeamsByQBSportID(lQBSportID, "", "t.|s|rating_average|e| DESC, t.|s|id|e|", "");
}

int CQBTeams::GetRankedQBTeamsByQBLeagueID(long lQBLeagueID) {
    // WriteRankings gives 0 to teams without games, so ranking > 0 leaves out the teams that have
    // no rank.
    return GetQBTeamsByQBLeagueID(lQBLeagueID, "", "t.|s|ranking|e|", "t.|s|ranking|e| > 0");
}

int CQBTeams::GetQBTeamsByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder,
                                     CString strExtraCondition) {
    // The inner join on divisions means that teams hanging directly on a league are not listed
    // here; GetQBTeamsByQBLeagueIDWithLeagueTeams adds those.
    CString sql =
        "SELECT " + AliasedColumns(strColumns, "t.") + CString::Sprintf(kDivisionTeamsFrom, lQBLeagueID, lQBLeagueID);
    if (!strExtraCondition.IsEmpty()) sql += " AND " + strExtraCondition;
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    return LoadTeams(sql, strColumns);
}

int CQBTeams::GetQBTeamsByQBLeagueIDWithLeagueTeams(long lQBLeagueID, CString strColumns, CString strOrder,
                                                    CString strExtraCondition) {
    // Both parts select every column, so that the order of the combined
    // rows can name any team column by its result name; the callers' order
    // names them with the alias t, which a union's order cannot use.
    const CString all = AliasedColumns("", "t.");
    CString division = "SELECT " + all + CString::Sprintf(kDivisionTeamsFrom, lQBLeagueID, lQBLeagueID);
    CString league = "SELECT " + all + CString::Sprintf(kLeagueTeamsFrom, lQBLeagueID, lQBLeagueID);
    if (!strExtraCondition.IsEmpty()) {
        division += " AND " + strExtraCondition;
        league += " AND " + strExtraCondition;
    }
    // UNION also drops duplicates: a team found both through its division and through its own
    // league comes back once.
    CString sql = division + " UNION " + league;
    if (!strOrder.IsEmpty()) {
        // Only the order loses the alias. The extra condition sits inside each SELECT, where t is
        // still known.
        strOrder.Replace("t.|s|", "|s|");
        sql += " ORDER BY " + strOrder;
    }
    return LoadTeams(sql, strColumns);
}

int CQBTeams::GetQBTeamsByRating(long lQBLeagueID) {
    return GetQBTeamsByQBLeagueID(lQBLeagueID, "", "t.|s|rating_average|e| DESC, t.|s|ranking|e|", "");
}

int CQBTeams::GetQBTeamsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, CString strExtraCondition) {
    // Both joins are inner, so a team without a division is not found, even when its own league
    // belongs to the sport.
    CString sql = "SELECT " + AliasedColumns(strColumns, "t.") +
                  CString::Sprintf(" FROM ((|s|qb_teams|e| AS t INNER JOIN |s|qb_divisions|e| AS d ON "
                                   "t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| AS l ON "
                                   "d.|s|qb_league_id|e| = l.|s|id|e|) WHERE l.|s|qb_sport_id|e| = %ld",
                                   lQBSportID);
    if (!strExtraCondition.IsEmpty()) sql += " AND " + strExtraCondition;
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    return LoadTeams(sql, strColumns);
}

int CQBTeams::ListSeedingCandidates(long lQBSportID, long lQBLeagueID, const CQBSeedingRules& rules) {
    const char* const order = "t.|s|rating_average|e| DESC, t.|s|ranking|e| ASC";
    CString condition = SeedingCondition(rules, "t.");
    // A division size limits the search to teams in divisions, because d exists only in those
    // joins. The league finder then replaces the one that also lists teams directly on a league.
    // Without a league id the whole sport is searched, with or without a size.
    if (rules.divisionSize) {
        const CString size = CString::Sprintf("d.|s|number_of_teams|e| = %d", *rules.divisionSize);
        condition = condition.IsEmpty() ? size : size + " AND " + condition;
        // Only the division part knows a division.
        if (lQBLeagueID > 0) return GetQBTeamsByQBLeagueID(lQBLeagueID, "", order, condition);
    } else if (lQBLeagueID > 0) {
        return GetQBTeamsByQBLeagueIDWithLeagueTeams(lQBLeagueID, "", order, condition);
    }
    return GetQBTeamsByQBSportID(lQBSportID, "", order, condition);
}

CString CQBTeams::DivisionStandingsOrder(const CQBDivision& division, long lQBSportID) {
    // A division sorted by hand keeps that order; the sport's standings order is read only for the
    // others.
    if (division.GetManualSort()) return CQBDivisions::kManualSortOrder;
    CQBSports sports(m_pDatabase);
    return sports.GetStandingsOrderBy(lQBSportID);
}

int CQBTeams::ListQBTeamsOfDivisionInDivisionOrder(const CQBDivision& division, long lQBSportID) {
    return GetQBTeamsByQBDivisionID(division.GetID(), "", DivisionStandingsOrder(division, lQBSportID), "");
}

int CQBTeams::ListSeedingCandidatesOfDivision(const CQBDivision& division, long lQBSportID,
                                              const CQBSeedingRules& rules) {
    // The division is read without an alias, hence the empty prefix. The division size rule is not
    // applied here, as the caller has already chosen the division.
    return GetQBTeamsByQBDivisionID(division.GetID(), "", DivisionStandingsOrder(division, lQBSportID),
                                    SeedingCondition(rules, ""));
}

int CQBTeams::ListQBTeamsOfLeagueByName(long lQBLeagueID) {
    return GetQBTeamsByQBLeagueID(lQBLeagueID, "id, team_name", "t.|s|team_name|e|", "");
}

int CQBTeams::ListQBTeamsOfSportByName(long lQBSportID) {
    return GetQBTeamsByQBSportID(lQBSportID, "id, team_name", "t.|s|team_name|e|", "");
}

long CQBTeams::GetQBSportIDByQBTeamID(long lQBTeamID) {
    // -1 stays when no row is found: the team is missing, the read failed, or the team has no
    // division, since the joins go through the division only.
    long lSportID = -1;
    ForEachRecord(CString::Sprintf("SELECT l.|s|qb_sport_id|e| AS |s|qb_sport_id|e| FROM ((|s|qb_teams|e| AS t "
                                   "INNER JOIN |s|qb_divisions|e| AS d ON t.|s|qb_division_id|e| = d.|s|id|e|) INNER "
                                   "JOIN |s|qb_leagues|e| AS l ON d.|s|qb_league_id|e| = l.|s|id|e|) WHERE "
                                   "t.|s|id|e| = %ld",
                                   lQBTeamID),
                  [&](CDynamicRecordset& rs) {
                      if (lSportID == -1) lSportID = rs.GetField(0)->AsLong();
                  });
    return lSportID;
}

CString CQBTeams::FormatPlayoffTeamNamesSQL(const CString& strExtraCondition) {
    // The four SELECTs below share the aliases g for games and b for brackets. The extra condition
    // is appended to each of them, so it must begin with " AND " and name only those two.
    const CString from =
        " FROM (|s|qb_games|e| g INNER JOIN |s|qb_brackets|e| b ON g.|s|qb_bracket_id|e| = b.|s|id|e|)";
    // Names written into the game itself have no team row, so they get the id -1. Texts that only
    // point to another game, such as those starting with "Winner G" or "Loser G", are left out
    // because they name no team.
    auto placeHolders = [&](const char* column) {
        const CString c = CString("g.|s|") + column + "|e|";
        return "SELECT DISTINCT " + c + " AS |s|team_name|e|, -1 AS |s|id|e|" + from + " WHERE " + c +
               " IS NOT NULL AND " + c + " <> '' AND " + c + " NOT LIKE 'Winner G%' AND " + c +
               " NOT LIKE 'Loser G%' AND " + c + " NOT LIKE '%::G%'" + strExtraCondition;
    };
    auto teams = [&](const char* column) {
        const CString c = CString("g.|s|") + column + "|e|";
        return "SELECT DISTINCT t.|s|team_name|e|, t.|s|id|e| FROM ((|s|qb_games|e| g INNER JOIN |s|qb_brackets|e| b "
               "ON g.|s|qb_bracket_id|e| = b.|s|id|e|) INNER JOIN |s|qb_teams|e| t ON " +
               c + " = t.|s|id|e|) WHERE g.|s|playoff|e| = 1 AND " + c + " > 0" + strExtraCondition;
    };
    // The outer DISTINCT and the UNIONs work on name and id together. A name present both as a
    // text and as a team therefore appears twice, once with -1 and once with the team's id.
    return "SELECT DISTINCT temp.|s|team_name|e|, temp.|s|id|e| FROM (" + placeHolders("playoff_home_team_name") +
           " UNION " + placeHolders("playoff_away_team_name") + " UNION " + teams("away_team_id") + " UNION " +
           teams("home_team_id") + ") temp";
}

int CQBTeams::GetPlayoffTeamNamesByQBSportID(long lQBSportID) {
    return LoadTeams(FormatPlayoffTeamNamesSQL(CString::Sprintf(" AND b.|s|qb_sport_id|e| = %ld", lQBSportID)),
                     "id, team_name");
}

int CQBTeams::GetPlayoffTeamNamesByQBBracketID(long lQBBracketID, long lPlayoffRoundID) {
    CString extra;
    // An id of 0 or less sets no limit. With neither id given, the names of all brackets and
    // rounds are read.
    if (lQBBracketID > 0) extra.AppendFormat(" AND g.|s|qb_bracket_id|e| = %ld", lQBBracketID);
    if (lPlayoffRoundID > 0) extra.AppendFormat(" AND g.|s|playoff_round_id|e| = %ld", lPlayoffRoundID);
    return LoadTeams(FormatPlayoffTeamNamesSQL(extra), "id, team_name");
}

// ---------------------------------------------------------- names, deletes

bool CQBTeams::IsUniqueTeamName(const CString& strName, long lQBLeagueID, long lQBDivisionID, long lExcludeID) {
    // A read that fails counts as a name in use: never unique on an error.
    if (lQBDivisionID >= 0) {
        // A division given decides the league: its own league id replaces the one passed in. A
        // division that is not found leaves the passed league in use.
        CQBDivisions divisions(m_pDatabase);
        const int n = divisions.GetQBDivisionByID(lQBDivisionID, "qb_league_id", "");
        if (n < 0) {
            NoteUniquenessTestError(divisions.GetLastError());
            return false;
        }
        if (n > 0) lQBLeagueID = divisions.GetAt(0)->GetQBLeagueID();
    }
    long lSportID = -1;
    if (lQBLeagueID >= 0) {
        CQBLeagues leagues(m_pDatabase);
        const int n = leagues.GetQBLeagueByID(lQBLeagueID, "qb_sport_id", "");
        if (n < 0) {
            NoteUniquenessTestError(leagues.GetLastError());
            return false;
        }
        if (n > 0) lSportID = leagues.GetAt(0)->GetQBSportID();
    }
    // The lock is taken on the sport before the two searches, so that another save in the same
    // sport cannot store the name between the test and the write. The sport has to be found first
    // because it is what gets locked.
    LockNamesWithin("qb_sports", lSportID);
    const CString name = Quote(VkNameForm(strName));
    CString exclude;
    // On an add the excluded id is 0 and no condition is made. On an update it keeps the team's
    // own stored name from counting as a duplicate.
    if (lExcludeID > 0) exclude.Format(" AND t.|s|id|e| <> %ld", lExcludeID);
    const CString inDivisions = CString::Sprintf(
        "SELECT t.|s|id|e| FROM |s|qb_teams|e| t, |s|qb_divisions|e| d, |s|qb_leagues|e| l WHERE t.|s|team_name|e| = "
        "%s AND t.|s|qb_division_id|e| = d.|s|id|e| AND d.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = "
        "%ld%s",
        name, lSportID, exclude);
    const CString onLeagues = CString::Sprintf(
        "SELECT t.|s|id|e| FROM |s|qb_teams|e| t, |s|qb_leagues|e| l WHERE t.|s|team_name|e| = %s AND "
        "t.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld%s",
        name, lSportID, exclude);
    // Two searches are needed because a team reaches the sport by its division or directly by its
    // league. The second runs only when the first finds nothing.
    return !ExistsIn(inDivisions) && !ExistsIn(onLeagues);
}

CString CQBTeams::UniquenessErrors(const CQBTeam& row, bool bUpdate) {
    // The test's reads may change m_strLastError. Its outcome is reported through the returned
    // text, so the earlier error is put back.
    const CString saved = m_strLastError;
    const bool unique = IsUniqueTeamName(row.team_name, row.qb_league_id, row.qb_division_id, bUpdate ? row.id : 0);
    m_strLastError = saved;
    return unique ? "" : "Team name must be unique within the sport.\r\n";
}

bool CQBTeams::DeleteQBTeamsByQBDivisionID(long lQBDivisionID) {
    if (lQBDivisionID <= 0) {
        m_strLastError = "Invalid qb_division_id.";
        return false;
    }
    return Execute(CString::Sprintf("DELETE FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| = %ld", lQBDivisionID));
}

bool CQBTeams::DeleteQBTeamsByQBSportID(long lQBSportID) {
    if (lQBSportID <= 0) {
        m_strLastError = "Invalid qb_sport_id.";
        return false;
    }
    // Both ways into the sport are covered, by division and by direct league. Only team rows are
    // deleted here; DeleteQBTeamsWithDependents also removes what refers to them.
    return Execute(CString::Sprintf(
        "DELETE FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| IN (SELECT d.|s|id|e| FROM |s|qb_divisions|e| d INNER "
        "JOIN |s|qb_leagues|e| AS l ON d.|s|qb_league_id|e| = l.|s|id|e| WHERE l.|s|qb_sport_id|e| = %ld) OR "
        "|s|qb_league_id|e| IN (SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld)",
        lQBSportID, lQBSportID));
}

bool CQBTeams::DeleteQBTeamsWithDependents(const CString& strTeamFilter, long lQBSportID) {
    // The filter is a condition on qb_teams without an alias. It is reused inside every delete
    // below, so it must not depend on rows that an earlier step removes.
    const CString teams = "SELECT |s|id|e| FROM |s|qb_teams|e| WHERE " + strTeamFilter;
    // The sport's statistics table, when it has one.
    std::unique_ptr<CSportStatistics> statistics;
    if (lQBSportID > 0) {
        statistics = std::make_unique<CSportStatistics>(StatisticsTableName(lQBSportID), m_pDatabase);
        // False with an error text means the table could not be looked up, and nothing is deleted.
        // False without one means the sport has no such table, and the statistics step is skipped.
        if (!statistics->TableExists()) {
            if (!statistics->GetLastError().IsEmpty()) {
                m_strLastError = statistics->GetLastError();
                return false;
            }
            statistics.reset();
        }
    }
    const CString games = "|s|home_team_id|e| IN (" + teams + ") OR |s|away_team_id|e| IN (" + teams + ")";
    std::vector<long> teamIDs;
    // The ids are collected before anything is deleted: the holds go last, and by then the filter
    // finds no team any more.
    if (!ForEachRecord(teams, [&](CDynamicRecordset& rs) { teamIDs.push_back(rs.GetField(0)->AsLong()); }))
        return false;
    return RunAtomically([&] {
        // The teams under lock before what names them goes (LockRows).
        if (!LockRows(teams)) return false;
        if (statistics && !statistics->DeleteByQBTeamIDs(teams)) {
            m_strLastError = statistics->GetLastError();
            return false;
        }
        // Rosters, games and statistics select their rows through the stored teams, so the teams
        // must still exist at this point. Deleting them first would make these subqueries empty
        // and leave the dependents behind.
        CQBRosters rosters(m_pDatabase);
        if (!rosters.DeleteQBRostersByQBTeamIDs(teams)) {
            m_strLastError = rosters.GetLastError();
            return false;
        }
        CQBGames gameRows(m_pDatabase);
        if (!gameRows.DeleteQBGamesIn("SELECT |s|id|e| FROM |s|qb_games|e| WHERE " + games)) {
            m_strLastError = gameRows.GetLastError();
            return false;
        }
        if (!Execute("DELETE FROM |s|qb_teams|e| WHERE " + strTeamFilter)) return false;
        // The helper objects each keep their own error, so it is copied into this table's before
        // the run is abandoned; callers look only here.
        CHolds holds(m_pDatabase);
        if (holds.DeleteHoldsByQBTeamIDs(teamIDs)) return true;
        m_strLastError = holds.GetLastError();
        return false;
    });
}

// ---------------------------------------------------------------- standings

void CQBTeam::ApplyQBGame(const CQBGame& game, bool bAway, bool bLost, bool bRemove, const CQBRankings& bonuses,
                          double dSportsmanshipAverage) {
    CQBTeam& team = *this;
    // The sign turns one set of rules into both directions. A game is taken back exactly only when
    // it has the same scores, sets, ratings and result as when it was applied.
    const int s = bRemove ? -1 : 1;
    const int own = bAway ? game.GetAwayScore() : game.GetHomeScore();
    const int opponent = bAway ? game.GetHomeScore() : game.GetAwayScore();
    const CString& result = game.result;
    team.games += s;

    bool earnsBonuses = true;
    // The order of the branches decides the case. A no-show comes before a forfeit, and a "double"
    // mark makes both sides lose. The side that did show up falls through to the score branches
    // and is counted as a normal win.
    if (Contains(result, kQBResultNoShow) && (bLost || Contains(result, kQBResultDouble))) {
        team.no_shows += s;
        team.losses += s;
        earnsBonuses = false;
    } else if (!Contains(result, kQBResultNoShow) && Contains(result, kQBResultForfeit) &&
               (bLost || Contains(result, kQBResultDouble))) {
        team.forfiets += s;
        team.losses += s;
        team.misc_bonus += 5 * s;
        earnsBonuses = false;
    } else if (Contains(result, kQBResultBothWin)) {
        team.wins += s;
        team.points += 3 * s;
        team.win_bonus += 10 * s;
    } else if (own == opponent) {
        // Equal scores are a tie even when the caller passed bLost; the branches below are reached
        // only with different scores.
        team.ties += s;
        team.points += s;
        team.win_bonus += 5 * s;
    } else if (bLost) {
        team.losses += s;
    } else {
        team.wins += s;
        team.points += 3 * s;
        team.win_bonus += WinBonus(game) * s;
    }

    // Scores count towards offense and defense in every case, including no-shows and forfeits.
    // Only the bonuses depend on earnsBonuses.
    team.offense += own * s;
    const int sets = game.GetNumberOfSets();
    if (earnsBonuses && sets > 0) {
        // With several sets the score itself is rewarded: a score of 2 in a three-set game adds
        // 10. With exactly one set, a side not marked as lost gets 5 and a loser nothing.
        if (sets > 1) team.offense_bonus += 5 * own * s;
        else if (!bLost) team.offense_bonus += 5 * s;
    }
    team.defense += opponent * s;

    double ownValue = own, opponentValue = opponent;
    // Without sets the score is the points. With sets the totals add up the points of the sets,
    // while the bonus lookup gets the average per set: 25, 20 and 15 in three sets add 60 and look
    // up 20.
    if (sets == 0) {
        team.points_scored += own * s;
        team.points_allowed += opponent * s;
    } else {
        int ownSum = 0, opponentSum = 0;
        // All five set fields are added whatever the number of sets, so fields of sets not played
        // must hold 0.
        for (int i = 1; i <= 5; ++i) {
            ownSum += bAway ? game.GetAwaySet(i) : game.GetHomeSet(i);
            opponentSum += bAway ? game.GetHomeSet(i) : game.GetAwaySet(i);
        }
        team.points_scored += ownSum * s;
        team.points_allowed += opponentSum * s;
        ownValue = static_cast<double>(ownSum) / sets;
        opponentValue = static_cast<double>(opponentSum) / sets;
    }

    const double rating = bAway ? game.GetAwaySportsmanship() : game.GetHomeSportsmanship();
    // The mark for "no rating" is recognised with either sign, so it never enters the running sum.
    const bool rated = !IsNoSportsmanship(rating) && !IsNoSportsmanship(-rating);
    if (rated) team.sportsmanship += rating * s;

    // Unlike the sums, the average is not moved by the game; it is replaced by the value the
    // caller worked out from the stored games.
    team.sportsmanship_average = dSportsmanshipAverage;
    // This must follow the changes to games, wins and ties above, as it reads all three.
    team.CalculateWinningPercentage();

    if (earnsBonuses) {
        // "No rating" is no mark: it earns no sportsmanship bonus.
        const CQBRankings::SideBonuses earned =
            bonuses.GetLoadedSideBonuses(rated ? &rating : nullptr, ownValue, opponentValue);
        team.sportsmanship_bonus += s * earned.sportsmanship;
        team.points_scored_bonus += s * earned.offense;
        team.points_allowed_bonus += s * earned.defense;
    }
}

bool CQBTeams::ApplyQBGameToQBTeam(const CQBGame* pGame, bool bAway, bool bLost, bool bRemove,
                                   const CQBRankings* pSportBonuses) {
    // The game is dereferenced at once and must not be null. No team is recalculated here, so
    // ratings and percentage bonuses stay as they were.
    return ApplyQBGameToQBTeams(*pGame, {{bAway, bLost}}, bRemove, pSportBonuses, false);
}

bool CQBTeams::ApplyQBGameToQBTeams(const CQBGame& game, const std::vector<GameSide>& sides, bool bRemove,
                                    const CQBRankings* pSportBonuses, bool bRecalculate, size_t* pFailedSide) {
    CQBRankings rankings(m_pDatabase);
    // The bonuses must be loaded before ApplyQBGame looks them up. A caller that handles many
    // games can load them once and pass them in, which saves this read per game.
    if (!pSportBonuses) {
        rankings.LoadSideBonuses(game.GetQBSportID(m_pDatabase));
        pSportBonuses = &rankings;
    }
    const std::vector<GameSide> none;
    // Applying and removing are both expressed as a replacement with one side left empty, so all
    // result changes take the same path through ChangeStandings.
    return ReplaceQBGameInQBTeams(game, bRemove ? sides : none, game, bRemove ? none : sides, *pSportBonuses,
                                  bRecalculate, pFailedSide);
}

bool CQBTeams::ReplaceQBGameInQBTeams(const CQBGame& stored, const std::vector<GameSide>& removed,
                                      const CQBGame& game, const std::vector<GameSide>& applied,
                                      const CQBRankings& sportBonuses, bool bRecalculate, size_t* pFailedSide) {
    // Removals come before additions, and ChangeStandings keeps that order. It also tells an edit
    // by a removal in front and an addition at the end.
    std::vector<SideChange> changes;
    for (const GameSide& side : removed) changes.push_back({&stored, side, true});
    for (const GameSide& side : applied) changes.push_back({&game, side, false});
    std::vector<long> recalculated;
    if (bRecalculate)
        for (const SideChange& change : changes)
            if (std::find(recalculated.begin(), recalculated.end(), change.TeamID()) == recalculated.end())
                recalculated.push_back(change.TeamID());
    return ChangeStandings(changes, sportBonuses, recalculated, pFailedSide);
}

bool CQBTeams::RecalculateQBTeam(long lQBTeamID) {
    // No change is applied, so the empty bonuses are never looked up. A team that is not stored
    // leaves nothing to write, and the call succeeds.
    CQBRankings none(m_pDatabase);
    return ChangeStandings({}, none, {lQBTeamID}, nullptr);
}

bool CQBTeams::ChangeStandings(const std::vector<SideChange>& changes, const CQBRankings& bonuses,
                               const std::vector<long>& recalculated, size_t* pFailedSide) {
    // A read or the write fails the last side, or of an edit the first (the
    // stored result's taking back).
    if (pFailedSide)
        *pFailedSide = changes.empty() || (changes.front().remove && !changes.back().remove) ? 0 : changes.size() - 1;
    // The team of each change; a team an edit takes a result out of and
    // puts one into is named twice.
    std::vector<long> sideIDs;
    // This list runs parallel to changes, so index k names the same side in both and can be
    // reported through pFailedSide.
    for (const SideChange& change : changes) sideIDs.push_back(change.TeamID());
    // The teams of the sides, read under lock in the order of their ids.
    std::vector<long> own;
    // Invalid ids are not asked for. For a side, the missing row is then found below and fails the
    // call; for a recalculated team it is passed over.
    for (const long lID : sideIDs)
        if (lID > 0 && std::find(own.begin(), own.end(), lID) == own.end()) own.push_back(lID);
    for (const long lID : recalculated)
        if (lID > 0 && std::find(own.begin(), own.end(), lID) == own.end()) own.push_back(lID);
    // The teams the recalculated ones lost to or tied (their bonuses count
    // the recalculated ones' winning percentages), as a plain read finds
    // them, are read under lock with the own teams in one read in the order
    // of their ids: two saves then take their teams in one order and never
    // each hold a team the other waits for.
    std::vector<long> named;
    for (const long lID : recalculated)
        if (lID > 0) named.push_back(lID);
    std::vector<long> opponents;
    if (!named.empty()) {
        const bool ok = ForEachRecord(OpponentsSQL(IDList(named)), [&](CDynamicRecordset& rs) {
            const long lID = rs.GetField(0)->AsLong();
            if (lID > 0 && std::find(own.begin(), own.end(), lID) == own.end() &&
                std::find(opponents.begin(), opponents.end(), lID) == opponents.end())
                opponents.push_back(lID);
        });
        if (!ok) return false;
    }
    // This records every id ever requested, found or not. The loop below uses it to avoid asking
    // twice, and so an opponent that is not stored cannot keep it running.
    std::vector<long> asked = own;
    asked.insert(asked.end(), opponents.begin(), opponents.end());
    std::vector<CQBTeam> locked;
    auto lock = [&](const std::vector<long>& ids) {
        if (GetQBTeamsByIDs(ids, "", true, "|s|id|e|") < 0) return false;
        for (int i = 0; i < GetSize(); ++i) locked.push_back(*GetAt(i));
        return true;
    };
    if (!asked.empty() && !lock(asked)) return false;
    // Every side must have a row, since its change would otherwise be lost. The index of the first
    // one missing replaces the default set at the top.
    for (size_t k = 0; k < sideIDs.size(); ++k)
        if (!RowWithID(locked, sideIDs[k])) {
            if (pFailedSide) *pFailedSide = k;
            return false;
        }
    std::vector<long> recalculating;
    for (const long lID : recalculated)
        if (RowWithID(locked, lID)) recalculating.push_back(lID);

    // The own teams' rows are locked: their games can change in no other
    // transaction now. Their games (the sides' sportsmanship averages, and
    // whom the recalculated ones lost to or tied) and those each team whose
    // bonus is recomputed won or tied, in one read. A team a game changed
    // to since the plain read is locked then, and the games read again.
    CQBGames games(m_pDatabase);
    std::vector<const CQBGame*> read;
    std::map<long, double> others;
    std::vector<CQBTeam> rows;
    std::vector<long> due;
    for (;;) {
        auto counts = [&](long lID) {
            return std::find(own.begin(), own.end(), lID) != own.end() ||
                   (!recalculating.empty() && std::find(opponents.begin(), opponents.end(), lID) != opponents.end());
        };
        // The rows are copied afresh on each pass, because a newly locked team may have joined. A
        // team locked earlier that is no longer an opponent is left out and not rewritten.
        rows.clear();
        for (const CQBTeam& row : locked)
            if (counts(row.id)) rows.push_back(row);
        // With teams to recalculate, every row counted is due for a new bonus: the sides and
        // recalculated teams, and the opponents whose bonus uses their winning percentage.
        due.clear();
        if (!recalculating.empty())
            for (const CQBTeam& row : rows) due.push_back(row.id);
        // These teams need all their counted games: the sides for their sportsmanship average, the
        // recalculated ones to find whom they lost to. The opponents need only the games they won
        // or tied, which the second part selects.
        std::vector<long> whole;
        for (const long lID : sideIDs)
            if (std::find(whole.begin(), whole.end(), lID) == whole.end()) whole.push_back(lID);
        for (const long lID : recalculating)
            if (std::find(whole.begin(), whole.end(), lID) == whole.end()) whole.push_back(lID);
        // The parts are joined with OR in a single SELECT, so a game that matches both comes back
        // once and is not counted twice.
        CStringArray parts;
        if (!whole.empty()) {
            const CString list = IDList(whole);
            parts.Add("|s|home_team_id|e| IN (" + list + ") OR |s|away_team_id|e| IN (" + list + ")");
        }
        if (!due.empty()) {
            const CString list = IDList(due);
            parts.Add("(|s|home_team_id|e| IN (" + list +
                      ") AND (|s|home_score|e| >= |s|away_score|e| OR |s|result|e| LIKE '%Both Win%')) OR "
                      "(|s|away_team_id|e| IN (" +
                      list + ") AND (|s|away_score|e| >= |s|home_score|e| OR |s|result|e| LIKE '%Both Win%'))");
        }
        // The winning percentages of the other sides of those games (as
        // the database holds them) come with them, for the bonuses.
        read.clear();
        others.clear();
        if (parts.GetSize() > 0) {
            CStringListUtil util;
            if (games.SelectWithWinningPercentages("id, qb_bracket_id, playoff, playoff_round_id, home_team_id, "
                                                   "away_team_id, home_score, away_score, home_sportsmanship, "
                                                   "away_sportsmanship, result",
                                                   "(" + util.JoinStringArray(" OR ", parts) + ") AND " +
                                                       kCountedPlayedGame,
                                                   "|s|id|e|", others) < 0) {
                m_strLastError = games.GetLastError();
                return false;
            }
            for (int i = 0; i < games.GetSize(); ++i) read.push_back(games.GetAt(i));
        }
        // Whom the recalculated ones lost to or tied, as the games now say.
        opponents.clear();
        // Opponents found only now were not in the ordered first read. They are locked and the
        // loop starts over, since their own won games are not among those read.
        std::vector<long> unasked;
        for (const CQBGame* pGame : read)
            ForEachSideOf(*pGame, [&](long lSideID, long lOtherID, bool, bool lostOrTied) {
                if (lOtherID <= 0 || !lostOrTied ||
                    std::find(recalculating.begin(), recalculating.end(), lSideID) == recalculating.end() ||
                    std::find(opponents.begin(), opponents.end(), lOtherID) != opponents.end())
                    return;
                opponents.push_back(lOtherID);
                if (std::find(asked.begin(), asked.end(), lOtherID) == asked.end()) unasked.push_back(lOtherID);
            });
        if (unasked.empty()) break;
        asked.insert(asked.end(), unasked.begin(), unasked.end());
        std::sort(unasked.begin(), unasked.end());
        if (!lock(unasked)) return false;
    }

    // The changes made to their sides, in their order.
    std::map<long, double> averages;
    // The averages come from the games as stored, while the counters move by the change itself.
    // The game row therefore has to be written before this call for the average to reflect it.
    CQBTeam::SportsmanshipAverages(read, sideIDs, GetDatabaseType(), averages);
    for (size_t k = 0; k < changes.size(); ++k) {
        const SideChange& change = changes[k];
        // The row exists, as every side was checked against the locked teams and belongs to own. A
        // team named twice gets both changes on the same copy.
        RowWithID(rows, sideIDs[k])
            ->ApplyQBGame(*change.game, change.side.away, change.side.lost, change.remove, bonuses,
                          averages[sideIDs[k]]);
    }

    std::vector<CQBTeam> written;
    if (!due.empty()) {
        // The winning percentages as the database holds them: those of the
        // sides as they are written.
        std::map<long, double> percentages;
        std::vector<CQBTeam*> bonusTeams;
        for (CQBTeam& row : rows) {
            // Only the sides had their winning percentage recomputed in memory; the other rows
            // still hold the value as it was read.
            const bool side = std::find(sideIDs.begin(), sideIDs.end(), row.id) != sideIDs.end();
            percentages[row.id] = side ? VkStoredDouble(row.winning_percentage) : row.winning_percentage;
            bonusTeams.push_back(&row);
        }
        // Inserting does not overwrite keys already there, so the new percentages of the rows
        // being changed win over the older stored ones that came with the games.
        percentages.insert(others.begin(), others.end());
        if (!CQBTeam::CalculatePercentageBonuses(m_pDatabase, bonusTeams, read, percentages, &m_strLastError))
            return false;
        // The rating adds up the bonuses, percentage bonus included, so it is computed only after
        // that bonus is set.
        for (CQBTeam& row : rows) row.CalculateRating();
        written = rows;
    } else {
        // Without recalculation only the sides changed. Own holds each id once, so a team with a
        // removal and an addition is written a single time.
        for (const long lID : own)
            if (std::find(sideIDs.begin(), sideIDs.end(), lID) != sideIDs.end()) written.push_back(*RowWithID(rows, lID));
    }
    return written.empty() || UpdateStandings(written);
}

void CQBTeam::CalculateSportsmanshipAverage(CDatabase* pDatabase) {
    // The counted-game condition is added after Sprintf, because its % signs would otherwise be
    // taken as format marks.
    CQBGames games(pDatabase);
    // What the average reads of a game: the sides, the ratings and the result.
    games.Select("home_team_id, away_team_id, home_sportsmanship, away_sportsmanship, result",
                 CString::Sprintf("(|s|home_team_id|e| = %ld OR |s|away_team_id|e| = %ld) AND ", id, id) +
                     kCountedPlayedGame,
                 "|s|id|e|");
    std::vector<const CQBGame*> read;
    for (int i = 0; i < games.GetSize(); ++i) read.push_back(games.GetAt(i));
    std::map<long, double> averages;
    SportsmanshipAverages(read, {id}, games.GetDatabaseType(), averages);
    sportsmanship_average = averages[id];
}

void CQBTeam::SportsmanshipAverages(const std::vector<const CQBGame*>& games, const std::vector<long>& ids,
                                    int nDatabaseType, std::map<long, double>& averages) {
    const bool homeFirst = nDatabaseType == VK_DB_SQLITE;
    for (const long lID : ids) {
        std::vector<const CQBGame*> own;
        for (const CQBGame* pGame : games)
            if (pGame->GetHomeTeamID() == lID || pGame->GetAwayTeamID() == lID) own.push_back(pGame);
        // The order matters for more than looks: adding doubles in another order can change the
        // last bit of the sum and so the rounded average.
        InOwnReadOrder(own, lID, homeFirst);
        double sum = 0;
        int count = 0;
        for (const CQBGame* pGame : own) {
            const CQBGame& game = *pGame;
            const double r = game.GetHomeTeamID() == lID ? game.GetHomeSportsmanship() : game.GetAwaySportsmanship();
            // A no-show game never counts; a forfeit counts only with a rating.
            if (Contains(game.result, kQBResultNoShow)) continue;
            if (Contains(game.result, kQBResultForfeit) && IsNoSportsmanship(r)) continue;
            // A game that is not a forfeit counts even without a rating and adds nothing to the
            // sum: ratings of 3 and 4 and one unrated game give 7 / 3. With no counted game the
            // average is the "no rating" mark, which also avoids a division by zero.
            ++count;
            if (!IsNoSportsmanship(r)) sum += r;
        }
        averages[lID] = count > 0 ? sum / count : kQBNoSportsmanship;
    }
}

void CQBTeam::CalculateWinningPercentage() {
    // A tie is worth half a win: 6 wins and 2 ties in 10 games give 0.7. A team without games gets
    // 0, not a division by zero.
    winning_percentage = games > 0 ? (wins + 0.5 * ties) / games : 0.0;
}

// Each side of the OR names the team first, so that the engines read the
// team's games through the team indexes: with the games both sides won as
// a third side, (home or away) and "Both Win", SQLite reads every game of
// the campus for each team recalculated.
CString CQBTeam::WonOrTiedGamesFilter(long lQBTeamID) { return WonOrTiedGamesFilter(CString::Sprintf("%ld", lQBTeamID)); }

// The list goes inside IN (...), so it must hold at least one id and may hold several, as in "3,
// 8". The doubled %% leaves a single % for LIKE after Sprintf.
CString CQBTeam::WonOrTiedGamesFilter(const CString& strTeamIDs) {
    return CString::Sprintf("((|s|home_team_id|e| IN (%s) AND (|s|home_score|e| >= |s|away_score|e| OR |s|result|e| "
                            "LIKE '%%Both Win%%')) OR (|s|away_team_id|e| IN (%s) AND (|s|away_score|e| >= "
                            "|s|home_score|e| OR |s|result|e| LIKE '%%Both Win%%'))) AND |s|result|e| NOT LIKE '%%Rain "
                            "Out%%' AND |s|played|e| = 1 AND %s",
                            strTeamIDs, strTeamIDs, kCountedGame);
}

// The games whose other side counts this team's winning percentage in its
// own bonus: those it lost or tied, and those both sides won (the other
// side counts them as a win too).
CString CQBTeam::LostOrTiedGamesFilter(long lQBTeamID) {
    return CString::Sprintf("((|s|home_team_id|e| = %ld AND (|s|home_score|e| <= |s|away_score|e| OR |s|result|e| "
                            "LIKE '%%Both Win%%')) OR (|s|away_team_id|e| = %ld AND (|s|away_score|e| <= "
                            "|s|home_score|e| OR |s|result|e| LIKE '%%Both Win%%'))) AND |s|result|e| NOT LIKE "
                            "'%%Rain Out%%' AND |s|played|e| = 1 AND %s",
                            lQBTeamID, lQBTeamID, kCountedGame);
}

bool CQBTeam::CalculatePercentageBonus(CDatabase* pDatabase, CString* pstrError) {
    CQBGames games(pDatabase);
    if (games.Select("id, qb_bracket_id, playoff, playoff_round_id, home_team_id, away_team_id, home_score, "
                     "away_score, result",
                     WonOrTiedGamesFilter(id), "|s|id|e|") < 0) {
        if (pstrError) *pstrError = games.GetLastError();
        return false;
    }
    std::vector<const CQBGame*> read;
    for (int i = 0; i < games.GetSize(); ++i) read.push_back(games.GetAt(i));
    // The map starts empty, so the call below reads the winning percentages of all opponents from
    // the database.
    std::map<long, double> percentages;
    return CalculatePercentageBonuses(pDatabase, {this}, read, percentages, pstrError);
}

double CQBTeam::PercentageBonusOf(long lQBTeamID, const std::vector<const CQBGame*>& won,
                                  const std::map<long, double>& percentages) {
    double bonus = 0;
    for (const CQBGame* pGame : won) {
        const CQBGame& game = *pGame;
        const long lOpponentID = game.GetHomeTeamID() == lQBTeamID ? game.GetAwayTeamID() : game.GetHomeTeamID();
        const auto pOpponent = percentages.find(lOpponentID);
        // An opponent without a known percentage, such as a deleted team, adds nothing.
        if (pOpponent == percentages.end()) continue;
        int factor = game.GetWinFactor();
        const CString& result = game.result;
        // Double forfeits and double no-shows are tested first, because their scores may be equal
        // and would otherwise count as a tie. A tie against a 0.6 team adds 6 and a game both won
        // against a 0.5 team adds 10, so the two give 16.
        if (Contains(result, kQBResultForfeit) && Contains(result, kQBResultDouble)) factor = 0;
        else if (Contains(result, kQBResultNoShow) && Contains(result, kQBResultDouble)) factor = 0;
        else if (Contains(result, kQBResultBothWin)) factor = 20;
        else if (game.GetHomeScore() == game.GetAwayScore()) factor = 10;
        bonus += pOpponent->second * factor;
    }
    return bonus;
}

bool CQBTeam::CalculatePercentageBonuses(CDatabase* pDatabase, const std::vector<CQBTeam*>& teams,
                                         const std::vector<const CQBGame*>& games,
                                         std::map<long, double>& percentages, CString* pstrError) {
    if (teams.empty()) return true;
    auto fail = [&](const CString& text) {
        if (pstrError) *pstrError = text;
        return false;
    };
    // The side of a game that read counts for: the one that won or tied it,
    // both of a game both sides won (as the filter's LIKE, in any case).
    std::map<long, std::vector<const CQBGame*>> won;
    // Naming every team here gives those without a win an empty list, and so a bonus of 0. It also
    // lets the find below pass over sides that were not asked for.
    for (const CQBTeam* pTeam : teams) won[pTeam->GetID()];
    std::vector<long> missing;
    for (const CQBGame* pGame : games)
        ForEachSideOf(*pGame, [&](long lSideID, long lOpponentID, bool wonOrTied, bool) {
            const auto side = won.find(lSideID);
            if (side == won.end() || !wonOrTied) return;
            side->second.push_back(pGame);
            // Percentages the caller supplied are used as they are, even when the stored ones
            // differ. ChangeStandings depends on this for teams whose new figures are not written
            // yet.
            if (!percentages.count(lOpponentID) &&
                std::find(missing.begin(), missing.end(), lOpponentID) == missing.end())
                missing.push_back(lOpponentID);
        });
    // The opponents' winning percentages not read yet, in one read.
    if (!missing.empty()) {
        CQBTeams opponents(pDatabase);
        if (opponents.GetQBTeamsByIDs(missing, "id, winning_percentage") < 0) return fail(opponents.GetLastError());
        for (int k = 0; k < opponents.GetSize(); ++k)
            percentages[opponents.GetAt(k)->GetID()] = opponents.GetAt(k)->GetWinningPercentage();
    }
    const bool homeFirst = CVkSqlDialect::GetDatabaseType() == VK_DB_SQLITE;
    for (CQBTeam* pTeam : teams) {
        std::vector<const CQBGame*>& own = won[pTeam->GetID()];
        InOwnReadOrder(own, pTeam->GetID(), homeFirst);
        pTeam->percentage_bonus = PercentageBonusOf(pTeam->GetID(), own, percentages);
    }
    return true;
}

void CQBTeam::CalculateRating() {
    // The parts are added in a fixed order, since the percentage bonus is a double and another
    // order could round differently. A rating of 84 over 8 games averages 10.5; without games the
    // average is the rating itself.
    rating = 0.0;
    for (double part : {static_cast<double>(defense_bonus), static_cast<double>(misc_bonus),
                        static_cast<double>(offense_bonus), percentage_bonus, static_cast<double>(points_allowed_bonus),
                        static_cast<double>(points_scored_bonus), static_cast<double>(sportsmanship_bonus),
                        static_cast<double>(win_bonus)})
        rating += part;
    rating_average = games > 0 ? rating / games : rating;
}

bool CQBTeams::ResetQBTeamStatsForQBDivisionID(long lQBDivisionID) {
    if (lQBDivisionID <= 0) {
        m_strLastError = "ResetQBTeamStatsForQBDivisionID: invalid qb_division_id.";
        return false;
    }
    CStringArray sets;
    // The identity columns are not in the list, so a reset team keeps its name, number, colour and
    // place. Only teams of this division are reached, not those hanging directly on a league.
    for (const char* column :
         {"games", "wins", "losses", "ties", "forfiets", "no_shows", "offense", "offense_bonus", "defense",
          "defense_bonus", "sportsmanship", "sportsmanship_bonus", "points_allowed", "points_allowed_bonus",
          "points_scored", "points_scored_bonus", "misc_bonus", "rating", "rating_average", "ranking", "points",
          "winning_percentage", "percentage_bonus", "win_bonus"})
        sets.Add(CString::Sprintf("|s|%s|e| = 0", column));
    // This average is kept out of the list above because it is reset to a value other than 0.
    sets.Add("|s|sportsmanship_average|e| = -654.58");
    CStringListUtil util;
    return Execute(CString::Sprintf("UPDATE |s|qb_teams|e| SET %s WHERE |s|qb_division_id|e| = %ld",
                                    util.JoinStringArray(", ", sets), lQBDivisionID));
}

void CQBTeams::StoreOtherColumn(CQBTeam& row, const CString& strName, const CDynamicField& field) {
    // The ranking league is not a column of the team, so it is kept beside the rows under the
    // team's id. The id must already be in the row, which holds because the SELECT lists the
    // team's columns first.
    if (strName == "ranking_league_id") m_rankingLeagues[row.GetID()] = field.AsLong();
}

bool CQBTeams::RankQBTeamsOfQBSportTopLeagues(long lQBSportID, std::map<long, std::vector<CQBTeam>>& ranked) {
    ranked.clear();
    SportRankingRead read;
    if (!ReadQBTeamsOfQBSportTopLeagues(lQBSportID, read)) return false;
    return RankQBTeamsOfQBSportTopLeagues(std::move(read), ranked);
}

bool CQBTeams::ReadQBTeamsOfQBSportTopLeagues(long lQBSportID, SportRankingRead& read) {
    read = SportRankingRead();
    // Entries left from an earlier read would give teams a league they no longer belong to.
    m_rankingLeagues.clear();
    // A team takes part in the ranking of its division's league when that
    // is a top league, else in that of the league's parent when the parent
    // is one.
    const CString sql =
        "SELECT " + AliasedColumns("", "t.") +
        ", CASE WHEN l1.|s|parent_id|e| = 0 THEN l1.|s|id|e| ELSE l2.|s|id|e| END AS |s|ranking_league_id|e|" +
        CString::Sprintf(" FROM (((|s|qb_teams|e| AS t INNER JOIN |s|qb_divisions|e| AS d ON "
                         "t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| AS l1 ON "
                         "d.|s|qb_league_id|e| = l1.|s|id|e|) LEFT OUTER JOIN |s|qb_leagues|e| AS l2 ON "
                         "l1.|s|parent_id|e| = l2.|s|id|e|) WHERE ((l1.|s|qb_sport_id|e| = %ld AND "
                         "l1.|s|parent_id|e| = 0) OR (l2.|s|qb_sport_id|e| = %ld AND l2.|s|parent_id|e| = 0)) "
                         "ORDER BY t.|s|rating_average|e| DESC, t.|s|ranking|e|, l1.|s|parent_id|e|, l1.|s|id|e|, "
                         "d.|s|id|e|, t.|s|id|e|",
                         lQBSportID, lQBSportID);
    // The base class is named because this class's own SelectBySQL hides it. Its rows pass through
    // StoreOtherColumn, which fills m_rankingLeagues. The order puts the best average first, then
    // the previous rank, then ids, so equal teams keep a fixed order.
    const int n = CVkTable::SelectBySQL(sql);
    read.leagues = std::move(m_rankingLeagues);
    // A moved-from map is in an unspecified state, so it is cleared before it can be used again.
    // This happens on a failed read too.
    m_rankingLeagues.clear();
    if (n < 0) return false;
    read.teams.reserve(static_cast<size_t>(n));
    // The rows are moved out, not copied, and what is left in the table is dropped right after.
    for (int i = 0; i < n; ++i) read.teams.push_back(std::move(*GetAt(i)));
    RemoveAll();
    return true;
}

bool CQBTeams::RankQBTeamsOfQBSportTopLeagues(SportRankingRead read, std::map<long, std::vector<CQBTeam>>& ranked) {
    ranked.clear();
    RemoveAll();
    for (CQBTeam& team : read.teams) m_arrRows.Add(new CQBTeam(std::move(team)));
    const std::map<long, long>& leagues = read.leagues;
    std::map<long, int> counters;
    // Each league's counter starts at 1 when its first team appears, and a map keeps its elements
    // in place, so the pointer stays good as leagues are added. Teams of leagues 4, 7 and 4 in
    // rating order get ranks 1, 1 and 2.
    const bool ok = WriteRankings([&](const CQBTeam& team) -> int* {
        const auto league = leagues.find(team.GetID());
        return league == leagues.end() ? nullptr : &counters.emplace(league->second, 1).first->second;
    });
    if (!ok) return false;
    // The lists keep the rating order. They include teams without games, whose rank is 0, so a
    // team's position in the list is not always its rank.
    for (int i = 0; i < GetSize(); ++i) {
        const auto league = leagues.find(GetAt(i)->GetID());
        if (league != leagues.end()) ranked[league->second].push_back(*GetAt(i));
    }
    return true;
}

bool CQBTeams::WriteRankings(const std::function<int*(const CQBTeam&)>& counterOf) {
    // One transaction and one prepared update for the teams whose rank
    // changed.
    const bool bPrepared = GetPreparedWrites();
    // The earlier setting is saved above and put back after the run, on success or failure, so
    // later writes of this object are not affected.
    SetPreparedWrites(true);
    const bool ok = RunAtomically([&] {
        bool written = true;
        for (int i = 0; i < GetSize(); ++i) {
            CQBTeam& team = *GetAt(i);
            int* counter = counterOf(team);
            // A null counter means the team takes no part in a ranking, and its stored rank stays.
            if (!counter) continue;
            // A team without games gets 0 and uses up no number: teams with 5, 0 and 3 games get
            // ranks 1, 0 and 2.
            const int ranking = team.games > 0 ? (*counter)++ : 0;
            if (team.ranking == ranking) continue;
            team.ranking = ranking;
            // UpdateRow stands before the && so that it runs for every changed team, even after
            // one has failed. One failure still makes the whole run return false.
            written = UpdateRow(team, [](const char* column) { return CString(column) == "ranking"; }) && written;
        }
        return written;
    });
    SetPreparedWrites(bPrepared);
    return ok;
}

bool CQBTeams::RankQBTeamsOfQBLeague(long lQBLeagueID) {
    if (GetQBTeamsByRating(lQBLeagueID) < 0) return false;
    int counter = 1;
    // All teams share one counter, so a league and its child leagues are ranked as a single list.
    // The order comes from GetQBTeamsByRating, which must run first.
    return WriteRankings([&](const CQBTeam&) { return &counter; });
}
