/*
 * Finds rows that name a missing row, and roster rows that stand twice, by building SQL text and
 * reading the results through a CVkStatementRunner. Tables of constant entries describe what to
 * check; each entry becomes one NOT EXISTS query, and each record that comes back becomes a
 * VkOrphan that VkOrphanText can turn into a line. The finders only read, and append to the
 * caller's list without emptying it. A query that fails makes the result false, but the remaining
 * entries are still checked. The only early stop is a failed listing of the statistics tables,
 * because the checks after it depend on that list.
 */
#include "data/Consistency.h"

#include "util/ProductCodes.h"
#include "data/SportStatistics.h"
#include "dbcore/VkTable.h"

namespace {

struct StatisticsReference {
    const char* column;
    const char* target;
};

const StatisticsReference kStatisticsReferences[] = {
#include "data/StatisticsReferences.inc"
};

// Ids kept in a form of their own, which the schema's reference list does
// not describe: the id a row t names (SQL over t) and when it names one.
struct FormedReference {
    const char* table;
    const char* column;
    const char* target;
    // SQL put to the right of "r.id =" in the subquery. It may differ from the plain column, as
    // ABS does for a playoff link.
    const char* named;
    // SQL condition that lets a row into the check at all; a row that fails it is never reported.
    const char* names;
};

const FormedReference kFormedReferences[] = {
    // A playoff link names the winner (n) or the loser (-n) of game n.
    {"qb_games", "playoff_top_team_from", "qb_games", "ABS(t.|s|playoff_top_team_from|e|)",
     "t.|s|playoff_top_team_from|e| <> 0"},
    {"qb_games", "playoff_bottom_team_from", "qb_games", "ABS(t.|s|playoff_bottom_team_from|e|)",
     "t.|s|playoff_bottom_team_from|e| <> 0"},
    // This product's holds are limited to a term, a sport of it and a team
    // of that sport by their ids, written as text.
    {"holds", "option_1", "terms", "t.|s|option_1|e|",
     "t.|s|added_by|e| = '" VK_QB_CODE "' AND t.|s|option_1|e| <> ''"},
    {"holds", "option_2", "qb_sports", "t.|s|option_2|e|",
     "t.|s|added_by|e| = '" VK_QB_CODE "' AND t.|s|option_2|e| <> ''"},
    {"holds", "option_3", "qb_teams", "t.|s|option_3|e|",
     "t.|s|added_by|e| = '" VK_QB_CODE "' AND t.|s|option_3|e| <> ''"},
};

// The rows of the table that name no row of the target, with the
// identification of each row the select list gives (as "row"). By default
// the column holds the id, and a value of 0 or less names no row.
CString OrphanQuery(const CString& strRowSelect, const char* table, const char* column, const char* target,
                    CString strNamed = CString(), CString strNames = CString()) {
    // Reports the column as stored, even where strNamed looks up something else: a playoff link of
    // -5 is searched as game 5 but listed with the value -5.
    const CString value = CString::Sprintf("t.|s|%s|e|", column);
    if (strNamed.IsEmpty()) strNamed = value;
    // With the defaults, a qb_team_id of 12 is looked up as r.id = 12, while 0 or -1 fails this
    // condition and is passed over.
    if (strNames.IsEmpty()) strNames = value + " > 0";
    return CString::Sprintf(
        "SELECT %s, %s AS |s|value|e| FROM |s|%s|e| t WHERE %s AND NOT EXISTS (SELECT 1 FROM |s|%s|e| r WHERE "
        "r.|s|id|e| = %s)",
        strRowSelect, value, table, strNames, target, strNamed);
}

}  // namespace

CString VkOrphanText(const VkOrphan& orphan) {
    // A name takes precedence over the number, so a finder that reports by name must fill it with
    // some text; an empty one would print the value 0 instead.
    const CString value = orphan.name.IsEmpty() ? CString::Sprintf("%ld", orphan.value) : orphan.name;
    return CString::Sprintf("%s %s: %s %s names no row of %s", orphan.table, orphan.row, orphan.column, value,
                            orphan.target);
}

