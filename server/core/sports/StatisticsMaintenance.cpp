/*
 * Keeps a sport's statistic definitions and its statistics table in step when one statistic is
 * deleted or all are replaced by defaults. Both operations commit the definitions first in a
 * transaction that also marks the sport changed, and touch the table only after that commit.
 * ReplaceDefinitions is used twice: to write the defaults while saving the old rows, and, through
 * PutBack, to restore those rows when the table cannot follow. The ids it writes into the rows
 * link the two calls, since PutBack restores only if the sport still holds exactly those rows.
 */
#include "server/core/sports/StatisticsMaintenance.h"

#include "desktop/core/TransactionWork.h"
#include "data/QBSports.h"
#include "data/SportStatistics.h"
#include "server/core/sports/StatisticEditor.h"

bool CStatisticsMaintenance::Load(std::vector<CQBStatistic>& statistics, CString& strError) const {
    return CStatisticEditor(m_lSportID).LoadStatistics(statistics, strError);
}

// Called by itself before the user is asked, and again inside Delete's transaction. A failed load
// also answers false, with the database's text in strError, so an unknown state blocks the delete.
bool CStatisticsMaintenance::MayDelete(const CQBStatistic& statistic, CString& strError) const {
    // A statistic that formulas name stays: they would compute 0.
    std::vector<CQBStatistic> statistics;
    if (!VkRunGuarded(strError, [&] { return CStatisticEditor(m_lSportID).LoadStatistics(statistics, strError); }))
        return false;
    const CStringArray naming = CStatisticEditor::FormulasNaming(statistics, statistic);
    if (naming.IsEmpty()) return true;
    CString titles;
    // Builds a quoted list with commas between titles only. One title "Points" gives: the formula
    // "Points" names it, change that formula first. Two give: the formulas "Points", "Rate" name
    // it, change those formulas first.
    for (const CString& title : naming) titles += (titles.IsEmpty() ? "\"" : ", \"") + title + "\"";
    const bool one = naming.GetSize() == 1;
    strError = CString::Sprintf("'%s' can't be deleted: the %s of %s %s it. Change %s first.", statistic.GetStatName(),
                                one ? "formula" : "formulas", titles, one ? "names" : "name",
                                one ? "that formula" : "those formulas");
    return false;
}

CStatisticsMaintenance::Result CStatisticsMaintenance::Delete(const CQBStatistic& statistic, const CString& strTable,
                                                              CString& strError, CString* pStoredTitle) const {
    strError.Empty();
    // What a failed transaction returns. Unless the body finds the row gone or renamed, each
    // failure comes out as NotDone.
    Result stale = NotDone;
    // The definition goes, and its sport is marked, in one transaction;
    // its column or table after it (a table change commits on MariaDB).
    const bool deleted = VkRunInTransaction(strError, [&](CDatabase& db) {
        // Set again at the start of the body, so that an outcome from an earlier run could not
        // remain if the body runs more than once.
        stale = NotDone;
        CQBStatistics definitions(&db);
        // The statistic as the question named it, under lock until the end.
        const int n = definitions.SelectByIDForUpdate(statistic.GetID(), "id, stat_name");
        if (n < 0) {
            strError = definitions.GetLastError();
            return false;
        }
        if (n == 0) {
            stale = Gone;
            strError = definitions.RowGoneText();
            return false;
        }
        if (definitions.GetAt(0)->GetStatName() != statistic.GetStatName()) {
            stale = Renamed;
            if (pStoredTitle) *pStoredTitle = definitions.GetAt(0)->GetStatName();
            return false;
        }
        // Asked again here because a formula may have come to name the statistic since the caller
        // last asked.
        if (!MayDelete(statistic, strError)) return false;
        if (!definitions.Delete(statistic.GetID())) {
            strError = definitions.GetLastError();
            return false;
        }
        // Being in the same transaction, the mark and the deletion are stored together or not at
        // all.
        return QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
    });
    if (!deleted) return stale;
    // The definition is already committed, so an early exit or a caught database error from here
    // on must report TableFailed. Only the two places that finish the work set Done.
    Result result = TableFailed;
    VkRunGuarded(strError, [&] {
        CQBStatistics definitions;
        // Read after the commit, so the deleted statistic is no longer counted: 0 means it was the
        // sport's last one.
        const int remaining = definitions.GetQBStatisticsByQBSportID(m_lSportID, "id, column_name", "", "");
        if (remaining < 0) {
            strError = definitions.GetLastError();
            return false;
        }
        // A column another statistic still names (stored before names had to
        // give distinct columns) keeps its numbers.
        bool shared = false;
        // Letter case is ignored: if the deleted statistic has column "Goals" and a remaining one
        // has "goals", the column counts as shared and is left in place.
        for (int i = 0; i < remaining; ++i)
            shared = shared || definitions.GetAt(i)->GetColumnName().CompareNoCase(statistic.GetColumnName()) == 0;
        const CString table = strTable.IsEmpty() ? StatisticsTableName(m_lSportID) : strTable;
        CSportStatistics numbers(table);
        if (!numbers.TableExists()) {
            // A false answer from TableExists means either no table or a failed test, and the
            // error text tells them apart. The error counts only for a valid statistics table
            // name; otherwise there is nothing to drop and the delete is Done.
            if (!numbers.GetLastError().IsEmpty() && IsStatisticsTableName(table)) {
                strError = numbers.GetLastError();
                return false;
            }
            result = Done;
            return true;
        }
        bool ok = true;
        // With 0 definitions left the whole table goes; with 2 left only this statistic's column
        // does. An empty or shared column name leaves the table untouched, and ok stays true.
        if (remaining == 0) ok = definitions.DropStatisticsTable(table);
        else if (!statistic.GetColumnName().IsEmpty() && !shared)
            ok = definitions.DropStatisticsColumn(statistic.GetColumnName(), table);
        if (!ok) {
            strError = definitions.GetLastError();
            return false;
        }
        result = Done;
        return true;
    });
    return result;
}

