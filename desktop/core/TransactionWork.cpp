#include "desktop/core/TransactionWork.h"

#include "dbcore/VkTable.h"
#include "util/VkUFunctions.h"

bool VkRunInTransaction(CString& strError, const std::function<bool(CDatabase&)>& work) {
    return VkRunInTransaction(strError, work, [](CDatabase&) {});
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
    CDBTransaction transaction(db);
    if (!transaction.IsActive()) {
        strError = "No transaction could be started. Nothing was changed.";
        return false;
    }
    bool ok = false;
    try {
        ok = work(db);
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        ok = false;
    }
    if (ok && !transaction.Commit()) {
        strError = "Commit failed. Nothing was changed.";
        ok = false;
    }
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

bool VkRunGuarded(CString& strError, const std::function<bool()>& work) {
    try {
        return work();
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}
