// [Members] of the member database: one row per person or organization, by
// ID_Number. The membership services use its current membership
// (Contract_Unit) and that membership's date range (Start_Date, End_Date);
// the personal page the household a person belongs to (Head_of_Household,
// Head_ID_Number); the member dialog reads and writes the whole row
// (CVkPMemberSave).
#pragma once

#include <functional>

#include <vector>

#include "part/data/VkPMemberTable.h"

class CVkPMember : public CObject {
    VK_COLUMN(CString, ID_Number, IDNumber, "")
    VK_COLUMN(bool, Organization, Organization, false)
    VK_COLUMN(long, Contract_Unit, ContractUnit, 0)
    VK_COLUMN(COleDateTime, Start_Date, StartDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Date, EndDate, COleDateTime::WithStatus(COleDateTime::null))
    // The person or organization (the member dialog).
    VK_COLUMN(CString, Card_Number, CardNumber, "")
    VK_COLUMN(CString, First_Name, FirstName, "")
    VK_COLUMN(CString, MI, MI, "")
    // A person's last name, or the organization's name.
    VK_COLUMN(CString, Last_Name, LastName, "")
    VK_COLUMN(CString, Category, Category, "")
    VK_COLUMN(CString, Sub_Category, SubCategory, "")
    // 0 male, 1 female.
    VK_COLUMN(int, Gender, Gender, 0)
    VK_COLUMN(CString, Email_Address, EmailAddress, "")
    VK_COLUMN(CString, Home_Phone, HomePhone, "")
    VK_COLUMN(CString, Fax, Fax, "")
    VK_COLUMN(CString, Work_Phone, WorkPhone, "")
    VK_COLUMN(CString, Mobile_Phone, MobilePhone, "")
    VK_COLUMN(CString, Pager, Pager, "")
    VK_COLUMN(CString, Address_Line_1, AddressLine1, "")
    VK_COLUMN(CString, Address_Line_2, AddressLine2, "")
    VK_COLUMN(CString, City, City, "")
    VK_COLUMN(CString, State, State, "")
    VK_COLUMN(CString, Zip, Zip, "")
    VK_COLUMN(CString, Comments, Comments, "")
    // The zero date, or no date, is "no date of birth" (stored NULL).
    VK_COLUMN(COleDateTime, DOB, DOB, COleDateTime(0.0))
    VK_COLUMN(CString, Title, Title, "")
    VK_COLUMN(CString, Job_Title, JobTitle, "")
    VK_COLUMN(CString, Mail_Code, MailCode, "")
    VK_COLUMN(bool, Deduction, Deduction, false)
    // A person's emergency contact; an organization's contact person and
    // contact number.
    VK_COLUMN(CString, Emergency_Name, EmergencyName, "")
    VK_COLUMN(CString, Emergency_Phone, EmergencyPhone, "")
    VK_COLUMN(bool, Head_of_Household, HeadOfHousehold, false)
    // The household's head, for a member who is not head.
    VK_COLUMN(CString, Head_ID_Number, HeadIDNumber, "")
    VK_COLUMN(bool, Allow_Members, AllowMembers, false)
    // The organization's own member category (empty unless Allow_Members).
    VK_COLUMN(CString, Category_Name, CategoryName, "")
    // The product code of the program that last saved the row.
    VK_COLUMN(CString, Added_By, AddedBy, "")
    VK_COLUMN(bool, Quorbell, Quorbell, false)
    VK_COLUMN(bool, Lindqor, Lindqor, false)
    VK_COLUMN(int, Edit_Code, EditCode, 0)
    VK_COLUMN(COleDateTime, Modified_Date, ModifiedDate, COleDateTime::WithStatus(COleDateTime::null))
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMember>& Columns();
};

class CVkPMembers : public CVkPMemberTable<CVkPMember> {
public:
    using CVkPMemberTable::CVkPMemberTable;
    long Add(CVkPMember*) = delete;

