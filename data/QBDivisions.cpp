/*
 * Loads, checks and writes divisions, and keeps the teams, games, free-agent and wait-list rows
 * that hang on them in step. Lookups by league, day of play and sport end in Select for a plain
 * table query or in SelectBySQL for a joined one. Add, Update and the deletions do their writing
 * inside RunAtomically, and the team, game, league and bracket tables they use are built on the
 * same m_pDatabase, so that those statements belong to the same transaction. Texts of failures in
 * these helper tables are carried over into m_strLastError.
 */
#include "data/QBDivisions.h"

#include <cstring>

#include "dbcore/VkColumnCopy.h"

#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"

namespace {

// Gives "Red Team 3" for division "Red" and number 3. AddTeams stores this form and Update
// compares against it to find the teams nobody renamed; a changed format would make the names
// already stored look renamed by hand.
CString DefaultTeamName(const CString& strDivision, int nNumber) {
    return CString::Sprintf("%s Team %d", strDivision, nNumber);
}

}  // namespace

// Most entries pair a column name with its member. The division name goes through VkUniqueName,
// and both times carry VkDateForm::Time, as they hold a time of day rather than a date.
const CVkColumns<CQBDivision>& CQBDivision::Columns() {
    static const CVkColumns<CQBDivision> columns = {
        {"id", &CQBDivision::id},
        {"qb_league_id", &CQBDivision::qb_league_id},
        {"qb_day_of_play_id", &CQBDivision::qb_day_of_play_id},
        VkUniqueName("division_name", &CQBDivision::division_name),
        {"number_of_teams", &CQBDivision::number_of_teams},
        {"game_sets", &CQBDivision::game_sets},
        {"game_length_hour", &CQBDivision::game_length_hour},
        {"game_length_minute", &CQBDivision::game_length_minute},
        {"scheduled", &CQBDivision::scheduled},
        {"schedule_type", &CQBDivision::schedule_type},
        {"setting", &CQBDivision::setting},
        {"game_played", &CQBDivision::game_played},
        {"manual_sort", &CQBDivision::manual_sort},
        {"start_time", &CQBDivision::start_time, VkDateForm::Time},
        {"end_time", &CQBDivision::end_time, VkDateForm::Time},
        {"rotating", &CQBDivision::rotating},
    };
    return columns;
}

// Gathers every error instead of stopping at the first, so an untouched row reports three lines:
// league -1, empty name and 0 teams. One team is refused, two pass.
CString CQBDivision::Validate() const {
    CString errors;
    if (qb_league_id < 1) errors += "League can't be blank.\r\n";
    if (division_name.IsEmpty()) errors += "Division name can't be blank.\r\n";
    if (number_of_teams < 2) errors += "Must have more than one team.\r\n";
    return errors;
}

// Does not empty the list first: a caller that wants just the new rows calls RemoveAll before. The
// result is success or failure, so the count has to come from GetSize.
bool CQBDivisions::SelectBySQL(CString strSQL, CString strColumns) { return AppendRowsBySQL(strSQL, strColumns); }

CString CQBDivisions::GetDivisionNameByID(long lID) {
    // Replaces the rows loaded in this object. A failed query gives the same empty text as a
    // division that does not exist.
    return GetQBDivisionByID(lID, "division_name", "") > 0 ? GetAt(0)->GetDivisionName() : CString();
}

int CQBDivisions::GetQBDivisionsByQBDayOfPlayID(long lQBDayOfPlayID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", lQBDayOfPlayID), strOrder);
}

