// The quick participant search, apart from its window: its rows and checks.
// The search itself (CParticipants::SearchParticipants) serves the
// explorer's participant list as well.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "data/Participants.h"

// One person the quick search found.
struct CParticipantFound {
    // ".........." and the member id's stored last four characters.
    CString memberID;
    // "Last, First M".
    CString name;
    // qb_active as stored.
    bool eligible = false;
    long id = -1;
};

class CParticipantSearch {
public:
    static constexpr const char* kNoCriteria = "Enter search criteria.";
    static constexpr const char* kErrorTitle = "Error";
    // The quick search: the people the fields select, in name order. False
    // with strError when the database refused the search (rows empty).
    static bool Find(const CParticipantSearchFields& fields, std::vector<CParticipantFound>& rows, CString& strError);
    // The refusal of choosing an ineligible person: "%s is ineligible.".
    static CString IneligibleMessage(const CString& strName);
};
