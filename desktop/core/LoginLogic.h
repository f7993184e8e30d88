// What the login and the password change do, apart from their windows:
// finding the user, the checks of a new password, and storing it.
#pragma once

#include "platform/CString.h"
#include "data/DesktopUsers.h"
#include "data/QBDesktopUserOptions.h"

class CLoginLogic {
public:
    // The balloon of a refused login.
    static constexpr const char* kUnauthorizedTitle = "Unathorized";
    static constexpr const char* kInvalidCredentials = "Invalid login credentials.";

    // Finds the user whose name and password these are and who may use this
    // product, with the user's rights row. A wrong password, an unknown
    // name, a user without this product's access flag or without a rights
    // row, and a database that cannot be read all give false. The user ID
    // is found as names are: blanks at either end do not count, nor does
    // the case of ASCII letters.
    static bool Authenticate(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                             CQBDesktopUserOption& rights);
    // The administration program's login: as Authenticate, and the rights
    // must grant admin. A user without it is refused like a wrong password,
    // and user and rights are left as they were.
    static bool AuthenticateAdministrator(const CString& strUserID, const CString& strPassword, CDesktopUser& user,
                                          CQBDesktopUserOption& rights);

    // Stores the new password of a user whose rights ask for a change and
    // then clears the change flag, both in one transaction: either both
    // are stored or neither. Only those two columns are written, and only
    // while they are stored as user and rights hold them (as read at the
    // login): else nothing is written and strError is
    // CDesktopUsers::kChangedByAnotherUserText; a user or rights row that
    // is gone fails with its "Invalid ... id.". On success user and rights
    // hold the rows as stored now (a right revoked since the login stays
    // revoked); on failure they are unchanged and strError says why.
    static bool StoreChangedPassword(CDesktopUser& user, CQBDesktopUserOption& rights, const CString& strNewPassword,
                                     CString& strError);
};

// The checks of the password change dialog, in their order.
class CPasswordChangeCheck {
public:
    enum Field { None, Old, New, Reenter };
    struct Result {
        Field field = None;
        CString message;
        bool ok() const { return field == None; }
    };
    // The first failing check, or a result with field None. The old password
    // is verified against the user's stored hash; all comparisons are exact.
    static Result Check(const CDesktopUser& user, const CString& strOld, const CString& strNew,
                        const CString& strReenter);
};
