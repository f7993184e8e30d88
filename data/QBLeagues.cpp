/*
 * Reads, names, renames and deletes leagues through CVkTable. The query methods build a filter and
 * hand it to Select, and each read replaces the rows of the one before, so values needed later are
 * copied out first. Delete collects the brackets concerned, then locks and removes everything
 * under a league in one transaction, children before parents. The bulk deletions by parent, and by
 * sport with cascade, go through DeleteEach, which calls Delete league by league. Failures are
 * reported through m_strLastError.
 */
#include "data/QBLeagues.h"

#include "data/QBBrackets.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"

#include <vector>

const CVkColumns<CQBLeague>& CQBLeague::Columns() {
    static const CVkColumns<CQBLeague> columns = {
        {"id", &CQBLeague::id},
        {"qb_sport_id", &CQBLeague::qb_sport_id},
        {"parent_id", &CQBLeague::parent_id},
        VkUniqueName("league_name", &CQBLeague::league_name),
    };
    return columns;
}

CString CQBLeague::Validate() const {
    CString errors;
    // Both tests run, so the text may hold two lines; an empty text means the row is valid.
    if (league_name.IsEmpty()) errors += "Enter a league name.\r\n";
    if (qb_sport_id < 1) errors += "Must have an qb sport.\r\n";
    return errors;
}

void CQBLeague::RankQBTeams(CDatabase* pDatabase) const {
    CQBTeams teams(pDatabase);
    teams.RankQBTeamsOfQBLeague(id);
}

int CQBLeagues::Select(CString strColumns, CString strWhere, CString strOrder, CString strJoins) {
    // FromClause appends m_strJoins, so it must be set before the base Select builds its
    // statement. It is emptied afterwards, or every later read on this object would carry the same
    // join.
    m_strJoins = strJoins;
    const int n = CVkTable::Select(strColumns, strWhere, strOrder);
    m_strJoins.Empty();
    return n;
}

int CQBLeagues::GetQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("l.|s|qb_sport_id|e| = %ld", lQBSportID), strOrder);
}

int CQBLeagues::GetTopQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("l.|s|qb_sport_id|e| = %ld AND l.|s|parent_id|e| = 0", lQBSportID),
                  strOrder.IsEmpty() ? CString("l.|s|league_name|e|") : strOrder);
}

int CQBLeagues::GetQBLeaguesByParentID(long lParentID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("l.|s|parent_id|e| = %ld", lParentID), strOrder);
}

int CQBLeagues::ListQBLeaguesOfSport(long lQBSportID) {
    return GetQBLeaguesByQBSportID(lQBSportID, "", "l.|s|league_name|e|");
}

int CQBLeagues::ListSubQBLeagues(long lParentID) {
    return GetQBLeaguesByParentID(lParentID, "", "l.|s|league_name|e|");
}

int CQBLeagues::GetTopLevelQBLeaguesByTermID(long lTermID, CString strColumns, CString strOrder) {
    // The sports table is joined by a comma, so the condition on s.id is what ties a league to its
    // own sport. Without it each top league would come back once for every sport of the term.
    return Select(strColumns,
                  CString::Sprintf("l.|s|qb_sport_id|e| = s.|s|id|e| AND s.|s|term_id|e| = %ld AND l.|s|parent_id|e| = 0",
                                   lTermID),
                  strOrder, ", |s|qb_sports|e| s");
}

int CQBLeagues::GetSubQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("l.|s|qb_sport_id|e| = %ld AND l.|s|parent_id|e| > 0", lQBSportID),
                  strOrder);
}

CString CQBLeagues::GetLeagueDisplayName(long lID) {
    // A failed read and an unknown id both end in an empty name.
    if (GetQBLeagueByID(lID, "league_name, parent_id", "") <= 0) return CString();
    // Name and parent id are copied here because the read of the parent below replaces row 0.
    const CString name = GetAt(0)->GetLeagueName();
    const long lParentID = GetAt(0)->GetParentID();
    // If the parent cannot be read, the league goes by its own name alone. With the parent found,
    // "East" under "Metro" gives "Metro :: East".
    if (lParentID > 0 && GetQBLeagueByID(lParentID, "league_name", "") > 0) {
        const CString parent = GetAt(0)->GetLeagueName();
        return DisplayName(name, &parent);
    }
    return DisplayName(name, nullptr);
}

CString CQBLeagues::DisplayName(const CString& strName, const CString* pParentName) {
    return pParentName ? *pParentName + " :: " + strName : strName;
}

