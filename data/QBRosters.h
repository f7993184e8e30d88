// Rosters: which participants play on which team, one row per participant
// on a team, with the captain flag. A participant may stand on the rosters
// of several teams, but on one team's roster only once.
//
// A team hangs on a division (its division's league) or directly on a
// league; a league belongs to a sport. The sport finders and deletes below
// cover both kinds of team.
#pragma once

#include <set>

#include "dbcore/VkTable.h"

class CQBRoster : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_team_id, QBTeamID, -1)
    VK_COLUMN(long, participant_id, ParticipantID, -1)
    VK_COLUMN(bool, captain, Captain, false)
public:
    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
    static const CVkColumns<CQBRoster>& Columns();
};

class CQBRosters : public CVkTable<CQBRoster> {
public:
    explicit CQBRosters(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    CString GetColumnList() const { return DefaultColumns(); }
    // Loads the records of a complete statement, appending them to the rows
    // held; strColumns names the columns to store (empty: the default list).
    // False on a database error (its text in GetLastError).
    bool SelectBySQL(CString strSQL, CString strColumns);

    int GetQBRosterByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    int GetQBRostersByQBTeamID(long lQBTeamID, CString strColumns, CString strOrder);
    // A team's roster rows in the order they were added.
    int ListQBRostersOfTeamInAddedOrder(long lQBTeamID);
    // A team's roster by last name, then first name; captains ahead of the
    // others when bCaptainsFirst.
    int GetTeamRoster(long lQBTeamID, CString strColumns, bool bCaptainsFirst);
    // The participant's roster rows on any team of the sport.
    int GetQBRostersByQBSportIDAndParticipantID(long lQBSportID, long lParticipantID);
    // The roster rows of the sport's teams (the teams of its leagues and of
    // their divisions), each once, by id. The number of rows, or -1.
    int GetQBRostersByQBSportID(long lQBSportID);
    // Every roster row of the sport's teams by team, then by the last and
    // first name of its participant (a row whose participant is gone
    // first), then by id. The number of rows, or -1.
    int GetQBRostersOfQBSportByTeamAndName(long lQBSportID);
    // The roster rows of the sport's teams (each row once) whose
    // participant's last name starts with strPrefix, by id (the order of
    // GetQBRostersByQBSportID); a row whose participant is gone is left
    // out. The number of rows, or -1.
    int GetQBRostersByQBSportIDAndLastNameInitial(long lQBSportID, CString strPrefix);
    // The number of roster rows that meet the condition (every row when it
    // is empty), or -1 on a database error.
    long Count(CString strCondition);
    long CountByQBTeamID(long lQBTeamID);

    // Add refuses a participant already on the team's roster, Update a
    // change that would put one there twice, with this text.
    static constexpr const char* kOnRosterText = "The participant is already on the team's roster.\r\n";
    using CVkTable::Add;
    using CVkTable::Update;
    using CVkTable::Delete;

    // Flips the captain flag of a roster row / of the participant's row on
    // the team; false when there is no such row.
    bool ToggleCaptain(long lID);
    bool ToggleCaptainByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID);
    // Makes the participant the team's captain or not (a row already so is
    // left as it is); false when the participant is not on the team.
    bool SetCaptainByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID, bool bCaptain);
    // Takes the participant off the team (every row of the participant on
    // that team); false when the participant is not on it.
    bool DeleteQBRosterByParticipantIDAndQBTeamID(long lParticipantID, long lQBTeamID);
    // The number of roster rows of the sport's teams (each row once, also
    // of a team that hangs on a league and sits in a division of the
    // sport), or -1 on a database error.
    long CountQBRostersByQBSportID(long lQBSportID);
    // Every roster row of the sport's teams.
    bool DeleteQBRostersByQBSportID(long lQBSportID);
    // The roster rows of the teams listed: ids separated by commas, or a
    // sub-select of team ids. Used by the cascades that delete teams.
    bool DeleteQBRostersByQBTeamIDs(CString strQBTeamIDs);

protected:
    const char* TableName() const override { return "qb_rosters"; }
    const char* Noun() const override { return "rosters"; }
    // No unique index holds the rule (one could not be made on a database
    // that already holds a participant twice on a team): the test locks
    // the team's row.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBRoster& row, bool bUpdate) override;

private:
    // While inserts are deferred: the participants stored on the team whose
    // rows are being queued, and the rows the queue had written when they
    // were read (see UniquenessErrors).
    std::set<long> m_storedRoster;
    long m_lStoredRosterTeam = -1;
    long m_nStoredRosterWritten = -1;
};
