// Work of either desktop program that must be all or nothing, on a connection
// of its own inside one transaction.
#pragma once

#include <functional>

#include "dbcore/VkTable.h"
#include "platform/CString.h"
#include "platform/Odbc.h"

// Opens a connection to the configured data source, runs work in one
// transaction and commits when it returns true; rolls back otherwise. A
// database exception counts as a failure. strError keeps what work set,
// or the connection's, the begin's (with the database's text) or commit's
// failure. A transaction the database ended to break a deadlock runs again
// whole (CDBTransaction::Run): work may run several times, each time from
// the caller's state as it was before the first (strError included), and
// must undo at its start whatever a lost attempt set outside the database.
bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work);
// The same; after a successful commit, afterCommit runs on the same
// connection (work that may not run inside the transaction, such as
// dropping a table, which commits on MariaDB). It reports its own failures;
// a database exception there leaves the result true with its text in
// strError.
bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work,
                        const std::function<void(CDatabase&)>& afterCommit);

// Opens a connection to the configured data source and runs work on it
// without a transaction (reads that lock nothing: a save that finds it has
// nothing to write); a database exception is a failure with the database's
// text in strError, and so is a connection that cannot be opened.
bool VkRunOnConnection(CString& strError, const std::function<bool(CDatabase&)>& work);

// What VkSaveWritingNothing found of a save.
enum class VkUnwritten {
    // The save has something to write (and is to write it as it does).
    Writes,
    // It has nothing to write and what it read is still stored: it is done.
    Saved,
    // Refused, with strError: the stored row changed or gone, the database
    // failed, or a step of the caller's refused.
    Failed,
};

// The stored row's part in a refusal of VkSaveWritingNothing: another user
// deleted it (rowGone), or changed or deleted it (stale).
struct CVkUnwrittenRow {
    bool rowGone = false;
    bool stale = false;
};

// A save whose written columns hold in row what they hold in loaded (the
// row as the window read it or last saved it) writes nothing, marks
// nothing and takes no lock. The rows are compared in memory
// (VkSameColumns); only when they compare equal is a connection opened
// (VkRunOnConnection), and on it the stored row lID is read without a lock
// and its compared columns tested against loaded
// (StoredRowUnchangedUnlocked), so that the window still learns of another
// user's change or delete of it: a refusal with the table's text in
// strError and its flags in found (cleared first).
// before, when given, runs first on the connection, for what else the save
// compares with what is stored: false refuses (strError set); bWrites set
// means the save has something to write after all, and the row is not read.
// after, when given, runs once the stored row passed, with the table that
// holds it (GetAt(0)): false refuses.
template <class Table, class Row>
VkUnwritten VkSaveWritingNothing(long lID, const Row& row, const Row& loaded,
                                 const std::function<bool(const char*)>& written,
                                 const std::function<bool(const char*)>& compared, CString& strError,
                                 CVkUnwrittenRow& found,
                                 const std::function<bool(CDatabase&, bool& bWrites)>& before = {},
                                 const std::function<bool(CDatabase&, Table&)>& after = {}) {
    found = CVkUnwrittenRow();
    if (!VkSameColumns(row, loaded, written)) return VkUnwritten::Writes;
    bool writes = false;
    const bool ok = VkRunOnConnection(strError, [&](CDatabase& db) {
        if (before) {
            if (!before(db, writes)) return false;
            if (writes) return true;
        }
        Table table(&db);
        if (!table.StoredRowUnchangedUnlocked(lID, loaded, compared)) {
            strError = table.GetLastError();
            found.rowGone = table.IsLastErrorRowGone();
            found.stale = table.IsLastErrorRowStale();
            return false;
        }
        return !after || after(db, table);
    });
    if (!ok) return VkUnwritten::Failed;
    return writes ? VkUnwritten::Writes : VkUnwritten::Saved;
}

// Called with every connection VkRunInTransaction or VkRunOnConnection
// opens, before its work (a test watches the statements of a save so); an
// empty function: none.
void VkSetTransactionConnectionHookForTesting(std::function<void(CDatabase&)> hook);

// Runs reads or writes on connections of their own; a database exception
// (a connection that cannot be opened, say) is a failure with the
// database's text in strError.
bool VkRunGuarded(CString& strError, const std::function<bool()>& work);