namespace {
// A reference of the member database by name: the rows of table (each
// named by the row select's "row") whose column holds a name (names gives
// when it names a row) that no row of target has (same: the condition over
// t and r).
struct MemberReference {
    const char* table;
    // Identifies the row in the report and also sorts the query's result.
    const char* rowColumn;
    const char* column;
    const char* names;
    const char* target;
    // May compare more than one column: a sub-category matches only together with its category, so
    // the same sub-category name under another category does not count.
    const char* same;
};

// A membership or hold with an empty ID_Number belongs to no one (as one of
// a member whose window was never stored).
const MemberReference kMemberReferences[] = {
    {"Memberships", "Index", "ID_Number", "1 = 1", "Members", "r.|s|ID_Number|e| = t.|s|ID_Number|e|"},
    {"Holds", "Hold_ID", "ID_Number", "1 = 1", "Members", "r.|s|ID_Number|e| = t.|s|ID_Number|e|"},
    {"Members", "ID_Number", "Contract_Unit", "t.|s|Contract_Unit|e| > 0", "Memberships",
     "r.|s|Index|e| = t.|s|Contract_Unit|e|"},
    {"Members", "ID_Number", "Head_ID_Number",
     "t.|s|Head_ID_Number|e| <> '' AND t.|s|Head_ID_Number|e| <> t.|s|ID_Number|e|", "Members",
     "r.|s|ID_Number|e| = t.|s|Head_ID_Number|e|"},
    {"Members", "ID_Number", "Category", "t.|s|Category|e| <> ''", "Categories", "r.|s|Category|e| = t.|s|Category|e|"},
    {"Members", "ID_Number", "Sub_Category", "t.|s|Sub_Category|e| <> ''", "Sub Categories",
     "r.|s|Category|e| = t.|s|Category|e| AND r.|s|Sub_Category|e| = t.|s|Sub_Category|e|"},
    {"Sub Categories", "Sub_Category", "Category", "t.|s|Category|e| <> ''", "Categories",
     "r.|s|Category|e| = t.|s|Category|e|"},
};
}  // namespace

bool VkFindMemberOrphans(CDatabase& db, int nDatabaseType, std::vector<VkOrphan>& orphans, CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    bool ok = true;
    for (const MemberReference& ref : kMemberReferences) {
        // The arguments follow the order of the placeholders, not of the struct: rowColumn fills
        // both the first one and the ORDER BY.
        const CString sql = CString::Sprintf("SELECT t.|s|%s|e| AS |s|row_key|e|, t.|s|%s|e| AS |s|value|e| FROM "
                                             "|s|%s|e| t WHERE %s AND NOT EXISTS (SELECT 1 FROM |s|%s|e| r WHERE %s) "
                                             "ORDER BY t.|s|%s|e|",
                                             ref.rowColumn, ref.column, ref.table, ref.names, ref.target, ref.same,
                                             ref.rowColumn);
        const bool read = runner.ForEachRecord(sql, [&](CDynamicRecordset& rs) {
            CString value = rs.GetValueAsString("value");
            // Keeps the name from being empty, since VkOrphanText would otherwise take the orphan
            // for one with a numeric id and print 0.
            if (value.IsEmpty()) value = "(empty)";
            // The values are given in the field order of VkOrphan: the 0 is its value, and the
            // text read goes last, into name.
            VkOrphan orphan{ref.table, CString(ref.rowColumn) + " " + rs.GetValueAsString("row_key"), ref.column, 0,
                            ref.target, value};
            orphans.push_back(orphan);
        });
        // The loop goes on after a failure, so the other references are still listed; strError
        // then keeps the text of the last check that failed.
        if (!read) {
            strError.Format("%s.%s: %s", ref.table, ref.column, runner.GetLastError());
            ok = false;
        }
    }
    return ok;
}