// Serves all the lookups by league. Without sub-leagues it is a plain table query; with them it
// joins the league and its parent, and the columns, conditions and order then need the alias d.
int CQBDivisions::SelectByLeague(long lQBLeagueID, std::optional<long> dayOfPlay, CString strColumns,
                                 CString strOrder, bool bScheduledOnly, bool bWithSubLeagues) {
    if (!bWithSubLeagues) {
        CString filter = CString::Sprintf("|s|qb_league_id|e| = %ld", lQBLeagueID);
        // An unset day leaves the condition out. A day that is given filters whatever its value,
        // even 0.
        if (dayOfPlay) filter.AppendFormat(" AND |s|qb_day_of_play_id|e| = %ld", *dayOfPlay);
        if (bScheduledOnly) filter += " AND |s|scheduled|e| = 1";
        return Select(strColumns, filter, strOrder);
    }
    // SelectBySQL appends, and the count returned below is the size of the whole list.
    RemoveAll();
    CStringArray columns;
    // l1 is the division's own league and l2 that league's parent. Asked for league 5, a division
    // of sub-league 8 with parent 5 matches through l2, one of league 5 itself through l1. The
    // outer join keeps leagues without a parent. The search goes one level down: sub-leagues of
    // sub-leagues are not found.
    CString sql = CString::Sprintf(
        "SELECT %s FROM ((|s|qb_divisions|e| d INNER JOIN |s|qb_leagues|e| AS l1 ON d.|s|qb_league_id|e| = "
        "l1.|s|id|e|)  LEFT OUTER JOIN |s|qb_leagues|e| AS l2 ON l1.|s|parent_id|e| = l2.|s|id|e|)  WHERE (l1.|s|id|e| "
        "= %ld OR l2.|s|id|e| = %ld)",
        AliasedColumns(strColumns, "d.", &columns), lQBLeagueID, lQBLeagueID);
    if (dayOfPlay) sql.AppendFormat(" AND d.|s|qb_day_of_play_id|e| = %ld", *dayOfPlay);
    if (bScheduledOnly) sql += " AND d.|s|scheduled|e| = 1";
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    return SelectBySQL(sql, strColumns) ? GetSize() : -1;
}

int CQBDivisions::GetQBDivisionsByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder,
                                             bool bScheduledOnly, bool bWithSubLeagues) {
    return SelectByLeague(lQBLeagueID, std::nullopt, strColumns, strOrder, bScheduledOnly, bWithSubLeagues);
}

int CQBDivisions::GetQBDivisionsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, bool bScheduledOnly,
                                            CString strExtraCondition) {
    // The statement below is appended to the list, so earlier rows would be counted as well.
    RemoveAll();
    CStringArray columns;
    // The sport is read from the division's own league, so a sub-league counts by its own
    // qb_sport_id, not by its parent's. The inner joins leave out a division whose league or sport
    // row does not exist.
    CString sql = CString::Sprintf(
        "SELECT %s FROM ((|s|qb_divisions|e| d INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = "
        "l.|s|id|e|) INNER JOIN |s|qb_sports|e| s ON l.|s|qb_sport_id|e| = s.|s|id|e|) WHERE s.|s|id|e| = %ld",
        AliasedColumns(strColumns, "d.", &columns), lQBSportID);
    if (bScheduledOnly) sql += " AND d.|s|scheduled|e| = 1";
    // Joined with AND as it stands: a condition that contains OR must bring its own brackets, or
    // it would match divisions of other sports.
    if (!strExtraCondition.IsEmpty()) sql += " AND " + strExtraCondition;
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    return SelectBySQL(sql, strColumns) ? GetSize() : -1;
}

int CQBDivisions::GetQBDivisionsByQBLeagueIDAndQBDayOfPlayID(long lQBLeagueID, long lQBDayOfPlayID,
                                                             CString strColumns, CString strOrder, bool bScheduledOnly,
                                                             bool bWithSubLeagues) {
    // The day converts to a set optional, so here 0 or -1 filters on that value and does not mean
    // any day.
    return SelectByLeague(lQBLeagueID, lQBDayOfPlayID, strColumns, strOrder, bScheduledOnly, bWithSubLeagues);
}

int CQBDivisions::CountQBDivisionsByQBDayOfPlayID(long lQBDayOfPlayID) {
    return Count(CString::Sprintf("|s|qb_day_of_play_id|e| = %ld", lQBDayOfPlayID));
}

int CQBDivisions::ListQBDivisionsOfDayOfPlay(long lQBDayOfPlayID) {
    return GetQBDivisionsByQBDayOfPlayID(lQBDayOfPlayID, "", "|s|division_name|e|");
}

int CQBDivisions::ListQBDivisionsOfLeague(long lQBLeagueID, std::optional<long> dayOfPlay, CString strColumns,
                                          bool bScheduledOnly, bool bWithSubLeagues) {
    // The order has to suit the query SelectByLeague will choose: the alias d exists in the joined
    // statement alone, and the plain one would fail on it.
    return SelectByLeague(lQBLeagueID, dayOfPlay, strColumns,
                          bWithSubLeagues ? "d.|s|division_name|e|" : "|s|division_name|e|", bScheduledOnly,
                          bWithSubLeagues);
}

int CQBDivisions::ListQBDivisionsOfSport(long lQBSportID, bool bScheduledOnly) {
    // The sport query joins in every case, so the alias is needed here whatever the arguments.
    return GetQBDivisionsByQBSportID(lQBSportID, "", "d.|s|division_name|e|", bScheduledOnly, "");
}