namespace {

// Compares position by position, so both lists must be in the same order. Ids count too: a
// statistic deleted and added again with the same title is a different one.
bool SameDefinitions(const std::vector<CQBStatistic>& a, const std::vector<CQBStatistic>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].GetID() != b[i].GetID() || a[i].GetStatName() != b[i].GetStatName() ||
            a[i].GetFormula() != b[i].GetFormula() || a[i].GetColumnName() != b[i].GetColumnName() ||
            a[i].GetPrint() != b[i].GetPrint() || a[i].GetSort() != b[i].GetSort() || a[i].GetOther() != b[i].GetOther())
            return false;
    return true;
}

}  // namespace

bool CStatisticsMaintenance::ReplaceDefinitions(std::vector<CQBStatistic>& rows, CString& strError,
                                                const std::vector<CQBStatistic>* pExpected,
                                                std::vector<CQBStatistic>* pReplaced) const {
    return VkRunInTransaction(strError, [&](CDatabase& db) {
        CQBStatistics definitions(&db);
        // The sport's definitions as they are now, locked until the end.
        const int n = definitions.SelectForUpdate("", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID), "|s|id|e|");
        // Sorting by id gives the order SameDefinitions relies on when pExpected came from an
        // earlier write.
        if (n < 0) {
            strError = definitions.GetLastError();
            return false;
        }
        std::vector<CQBStatistic> stored;
        for (int i = 0; i < n; ++i) stored.push_back(*definitions.GetAt(i));
        if (pExpected && !SameDefinitions(stored, *pExpected)) {
            strError = CQBStatistics::kChangedByAnotherUserText;
            return false;
        }
        // Copied before the delete below, as this is the only record of the old definitions that
        // PutBack can use later.
        if (pReplaced) *pReplaced = stored;
        definitions.DeleteQBStatisticsByQBSportID(m_lSportID);
        if (!definitions.GetLastError().IsEmpty()) {
            strError = definitions.GetLastError();
            return false;
        }
        for (CQBStatistic& row : rows) {
            // The old id is cleared so that the row is added as a new one. The new id is then
            // stored in the caller's row, where PutBack's comparison and RestoreDefaults' clean-up
            // of single statistics need it.
            row.SetID(-1);
            const long id = definitions.Add(&row);
            if (id <= 0) {
                strError = CString::Sprintf("\"%s\": %s", row.GetStatName(), definitions.GetLastError());
                return false;
            }
            row.SetID(id);
        }
        return QBMarkSportsChanged(db, QBChangeOf::Sport, m_lSportID, strError);
    });
}

