/*
 * Reads, checks and deletes the statistic definitions of a sport, and builds the statements that
 * create, alter, empty and drop the statistics tables whose columns those definitions name. Each
 * table operation checks its names first, and the ones that change a table's structure also pass
 * CanChangeTables. A check that refuses leaves its text in m_strLastError and the operation ends
 * before any statement runs. Definitions and tables are changed by separate calls, and SportStored
 * lets a caller confirm the sport around a table change.
 */
#include "data/QBStatistics.h"

const CVkColumns<CQBStatistic>& CQBStatistic::Columns() {
    static const CVkColumns<CQBStatistic> columns = {
        {"id", &CQBStatistic::id},
        {"qb_sport_id", &CQBStatistic::qb_sport_id},
        VkUniqueName("stat_name", &CQBStatistic::stat_name),
        {"formula", &CQBStatistic::formula},
        {"column_name", &CQBStatistic::column_name},
        {"print", &CQBStatistic::print},
        {"sort", &CQBStatistic::sort},
        {"other", &CQBStatistic::other},
    };
    return columns;
}

bool CQBStatistic::SortsDescending() const {
    // Trimming works on a copy, as the method is const: " desc " sorts descending, while "ASC" or
    // an empty text does not.
    CString text = sort;
    text.Trim();
    return text.CompareNoCase("DESC") == 0;
}

CString CQBStatistic::Validate() const {
    CString errors;
    if (qb_sport_id < 1) errors += "Invalid sport id.\r\n";
    if (stat_name.IsEmpty()) errors += "Enter a statisitic name.\r\n";
    // The '\0' stands in for an empty name so that stat_name[0] is not read; it lies in neither
    // letter range, so an empty name brings both name messages.
    const char first = stat_name.IsEmpty() ? '\0' : stat_name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')))
        errors += "Statisitic name must start with a letter (A-Z).\r\n";
    return errors;
}

int CQBStatistics::GetQBStatisticsByQBSportID(long lQBSportID, CString strColumns, CString strOrder,
                                              CString strExtraCondition) {
    CString filter = CString::Sprintf("|s|qb_sport_id|e| = %ld", lQBSportID);
    // The condition is joined without brackets, so one that contains OR must bring its own, or
    // rows of other sports would match.
    if (!strExtraCondition.IsEmpty()) filter += " AND " + strExtraCondition;
    return Select(strColumns, filter, strOrder.IsEmpty() ? CString("|s|id|e|") : strOrder);
}

int CQBStatistics::GetQBStatisticsByName(long lQBSportID) {
    return GetQBStatisticsByQBSportID(lQBSportID, "", "|s|stat_name|e|", "");
}

CString CQBStatistics::UniquenessErrors(const CQBStatistic& row, bool bUpdate) {
    // The lock comes before the read: taken after it, another save could store the same name
    // between the test and this write.
    LockNamesWithin("qb_sports", row.GetQBSportID());
    CString filter =
        CString::Sprintf("|s|qb_sport_id|e| = %ld AND |s|stat_name|e| = %s", row.GetQBSportID(), Quote(row.GetStatName()));
    // An update leaves out the row itself, or saving it with its name unchanged would find its own
    // stored row.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.GetID());
    return Exists(filter) ? "Statistic name must be unique.\r\n" : "";
}

bool CQBStatistics::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "Delete qb_statistic: Invalid id.";
        return false;
    }
    m_strLastError.Empty();
    return Execute(CString::Sprintf("DELETE FROM |s|qb_statistics|e| WHERE |s|id|e| = %ld", lID));
}

void CQBStatistics::DeleteQBStatisticsByQBSportID(long lQBSportID) {
    if (lQBSportID < 1) {
        m_strLastError = "Delete qb_statistic: Invalid qb_sport_id.";
        return;
    }
    // The method returns nothing, so m_strLastError is the caller's sign of failure and must not
    // still hold an older text.
    m_strLastError.Empty();
    Execute(CString::Sprintf("DELETE FROM |s|qb_statistics|e| WHERE |s|qb_sport_id|e| = %ld", lQBSportID));
}

bool CQBStatistics::CanChangeTables(const char* pszAction) {
    if (m_nDatabaseType == VK_DB_MYSQL && m_pDatabase->IsInTransaction()) {
        m_strLastError.Format("%s failed: a statistics table can't be changed inside a transaction.", pszAction);
        return false;
    }
    return true;
}

bool CQBStatistics::CheckTableName(const CString& strTableName, const char* pszEmpty, const char* pszInvalid) {
    if (strTableName.IsEmpty()) {
        m_strLastError = pszEmpty;
        return false;
    }
    if (!IsStatisticsTableName(strTableName)) {
        m_strLastError.Format("%s \"%s\".", pszInvalid, strTableName);
        return false;
    }
    return true;
}

