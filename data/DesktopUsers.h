// Desktop users: the people who may log in to the desktop programs of the
// suite. Shared with the sibling products; each product has its own access
// flag, and only quorbell belongs to this product.
//
// The password column holds a salted hash (PasswordHash.h), never the
// password: SetPassword hashes what it is given, and the login look-up
// verifies the typed password against the stored hash.
#pragma once

#include "VkTable.h"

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

    // Add (inherited) and Update write each product's flag from its own
    // member. Update runs in a transaction of its own when the connection
    // allows and none is open, and rolls it back when the write fails.
    bool Update(CDesktopUser* pRow);

protected:
    const char* TableName() const override { return "desktop_users"; }
    const char* Noun() const override { return "desktop user"; }
    CString UniquenessErrors(const CDesktopUser& row, bool bUpdate) override;
    bool DeleteDependents(long lID) override;
};