CString CQBLeagues::GetLeagueDisplayNameByQBTeamID(long lQBTeamID) {
    // Stays -1 when the query yields no row, which is the case for a team that hangs on a division
    // only.
    long lLeagueID = -1;
    ForEachRecord(CString::Sprintf("SELECT |s|qb_league_id|e| FROM |s|qb_teams|e| WHERE |s|qb_league_id|e| > 0 AND "
                                   "|s|id|e| = %ld",
                                   lQBTeamID),
                  [&](CDynamicRecordset& rs) { lLeagueID = rs.GetField(0)->AsLong(); });
    CString name;
    if (lLeagueID > 0) name = GetLeagueDisplayName(lLeagueID);
    // Also reached when the team names a league directly but that league yields no name.
    if (name.IsEmpty()) {
        // Reset so that the id from the first query is not looked up again when the division query
        // finds nothing.
        lLeagueID = -1;
        ForEachRecord(CString::Sprintf("SELECT d.|s|qb_league_id|e| FROM (|s|qb_teams|e| t INNER JOIN "
                                       "|s|qb_divisions|e| d ON t.|s|qb_division_id|e| = d.|s|id|e|) WHERE t.|s|id|e| = %ld",
                                       lQBTeamID),
                      [&](CDynamicRecordset& rs) { lLeagueID = rs.GetField(0)->AsLong(); });
        if (lLeagueID > 0) name = GetLeagueDisplayName(lLeagueID);
    }
    return name;
}

CString CQBLeagues::UniquenessErrors(const CQBLeague& row, bool bUpdate) {
    // The lock comes before the test; otherwise two users could both find the name free and both
    // write it. The name must be unique in the whole sport, so sub-leagues of different leagues
    // cannot share one either.
    LockNamesWithin("qb_sports", row.qb_sport_id);
    CString filter = CString::Sprintf("l.|s|league_name|e| = %s AND l.|s|qb_sport_id|e| = %ld", Quote(row.league_name),
                                      row.qb_sport_id);
    // An update leaves out its own row, or saving a league under an unchanged name would be
    // refused.
    if (bUpdate) filter.AppendFormat(" AND l.|s|id|e| <> %ld", row.id);
    return Exists(filter) ? "League name must be unique.\r\n" : "";
}

bool CQBLeagues::RenameQBLeague(long lID, CString strNewName, const CString* pShownName) {
    return RunAtomically([&] {
        const int n = SelectByIDForUpdate(lID);
        // A failed read sets no text here, unlike the missing row below, which is no database
        // error and needs its own message.
        if (n < 0) return false;
        if (n == 0) {
            m_strLastError = "Invalid qb_league_id. Can't update league name.\r\n";
            return false;
        }
        // The whole row is copied and only the name changed, so the update carries the other
        // columns as they were read under the lock.
        CQBLeague league = *GetAt(0);
        // If the window showed "East" and the row now says "North", the rename stops here instead
        // of overwriting the other user's name.
        if (pShownName && VkNameForm(*pShownName) != league.GetLeagueName()) {
            m_strLastError = kChangedByAnotherUserText;
            return false;
        }
        league.SetLeagueName(strNewName);
        return Update(&league);
    });
}

