/*
 * Keeps figures per participant and game in tables named statistics_ and a number, whose value
 * columns are known only at run time. A row holds its four keys as members and the other columns
 * as texts in a map under lower-case names, from which the statements are built; rows are
 * therefore validated before they are written. Save looks the row up and then adds or updates.
 * SaveUnchanged and DeleteUnchanged first read the stored row with the database's locking clause
 * and compare it with the one loaded, so a lock lasts only as long as the caller's transaction.
 */
#include "data/SportStatistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

// No value column may take one of these names: InsertColumns puts the keys before the values, and
// the column would stand twice in the statement.
const char* const kStatisticsKeyColumns[4] = {"qb_team_id", "participant_id", "qb_game_id", "qb_sport_id"};

CString StatisticsTableName(long lQBSportID) { return CString::Sprintf("statistics_%ld", lQBSportID); }

// The name goes into SQL text, so one exact spelling is accepted: "statistics_12" passes, while
// "statistics_012", "statistics_0" and "statistics_x" do not, nor do more than ten digits.
bool IsStatisticsTableName(const CString& strName) {
    static const char kPrefix[] = "statistics_";
    const int prefix = static_cast<int>(std::strlen(kPrefix));
    if (strName.Left(prefix) != kPrefix) return false;
    const CString digits = strName.Mid(prefix);
    if (digits.IsEmpty() || digits.GetLength() > 10 || digits[0] == '0') return false;
    for (int i = 0; i < digits.GetLength(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return false;
    return true;
}

// At most 64 characters, a letter first, then ASCII letters, digits and underscores, so no quote
// mark or blank gets into a statement with the name. The key names are refused in upper and lower
// case alike.
bool IsStatisticsColumnName(const CString& strName) {
    if (strName.IsEmpty() || strName.GetLength() > 64) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(strName[0])) return false;
    for (int i = 1; i < strName.GetLength(); ++i) {
        const char c = strName[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    for (const char* key : kStatisticsKeyColumns)
        if (strName.CompareNoCase(key) == 0) return false;
    return true;
}

bool ParseStatisticValue(const CString& strText, double& dValue) {
    CString text = strText;
    text.Trim();
    // from_chars ignores the locale and takes no leading plus, which is therefore skipped here.
    const char* begin = text.GetString();
    const char* end = begin + text.GetLength();
    if (begin != end && *begin == '+') ++begin;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up: " 3.5 " gives 3.5, while "12abc" and "1,5" stop early and
    // are refused. from_chars also reads "inf" and "nan", hence the check for a finite value. On
    // failure dValue stays as it was.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return false;
    dValue = value;
    return true;
}

bool ListStatisticsTables(CDatabase& db, int nDatabaseType, CStringArray& names, CString& strError) {
    CVkStatementRunner reader(&db, nDatabaseType);
    CStringArray found;
    // The pattern also lets through names such as statistics_old, so the results pass the strict
    // check below. names is appended to, not emptied, and gets nothing when the listing fails.
    if (!reader.ForEachRecord(CVkSqlDialect::GetTableListSQL(nDatabaseType, "statistics%"),
                              [&](CDynamicRecordset& rs) { found.Add(rs.GetField(0)->AsString()); })) {
        strError = reader.GetLastError();
        return false;
    }
    for (const CString& name : found)
        if (IsStatisticsTableName(name)) names.Add(name);
    return true;
}

// ------------------------------------------------------------ CSportStatistic

const CVkColumns<CSportStatistic>& CSportStatistic::Columns() {
    // InsertColumns, BindInsertValues and the VALUES list of Add each go through this list and
    // then through the row's map, which keeps names and values in the same order.
    static const CVkColumns<CSportStatistic> columns = {
        {"qb_team_id", &CSportStatistic::qb_team_id},
        {"qb_game_id", &CSportStatistic::qb_game_id},
        {"qb_sport_id", &CSportStatistic::qb_sport_id},
        {"participant_id", &CSportStatistic::participant_id},
    };
    return columns;
}

void CSportStatistic::SetValue(CString strColumn, double dValue) {
    // "%f" keeps six decimals: 0.1234567 is held as "0.123457". SaveUnchanged relies on this one
    // format when it compares texts. Lower case makes "Goals" and "goals" one entry.
    m_mapValues[LowerCase(strColumn)] = CString::Sprintf("%f", dValue);
}

void CSportStatistic::SetValueText(CString strColumn, CString strText) {
    double value = 0.0;
    // "7" is held as "7.000000"; a text that is no number stays as typed, so that Validate can
    // refuse it with the column's name.
    if (ParseStatisticValue(strText, value)) SetValue(strColumn, value);
    else m_mapValues[LowerCase(strColumn)] = strText;
}

double CSportStatistic::GetValue(CString strColumn) const {
    const auto it = m_mapValues.find(LowerCase(strColumn));
    double value = 0.0;
    if (it == m_mapValues.end() || !ParseStatisticValue(it->second, value)) return 0.0;
    return value;
}

bool CSportStatistic::HasValue(CString strColumn) const { return m_mapValues.count(LowerCase(strColumn)) > 0; }

// Collects the faults of all columns, at most one line for each, instead of stopping at the first;
// Add and Update go on only when the result is empty.
CString CSportStatistic::Validate() const {
    CString errors;
    for (const auto& [column, text] : m_mapValues) {
        double value = 0.0;
        if (!IsStatisticsColumnName(column)) errors.AppendFormat("Invalid statistic column name \"%s\".\r\n", column);
        else if (!ParseStatisticValue(text, value)) errors.AppendFormat("The value of %s must be a number.\r\n", column);
    }
    return errors;
}

// ----------------------------------------------------------- CSportStatistics

CSportStatistics::CSportStatistics(CString strTableName, CDatabase* pDatabase)
    : CVkTable(pDatabase), m_strTableName(std::move(strTableName)) {}

bool CSportStatistics::CheckTableName() {
    if (IsStatisticsTableName(m_strTableName)) return true;
    m_strLastError = "Invalid statistics table name.";
    return false;
}

bool CSportStatistics::CheckColumn(const CString& strColumn) {
    if (IsStatisticsColumnName(strColumn)) return true;
    m_strLastError.Format("Invalid statistic column name \"%s\".", strColumn);
    return false;
}

bool CSportStatistics::TableExists() {
    if (!CheckTableName()) return false;
    CStringArray names;
    CString error;
    if (!ListStatisticsTables(*m_pDatabase, m_nDatabaseType, names, error)) {
        m_strLastError = error;
        return false;
    }
    for (const CString& name : names)
        if (name.CompareNoCase(m_strTableName) == 0) return true;
    return false;
}

bool CSportStatistics::ReadRows(const CString& strSQL) {
    // Adds to the rows already held; Select empties them first. Whatever is not one of the four
    // keys becomes a value under its result name, so computed columns such as goals_sum and
    // game_count are read with GetValue.
    return ForEachRecord(strSQL, [&](CDynamicRecordset& rs) {
        auto* pRow = new CSportStatistic;
        for (int i = 0; i < rs.GetODBCFieldCount(); ++i) {
            const CString name = LowerCase(rs.GetFieldName(i));
            const CDynamicField& field = *rs.GetField(i);
            if (name == "qb_team_id") pRow->SetQBTeamID(field.AsLong());
            else if (name == "qb_game_id") pRow->SetQBGameID(field.AsLong());
            else if (name == "qb_sport_id") pRow->SetQBSportID(field.AsLong());
            else if (name == "participant_id") pRow->SetParticipantID(field.AsLong());
            else pRow->SetValue(name, field.AsDouble());
        }
        m_arrRows.Add(pRow);
    });
}

int CSportStatistics::Select(CString strFilter, CString strOrder) {
    // The old rows go even if the table name is then refused. Filter and order enter the SQL as
    // given. -1 means failure and 0 no row, a difference that Save depends on.
    RemoveAll();
    if (!CheckTableName()) return -1;
    CString sql = CString::Sprintf("SELECT * FROM |s|%s|e|", m_strTableName);
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    if (!strOrder.IsEmpty()) sql += " ORDER BY " + strOrder;
    return ReadRows(sql) ? GetSize() : -1;
}

CString CSportStatistics::KeyFilter(long lQBTeamID, long lParticipantID, long lQBGameID) {
    return CString::Sprintf("|s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld AND |s|qb_game_id|e| = %ld",
                            lQBTeamID, lParticipantID, lQBGameID);
}

int CSportStatistics::GetSportStatistic(long lQBTeamID, long lParticipantID, long lQBGameID) {
    return Select(KeyFilter(lQBTeamID, lParticipantID, lQBGameID), "");
}

int CSportStatistics::GetSportStatisticsByQBTeamIDAndQBGameID(long lQBTeamID, long lQBGameID) {
    return Select(CString::Sprintf("|s|qb_team_id|e| = %ld AND |s|qb_game_id|e| = %ld", lQBTeamID, lQBGameID), "");
}

long CSportStatistics::Count(CString strFilter) {
    if (!CheckTableName()) return -1;
    CString sql = CString::Sprintf("SELECT COUNT(|s|qb_team_id|e|) AS |s|totalCount|e| FROM |s|%s|e|", m_strTableName);
    if (!strFilter.IsEmpty()) sql += " WHERE " + strFilter;
    long count = 0;
    return ReadFirstField(sql, "totalCount", [&](const CDynamicField& f) { count = f.AsLong(); }) ? count : -1;
}

long CSportStatistics::CountByQBTeamIDAndParticipantID(long lQBTeamID, long lParticipantID) {
    return Count(CString::Sprintf("|s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld", lQBTeamID, lParticipantID));
}

int CSportStatistics::GetParticipantTotals(long lQBSportID, CString strColumns) {
    if (!CheckTableName()) return -1;
    CStringArray columns;
    CStringListUtil util;
    util.SplitString(strColumns, ", ", columns, FALSE);
    CStringArray sums;
    // "goals, assists" becomes SUM(goals) AS goals_sum and SUM(assists) AS assists_sum. One
    // refused name ends the call before any query.
    for (const CString& column : columns) {
        if (!CheckColumn(column)) return -1;
        sums.Add(CString::Sprintf("SUM(|s|%s|e|) AS |s|%s_sum|e|", column, column));
    }
    CString select = util.JoinStringArray(", ", sums);
    if (!select.IsEmpty()) select += ", ";
    const CString sql = CString::Sprintf(
        "SELECT %sCOUNT(|s|participant_id|e|) AS |s|game_count|e|, |s|participant_id|e|, |s|qb_team_id|e| FROM "
        "|s|%s|e| WHERE |s|qb_sport_id|e| = %ld GROUP BY |s|participant_id|e|, |s|qb_team_id|e|",
        select, m_strTableName, lQBSportID);
    return ReadRows(sql) ? GetSize() : -1;
}

double CSportStatistics::GetStatisticSum(CString strColumn, long lQBTeamID, long lParticipantID) {
    // 0.0 stands for a refused name, a failed read and a sum of zero alike. The alias, S_goals for
    // goals, is not quoted and serves to find the field in the result.
    if (!CheckTableName() || !CheckColumn(strColumn)) return 0.0;
    const CString alias = CString::Sprintf("S_%s", strColumn);
    const CString sql = CString::Sprintf(
        "SELECT SUM(|s|%s|e|) AS %s FROM |s|%s|e| WHERE |s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld",
        strColumn, alias, m_strTableName, lQBTeamID, lParticipantID);
    double sum = 0.0;
    ReadFirstField(sql, alias, [&](const CDynamicField& f) { sum = f.AsDouble(); });
    return sum;
}

std::vector<CString> CSportStatistics::InsertColumns(const CSportStatistic& row) const {
    // The key columns in the order of the row's bindings.
    std::vector<CString> names;
    for (const auto& key : CSportStatistic::Columns()) names.push_back(key.name);
    for (const auto& value : row.GetValues()) names.push_back(value.first);
    return names;
}

bool CSportStatistics::SameInsertColumns(const CSportStatistic& a, const CSportStatistic& b) const {
    // The sizes are compared first, as std::equal with a single end would read past a shorter
    // second map. Only names count: rows with the same columns fit the same statement whatever
    // their values.
    return a.GetValues().size() == b.GetValues().size() &&
           std::equal(a.GetValues().begin(), a.GetValues().end(), b.GetValues().begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first; });
}

void CSportStatistics::BindInsertValues(CPreparedStatement& statement, int& nParameter,
                                        const CSportStatistic& row) const {
    // The number is raised before use, so a caller starts from 0, and it is handed back for a
    // following row: with four keys and two values a row takes 1 to 6, and another bound to the
    // same statement would begin at 7.
    for (const auto& key : CSportStatistic::Columns()) BindValue(statement, ++nParameter, row, key);
    // The values go as the texts the statement would hold, which the
    // engines read as they read them in the statement.
    for (const auto& value : row.GetValues())
        statement.SetText(++nParameter, CString::Sprintf("%f", row.GetValue(value.first)));
}

CString CSportStatistics::DuplicateErrors(const CSportStatistic& /*row*/, bool /*bUpdate*/) {
    // The unique index's own text, as an Add written at once gives it.
    return m_strLastError;
}

bool CSportStatistics::Add(CSportStatistic* pRow) {
    // Validate's text becomes the last error, so a good row also clears an older one. Once it has
    // passed, GetValue's fallback of 0.0 cannot hide a bad text in what is written.
    m_strLastError = pRow->Validate();
    if (!m_strLastError.IsEmpty() || !CheckTableName()) return false;
    // True here need not mean that the row is in the table yet.
    if (DeferringInserts()) return QueueInsert(*pRow);
    const std::vector<CString> columns = InsertColumns(*pRow);
    if (PreparedWrites()) {
        // The same statement for every row of these columns.
        try {
            CPreparedStatement& insert =
                Prepared(CVkSqlDialect::GetPreparedInsertSQL(m_strTableName, columns, m_nDatabaseType));
            int parameter = 0;
            BindInsertValues(insert, parameter, *pRow);
            insert.Execute();
            return true;
        } catch (CDBException* e) {
            TakeDatabaseError(e);
            return false;
        }
    }
    CStringArray names, values;
    for (const CString& column : columns) names.Add(column);
    for (const auto& key : CSportStatistic::Columns()) values.Add(FormatValue(*pRow, key));
    for (const auto& value : pRow->GetValues()) values.Add(CString::Sprintf("%f", pRow->GetValue(value.first)));
    CStringListUtil util;
    return Execute(CString::Sprintf("INSERT INTO |s|%s|e| (|s|%s|e|) VALUES (%s)", m_strTableName,
                                    util.JoinStringArray("|e|, |s|", names), util.JoinStringArray(", ", values)));
}

bool CSportStatistics::Update(CSportStatistic* pRow) {
    m_strLastError = pRow->Validate();
    if (!m_strLastError.IsEmpty() || !CheckTableName()) return false;
    // Sets only the columns the row holds, so others keep their stored values. The keys only
    // select the row, and qb_sport_id is not written.
    CStringArray sets;
    for (const auto& [column, text] : pRow->GetValues())
        sets.Add(CString::Sprintf("|s|%s|e| = %f", column, pRow->GetValue(column)));
    if (sets.GetSize() == 0) return true;  // nothing to write
    CStringListUtil util;
    return Execute(CString::Sprintf("UPDATE |s|%s|e| SET %s WHERE %s", m_strTableName, util.JoinStringArray(", ", sets),
                                    KeyFilter(pRow->GetQBTeamID(), pRow->GetParticipantID(), pRow->GetQBGameID())));
}

bool CSportStatistics::Save(CSportStatistic* pRow) {
    // Rows still queued are written first, so that the look-up finds them.
    if (!FlushDeferredInserts()) return false;
    // Looked up with a reader of its own: the row passed may be one of ours.
    CSportStatistics lookup(m_strTableName, m_pDatabase);
    const int found = lookup.GetSportStatistic(pRow->GetQBTeamID(), pRow->GetParticipantID(), pRow->GetQBGameID());
    if (found < 0) {
        // Not knowing whether the row exists, adding could store it twice.
        m_strLastError = lookup.GetLastError();
        return false;
    }
    return found == 0 ? Add(pRow) : Update(pRow);
}

bool CSportStatistics::ReadStoredRowForUpdate(long lQBTeamID, long lParticipantID, long lQBGameID,
                                              CSportStatistics& stored) {
    // stored is filled through ReadRows, not Select, because the locking clause must come after
    // the WHERE. Finding no row still counts as success, and the callers look at the size.
    if (!CheckTableName() || !FlushDeferredInserts()) return false;
    if (stored.ReadRows(CString::Sprintf("SELECT * FROM |s|%s|e| WHERE %s%s", m_strTableName,
                                         KeyFilter(lQBTeamID, lParticipantID, lQBGameID),
                                         m_pDatabase->GetLockingReadClause())))
        return true;
    m_strLastError = stored.GetLastError();
    return false;
}

bool CSportStatistics::SaveUnchanged(CSportStatistic* pRow, const CSportStatistic* pLoaded) {
    CSportStatistics stored(m_strTableName, m_pDatabase);
    if (!ReadStoredRowForUpdate(pRow->GetQBTeamID(), pRow->GetParticipantID(), pRow->GetQBGameID(), stored))
        return false;
    // A value as its row holds it ("%f" text), empty when it has none.
    const auto text = [](const CSportStatistic& row, const CString& column) {
        const auto it = row.GetValues().find(column);
        return it == row.GetValues().end() ? CString() : it->second;
    };
    // No loaded row means that none may be stored now; a loaded one must still be there exactly
    // once. If another user added the row meanwhile, 1 is compared with 0 and the save is refused.
    bool same = stored.GetSize() == (pLoaded ? 1 : 0);
    // Only the columns about to be written are compared, so another user's change to a different
    // column neither stops the save nor is overwritten.
    for (auto it = pRow->GetValues().begin(); same && pLoaded && it != pRow->GetValues().end(); ++it)
        same = text(*stored.GetAt(0), it->first) == text(*pLoaded, it->first);
    if (!same) {
        m_strLastError = kChangedByAnotherUserText;
        return false;
    }
    return pLoaded ? Update(pRow) : Add(pRow);
}

bool CSportStatistics::DeleteUnchanged(long lQBTeamID, long lParticipantID, long lQBGameID,
                                       const CSportStatistic* pLoaded) {
    CSportStatistics stored(m_strTableName, m_pDatabase);
    if (!ReadStoredRowForUpdate(lQBTeamID, lParticipantID, lQBGameID, stored)) return false;
    // A row already gone is what the caller wanted, so this is a success, with or without a loaded
    // row.
    if (stored.GetSize() == 0) return true;
    // Every value the delete would take away is the one the sheet showed.
    bool same = pLoaded != nullptr;
    // All stored columns are compared, as the delete takes them all, and by number: a column
    // missing from pLoaded counts as 0.0, so a stored 0 passes and a stored 3 is refused. Without
    // pLoaded a row found here is not deleted.
    for (auto it = stored.GetAt(0)->GetValues().begin(); same && it != stored.GetAt(0)->GetValues().end(); ++it)
        same = stored.GetAt(0)->GetValue(it->first) == pLoaded->GetValue(it->first);
    if (!same) {
        m_strLastError = kChangedByAnotherUserText;
        return false;
    }
    return DeleteByQBTeamIDParticipantIDAndQBGameID(lQBTeamID, lParticipantID, lQBGameID);
}

bool CSportStatistics::DeleteByQBTeamIDAndParticipantID(long lQBTeamID, long lParticipantID) {
    if (!CheckTableName()) return false;
    return Execute(CString::Sprintf("DELETE FROM |s|%s|e| WHERE |s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld",
                                    m_strTableName, lQBTeamID, lParticipantID));
}

bool CSportStatistics::DeleteByQBTeamIDParticipantIDAndQBGameID(long lQBTeamID, long lParticipantID,
                                                                 long lQBGameID) {
    if (!CheckTableName()) return false;
    return Execute(CString::Sprintf(
        "DELETE FROM |s|%s|e| WHERE |s|qb_team_id|e| = %ld AND |s|participant_id|e| = %ld AND |s|qb_game_id|e| = %ld",
        m_strTableName, lQBTeamID, lParticipantID, lQBGameID));
}

bool CSportStatistics::DeleteByQBGameID(long lQBGameID) {
    if (!CheckTableName()) return false;
    return Execute(
        CString::Sprintf("DELETE FROM |s|%s|e| WHERE |s|qb_game_id|e| = %ld", m_strTableName, lQBGameID));
}

bool CSportStatistics::DeleteByKeyIn(const char* pszKeyColumn, const CString& strIDs) {
    if (!CheckTableName()) return false;
    // An empty list would make "IN ()", and there is nothing to delete, so it counts as success.
    // Otherwise the list, such as "3,5", and the column name go into the statement as given.
    if (strIDs.IsEmpty()) return true;
    return Execute(CString::Sprintf("DELETE FROM |s|%s|e| WHERE |s|%s|e| IN (%s)", m_strTableName, pszKeyColumn, strIDs));
}
