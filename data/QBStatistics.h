// Statistics definitions: the player statistics each sport defines (name,
// formula, the column of the sport's statistics table that holds its
// values, report preferences), and the administration of the per-sport
// statistics tables (SportStatistics.h): creating a table, adding and
// dropping a statistic's column, emptying and dropping a table.
//
// Table and column names are checked (IsStatisticsTableName,
// IsStatisticsColumnName) before any statement names them. On MariaDB a
// table change commits the open transaction, so the table operations refuse
// to run inside one there: callers change tables after their data
// transaction has committed.
#pragma once

#include "data/SportStatistics.h"
#include "dbcore/VkTable.h"

class CQBStatistic : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, stat_name, StatName, "")
    VK_COLUMN(CString, formula, Formula, "")
    VK_COLUMN(CString, column_name, ColumnName, "")
    VK_COLUMN(bool, print, Print, false)
    VK_COLUMN(CString, sort, Sort, "")
    VK_COLUMN(CString, other, Other, "")
public:
    CQBStatistic() = default;
    CQBStatistic(const CQBStatistic&) = default;
    CQBStatistic& operator=(const CQBStatistic&) = default;
    ~CQBStatistic() override = default;

    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
    // The leaders are listed the highest first: the sort text is "DESC" in
    // any case; any other text lists them the lowest first.
    bool SortsDescending() const;
    static const CVkColumns<CQBStatistic>& Columns();
};

class CQBStatistics : public CVkTable<CQBStatistic> {
public:
    // The word for a definition in messages.
    static constexpr const char* kRowNoun = "statistic";
    explicit CQBStatistics(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBStatisticByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The sport's definitions; strExtraCondition, when given, is joined to
    // the filter with " AND ". An empty order means by id (the order they
    // were defined in).
    int GetQBStatisticsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, CString strExtraCondition);
    // The sport's definitions by name.
    int GetQBStatisticsByName(long lQBSportID);

    // Add and Update refuse a name another definition of the sport has.
    using CVkTable::Add;
    using CVkTable::Update;
    // Deletes one definition; its column stays until the caller drops it.
    bool Delete(long lID);
    // Every definition of the sport.
    void DeleteQBStatisticsByQBSportID(long lQBSportID);

    // The statistics table: created with its key columns, a unique index on
    // (team, participant, game) and an index for the sums.
    bool CreateStatisticsTable(CString strTableName);
    bool AddStatisticsColumn(CString strColumnName, CString strTableName);
    bool DropStatisticsColumn(CString strColumnName, CString strTableName);
    bool DropStatisticsTable(CString strTableName);
    // Deletes every row; the table keeps its columns.
    bool EmptyStatisticsTable(CString strTableName);
    // Whether the sport is stored: a table change of its statistics comes
    // after the commit of its definitions (some kinds commit at DDL), so it
    // reads the sport again before it makes the table and once it is done.
    // False with VkParentGoneText when the sport is gone, with the
    // database's text when it cannot be read.
    bool SportStored(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_statistics"; }
    const char* Noun() const override { return "statistics"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    const char* RowNoun() const override { return kRowNoun; }
    CString UniquenessErrors(const CQBStatistic& row, bool bUpdate) override;

private:
    // Sets the refusal and returns false when a table change must not run
    // now (inside a transaction on MariaDB).
    bool CanChangeTables(const char* pszAction);
    // Sets the last error (pszEmpty, or pszInvalid with the name) and
    // returns false when the name is not a statistics table name.
    bool CheckTableName(const CString& strTableName, const char* pszEmpty, const char* pszInvalid);
    // The checks before a column is added or dropped ("Add column", "Drop
    // column"): both names, and the moment.
    bool CheckColumnChange(const CString& strColumnName, const CString& strTableName, const char* pszAction);
};
