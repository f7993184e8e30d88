#include "ParticipantSearch.h"

#include "Participants.h"
#include "VkUFunctions.h"

CString CParticipantSearch::StartsWithPattern(const CString& strText, int nDatabaseType) {
    return CVkUFunctions::MakeLikeSafe(strText, nDatabaseType) + "%";
}

CString CParticipantSearch::Condition(const CParticipantSearchFields& fields, int nDatabaseType) {
    CString where;
    auto add = [&where](const CString& part) {
        if (!where.IsEmpty()) where += " AND";
        where += part;
    };
    CString id = fields.memberID;
    id.TrimRight();
    if (!id.IsEmpty()) add(" |s|member_id|e| = '" + HashMemberID(id) + "'");
    if (!fields.lastName.IsEmpty())
        add(" |s|last_name|e| LIKE '" + StartsWithPattern(fields.lastName, nDatabaseType) + "' ESCAPE '!'");
    if (!fields.firstName.IsEmpty())
        add(" |s|first_name|e| LIKE '" + StartsWithPattern(fields.firstName, nDatabaseType) + "' ESCAPE '!'");
    if (fields.categoryID > 0) add(CString::Sprintf(" |s|category_id|e| = %ld", fields.categoryID));
    return where;
}

bool CParticipantSearch::Find(const CParticipantSearchFields& fields, std::vector<CParticipantFound>& rows,
                              CString& strError) {
    rows.clear();
    strError.Empty();
    try {
        CParticipants participants;
        const int n = participants.Select("id, member_id_last_four, first_name, mi, last_name, qb_active",
                                          Condition(fields, participants.GetDatabaseType()), kOrder);
        if (n < 0) {
            strError = participants.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const CParticipant* p = participants.GetAt(i);
            rows.push_back({".........." + p->GetMemberIDLastFour(), p->GetFullName(), p->GetQBActive(), p->GetID()});
        }
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }
}

CString CParticipantSearch::IneligibleMessage(const CString& strName) {
    return CString::Sprintf("%s is ineligible.", strName);
}
