// Work of either desktop program that must be all or nothing, on a connection
// of its own inside one transaction.
#pragma once

#include <functional>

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

// Called with every connection VkRunInTransaction or VkRunOnConnection
// opens, before its work (a test watches the statements of a save so); an
// empty function: none.
void VkSetTransactionConnectionHookForTesting(std::function<void(CDatabase&)> hook);

// Runs reads or writes on connections of their own; a database exception
// (a connection that cannot be opened, say) is a failure with the
// database's text in strError.
bool VkRunGuarded(CString& strError, const std::function<bool()>& work);