bool CQBLeagues::Delete(long lID) {
    if (lID < 1) {
        m_strLastError = "No leagues to delete.";
        return false;
    }
    m_strLastError.Empty();
    // The sport id is read now because the league row is gone by the end, and the deletion of the
    // teams takes it as an argument. A league that is not found leaves -1 and does not stop the
    // deletion.
    long lSportID = -1;
    if (GetQBLeagueByID(lID, "qb_sport_id", "") < 0) return false;
    if (GetSize() > 0) lSportID = GetAt(0)->GetQBSportID();
    RemoveAll();

    // The league and its sub-leagues, and their divisions.
    const CString leagues = CString::Sprintf(
        "SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|id|e| = %ld OR |s|parent_id|e| = %ld", lID, lID);
    // These texts are sub-selects that run anew inside each statement using them, so the rows they
    // read must still exist then. For league 5 with sub-leagues 8 and 9, the first yields 5, 8 and
    // 9, and the divisions and teams follow from those.
    const CString divisions = "SELECT |s|id|e| FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")";
    const CString teams = "SELECT |s|id|e| FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| IN (" + divisions +
                          ") OR |s|qb_league_id|e| IN (" + leagues + ")";
    // The brackets seeded from the leagues, and those a team of them plays
    // in: they cannot go on without it, and go whole rather than keep games
    // fed by games that are gone.
    CQBBrackets brackets(m_pDatabase);
    if (brackets.Select("id",
                        "|s|qb_league_id|e| IN (" + leagues + ") OR |s|id|e| IN (SELECT |s|qb_bracket_id|e| FROM "
                        "|s|qb_games|e| WHERE |s|home_team_id|e| IN (" + teams + ") OR |s|away_team_id|e| IN (" +
                            teams + "))",
                        "") < 0) {
        m_strLastError = brackets.GetLastError();
        return false;
    }
    // The ids are copied out because brackets.Delete below works on the same object that holds
    // these rows.
    std::vector<long> bracketIDs;
    for (int i = 0; i < brackets.GetSize(); ++i) bracketIDs.push_back(brackets.GetAt(i)->GetID());
    return RunAtomically([&] {
        // The leagues, divisions and teams under lock, parents first, before
        // anything goes (CVkTable::LockRows).
        if (!LockRows(leagues) || !LockRows(divisions) || !LockRows(teams)) return false;
        for (long lBracketID : bracketIDs)
            if (!brackets.Delete(lBracketID)) {
                m_strLastError = brackets.GetLastError();
                return false;
            }
        CQBTeams teamRows(m_pDatabase);
        // The teams go while divisions and leagues still stand, since this filter finds them
        // through both.
        if (!teamRows.DeleteQBTeamsWithDependents(
                "|s|qb_division_id|e| IN (" + divisions + ") OR |s|qb_league_id|e| IN (" + leagues + ")", lSportID)) {
            m_strLastError = teamRows.GetLastError();
            return false;
        }
        // Games of the leagues that no longer name a team of them.
        CQBGames games(m_pDatabase);
        // Limited to games outside any bracket, those with a qb_bracket_id of 0 or below.
        if (!games.DeleteQBGamesIn("SELECT |s|id|e| FROM |s|qb_games|e| WHERE |s|qb_league_id|e| IN (" + leagues +
                                   ") AND |s|qb_bracket_id|e| <= 0")) {
            m_strLastError = games.GetLastError();
            return false;
        }
        // The chain stops at the first statement that fails. Free agents and wait lists come
        // before the divisions because their filters read qb_divisions, and the leagues come last
        // because all the filters read qb_leagues.
        return Execute("DELETE FROM |s|qb_free_agents|e| WHERE |s|qb_league_id|e| IN (" + leagues +
                       ") OR |s|qb_division_id|e| IN (" + divisions + ")") &&
               Execute("DELETE FROM |s|qb_wait_lists|e| WHERE |s|qb_league_id|e| IN (" + leagues +
                       ") OR |s|qb_division_id|e| IN (" + divisions + ")") &&
               Execute("DELETE FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")") &&
               // Sub-leagues first: MariaDB cannot delete from the table a
               // sub-select of the same statement reads.
               Execute(CString::Sprintf("DELETE FROM |s|qb_leagues|e| WHERE |s|parent_id|e| = %ld", lID)) &&
               Execute(CString::Sprintf("DELETE FROM |s|qb_leagues|e| WHERE |s|id|e| = %ld", lID));
    });
}

void CQBLeagues::DeleteEach(const CString& strFilter) {
    if (Select("id", strFilter, "") < 0) return;
    // Delete reads into this same object and empties it, so the ids must be taken out before the
    // loop.
    std::vector<long> ids;
    for (int i = 0; i < GetSize(); ++i) ids.push_back(GetAt(i)->GetID());
    RunAtomically([&] {
        // The list may name a league together with its sub-leagues. With 5 and its sub-league 8,
        // Delete(5) removes both, and Delete(8) then finds no row, which it does not count as a
        // failure.
        for (long lID : ids)
            if (!Delete(lID)) return false;
        return true;
    });
}

void CQBLeagues::DeleteQBLeaguesByParentID(long lParentID) {
    // Top leagues carry parent_id 0, so without this test an id of 0 would delete the top leagues
    // of every sport.
    if (lParentID < 1) {
        m_strLastError = "Delete qb_league: Invalid parent_id.";
        return;
    }
    m_strLastError.Empty();
    DeleteEach(CString::Sprintf("l.|s|parent_id|e| = %ld", lParentID));
}

void CQBLeagues::DeleteQBLeaguesByQBSportID(long lQBSportID, bool bCascade) {
    if (lQBSportID < 1) {
        m_strLastError = "Delete qb_league: Invalid qb_sport_id.";
        return;
    }
    m_strLastError.Empty();
    // The cascade filter uses the alias l, which Select puts into its FROM clause; the plain
    // DELETE has no alias and names the bare column.
    if (bCascade) DeleteEach(CString::Sprintf("l.|s|qb_sport_id|e| = %ld", lQBSportID));
    else Execute(CString::Sprintf("DELETE FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
}
