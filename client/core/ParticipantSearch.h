// The participant searches, apart from their windows: the fields a search
// is made of, the condition they select (typed text only ever inside an
// escaped LIKE pattern, the member id only as its digest), and the quick
// search's rows and checks. The explorer's participant list selects with
// the same condition.
#pragma once

#include <vector>

#include "CString.h"

struct CParticipantSearchFields {
    // The member id as typed (already taken with or without the mask's
    // literals); found only whole, through its digest.
    CString memberID;
    // Matched from the start of the stored name; "%", "_" and every other
    // character stand for themselves.
    CString lastName;
    CString firstName;
    // A category or sub-category id; 0 or less: any. A top category
    // matches the people stored in it, not those of its sub-categories.
    long categoryID = -1;

    // The quick search asks for a member id or a name.
    bool HasCriteria() const { return !memberID.IsEmpty() || !lastName.IsEmpty() || !firstName.IsEmpty(); }
    bool operator==(const CParticipantSearchFields& o) const {
        return memberID == o.memberID && lastName == o.lastName && firstName == o.firstName &&
               categoryID == o.categoryID;
    }
};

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
    // The order of every participant list.
    static constexpr const char* kOrder = "|s|last_name|e|, |s|first_name|e|, |s|mi|e|";

    // The WHERE text (with name markers; "" selects everyone) of the fields
    // for a database kind: the parts joined by " AND ", each only when its
    // field is given.
    static CString Condition(const CParticipantSearchFields& fields, int nDatabaseType);
    // A LIKE pattern that matches the text at the start of a value, the
    // text's own characters standing for themselves, for use with
    // " ESCAPE '!'"; quotes doubled for the kind, no name marker left in it.
    static CString StartsWithPattern(const CString& strText, int nDatabaseType);

    // The quick search: the people the fields select, in name order. False
    // with strError when the database refused the search (rows empty).
    static bool Find(const CParticipantSearchFields& fields, std::vector<CParticipantFound>& rows, CString& strError);
    // The refusal of choosing an ineligible person: "%s is ineligible.".
    static CString IneligibleMessage(const CString& strName);
};