// saved is taken by value because ReplaceDefinitions overwrites the ids in the rows it adds. The
// reason for a failure is appended to strError, which already holds the table error that led here.
bool CStatisticsMaintenance::PutBack(std::vector<CQBStatistic> saved, const std::vector<CQBStatistic>& written,
                                     CString& strError) const {
    CString error;
    if (ReplaceDefinitions(saved, error, &written, nullptr)) return true;
    strError += "\r\nThe statistics could not be put back: " + error;
    return false;
}

CStatisticsMaintenance::Result CStatisticsMaintenance::RestoreDefaults(const CStringArray& titles, CString& strTable,
                                                                       CString& strError) const {
    strError.Empty();
    const CString table = strTable.IsEmpty() ? StatisticsTableName(m_lSportID) : strTable;
    // Tested before the definitions are written, so a bad name ends the call with nothing changed
    // and strTable as it was.
    if (!IsStatisticsTableName(table)) {
        strError.Format("Restore Defaults failed: invalid statistics table name \"%s\".", table);
        return NotDone;
    }
    // The new definitions, each title checked against those before it.
    std::vector<CQBStatistic> rows;
    CString skipped;
    for (const CString& title : titles) {
        CQBStatistic row;
        row.SetQBSportID(m_lSportID);
        row.SetStatName(title);
        row.SetColumnName(CStatisticEditor::ColumnNameFor(title));
        // rows holds only the titles accepted so far, so a title listed twice is kept the first
        // time and skipped the second.
        const CString lines = CStatisticEditor::Check(rows, row, true);
        if (lines.IsEmpty()) rows.push_back(row);
        else skipped += CString::Sprintf("\"%s\" skipped: %s", title, lines);
    }
    // The definitions first, all or none; those replaced are kept to be put
    // back when the table cannot follow.
    std::vector<CQBStatistic> saved;
    CString error;
    const bool written = ReplaceDefinitions(rows, error, nullptr, &saved);
    if (!written) {
        strError = "Restore Defaults failed; nothing was changed:\r\n" + error;
        return NotDone;
    }

    // Then the table: the old one goes, the new one gets a column per
    // statistic. A statistic whose column cannot be added is not kept.
    Result result = Done;
    error.Empty();
    VkRunGuarded(error, [&] {
        CQBStatistics definitions;
        if (CSportStatistics(table).TableExists() && !definitions.DropStatisticsTable(table)) {
            strError = definitions.GetLastError();
            // The old table and its numbers are still there: with the old
            // definitions back nothing has changed.
            result = PutBack(saved, rows, strError) ? NotDone : TableFailed;
            return false;
        }
        if (!definitions.CreateStatisticsTable(table)) {
            strError = "Create statistic table failed:\r\n" + definitions.GetLastError();
            // The result is TableFailed even when this succeeds, because an old table, if there
            // was one, has been dropped with its numbers by now.
            PutBack(saved, rows, strError);
            result = TableFailed;
            return false;
        }
        // One failed column does not stop the rest: its definition is deleted by the id set during
        // the write, and the loop goes on. If that delete fails too, a second line says that the
        // definition stays without a column.
        for (const CQBStatistic& row : rows) {
            if (definitions.AddStatisticsColumn(row.GetColumnName(), table)) continue;
            skipped += CString::Sprintf("\"%s\" not kept: %s\r\n", row.GetStatName(), definitions.GetLastError());
            if (!definitions.Delete(row.GetID()))
                skipped += CString::Sprintf("\"%s\" stays without its column: %s\r\n", row.GetStatName(),
                                            definitions.GetLastError());
        }
        return true;
    });
    // Catches a failure reported by the guarded call itself, which left result at Done. The
    // handled failures above have already set result and strError.
    if (result == Done && !error.IsEmpty()) {
        strError = error;
        result = TableFailed;
    }
    // Handed back on failure too, once the definitions have been written, so that the caller goes
    // on with the name used here.
    strTable = table;
    if (!skipped.IsEmpty()) strError += (strError.IsEmpty() ? "" : "\r\n") + skipped;
    return result;
}
