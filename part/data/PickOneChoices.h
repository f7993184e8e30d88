// What a pick-one dialog offers: a first list and, optionally, a second list
// of the entries that belong to the one chosen in the first. Each source is
// a named choice of the data layer, so that the dialog never runs text of
// its caller's making.
#pragma once

#include <vector>

#include "platform/CString.h"

struct CPickOneEntry {
    long id = 0;
    CString text;
};

class CPickOneChoices {
public:
    virtual ~CPickOneChoices() = default;
    // The first list; false (with GetLastError) on a database error.
    virtual bool Primary(std::vector<CPickOneEntry>& entries) = 0;
    // Whether there is a second list at all.
    virtual bool HasSecondary() const { return false; }
    // The second list for the first list's entry; false on a database error.
    virtual bool Secondary(long /*lPrimaryID*/, std::vector<CPickOneEntry>& entries) {
        entries.clear();
        return true;
    }
    // Whether the second list ends with "<none>" (id 0).
    virtual bool AddNone() const { return false; }
    virtual CString GetLastError() const { return CString(); }
};
