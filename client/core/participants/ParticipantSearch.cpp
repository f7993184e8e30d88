/*
 * Runs the quick search through a local participants table and copies each hit into a plain row; a
 * negative count and a thrown database exception both end as false with a text.
 */
#include "client/core/participants/ParticipantSearch.h"

bool CParticipantSearch::Find(const CParticipantSearchFields& fields, std::vector<CParticipantFound>& rows,
                              CString& strError) {
    rows.clear();
    strError.Empty();
    try {
        CParticipants participants;
        const int n =
            participants.SearchParticipants(fields, "id, member_id_last_four, first_name, mi, last_name, qb_active");
        // Only a negative count is a failure; zero matches return true with no rows.
        if (n < 0) {
            strError = participants.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const CParticipant* p = participants.GetAt(i);
            // Filled by position, so the order must follow CParticipantFound's fields.
            rows.push_back({".........." + p->GetMemberIDLastFour(), p->GetFullName(), p->GetQBActive(), p->GetID()});
        }
        return true;
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        // MFC exceptions caught by pointer are freed with Delete, after their text is taken.
        e->Delete();
        return false;
    }
}

CString CParticipantSearch::IneligibleMessage(const CString& strName) {
    return CString::Sprintf("%s is ineligible.", strName);
}