int CQBDivisions::Count(CString strCondition) {
    CString sql = "SELECT COUNT(|s|id|e|) AS |s|totalCount|e| FROM |s|qb_divisions|e|";
    if (!strCondition.IsEmpty()) sql += " WHERE " + strCondition;
    int count = 0;
    return ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { count = f.AsInt(); }) ? count : -1;
}

// Returns -1 both for a league that does not exist and for a failed query; just the failure is
// noted as an error of the uniqueness test.
long CQBDivisions::SportOfLeague(long lQBLeagueID) {
    CQBLeagues leagues(m_pDatabase);
    const int n = leagues.GetQBLeagueByID(lQBLeagueID, "qb_sport_id", "");
    if (n < 0) NoteUniquenessTestError(leagues.GetLastError());
    return n > 0 ? leagues.GetAt(0)->GetQBSportID() : -1;
}

// Finds the sport, locks its row, then looks for the name among the sport's divisions and after
// that its brackets. The lock comes before both searches, as otherwise two saves at once could
// each find the name free and both store it.
bool CQBDivisions::IsUniqueDivisionName(const CString& strName, long lQBLeagueID, long lExcludeID) {
    const long lSportID = SportOfLeague(lQBLeagueID);
    if (lSportID == -1) return false;
    // The sport's row: brackets take no division's name either.
    LockNamesWithin("qb_sports", lSportID);
    // Brought into one form and quoted once, so that both searches look for the same text.
    const CString name = Quote(VkNameForm(strName));
    CString sql = CString::Sprintf(
        "SELECT d.|s|id|e| FROM |s|qb_divisions|e| d, |s|qb_leagues|e| l WHERE d.|s|division_name|e| = %s AND "
        "d.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld",
        name, lSportID);
    // Keeps a stored division from clashing with itself when it is saved under its old name.
    if (lExcludeID > 0) sql.AppendFormat(" AND d.|s|id|e| <> %ld", lExcludeID);
    const CString saved = m_strLastError;
    const bool found = ExistsIn(sql);
    // The text held before the search is put back, so that the search leaves no trace in it.
    m_strLastError = saved;
    if (found) return false;
    CQBBrackets brackets(m_pDatabase);
    // Brackets carry their sport themselves, so no join through the leagues is needed.
    const int n =
        brackets.Select("id", CString::Sprintf("|s|bracket_name|e| = %s AND |s|qb_sport_id|e| = %ld", name, lSportID), "");
    if (n < 0) NoteUniquenessTestError(brackets.GetLastError());
    // A failed query gives a negative count and so refuses the name, rather than letting a
    // possible duplicate through.
    return n == 0;
}

CString CQBDivisions::UniquenessErrors(const CQBDivision& row, bool bUpdate) {
    // Saving division 12 leaves out row 12; for a new division -1 is passed and nothing is left
    // out.
    return IsUniqueDivisionName(row.division_name, row.qb_league_id, bUpdate ? row.id : -1)
               ? CString()
               : CString("Division name must be unique within the sport.\r\n");
}

// Games are reached through the division's teams, at home or away. A game between two of its teams
// is one row and counts once.
int CQBDivisions::CountPlayedQBGames(long lID) {
    const CString teams = CString::Sprintf("SELECT |s|id|e| FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| = %ld", lID);
    int count = 0;
    const bool ok = ReadFirstField(
        "SELECT COUNT(|s|id|e|) AS |s|played|e| FROM |s|qb_games|e| WHERE |s|played|e| = 1 AND (|s|home_team_id|e| IN (" +
            teams + ") OR |s|away_team_id|e| IN (" + teams + "))",
        "played", [&](const CDynamicField& f) { count = f.AsInt(); });
    return ok ? count : -1;
}

// Both ends are included: Add passes 1 to the team count, Update for a growth from 4 to 6 passes 5
// to 6. Teams added before a failure are not removed here, so the caller has to run this inside
// its transaction.
bool CQBDivisions::AddTeams(const CQBDivision& row, long lDivisionID, int nFirst, int nLast) {
    CQBTeams teams(m_pDatabase);
    for (int i = nFirst; i <= nLast; ++i) {
        // A fresh object for each number, so that nothing an insert sets on one team carries over
        // to the next.
        CQBTeam team;
        team.SetQBDivisionID(lDivisionID);
        team.SetTeamNumber(i);
        team.SetTeamName(DefaultTeamName(row.division_name, i));
        team.SetQBColorID(0);
        team.SetDefaultTeam(true);
        if (teams.Add(&team) < 0) {
            m_strLastError += teams.GetLastError();
            return false;
        }
    }
    return true;
}

