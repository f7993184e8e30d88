// Work of either desktop program that must be all or nothing, on a connection
// of its own inside one transaction.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "platform/Odbc.h"

// Opens a connection to the configured data source, runs work in one
// transaction and commits when it returns true; rolls back otherwise. A
// database exception counts as a failure. strError keeps what work set,
// or the connection's or commit's failure.
bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work);
// The same; after a successful commit, afterCommit runs on the same
// connection (work that may not run inside the transaction, such as
// dropping a table, which commits on MariaDB). It reports its own failures;
// a database exception there leaves the result true with its text in
// strError.
bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work,
                        const std::function<void(CDatabase&)>& afterCommit);

// Runs reads or writes on connections of their own; a database exception
// (a connection that cannot be opened, say) is a failure with the
// database's text in strError.
bool VkRunGuarded(CString& strError, const std::function<bool()>& work);
