// Per-sport statistics tables: one table per sport that records player
// statistics, named statistics_<sport id>, with the four key columns
// qb_team_id, participant_id, qb_game_id, qb_sport_id and one numeric column
// per statistic of the sport. A row holds one participant's values for one
// game played for one team; (team, game, participant) is unique.
//
// The statistic columns differ from sport to sport and change at run time,
// so a row keeps them in a map from the lower-case column name to the value
// as "%f" text. Table and column names come from data: each is checked
// against a strict pattern before it goes into a statement, and values are
// written as numbers only.
#pragma once

#include <map>

#include "dbcore/VkTable.h"

// "statistics_<id>": the only table names the statistics classes use.
CString StatisticsTableName(long lQBSportID);
// True for "statistics_" followed by a sport id (digits, no leading 0).
bool IsStatisticsTableName(const CString& strName);
// True for a letter followed by at most 63 letters, digits or "_", that is
// not one of the four key columns.
bool IsStatisticsColumnName(const CString& strName);
// A statistic's value as typed or stored: a finite number in the "C" form
// (blanks around it and a leading "+" allowed, "." the decimal point
// whatever the locale, fractions kept). False, dValue unchanged, for any
// other text.
bool ParseStatisticValue(const CString& strText, double& dValue);
// The key columns of every statistics table, in table order.
extern const char* const kStatisticsKeyColumns[4];

// The statistics tables that exist in the database of the connection (kinds
// 1 and 3), by name; false on a database error (strError says why).
bool ListStatisticsTables(CDatabase& db, int nDatabaseType, CStringArray& names, CString& strError);

class CSportStatistic : public CObject {
    VK_COLUMN(long, qb_team_id, QBTeamID, -1)
    VK_COLUMN(long, qb_game_id, QBGameID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(long, participant_id, ParticipantID, -1)
public:
    // Stores the value as "%f" text under the lower-cased name.
    void SetValue(CString strColumn, double dValue);
    // Stores a value given as text under the lower-cased name; text that is
    // not a number is kept as it is and refused by Validate.
    void SetValueText(CString strColumn, CString strText);
    // The value under the lower-cased name, 0.0 when there is none.
    double GetValue(CString strColumn) const;
    bool HasValue(CString strColumn) const;
    // The statistic values by lower-case column name.
    const std::map<CString, CString>& GetValues() const { return m_mapValues; }

    // A line for every column name that is not a valid statistic column and
    // for every value that is not a number; empty when the row can be written.
    CString Validate() const;

    // The key columns (the table has no id column).
    static const CVkColumns<CSportStatistic>& Columns();

private:
    std::map<CString, CString> m_mapValues;
};

class CSportStatistics : public CVkTable<CSportStatistic> {
public:
    // A name that IsStatisticsTableName refuses makes every operation fail
    // with "Invalid statistics table name.".
    explicit CSportStatistics(CString strTableName, CDatabase* pDatabase = nullptr);

    CString GetTableName() const { return m_strTableName; }
    // The table is in the database.
    bool TableExists();

    // Loads every column of the matching rows.
    int Select(CString strFilter, CString strOrder);
    int GetSportStatistic(long lQBTeamID, long lParticipantID, long lQBGameID);
    // The rows of the team's players for one game.
    int GetSportStatisticsByQBTeamIDAndQBGameID(long lQBTeamID, long lQBGameID);
    long Count(CString strFilter);
    long CountByQBTeamIDAndParticipantID(long lQBTeamID, long lParticipantID);
    // Appends one row per participant and team of the sport, holding
    // "<column>_sum" for every column listed (", " between them) and
    // "game_count"; returns the number of rows held, -1 on an error.
    int GetParticipantTotals(long lQBSportID, CString strColumns);
    // The sum of a column over the participant's rows for the team; 0.0
    // when there are none or on an error (then GetLastError says why).
    double GetStatisticSum(CString strColumn, long lQBTeamID, long lParticipantID);

    // Refuses what Validate refuses and a name that is not a statistics
    // table's; with deferred inserts on (SetDeferredInserts) the row is
    // then queued, and a duplicate key is refused when the queue is written.
    bool Add(CSportStatistic* pRow);
    // Writes the values in the row's map; other columns keep theirs.
    bool Update(CSportStatistic* pRow);
    // Update when the team, participant and game have a row, else Add.
    bool Save(CSportStatistic* pRow);
    // The statistics sheet's write of a row it showed: pLoaded is the row
    // as the sheet read it, nullptr when it read that there was none. In
    // the caller's transaction the stored row is read under lock (the
    // locking read of the score path), and its values of pRow's columns are
    // compared with pLoaded's; when one differs, or the row is gone or was
    // stored meanwhile, nothing is written and the last error is
    // kChangedByAnotherUserText. Else the row is updated or added.
    bool SaveUnchanged(CSportStatistic* pRow, const CSportStatistic* pLoaded);
    // The statistics sheet's delete of a row it showed (a player no longer
    // ticked), pLoaded as for SaveUnchanged. In the caller's transaction the
    // stored row is read under lock; when one of its values differs from
    // pLoaded's (a column pLoaded lacks counts as 0, the value of a column
    // added since), or the row was stored meanwhile (pLoaded nullptr),
    // nothing is deleted and the last error is kChangedByAnotherUserText. A
    // row already gone is no error: there is nothing to delete.
    bool DeleteUnchanged(long lQBTeamID, long lParticipantID, long lQBGameID, const CSportStatistic* pLoaded);
    bool Delete(long) = delete;

    bool DeleteByQBTeamIDAndParticipantID(long lQBTeamID, long lParticipantID);
    // The participant's one row of the team and game (none is no error).
    bool DeleteByQBTeamIDParticipantIDAndQBGameID(long lQBTeamID, long lParticipantID, long lQBGameID);
    bool DeleteByQBGameID(long lQBGameID);
    // The rows of the teams (games) listed: ids separated by commas, or a
    // sub-select of ids. Used by the cascades that delete teams and games.
    bool DeleteByQBTeamIDs(CString strQBTeamIDs) { return DeleteByKeyIn("qb_team_id", strQBTeamIDs); }
    bool DeleteByQBGameIDs(CString strQBGameIDs) { return DeleteByKeyIn("qb_game_id", strQBGameIDs); }

protected:
    const char* TableName() const override { return m_strTableName; }
    const char* Noun() const override { return "statistics"; }
    // The key columns, then the row's statistics in the order of its map.
    std::vector<CString> InsertColumns(const CSportStatistic& row) const override;
    bool SameInsertColumns(const CSportStatistic& a, const CSportStatistic& b) const override;
    void BindInsertValues(CPreparedStatement& statement, int& nParameter, const CSportStatistic& row) const override;
    CString DuplicateErrors(const CSportStatistic& row, bool bUpdate) override;
    // A sport's table: its statements go with the object.
    bool SharesStatements() const override { return false; }

private:
    bool CheckTableName();
    bool CheckColumn(const CString& strColumn);
    // The filter of the one row of the team, participant and game.
    static CString KeyFilter(long lQBTeamID, long lParticipantID, long lQBGameID);
    bool ReadRows(const CString& strSQL);
    // The stored row of the team, participant and game read under lock (the
    // locking read of the score path) into stored, a table on this one's
    // connection; false with the database's text.
    bool ReadStoredRowForUpdate(long lQBTeamID, long lParticipantID, long lQBGameID, CSportStatistics& stored);
    bool DeleteByKeyIn(const char* pszKeyColumn, const CString& strIDs);

    CString m_strTableName;
};