bool VkFindOrphans(CDatabase& db, int nDatabaseType, std::vector<VkOrphan>& orphans, CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    // Shared by all three groups of checks below. Every query given to it must select a column
    // called "value", and rowText must read the aliases of that query's own select list.
    auto check = [&](const CString& strSQL, const char* table, const char* column, const char* target,
                     const std::function<CString(CDynamicRecordset&)>& rowText) {
        const bool ok = runner.ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
            // The empty last member leaves name unset, which makes VkOrphanText print the number.
            VkOrphan orphan{table, rowText(rs), column, rs.GetField(rs.GetFieldIndex("value"))->AsLong(), target, {}};
            orphans.push_back(orphan);
        });
        if (!ok) strError.Format("%s.%s: %s", table, column, runner.GetLastError());
        return ok;
    };
    const auto rowID = [](CDynamicRecordset& rs) {
        return CString::Sprintf("id %ld", rs.GetField(rs.GetFieldIndex("row_id"))->AsLong());
    };
    // The alias row_id is the one rowID reads; the two must change together.
    const char* const rowSelect = "t.|s|id|e| AS |s|row_id|e|";
    bool ok = true;
    // The call to check stands to the left of "&& ok" here and in the loops below. The other way
    // round, the first failure would short-circuit every later check.
    for (const CVkReference& ref : VkReferences())
        ok = check(OrphanQuery(rowSelect, ref.table, ref.column, ref.target), ref.table, ref.column, ref.target,
                   rowID) &&
             ok;
    for (const FormedReference& ref : kFormedReferences)
        ok = check(OrphanQuery(rowSelect, ref.table, ref.column, ref.target, ref.named, ref.names), ref.table,
                   ref.column, ref.target, rowID) &&
             ok;

    CStringArray tables;
    CString error;
    // Orphans found by the checks above stay in the list when this fails, but the listing's error
    // replaces any text they left in strError.
    if (!ListStatisticsTables(db, nDatabaseType, tables, error)) {
        strError = error;
        return false;
    }
    // A statistics row is reported by its team, participant and game instead of an id; the k_
    // aliases are read back by the lambda below.
    const CString key = "t.|s|qb_team_id|e| AS |s|k_team|e|, t.|s|participant_id|e| AS |s|k_participant|e|, "
                        "t.|s|qb_game_id|e| AS |s|k_game|e|";
    // Runs one query for each pair of table and reference, so the same key columns are checked in
    // every sport's table.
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

CString VkDuplicateRosterText(const VkDuplicateRoster& duplicate) {
    CString ids;
    // The separator is chosen before the id is appended, so only the first id goes without one: 7
    // and 9 give "7, 9".
    for (long id : duplicate.ids) ids.AppendFormat("%s%ld", ids.IsEmpty() ? "" : ", ", id);
    return CString::Sprintf("qb_rosters ids %s: participant_id %ld stands %d times on the roster of qb_team_id %ld",
                            ids, duplicate.participant, static_cast<int>(duplicate.ids.size()), duplicate.team);
}

bool VkFindDuplicateRosters(CDatabase& db, int nDatabaseType, std::vector<VkDuplicateRoster>& duplicates,
                            CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    // A row is selected when another row with a different id has the same team and participant, so
    // each row of a duplicate comes back, not just the extra ones. The ORDER BY is required: the
    // callback groups only neighbouring records.
    const bool ok = runner.ForEachRecord(
        "SELECT r.|s|id|e| AS |s|row_id|e|, r.|s|qb_team_id|e| AS |s|team|e|, r.|s|participant_id|e| AS "
        "|s|participant|e| FROM |s|qb_rosters|e| r WHERE EXISTS (SELECT 1 FROM |s|qb_rosters|e| o WHERE "
        "o.|s|qb_team_id|e| = r.|s|qb_team_id|e| AND o.|s|participant_id|e| = r.|s|participant_id|e| AND "
        "o.|s|id|e| <> r.|s|id|e|) ORDER BY r.|s|qb_team_id|e|, r.|s|participant_id|e|, r.|s|id|e|",
        [&](CDynamicRecordset& rs) {
            const long team = rs.GetField(rs.GetFieldIndex("team"))->AsLong();
            const long participant = rs.GetField(rs.GetFieldIndex("participant"))->AsLong();
            // Starts a new entry when the pair differs from the last one. Rows 7 and 9, both of
            // team 12 and participant 3, give one entry with the ids 7 and 9; a following row of
            // team 12 and participant 4 opens the next.
            if (duplicates.empty() || duplicates.back().team != team || duplicates.back().participant != participant)
                duplicates.push_back({team, participant, {}});
            duplicates.back().ids.push_back(rs.GetField(rs.GetFieldIndex("row_id"))->AsLong());
        });
    if (!ok) strError.Format("qb_rosters: %s", runner.GetLastError());
    return ok;
}

long VkCountTableRows(CDatabase& db, int nDatabaseType, const CString& strTable, CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    // Starts below zero so that a read which never reaches the callback counts as a failure, while
    // an empty table still gives 0.
    long count = -1;
    if (!runner.ReadFirstField(CString::Sprintf("SELECT COUNT(*) AS n FROM |s|%s|e|", strTable.GetString()), "n",
                               [&](const CDynamicField& f) { count = f.AsLong(); }) ||
        count < 0) {
        strError = runner.GetLastError();
        return -1;
    }
    return count;
}
