/*
 * Runs a caller's database work and turns a thrown CDBException into an error text and a false
 * result. One function opens its own connection and commits only when the work returns true; the
 * other only adds the exception handling. Other exception types pass through both.
 */
#include "ClientTransaction.h"

#include "VkTable.h"
#include "VkUFunctions.h"

// The work has to use the database it is handed, since the transaction covers that connection
// alone. When it returns false, strError stays as the work left it.
bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work) {
    CDatabase db;
    try {
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
    // Declared after db, so it is destroyed first, while the connection object still exists.
    CDBTransaction transaction(db);
    if (!transaction.IsActive()) {
        strError = "No transaction could be started. Nothing was changed.";
        return false;
    }
    bool ok = false;
    try {
        ok = work(db);
    } catch (CDBException* e) {
        // The text is taken before Delete frees the exception object.
        strError = VkDatabaseErrorText(e);
        e->Delete();
        ok = false;
    }
    if (ok && !transaction.Commit()) {
        strError = "Commit failed. Nothing was changed.";
        ok = false;
    }
    return ok;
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
