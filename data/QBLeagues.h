// Leagues and sub-leagues of a sport (qb_leagues): a top league has
// parent_id 0, a sub-league the id of its league. Divisions and teams hang
// under a league or a sub-league. Shown everywhere by its display name: a
// sub-league as "League :: Sub-league", a top league by its own name.
#pragma once

#include "dbcore/VkTable.h"

class CQBLeague : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(long, parent_id, ParentID, 0)
    VK_COLUMN(CString, league_name, LeagueName, "")
public:
    CString Validate() const;
    static const CVkColumns<CQBLeague>& Columns();

    // Ranks the division teams of this league and of its sub-leagues by
    // rating per game, on the given connection.
    void RankQBTeams(CDatabase* pDatabase) const;
};

class CQBLeagues : public CVkTable<CQBLeague> {
public:
    explicit CQBLeagues(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Conditions and orders may name the table by its alias l; strJoins is
    // put after the table as it stands.
    using CVkTable::Select;
    int Select(CString strColumns, CString strWhere, CString strOrder, CString strJoins);
    int GetQBLeagueByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    int GetQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder);
    // The sport's leagues that are no sub-league; an empty order means by name.
    int GetTopQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder);
    int GetQBLeaguesByParentID(long lParentID, CString strColumns, CString strOrder);
    // By league name: every league of the sport (sub-leagues too); the
    // sub-leagues of a league.
    int ListQBLeaguesOfSport(long lQBSportID);
    int ListSubQBLeagues(long lParentID);
    // The top leagues of every sport of the term.
    int GetTopLevelQBLeaguesByTermID(long lTermID, CString strColumns, CString strOrder);
    // Every sub-league of the sport's leagues.
    int GetSubQBLeaguesByQBSportID(long lQBSportID, CString strColumns, CString strOrder);

    // Empty when there is no such league.
    CString GetLeagueDisplayName(long lID);
    // The display name of a league of that name, under the parent league
    // of the name given (none: a top league).
    static CString DisplayName(const CString& strName, const CString* pParentName);
    // The league a team plays in: the one it hangs on, else its division's.
    CString GetLeagueDisplayNameByQBTeamID(long lQBTeamID);

    // Renames the league, its row read under lock and written back with
    // the new name. With pShownName (the name the window showed when the
    // rename began) a league another user renamed since is refused with
    // kChangedByAnotherUserText.
    bool RenameQBLeague(long lID, CString strNewName, const CString* pShownName = nullptr);

    // Deletes the league with its sub-leagues and everything below them:
    // the brackets seeded from them or played by their teams (whole),
    // divisions, teams (CQBTeams::
    // DeleteQBTeamsWithDependents: rosters, statistics rows, games, the
    // brackets the teams play in, holds limited to them), free agents and
    // wait-list rows, as one transaction (the caller's on a borrowed
    // connection). Any failed statement undoes it all.
    bool Delete(long lID);
    // Every sub-league of a league with its cascade; a parent id below 1
    // deletes nothing. The outcome is in GetLastError.
    void DeleteQBLeaguesByParentID(long lParentID);
    // Every league of a sport: with bCascade each with its cascade, without
    // it the league rows only (the sport's deletion removes the rest). A
    // sport id below 1 deletes nothing. The outcome is in GetLastError.
    void DeleteQBLeaguesByQBSportID(long lQBSportID, bool bCascade);

protected:
    const char* TableName() const override { return "qb_leagues"; }
    const char* Noun() const override { return "leagues"; }
    CString FromClause() const override { return "FROM |s|qb_leagues|e| l" + m_strJoins; }
    CString ColumnPrefix() const override { return "l."; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBLeague& row, bool bUpdate) override;

private:
    // Deletes every league that a Select of "id" with the filter finds, one
    // after the other, as one transaction; stops at the first failure.
    void DeleteEach(const CString& strFilter);

    CString m_strJoins;
};