long CQBDivisions::Add(CQBDivision* pRow) {
    // The name check and the insert both run inside AddUnderNameLock, so that no other save can
    // take the name between them.
    return AddUnderNameLock([&] {
        m_strLastError = CheckRow(*pRow, false);
        if (!m_strLastError.IsEmpty()) return -1L;
        long lNewID = -1;
        const bool ok = RunAtomically([&] {
            lNewID = InsertRow(*pRow);
            return lNewID > 0 && AddTeams(*pRow, lNewID, 1, pRow->number_of_teams);
        });
        // lNewID may already hold an id when adding the teams fails; that row is rolled back, so
        // -1 is returned in its place.
        return ok ? lNewID : -1L;
    });
}

// First refuses what can be refused without writing, then does all the writing in one transaction:
// games, the division row, the teams added or removed, and the renamed teams. The stored row is
// the measure for what changed.
bool CQBDivisions::Update(CQBDivision* pRow, const std::function<bool(const char*)>& columns) {
    CQBDivision& row = *pRow;
    m_strLastError = CheckRow(row, true);
    if (!m_strLastError.IsEmpty()) return false;

    const int nFound = GetQBDivisionByID(row.id, "", "");
    if (nFound <= 0) {
        // Set just for a division that was not found; a failed query keeps its own error text.
        if (nFound == 0) m_strLastError = "Division not found. It may have been deleted.\r\n";
        return false;
    }
    // A copy, not a pointer into the loaded rows, because it is compared with until the end and
    // must outlast whatever happens to the list.
    const CQBDivision stored = *GetAt(0);
    if (row.number_of_teams != stored.number_of_teams) {
        // Decided by the stored games, whatever the row's flag says: the
        // change deletes the division's games and may delete teams.
        const int nPlayed = CountPlayedQBGames(row.id);
        // When the count is unknown the change is refused, since it would delete games.
        if (nPlayed < 0) return false;
        if (nPlayed > 0) {
            m_strLastError = "Can't change the number of teams if games have been played for the division.\r\n";
            return false;
        }
    }
    const long lSportID = SportOfLeague(row.qb_league_id);
    return RunAtomically([&] {
        // The name tested again, now under its lock in the write's
        // transaction.
        m_strLastError = CheckRow(row, true);
        if (!m_strLastError.IsEmpty()) return false;
        if (row.number_of_teams != stored.number_of_teams) {
            // row refers to the caller's object, so the caller sees the cleared flag too.
            row.scheduled = false;
            CQBGames games(m_pDatabase);
            if (!games.DeleteQBGamesByQBDivisionID(row.id)) {
                m_strLastError = games.GetLastError();
                return false;
            }
        }
        const bool recount = row.number_of_teams != stored.number_of_teams;
        // With no column filter everything is written. If the filter names number_of_teams alone
        // and the count changes, scheduled is written as well, since the schedule's games are
        // gone. The names are C strings, so strcmp is needed to compare their text.
        const std::function<bool(const char*)> written = [&](const char* c) {
            return !columns || columns(c) || (recount && std::strcmp(c, "scheduled") == 0);
        };
        // A filter that accepts no column skips the row's update, but the steps for the teams
        // below still run.
        if (VkAnyColumn<CQBDivision>(written) && !UpdateRow(row, written)) return false;
        // Going from 8 teams to 6 deletes numbers 7 and 8; going from 4 to 6 adds 5 and 6. Numbers
        // thus stay a run from 1 to the team count.
        if (row.number_of_teams < stored.number_of_teams) {
            CQBTeams teams(m_pDatabase);
            if (!teams.DeleteQBTeamsWithDependents(
                    CString::Sprintf("|s|qb_division_id|e| = %ld AND |s|team_number|e| > %d", row.id, row.number_of_teams),
                    lSportID)) {
                m_strLastError = teams.GetLastError();
                return false;
            }
        } else if (row.number_of_teams > stored.number_of_teams &&
                   !AddTeams(row, row.id, stored.number_of_teams + 1, row.number_of_teams)) {
            return false;
        }
        if (row.division_name != stored.division_name) {
            // Written back whole: read locked, as a score save leaves them.
            CQBTeams teams(m_pDatabase);
            if (teams.SelectForUpdate("", CString::Sprintf("|s|qb_division_id|e| = %ld", row.id), "") < 0) {
                m_strLastError = teams.GetLastError();
                return false;
            }
            for (int i = 0; i < teams.GetSize(); ++i) {
                CQBTeam team = *teams.GetAt(i);
                // Renaming "Red" to "Blue" turns "Red Team 2" into "Blue Team 2" and leaves
                // "Eagles" alone. The number must fit too: team 3 called "Red Team 2" counts as
                // renamed by hand. Teams added just above already carry the new name and are
                // passed over.
                if (team.GetTeamName() != DefaultTeamName(stored.division_name, team.GetTeamNumber())) continue;
                team.SetTeamName(DefaultTeamName(row.division_name, team.GetTeamNumber()));
                // A second table object does the writing, so that the list being walked stays as
                // it was loaded.
                CQBTeams writer(m_pDatabase);
                if (!writer.Update(&team)) {
                    m_strLastError += writer.GetLastError();
                    return false;
                }
            }
        }
        return true;
    });
}

