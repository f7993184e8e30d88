/*
 * Reads and maintains the rows that put participants on teams. The finders with joins or
 * sub-selects empty this object, build a statement and load it through SelectBySQL, giving the
 * number of rows or -1. A sport's teams are reached in two ways, directly through a league or
 * through a division, and the sport-wide statements cover both without returning or counting a row
 * twice. Changes to the captain flag load a row, copy it and store it through Update, whose
 * duplicate test is UniquenessErrors; that test also remembers a team's stored roster while
 * inserts are queued.
 */
#include "data/QBRosters.h"

#include "data/QBTeams.h"
#include "util/VkUFunctions.h"

const CVkColumns<CQBRoster>& CQBRoster::Columns() {
    static const CVkColumns<CQBRoster> columns = {
        {"id", &CQBRoster::id},
        {"qb_team_id", &CQBRoster::qb_team_id},
        {"participant_id", &CQBRoster::participant_id},
        {"captain", &CQBRoster::captain},
    };
    return columns;
}

// Both tests run, so a new row with its default ids of -1 reports two lines at once.
CString CQBRoster::Validate() const {
    CString errors;
    if (qb_team_id < 1) errors += "Internal Error: No QBTeam.\r\n";
    if (participant_id < 1) errors += "Internal Error: No Participant.\r\n";
    return errors;
}

// Rows are appended to those already held, which is why the finders below call RemoveAll before
// they come here.
bool CQBRosters::SelectBySQL(CString strSQL, CString strColumns) { return AppendRowsBySQL(strSQL, strColumns); }

int CQBRosters::GetQBRostersByQBTeamID(long lQBTeamID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|qb_team_id|e| = %ld", lQBTeamID), strOrder);
}

int CQBRosters::ListQBRostersOfTeamInAddedOrder(long lQBTeamID) {
    return GetQBRostersByQBTeamID(lQBTeamID, "", "|s|id|e|");
}

// The inner join leaves out a roster row whose participant no longer exists, unlike
// GetQBRostersOfQBSportByTeamAndName.
int CQBRosters::GetTeamRoster(long lQBTeamID, CString strColumns, bool bCaptainsFirst) {
    RemoveAll();
    // Filled in before the statement is built, because the same list serves twice: with the prefix
    // "r." in the SELECT, where both tables have an id, and without it to name the columns to
    // store.
    if (strColumns.IsEmpty()) strColumns = DefaultColumns();
    const CString sql = CString::Sprintf(
        "SELECT %s FROM (|s|qb_rosters|e| r INNER JOIN |s|participants|e| p ON r.|s|participant_id|e| = "
        "p.|s|id|e|) WHERE r.|s|qb_team_id|e| = %ld ORDER BY %sp.|s|last_name|e|, p.|s|first_name|e|",
        AliasedColumns(strColumns, "r."), lQBTeamID, bCaptainsFirst ? "r.|s|captain|e| DESC, " : "");
    return SelectBySQL(sql, strColumns) ? GetSize() : -1;
}

// The teams are tested with IN and not joined, so a roster row comes back once even if its team
// were listed twice.
int CQBRosters::GetQBRostersByQBSportID(long lQBSportID) {
    RemoveAll();
    const CString columns = DefaultColumns();
    const CString sql =
        CString::Sprintf("SELECT %s FROM |s|qb_rosters|e| r WHERE r.|s|qb_team_id|e| IN (%s) ORDER BY r.|s|id|e|",
                         AliasedColumns(columns, "r."), CQBTeams::SportTeamIDsSQL(lQBSportID));
    return SelectBySQL(sql, columns) ? GetSize() : -1;
}

// The left join keeps rows whose participant is gone. The id at the end of the order settles ties
// between participants of the same name.
int CQBRosters::GetQBRostersOfQBSportByTeamAndName(long lQBSportID) {
    RemoveAll();
    const CString columns = DefaultColumns();
    const CString sql = CString::Sprintf(
        "SELECT %s FROM (|s|qb_rosters|e| r LEFT JOIN |s|participants|e| p ON r.|s|participant_id|e| = p.|s|id|e|) "
        "WHERE r.|s|qb_team_id|e| IN (%s) ORDER BY r.|s|qb_team_id|e|, p.|s|last_name|e|, p.|s|first_name|e|, "
        "r.|s|id|e|",
        AliasedColumns(columns, "r."), CQBTeams::SportTeamIDsSQL(lQBSportID));
    return SelectBySQL(sql, columns) ? GetSize() : -1;
}

