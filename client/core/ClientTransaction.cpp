/*
 * Runs the caller's work as one transaction on a connection opened just for it, committing only
 * when the work returns true.
 */
#include "ClientTransaction.h"

#include "VkTable.h"
#include "VkUFunctions.h"

bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work) {
    CDatabase db;
    try {
        db.Open(CVkUFunctions::GetDatabaseDSN(), FALSE, FALSE, "ODBC;", TRUE);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
    if (!db.BeginTrans()) {
        strError = "No transaction could be started. Nothing was changed.";
        return false;
    }
    bool ok = false;
    try {
        // A false return leaves strError as it is, so the work must fill it in before returning
        // false.
        ok = work(db);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        ok = false;
    }
    if (ok && !db.CommitTrans()) {
        strError = "Commit failed. Nothing was changed.";
        ok = false;
    }
    if (!ok) db.Rollback();
    db.Close();
    return ok;
}