bool CQBDivisions::SetGamePlayed(long lID, bool bGamePlayed) {
    // Every result of a division sets it: most find it set already, and
    // write nothing.
    if (GetQBDivisionByID(lID, "game_played", "") <= 0) return false;
    if (GetAt(0)->game_played == bGamePlayed) return true;
    // Written back whole: read again locked, as another save may be
    // changing the division's schedule or name meanwhile.
    if (SelectByIDForUpdate(lID) <= 0) return false;
    CQBDivision row = *GetAt(0);
    // Tested again because another save may have set the flag between the two reads.
    if (row.game_played == bGamePlayed) return true;
    row.game_played = bGamePlayed;
    // No column filter is passed, so the whole row is written, which is why it was loaded in full.
    // Its team count matches the stored one, so played games do not block this update.
    return Update(&row);
}

// A division that no longer exists is not an error: the deletion goes on with sport -1 and still
// clears rows that carry its id.
bool CQBDivisions::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "No divisions to delete.";
        return false;
    }
    // The failure branches below append their text, so an old one must not stay in front.
    m_strLastError.Empty();
    const int nFound = GetQBDivisionByID(lID, "qb_league_id", "");
    if (nFound < 0) return false;
    // Looked up while the division's row still exists, since the sport is reached through its
    // league id.
    const long lSportID = nFound > 0 ? SportOfLeague(GetAt(0)->GetQBLeagueID()) : -1;
    RemoveAll();
    return RunAtomically([&] {
        if (!Execute(CString::Sprintf("DELETE FROM |s|qb_divisions|e| WHERE |s|id|e| = %ld", lID))) return false;
        CQBGames games(m_pDatabase);
        if (!games.DeleteQBGamesByQBDivisionID(lID)) {
            m_strLastError += games.GetLastError();
            return false;
        }
        CQBTeams teams(m_pDatabase);
        if (!teams.DeleteQBTeamsWithDependents(CString::Sprintf("|s|qb_division_id|e| = %ld", lID), lSportID)) {
            m_strLastError += teams.GetLastError();
            return false;
        }
        // The second statement runs if the first succeeds; a failure of either makes the whole
        // deletion fail.
        return Execute(CString::Sprintf("DELETE FROM |s|qb_free_agents|e| WHERE |s|qb_division_id|e| = %ld", lID)) &&
               Execute(CString::Sprintf("DELETE FROM |s|qb_wait_lists|e| WHERE |s|qb_division_id|e| = %ld", lID));
    });
}

// Works by subqueries, without loading any division. The sport's leagues must still be stored when
// it runs, as they are the link from sport to divisions.
bool CQBDivisions::DeleteQBDivisionsByQBSportID(long lQBSportID) {
    if (lQBSportID <= 0) {
        m_strLastError = "Invalid qb_sport_id.";
        return false;
    }
    const CString leagues =
        CString::Sprintf("SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID);
    const CString divisions = "SELECT |s|id|e| FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")";
    return RunAtomically([&] {
        // The free agents and wait lists go before the divisions: their subquery reads
        // qb_divisions, and once those rows were deleted it would find nothing and leave the
        // dependent rows behind.
        return Execute("DELETE FROM |s|qb_free_agents|e| WHERE |s|qb_division_id|e| IN (" + divisions + ")") &&
               Execute("DELETE FROM |s|qb_wait_lists|e| WHERE |s|qb_division_id|e| IN (" + divisions + ")") &&
               Execute("DELETE FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")");
    });
}
