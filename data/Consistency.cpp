#include "Consistency.h"

#include "SportStatistics.h"
#include "VkTable.h"

namespace {

struct Reference {
    const char* table;
    const char* column;
    const char* target;
};

const Reference kReferences[] = {
#include "SchemaReferences.inc"
};

struct StatisticsReference {
    const char* column;
    const char* target;
};

const StatisticsReference kStatisticsReferences[] = {
#include "StatisticsReferences.inc"
};

// The rows of the table whose column names no row of the target, with the
// identification of each row the select list gives (as "row").
CString OrphanQuery(const CString& strRowSelect, const char* table, const char* column, const char* target) {
    return CString::Sprintf(
        "SELECT %s, t.|s|%s|e| AS |s|value|e| FROM |s|%s|e| t WHERE t.|s|%s|e| > 0 AND NOT EXISTS (SELECT 1 FROM "
        "|s|%s|e| r WHERE r.|s|id|e| = t.|s|%s|e|)",
        strRowSelect, column, table, column, target, column);
}

}  // namespace

CString VkOrphanText(const VkOrphan& orphan) {
    return CString::Sprintf("%s %s: %s %ld names no row of %s", orphan.table, orphan.row, orphan.column, orphan.value,
                            orphan.target);
}

bool VkFindOrphans(CDatabase& db, int nDatabaseType, std::vector<VkOrphan>& orphans, CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    auto check = [&](const CString& strSQL, const char* table, const char* column, const char* target,
                     const std::function<CString(CDynamicRecordset&)>& rowText) {
        const bool ok = runner.ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
            VkOrphan orphan{table, rowText(rs), column, rs.GetField(rs.GetFieldIndex("value"))->AsLong(), target};
            orphans.push_back(orphan);
        });
        if (!ok) strError.Format("%s.%s: %s", table, column, runner.GetLastError());
        return ok;
    };
    bool ok = true;
    for (const Reference& ref : kReferences) {
        ok = check(OrphanQuery("t.|s|id|e| AS |s|row_id|e|", ref.table, ref.column, ref.target), ref.table,
                   ref.column, ref.target,
                   [](CDynamicRecordset& rs) {
                       return CString::Sprintf("id %ld", rs.GetField(rs.GetFieldIndex("row_id"))->AsLong());
                   }) &&
             ok;
    }

    CStringArray tables;
    CString error;
    if (!ListStatisticsTables(db, nDatabaseType, tables, error)) {
        strError = error;
        return false;
    }
    const CString key = "t.|s|qb_team_id|e| AS |s|k_team|e|, t.|s|participant_id|e| AS |s|k_participant|e|, "
                        "t.|s|qb_game_id|e| AS |s|k_game|e|";
    for (const CString& table : tables)
        for (const StatisticsReference& ref : kStatisticsReferences)
            ok = check(OrphanQuery(key, table, ref.column, ref.target), table, ref.column, ref.target,
                       [](CDynamicRecordset& rs) {
                           return CString::Sprintf("team %ld participant %ld game %ld",
                                                   rs.GetField(rs.GetFieldIndex("k_team"))->AsLong(),
                                                   rs.GetField(rs.GetFieldIndex("k_participant"))->AsLong(),
                                                   rs.GetField(rs.GetFieldIndex("k_game"))->AsLong());
                       }) &&
                 ok;
    return ok;
}
