// Desktop users: the people who may log in to the desktop programs of the
// suite. Shared with the sibling products; each product has its own access
// flag, and only quorbell belongs to this product.
//
// The password column holds a salted hash (PasswordHash.h), never the
// password: SetPassword hashes what it is given, and the login look-up
// verifies the typed password against the stored hash.
#pragma once

#include <functional>

#include "dbcore/VkTable.h"

class CQBDesktopUserOption;

class CDesktopUser : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, user_name, UserName, "")
public:
    // The stored hash of the password (empty for a new user).
    CString GetPassword() const { return password; }
    // Stores the hash of a new password; an empty password stays empty (and
    // Validate then asks for one).
    void SetPassword(CString strPassword);
    // True when the typed text is this user's password.
    bool CheckPassword(const CString& strPassword) const;
    CString password;
    VK_COLUMN(CString, last_name, LastName, "")
    VK_COLUMN(CString, first_name, FirstName, "")
    VK_COLUMN(bool, quorbell, Quorbell, false)
    VK_COLUMN(bool, tessamar, Tessamar, false)
    VK_COLUMN(bool, lindqor, Lindqor, false)
    VK_COLUMN(bool, vorrest, Vorrest, false)
public:
    CString Validate() const;
    static const CVkColumns<CDesktopUser>& Columns();
};

class CDesktopUsers : public CVkTable<CDesktopUser> {
public:
    explicit CDesktopUsers(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // Loads the user with this name when the password matches the stored
    // hash and the user may use this product; true when a user was loaded.
    // A wrong password, an unknown name, a user without access to this
    // product and a database error all give false with no row loaded.
    bool GetDesktopUserByUserNameAndPassword(CString strUserName, CString strPassword);
    // Loads the user with this id: the count (0 or 1), -1 on a database error.
    int GetDesktopUserByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }

    // Add (inherited) and Update write each product's flag from its own
    // member. Update runs in a transaction of its own when the connection
    // allows and none is open, and rolls it back when the write fails.
    bool Update(CDesktopUser* pRow);

    // The administration program's saves of a user together with the user's
    // rights row. Each checks everything first (both rows' validation, the
    // user name's uniqueness, the rules below) and then writes both rows in
    // one transaction, so that a user never exists without rights and a
    // refused save writes nothing.
    //
    // At least one rights row must always grant admin, and at least one
    // edit_user: a change or deletion that would leave none is refused with
    // "At least one admin must exist.\n" and/or "At least one admin must
    // exist that can edit users.\n". A count that fails refuses too.

    // The new user's id (also written into the rights row's
    // desktop_user_id), or -1.
    long AddWithOptions(CDesktopUser* pUser, CQBDesktopUserOption* pOptions);
    // An edit window's save names the columns it writes of each row
    // (userColumns, rightsColumns; every column when empty) and, with
    // rightsColumns, the rights row as it read them (pLoadedRights, which
    // the stored row must still match in those columns); the others stay
    // as stored.
    bool UpdateWithOptions(CDesktopUser* pUser, CQBDesktopUserOption* pOptions,
                           const std::function<bool(const char*)>& userColumns = {},
                           const std::function<bool(const char*)>& rightsColumns = {},
                           const CQBDesktopUserOption* pLoadedRights = nullptr);
    // Deletes the user and every rights row of the user. The user's own
    // flags play no part in the rules: only the rights of the other users
    // count.
    bool DeleteWithChecks(long lID);

protected:
    const char* TableName() const override { return "desktop_users"; }
    const char* Noun() const override { return "desktop user"; }
    CString UniquenessErrors(const CDesktopUser& row, bool bUpdate) override;
    bool DeleteDependents(long lID) override;

private:
    // The lines of the two rules when the rights rows matching the filter
    // (those that remain after the change) grant neither admin nor
    // edit_user; bAdmin/bEditUser are what the changed row itself still
    // grants. A failed count gives its database text.
    CString RemainingAdminErrors(const CString& strOthers, bool bAdmin, bool bEditUser);
};
