#include "DesktopUsers.h"

#include "PasswordHash.h"

const CVkColumns<CDesktopUser>& CDesktopUser::Columns() {
    static const CVkColumns<CDesktopUser> columns = {
        {"id", &CDesktopUser::id},
        {"user_name", &CDesktopUser::user_name},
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