// The first half of the UNION finds teams directly on a league, the second half teams in a
// division. UNION drops equal rows, so a team linked both ways still gives each roster row once.
// The statement sets no order.
int CQBRosters::GetQBRostersByQBSportIDAndParticipantID(long lQBSportID, long lParticipantID) {
    RemoveAll();
    const CString columns = DefaultColumns();
    const CString outer = AliasedColumns(columns, "temp.");
    const CString inner = AliasedColumns(columns, "r.");
    // The sport and participant ids are passed twice, once for each half; the arguments must keep
    // the order of the placeholders.
    const CString sql = CString::Sprintf(
        "SELECT %s FROM (SELECT %s FROM |s|qb_rosters|e| r, |s|qb_teams|e| t, |s|qb_leagues|e| l "
        "WHERE r.|s|qb_team_id|e| = t.|s|id|e| AND t.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld AND "
        "r.|s|participant_id|e| = %ld UNION SELECT %s FROM |s|qb_rosters|e| r, |s|qb_teams|e| t, "
        "|s|qb_divisions|e| d, |s|qb_leagues|e| l WHERE r.|s|qb_team_id|e| = t.|s|id|e| AND t.|s|qb_division_id|e| = "
        "d.|s|id|e| AND d.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld AND r.|s|participant_id|e| = "
        "%ld) AS temp",
        outer, inner, lQBSportID, lParticipantID, inner, lQBSportID, lParticipantID);
    return SelectBySQL(sql, columns) ? GetSize() : -1;
}

// The same two-part UNION as above, joined to the participants from outside so that the name test
// is written once.
int CQBRosters::GetQBRostersByQBSportIDAndLastNameInitial(long lQBSportID, CString strPrefix) {
    RemoveAll();
    const CString columns = DefaultColumns();
    const CString outer = AliasedColumns(columns, "temp.");
    const CString inner = AliasedColumns(columns, "r.");
    // The prefix is matched as text: LIKE's own wildcards in it stand for
    // themselves.
    const CString escaped = CVkUFunctions::MakeLikeSafe(strPrefix, m_nDatabaseType);
    // The doubled percent sign leaves a single one after formatting: the prefix Sm becomes LIKE
    // 'Sm%'. An empty prefix becomes LIKE '%', which matches every last name that is not NULL. The
    // escape character named here must be the one MakeLikeSafe puts in.
    const CString sql = CString::Sprintf(
        "SELECT %s FROM (SELECT %s FROM |s|qb_rosters|e| r, |s|qb_teams|e| t, |s|qb_leagues|e| l "
        "WHERE r.|s|qb_team_id|e| = t.|s|id|e| AND t.|s|qb_league_id|e| = l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld "
        "UNION SELECT %s FROM |s|qb_rosters|e| r, |s|qb_teams|e| t, |s|qb_divisions|e| d, |s|qb_leagues|e| l "
        "WHERE r.|s|qb_team_id|e| = t.|s|id|e| AND t.|s|qb_division_id|e| = d.|s|id|e| AND d.|s|qb_league_id|e| = "
        "l.|s|id|e| AND l.|s|qb_sport_id|e| = %ld) AS temp INNER JOIN |s|participants|e| p ON temp.|s|participant_id|e| "
        "= p.|s|id|e| WHERE p.|s|last_name|e| LIKE '%s%%' ESCAPE '!' ORDER BY temp.|s|id|e|",
        outer, inner, lQBSportID, inner, lQBSportID, escaped);
    return SelectBySQL(sql, columns) ? GetSize() : -1;
}

// The condition goes into the WHERE clause as written, so the caller supplies finished SQL with
// the same |s| and |e| marks around names.
long CQBRosters::Count(CString strCondition) {
    CString sql = "SELECT COUNT(|s|id|e|) AS |s|totalCount|e| FROM |s|qb_rosters|e|";
    if (!strCondition.IsEmpty()) sql += " WHERE " + strCondition;
    long lCount = 0;
    if (!ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { lCount = f.AsLong(); })) return -1;
    return lCount;
}

