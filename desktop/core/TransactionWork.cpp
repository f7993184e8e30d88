/*
 * Runs a caller's database work on a connection opened just for it and turns a CDBException into a
 * false result with its text in strError. In the transactional form the connection is opened
 * first, then the attempts run, and the after-work follows on the same connection once the commit
 * has succeeded. The plain form opens its connection inside the guard, so a failed open and failed
 * work end in the same handler.
 */
#include "desktop/core/TransactionWork.h"

#include "dbcore/VkTable.h"
#include "util/VkUFunctions.h"

bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work) {
    return VkRunInTransaction(strError, work, [](CDatabase&) {});
}

namespace {

// One hook for the whole process, built on first use and not guarded by a lock.
std::function<void(CDatabase&)>& ConnectionHook() {
    static std::function<void(CDatabase&)> hook;
    return hook;
}

}  // namespace

void VkSetTransactionConnectionHookForTesting(std::function<void(CDatabase&)> hook) {
    ConnectionHook() = std::move(hook);
}

bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work,
                        const std::function<void(CDatabase&)>& afterCommit) {
    CDatabase db;
    try {
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
    // The test is needed because calling an empty std::function throws.
    if (ConnectionHook()) ConnectionHook()(db);
    const CString errorBefore = strError;
    const bool ok = CDBTransaction::Run(db, [&](CDBTransaction& transaction) {
        // Drops the text of an attempt that was lost, so that a later one that succeeds does not
        // leave it behind.
        strError = errorBefore;
        if (!transaction.IsActive()) {
            strError = transaction.NotBegunText();
            return false;
        }
        bool done = false;
        try {
            done = work(db);
        } catch (CDBException* e) {
            strError = VkDatabaseErrorText(e);
            e->Delete();
            done = false;
        }
        if (done && !transaction.Commit()) {
            strError = "Commit failed. Nothing was changed.";
            done = false;
        }
        return done;
    });
    if (ok) {
        try {
            afterCommit(db);
        } catch (CDBException* e) {
            // The work is committed: the result stays true, the text says
            // what the after-work met.
            strError = VkDatabaseErrorText(e);
            e->Delete();
        }
    }
    return ok;
}

bool VkRunOnConnection(CString& strError, const std::function<bool(CDatabase&)>& work) {
    CDatabase db;
    // Declared outside the guarded function, so the connection still exists while the exception's
    // text is read.
    return VkRunGuarded(strError, [&] {
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
        if (ConnectionHook()) ConnectionHook()(db);
        return work(db);
    });
}

bool VkRunGuarded(CString& strError, const std::function<bool()>& work) {
    try {
        return work();
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}