bool CQBStatistics::CreateStatisticsTable(CString strTableName) {
    // "statistics_" and "statistics_-1" come from a sport without an id.
    if (strTableName.IsEmpty() || strTableName == "statistics_" || strTableName == "statistics_-1") {
        m_strLastError = "No table name. Create failed.";
        return false;
    }
    if (!CheckTableName(strTableName, "No table name. Create failed.", "Create failed: invalid statistics table name") ||
        !CanChangeTables("Create"))
        return false;
    // The four key columns share one integer type, which only differs in its name per engine.
    const char* type = m_nDatabaseType == VK_DB_ACCESS ? "LONG" : m_nDatabaseType == VK_DB_MYSQL ? "INT(10)" : "INT";
    const CString create = CString::Sprintf(
        "CREATE TABLE |s|%s|e| (|s|qb_team_id|e| %s, |s|participant_id|e| %s, |s|qb_game_id|e| %s, |s|qb_sport_id|e| %s)",
        strTableName, type, type, type, type);
    // One row per team, participant and game; the sums read a participant's
    // rows of a team, or every row of a sport by participant and team.
    const CString key = CString::Sprintf(
        "CREATE UNIQUE INDEX |s|ux_%s_key|e| ON |s|%s|e| (|s|qb_team_id|e|, |s|participant_id|e|, |s|qb_game_id|e|)",
        strTableName, strTableName);
    const CString sums = CString::Sprintf(
        "CREATE INDEX |s|ix_%s_sums|e| ON |s|%s|e| (|s|qb_sport_id|e|, |s|participant_id|e|, |s|qb_team_id|e|)",
        strTableName, strTableName);
    // A game's rows go when its result is deleted.
    const CString games = CString::Sprintf("CREATE INDEX |s|ix_%s_game|e| ON |s|%s|e| (|s|qb_game_id|e|)",
                                           strTableName, strTableName);
    if (m_nDatabaseType == VK_DB_MYSQL) {
        // Each statement commits by itself: undo the table when an index fails.
        if (!Execute(create)) return false;
        // The && stops at the first index that fails, so m_strLastError still holds that index's
        // error when it is saved below.
        if (Execute(key) && Execute(sums) && Execute(games)) return true;
        // Dropping the half-made table can change m_strLastError; the caller needs the reason the
        // index failed, so it is kept and put back.
        const CString error = m_strLastError;
        Execute(CString::Sprintf("DROP TABLE |s|%s|e|", strTableName));
        m_strLastError = error;
        return false;
    }
    return RunAtomically([&] { return Execute(create) && Execute(key) && Execute(sums) && Execute(games); });
}

bool CQBStatistics::SportStored(long lQBSportID) {
    bool stored = false;
    // The callback runs only for a record found. A failed read returns before the parent-gone text
    // is set, so the two failures keep different messages.
    if (!ReadFirstField(CString::Sprintf("SELECT |s|id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", lQBSportID), "id",
                        [&](const CDynamicField&) { stored = true; }))
        return false;
    if (!stored) m_strLastError = VkParentGoneText(*VkFindReference(TableName(), "qb_sport_id"));
    return stored;
}

bool CQBStatistics::CheckColumnChange(const CString& strColumnName, const CString& strTableName, const char* pszAction) {
    const CString empty = CString::Sprintf("No table name. %s failed", pszAction);
    const CString invalid = CString::Sprintf("%s failed: invalid statistics table name", pszAction);
    // The table name is tested first, then the column name, then the transaction, so with several
    // problems the caller sees the first of these.
    if (!CheckTableName(strTableName, empty, invalid)) return false;
    if (strColumnName.IsEmpty()) {
        m_strLastError.Format("No column name. %s failed", pszAction);
        return false;
    }
    if (!IsStatisticsColumnName(strColumnName)) {
        m_strLastError.Format("%s failed: invalid statistic column name \"%s\".", pszAction, strColumnName);
        return false;
    }
    return CanChangeTables(pszAction);
}

bool CQBStatistics::AddStatisticsColumn(CString strColumnName, CString strTableName) {
    if (!CheckColumnChange(strColumnName, strTableName, "Add column")) return false;
    // DECIMAL(8,2) holds two decimals and at most 999999.99.
    const char* type = m_nDatabaseType == VK_DB_ACCESS ? "DOUBLE" : "DECIMAL(8,2)";
    return Execute(CString::Sprintf("ALTER TABLE |s|%s|e| ADD |s|%s|e| %s", strTableName, strColumnName, type));
}

bool CQBStatistics::DropStatisticsColumn(CString strColumnName, CString strTableName) {
    if (!CheckColumnChange(strColumnName, strTableName, "Drop column")) return false;
    // SQL Server and Access need the COLUMN keyword; the others accept it.
    return Execute(CString::Sprintf("ALTER TABLE |s|%s|e| DROP COLUMN |s|%s|e|", strTableName, strColumnName));
}

bool CQBStatistics::DropStatisticsTable(CString strTableName) {
    m_strLastError.Empty();
    if (!CheckTableName(strTableName, "No table name. Drop failed", "Drop failed: invalid statistics table name") ||
        !CanChangeTables("Drop"))
        return false;
    return Execute(CString::Sprintf("DROP TABLE |s|%s|e|", strTableName));
}

bool CQBStatistics::EmptyStatisticsTable(CString strTableName) {
    m_strLastError.Empty();
    // CanChangeTables is not asked here: a DELETE changes rows and not the table's structure, so
    // it may run inside an open transaction.
    if (!CheckTableName(strTableName, "No table name. Empty failed", "Empty failed: invalid statistics table name"))
        return false;
    return Execute(CString::Sprintf("DELETE FROM |s|%s|e|", strTableName));
}