long CQBRosters::CountByQBTeamID(long lQBTeamID) {
    return Count(CString::Sprintf("|s|qb_team_id|e| = %ld", lQBTeamID));
}

// Gives kOnRosterText for a duplicate, else an empty text. Queued rows are tested first, then the
// stored ones: by a direct query for an update or an immediate insert, from a remembered set for a
// deferred insert. When 20 participants are queued for team 7, the first reads its stored roster
// and the other 19 reuse it, unless the queue is written in between.
CString CQBRosters::UniquenessErrors(const CQBRoster& row, bool bUpdate) {
    // Rows queued for a bulk insert (SetDeferredInserts) are tested here,
    // the stored ones by a read that leaves the queue as it is.
    const std::vector<CQBRoster>& queued = QueuedInserts();
    for (const CQBRoster& q : queued)
        if (q.GetQBTeamID() == row.GetQBTeamID() && q.GetParticipantID() == row.GetParticipantID())
            return kOnRosterText;
    // An update takes the direct query even while inserts are being deferred.
    const bool deferred = !bUpdate && DeferringInserts();
    // A team's rows queued one after another are tested against its stored
    // roster as read for the first of them: until the queue is written, no
    // statement of this table has run since (any would have written it).
    const bool readBefore = deferred && !queued.empty() && queued.back().GetQBTeamID() == row.GetQBTeamID() &&
                            m_lStoredRosterTeam == row.GetQBTeamID() && m_nStoredRosterWritten == m_nDeferredWritten;
    // The team's row, before its stored roster is read: another user's add
    // to the team waits here until this one's is written.
    if (!readBefore) LockNamesWithin("qb_teams", row.GetQBTeamID());
    if (!deferred) {
        CString filter = CString::Sprintf("|s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld", row.GetQBTeamID(),
                                          row.GetParticipantID());
        // The row being updated is itself stored. Without this exclusion, a change of just the
        // captain flag would find its own row and be refused as a duplicate.
        if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.GetID());
        return StoredRowsOnly([&] { return Exists(filter); }) ? kOnRosterText : "";
    }
    if (!readBefore) {
        m_storedRoster.clear();
        // Marks the set as belonging to no team until the read has finished, so that a read broken
        // off halfway leaves no partial roster for later rows to trust.
        m_lStoredRosterTeam = -1;
        const bool ok = StoredRowsOnly([&] {
            return ForEachRecord(CString::Sprintf("SELECT |s|participant_id|e| FROM |s|qb_rosters|e| WHERE "
                                                  "|s|qb_team_id|e| = %ld",
                                                  row.GetQBTeamID()),
                                 [&](CDynamicRecordset& rs) { m_storedRoster.insert(rs.GetField(0)->AsLong()); });
        });
        // An empty text alone would mean that no duplicate was found, so the database error is
        // noted separately before returning.
        if (!ok) {
            NoteUniquenessTestError(m_strLastError);
            return "";
        }
        // The team and the queue's written count are kept together: another team, or a queue
        // written since, makes the set out of date and the next row reads it again.
        m_lStoredRosterTeam = row.GetQBTeamID();
        m_nStoredRosterWritten = m_nDeferredWritten;
    }
    // The set holds stored participants only. Those queued since the read are not added to it; the
    // loop at the top finds them.
    return m_storedRoster.count(row.GetParticipantID()) ? kOnRosterText : "";
}

// The row is loaded with the default columns, because the whole row is handed to Update.
bool CQBRosters::ToggleCaptain(long lID) {
    if (GetQBRosterByID(lID, "", "") < 1) return false;
    // A copy: the uniqueness test of Update reloads this object's rows.
    CQBRoster row = *GetAt(0);
    row.SetCaptain(!row.GetCaptain());
    return Update(&row);
}

// Just the id is needed here, since ToggleCaptain loads the full row by itself. The id is passed
// by value, so that reload of this object's rows does not disturb it.
bool CQBRosters::ToggleCaptainByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID) {
    if (Select("id",
               CString::Sprintf("|s|participant_id|e| = %ld AND |s|qb_team_id|e| = %ld", lParticipantID, lQBTeamID),
               "") < 1)
        return false;
    return ToggleCaptain(GetAt(0)->GetID());
}

