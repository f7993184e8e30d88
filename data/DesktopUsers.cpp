#include "data/DesktopUsers.h"

#include <cstring>

#include "data/PasswordHash.h"
#include "data/QBDesktopUserOptions.h"

const CVkColumns<CDesktopUser>& CDesktopUser::Columns() {
    static const CVkColumns<CDesktopUser> columns = {
        {"id", &CDesktopUser::id},
        VkUniqueName("user_name", &CDesktopUser::user_name),
        {"password", &CDesktopUser::password},
        {"last_name", &CDesktopUser::last_name},
        {"first_name", &CDesktopUser::first_name},
        {"quorbell", &CDesktopUser::quorbell},
        {"tessamar", &CDesktopUser::tessamar},
        {"lindqor", &CDesktopUser::lindqor},
        {"vorrest", &CDesktopUser::vorrest},
    };
    return columns;
}

void CDesktopUser::SetPassword(CString strPassword) {
    // Should no salt be available the password is left empty, which
    // Validate refuses: the old hash is never replaced by anything weaker.
    password = strPassword.IsEmpty() ? CString() : CPasswordHash::Hash(strPassword);
}

bool CDesktopUser::CheckPassword(const CString& strPassword) const { return CPasswordHash::Verify(strPassword, password); }

CString CDesktopUser::Validate() const {
    CString errors;
    if (user_name.IsEmpty()) errors += "Enter a user name.\r\n";
    if (password.IsEmpty()) errors += "Enter a password.\r\n";
    // Anything but a hash (a password kept in clear by an older program)
    // is never written back: the user needs a new password.
    else if (!CPasswordHash::IsHash(password)) errors += "Enter a new password.\r\n";
    if (last_name.IsEmpty()) errors += "Enter a last name.\r\n";
    return errors;
}

bool CDesktopUsers::GetDesktopUserByUserNameAndPassword(CString strUserName, CString strPassword) {
    const int n = Select("", CString::Sprintf("|s|user_name|e| = %s", Quote(strUserName)), "");
    if (n < 0) {
        RemoveAll();
        return false;
    }
    if (n == 0) {
        // Cost an unknown name as much as a known one, so that the time a
        // refusal takes does not tell which user names exist.
        static const CString dummy = CPasswordHash::Hash("unknown user");
        CPasswordHash::Verify(strPassword, dummy);
        return false;
    }
    // Keep the users whose password matches and who may use this product,
    // in the order the database returned them.
    for (int i = GetSize() - 1; i >= 0; --i) {
        CDesktopUser* pUser = GetAt(i);
        const bool bMatch = pUser->CheckPassword(strPassword);
        if (!bMatch || !pUser->quorbell) {
            delete pUser;
            m_arrRows.RemoveAt(i);
        }
    }
    return GetSize() > 0;
}

bool CDesktopUsers::Update(CDesktopUser* pRow) {
    m_strLastError = CheckRow(*pRow, true);
    if (!m_strLastError.IsEmpty()) return false;
    return RunAtomically([&] { return UpdateRow(*pRow); });
}

CString CDesktopUsers::UniquenessErrors(const CDesktopUser& row, bool bUpdate) {
    CString filter = CString::Sprintf("|s|user_name|e| = %s", Quote(row.user_name));
    if (bUpdate) filter += CString::Sprintf(" AND |s|id|e| <> %ld", row.id);
    return Exists(filter) ? "User names must be unique.\r\n" : "";
}

bool CDesktopUsers::DeleteDependents(long lID) {
    return Execute(CString::Sprintf("DELETE FROM |s|qb_desktop_user_options|e| WHERE |s|desktop_user_id|e| = %ld", lID));
}

CString CDesktopUsers::RemainingAdminErrors(const CString& strOthers, bool bAdmin, bool bEditUser) {
    CQBDesktopUserOptions rights(m_pDatabase);
    CString errors;
    // The user editor that must remain is an administrator with the right.
    const struct {
        const char* condition;
        bool self;
        const char* line;
    } rules[] = {{"|s|admin|e| = 1", bAdmin, "At least one admin must exist.\n"},
                 {"|s|admin|e| = 1 AND |s|edit_user|e| = 1", bAdmin && bEditUser,
                  "At least one admin must exist that can edit users.\n"}};
    for (const auto& rule : rules) {
        if (rule.self) continue;
        const long n = rights.Count(CString::Sprintf("%s AND %s", rule.condition, strOthers));
        // A count that could not be made must not let the change through.
        if (n < 0) return rights.GetLastError();
        if (n == 0) errors += rule.line;
    }
    return errors;
}

long CDesktopUsers::AddWithOptions(CDesktopUser* pUser, CQBDesktopUserOption* pOptions) {
    m_strLastError = pUser->Validate();
    if (m_strLastError.IsEmpty()) m_strLastError = pOptions->Validate();
    if (!m_strLastError.IsEmpty()) return -1;
    long lNewID = -1;
    const bool ok = RunAtomically([&] {
        lNewID = Add(pUser);
        if (lNewID <= 0) return false;
        pOptions->SetDesktopUserID(lNewID);
        CQBDesktopUserOptions rights(m_pDatabase);
        if (rights.Add(pOptions) > 0) return true;
        m_strLastError = rights.GetLastError();
        return false;
    });
    return ok ? lNewID : -1;
}

bool CDesktopUsers::UpdateWithOptions(CDesktopUser* pUser, CQBDesktopUserOption* pOptions,
                                      const std::function<bool(const char*)>& userColumns,
                                      const std::function<bool(const char*)>& rightsColumns,
                                      const CQBDesktopUserOption* pLoadedRights) {
    m_strLastError = pUser->Validate();
    if (m_strLastError.IsEmpty()) m_strLastError = pOptions->Validate();
    if (!m_strLastError.IsEmpty()) return false;
    return RunAtomically([&] {
        // Checks first, inside the transaction that then writes both rows.
        m_strLastError = CheckRow(*pUser, true);
        if (!m_strLastError.IsEmpty()) return false;
        m_strLastError =
            RemainingAdminErrors(CString::Sprintf("|s|id|e| <> %ld", pOptions->GetID()), pOptions->GetAdmin(),
                                 pOptions->GetEditUser());
        if (!m_strLastError.IsEmpty()) return false;
        if (!UpdateRow(*pUser, userColumns)) return false;
        CQBDesktopUserOptions rights(m_pDatabase);
        if (rightsColumns && pLoadedRights) {
            // Nothing of the rights to write: they stay as stored.
            bool any = false;
            for (const auto& column : CQBDesktopUserOption::Columns())
                any = any || (std::strcmp(column.name, "id") != 0 && rightsColumns(column.name));
            if (!any || rights.UpdateUnchanged(pOptions, *pLoadedRights, rightsColumns)) return true;
        } else if (rights.Update(pOptions)) {
            return true;
        }
        m_strLastError = rights.GetLastError();
        return false;
    });
}

bool CDesktopUsers::DeleteWithChecks(long lID) {
    return RunAtomically([&] {
        CQBDesktopUserOptions rights(m_pDatabase);
        if (lID <= 0 || rights.GetQBDesktopUserOptionByDesktopUserID(lID, "id", "") <= 0) {
            m_strLastError = "Quorbell options not found for user id.";
            return false;
        }
        // Every rights row of the user goes with it, so none of them counts.
        m_strLastError = RemainingAdminErrors(
            CString::Sprintf("|s|id|e| <> %ld AND |s|desktop_user_id|e| <> %ld", rights.GetAt(0)->GetID(), lID), false,
            false);
        if (!m_strLastError.IsEmpty()) return false;
        return Delete(lID);
    });
}
