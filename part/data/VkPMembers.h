// [Members] of the member database, as far as the membership services use
// it: the member's row by ID_Number, its current membership (Contract_Unit)
// and that membership's date range (Start_Date, End_Date); and the
// household a person belongs to (Head_of_Household, Head_ID_Number).
#pragma once

#include <vector>

#include "VkPMemberTable.h"

class CVkPMember : public CObject {
    VK_COLUMN(CString, ID_Number, IDNumber, "")
    VK_COLUMN(bool, Organization, Organization, false)
    VK_COLUMN(long, Contract_Unit, ContractUnit, 0)
    VK_COLUMN(COleDateTime, Start_Date, StartDate, COleDateTime::WithStatus(COleDateTime::null))
    VK_COLUMN(COleDateTime, End_Date, EndDate, COleDateTime::WithStatus(COleDateTime::null))
    // The household and the names its family list shows.
    VK_COLUMN(CString, Last_Name, LastName, "")
    VK_COLUMN(CString, First_Name, FirstName, "")
    VK_COLUMN(CString, MI, MI, "")
    VK_COLUMN(bool, Head_of_Household, HeadOfHousehold, false)
    VK_COLUMN(CString, Head_ID_Number, HeadIDNumber, "")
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

    // ---- households
    // The household of the head strHeadID: the head's own row and the rows
    // of the members whose head it is, by ID_Number; the number of rows or
    // -1. An empty head ID is no household (no rows).
    int SelectFamily(const CString& strHeadID);
    // The members whose head is strID (ID_Number only); the number or -1.
    int SelectHeadedBy(const CString& strID);
    // Writes both household columns of the member at once: a head
    // (Head_ID_Number empty) or a member of the household of strHeadID.
    // True also when the member has no row; false on a database error.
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