// Unlike the toggles, this can be repeated with the same result: a flag that already has the
// wanted value returns true without a write.
bool CQBRosters::SetCaptainByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID, bool bCaptain) {
    if (Select("",
               CString::Sprintf("|s|participant_id|e| = %ld AND |s|qb_team_id|e| = %ld", lParticipantID, lQBTeamID),
               "") < 1)
        return false;
    // A copy: the uniqueness test of Update reloads this object's rows.
    CQBRoster row = *GetAt(0);
    if (row.GetCaptain() == bCaptain) return true;
    row.SetCaptain(bCaptain);
    return Update(&row);
}

// The select comes first so that a participant who is not on the team gives false. The delete then
// repeats the filter and not one id, which also removes further rows of the same participant on
// that team.
bool CQBRosters::DeleteQBRosterByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID) {
    const CString filter =
        CString::Sprintf("|s|participant_id|e| = %ld AND |s|qb_team_id|e| = %ld", lParticipantID, lQBTeamID);
    if (Select("id", filter, "") < 1) return false;
    return Execute("DELETE FROM |s|qb_rosters|e| WHERE " + filter);
}

bool CQBRosters::DeleteQBRostersByQBTeamIDs(CString strQBTeamIDs) {
    // An empty list means no teams and counts as success; it would otherwise produce "IN ()",
    // which many databases reject.
    if (strQBTeamIDs.IsEmpty()) return true;
    return Execute(CString::Sprintf("DELETE FROM |s|qb_rosters|e| WHERE |s|qb_team_id|e| IN (%s)", strQBTeamIDs));
}

// Counts roster rows whose team is in the set and joins nothing to them. A team with 12 rows that
// hangs on a league and also sits in a division adds 12, not 24.
long CQBRosters::CountQBRostersByQBSportID(long lQBSportID) {
    const CString sql = CString::Sprintf(
        "SELECT COUNT(r.|s|id|e|) AS |s|totalCount|e| FROM |s|qb_rosters|e| r WHERE r.|s|qb_team_id|e| IN "
        "(SELECT t.|s|id|e| FROM |s|qb_teams|e| t WHERE t.|s|qb_league_id|e| IN (SELECT l.|s|id|e| FROM "
        "|s|qb_leagues|e| l WHERE l.|s|qb_sport_id|e| = %ld) OR t.|s|qb_division_id|e| IN (SELECT d.|s|id|e| FROM "
        "|s|qb_divisions|e| d INNER JOIN |s|qb_leagues|e| l2 ON d.|s|qb_league_id|e| = l2.|s|id|e| WHERE "
        "l2.|s|qb_sport_id|e| = %ld))",
        lQBSportID, lQBSportID);
    long lCount = 0;
    if (!ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { lCount = f.AsLong(); })) return -1;
    return lCount;
}

// The team lists are passed as sub-selects, which the database evaluates when each DELETE runs.
// The sport's teams, divisions and leagues must therefore still be stored at this point, or the
// rows are not found.
bool CQBRosters::DeleteQBRostersByQBSportID(long lQBSportID) {
    m_strLastError.Empty();
    // Teams hanging directly on a league of the sport, then teams in a
    // division of one.
    const CString leagueTeams = CString::Sprintf(
        "SELECT t.|s|id|e| FROM (|s|qb_teams|e| t INNER JOIN |s|qb_leagues|e| l ON t.|s|qb_league_id|e| = l.|s|id|e|) "
        "WHERE l.|s|qb_sport_id|e| = %ld",
        lQBSportID);
    const CString divisionTeams = CString::Sprintf(
        "SELECT t.|s|id|e| FROM ((|s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON t.|s|qb_division_id|e| = "
        "d.|s|id|e|) INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e|) WHERE l.|s|qb_sport_id|e| = "
        "%ld",
        lQBSportID);
    // A team linked both ways loses its rows in the first delete, and the second finds none left
    // for it. If the second delete fails, the first is undone as well.
    return RunAtomically([&] { return DeleteQBRostersByQBTeamIDs(leagueTeams) && DeleteQBRostersByQBTeamIDs(divisionTeams); });
}
