#include "VkPMembers.h"

const CVkColumns<CVkPMember>& CVkPMember::Columns() {
    static const CVkColumns<CVkPMember> columns = {
        {"ID_Number", &CVkPMember::ID_Number},
        {"Organization", &CVkPMember::Organization},
        {"Contract_Unit", &CVkPMember::Contract_Unit},
        {"Start_Date", &CVkPMember::Start_Date, VkDateForm::Date},
        {"End_Date", &CVkPMember::End_Date, VkDateForm::Date},
        {"Last_Name", &CVkPMember::Last_Name},
        {"First_Name", &CVkPMember::First_Name},
        {"MI", &CVkPMember::MI},
        {"Head_of_Household", &CVkPMember::Head_of_Household},
        {"Head_ID_Number", &CVkPMember::Head_ID_Number},
    };
    return columns;
}

namespace {
COleDateTime DayOf(const COleDateTime& dt) {
    return COleDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
}
}  // namespace

int CVkPMembers::SelectByID(const CString& strID) {
    return Select("", TextIs("ID_Number", strID), "");
}

int CVkPMembers::SelectCoveredOn(const CString& strID, const COleDateTime& dtToday) {
    const CString today = CVkSqlDialect::FormatSQLDate(DayOf(dtToday), m_nDatabaseType);
    return Select("", TextIs("ID_Number", strID) + " AND ((|s|Start_Date|e| <= " + today + " AND |s|End_Date|e| >= " +
                          today + ") OR |s|Organization|e| <> 0)",
                  "");
}

bool CVkPMembers::SetCurrentMembership(const CString& strID, long lIndex, const COleDateTime& dtStart,
                                       const COleDateTime& dtEnd) {
    return Execute(CString::Sprintf("UPDATE |s|Members|e| SET |s|Contract_Unit|e| = %ld, |s|Start_Date|e| = ", lIndex) +
                   CVkSqlDialect::FormatSQLDate(DayOf(dtStart), m_nDatabaseType) + ", |s|End_Date|e| = " +
                   CVkSqlDialect::FormatSQLDate(DayOf(dtEnd), m_nDatabaseType) + " WHERE " + TextIs("ID_Number", strID));
}

bool CVkPMembers::ClearCurrentMembership(long lIndex) {
    return Execute(CString::Sprintf("UPDATE |s|Members|e| SET |s|Contract_Unit|e| = 0, |s|Start_Date|e| = NULL, "
                                    "|s|End_Date|e| = NULL WHERE |s|Contract_Unit|e| = %ld",
                                    lIndex));
}

int CVkPMembers::SelectFamily(const CString& strHeadID) {
    // Without a head the filter would take in every head of a household
    // of one (Head_ID_Number empty).
    if (strHeadID.IsEmpty()) {
        RemoveAll();
        return 0;
    }
    return Select("", "(" + TextIs("ID_Number", strHeadID) + " AND |s|Head_of_Household|e| <> 0) OR " +
                          TextIs("Head_ID_Number", strHeadID),
                  "|s|ID_Number|e|");
}

int CVkPMembers::SelectHeadedBy(const CString& strID) {
    return Select("ID_Number", TextIs("Head_ID_Number", strID), "|s|ID_Number|e|");
}

bool CVkPMembers::SetHousehold(const CString& strID, bool bHead, const CString& strHeadID) {
    return Execute(CString::Sprintf("UPDATE |s|Members|e| SET |s|Head_of_Household|e| = %d, |s|Head_ID_Number|e| = ",
                                    bHead ? 1 : 0) +
                   Quote(bHead ? CString() : strHeadID) + " WHERE " + TextIs("ID_Number", strID));
}

bool CVkPMembers::ReadCategoryMembers(const CString& strCategory, std::vector<CategoryMember>& members) {
    members.clear();
    return ForEachRecord("SELECT |s|ID_Number|e|, |s|Sub_Category|e| FROM |s|Members|e| WHERE " +
                             TextIs("Category", strCategory) + " ORDER BY |s|ID_Number|e|",
                         [&](CDynamicRecordset& rs) {
                             members.push_back({rs.GetValueAsString("ID_Number"), rs.GetValueAsString("Sub_Category")});
                         });
}

long CVkPMembers::CountInCategory(const CString& strCategory) {
    long count = 0;
    if (!ReadFirstField("SELECT COUNT(|s|ID_Number|e|) AS |s|Count|e| FROM |s|Members|e| WHERE " +
                            TextIs("Category", strCategory),
                        "Count", [&](const CDynamicField& f) { count = f.AsLong(); }))
        return -1;
    return count;
}

bool CVkPMembers::MoveCategory(const CString& strFrom, const CString& strCategory, const CString& strSubCategory) {
    return Execute("UPDATE |s|Members|e| SET |s|Category|e| = " + Quote(strCategory) +
                   ", |s|Sub_Category|e| = " + Quote(strSubCategory) + " WHERE " + TextIs("Category", strFrom));
}

bool CVkPMembers::SetCategory(const CString& strID, const CString& strCategory, const CString& strSubCategory) {
    return Execute("UPDATE |s|Members|e| SET |s|Category|e| = " + Quote(strCategory) +
                   ", |s|Sub_Category|e| = " + Quote(strSubCategory) + " WHERE " + TextIs("ID_Number", strID));
}