    // The member's row: 1, 0 when there is none, -1 on a database error.
    int SelectByID(const CString& strID);
    // The member's row when it is an organization or its Start_Date..End_Date
    // covers the day of dtToday: 1, 0 or -1 as above.
    int SelectCoveredOn(const CString& strID, const COleDateTime& dtToday);
    // Makes the membership lIndex the member's current one, with its date
    // range (the days of dtStart and dtEnd). True also when the member has
    // no row; false on a database error.
    bool SetCurrentMembership(const CString& strID, long lIndex, const COleDateTime& dtStart,
                              const COleDateTime& dtEnd);
    // Members whose current membership is lIndex have none any more.
    bool ClearCurrentMembership(long lIndex);
    // The member has no current membership (nor its date range) any more.
    bool ClearCurrentMembershipOf(const CString& strID);

    // ---- the member dialog's writes (CVkPMemberSave)

    // Whether a row of the ID exists: 1, 0, or -1 on a database error.
    int IDExists(const CString& strID);
    // Stores a new row with the columns named in columns (ID_Number always).
    bool InsertMember(const CVkPMember& row, const CStringArray& columns);
    // Writes the columns named in columns (ID_Number always, which may be a
    // new ID) to the row of strID; false also when there is no such row.
    bool UpdateMember(const CString& strID, const CVkPMember& row, const CStringArray& columns);
    // The first step of the dialog's save of a member it read earlier: reads
    // the row of strID (the ID as read: the save may change it) under lock
    // inside the save's transaction, and compares the columns include
    // accepts with loaded, the row as the dialog read it or last saved it.
    // False with kChangedByAnotherUserText when one differs, with
    // RowGoneText when the row is gone (IsLastErrorRowGone), with the
    // database's text when it cannot be read.
    bool StoredMemberUnchanged(const CString& strID, const CVkPMember& loaded,
                               const std::function<bool(const char*)>& include);
    // The rows of the member database that a write of the columns named in
    // columns names (Head_ID_Number: the household's head, not the member
    // itself; Category; Sub_Category of that category), each read under
    // lock inside the write's transaction, those the write leaves as
    // pStored has them (the row as stored, under lock; null for a new row)
    // and empty names aside. False with "The member ... was deleted by
    // another user." (or the category's, the sub-category's) when one is
    // gone, with the database's text when one cannot be read.
    bool NamedRowsStored(const CVkPMember& row, const CStringArray& columns, const CVkPMember* pStored);
    // The member's row, read under lock inside a write's transaction that
    // names it: false with DeletedText when it is gone.
    bool MemberStored(const CString& strID);
    static CString DeletedText(const CString& strID);
    // The member's ID changes from strOldID to strNewID in its memberships,
    // its holds and the Head_ID_Number of its household's members (the
    // caller's transaction keeps them in step with the row itself).
    bool CarryMemberID(const CString& strOldID, const CString& strNewID);

    // ---- households
    // The household of the head strHeadID: the head's own row and the rows
    // of the members whose head it is, by ID_Number; the number of rows or
    // -1. An empty head ID is no household (no rows).
    int SelectFamily(const CString& strHeadID);
    // The members whose head is strID (ID_Number only); the number or -1.
    int SelectHeadedBy(const CString& strID);
    // Writes both household columns of the member at once: a head
    // (Head_ID_Number empty) or a member of the household of strHeadID.
    // A member of a household names its head, read under lock first (in a
    // transaction of its own unless the caller's is open): false with
    // DeletedText when the head is gone. True also when the member has no
    // row; false on a database error.
    bool SetHousehold(const CString& strID, bool bHead, const CString& strHeadID);

    // ---- an organization's own category
    // The members of the category (their ID_Number and Sub_Category).
    struct CategoryMember {
        CString strID;
        CString strSubCategory;
    };
    bool ReadCategoryMembers(const CString& strCategory, std::vector<CategoryMember>& members);
    // The number of members of the category, -1 on a database error.
    long CountInCategory(const CString& strCategory);
    // Every member of strFrom gets the category and sub-category given.
    bool MoveCategory(const CString& strFrom, const CString& strCategory, const CString& strSubCategory);
    // The member gets the category and sub-category given.
    bool SetCategory(const CString& strID, const CString& strCategory, const CString& strSubCategory);

protected:
    const char* TableName() const override { return "Members"; }
    const char* Noun() const override { return "member"; }
};
