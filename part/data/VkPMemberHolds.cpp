#include "VkPMemberHolds.h"

const CVkColumns<CVkPMemberHold>& CVkPMemberHold::Columns() {
    static const CVkColumns<CVkPMemberHold> columns = {
        {"ID_Number", &CVkPMemberHold::ID_Number},
        {"Active", &CVkPMemberHold::Active},
        {"Added_By", &CVkPMemberHold::Added_By},
        {"Duration", &CVkPMemberHold::Duration},
        {"Start_Date", &CVkPMemberHold::Start_Date},
        {"End_Date", &CVkPMemberHold::End_Date},
        {"Option1", &CVkPMemberHold::Option1},
        {"Option2", &CVkPMemberHold::Option2},
        {"Option3", &CVkPMemberHold::Option3},
    };
    return columns;
}

int CVkPMemberHolds::SelectApplying(const CString& strID, const CString& strAddedBy, const COleDateTime& dtNow,
                                    const CString& strOption1, const CString& strOption2,
                                    const CString& strOption3) {
    const CString now = DateTimeLiteral(dtNow);
    CString filter = TextIs("ID_Number", strID) + " AND |s|Active|e| <> 0 AND " + TextIs("Added_By", strAddedBy) +
                     " AND (|s|Duration|e| = 0 OR (|s|Start_Date|e| <= " + now + " AND |s|End_Date|e| >= " + now + "))";
    if (strOption1.IsEmpty()) {
        filter += " AND " + TextIs("Option1", "All");
    } else {
        filter += " AND (" + TextIs("Option1", "All") + " OR (" + TextIs("Option1", strOption1);
        if (!strOption2.IsEmpty()) {
            filter += " AND (" + TextIs("Option2", "All") + " OR (" + TextIs("Option2", strOption2);
            if (!strOption3.IsEmpty()) filter += " AND " + TextIs("Option3", strOption3);
            filter += "))";
        }
        filter += "))";
    }
    return Select("", filter, "");
}
