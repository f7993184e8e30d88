// The rows of the holds page and its Toggle and Remove: the holds one
// product has put on one participant, as the page's grid shows them.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"

class CDatabase;
class CHold;
class CHolds;

// One row of the page's grid.
struct VkUHoldListRow {
    long id = -1;
    bool active = false;
    // The names of the scope ("All" where a level is not limited); only for
    // the products that have them (HasScopeColumns).
    CString term, sport, team;
    CString length;  // the duration text
    CString productCode;
};

class CVkUHoldList {
public:
    // Without a connection each table opens its own on the configured data
    // source (a failed open reads as an empty list or a failed command).
    explicit CVkUHoldList(CDatabase* pDatabase = nullptr) : m_pDatabase(pDatabase) {}

    // The products whose holds are limited to terms, sports and teams: the
    // page shows the three name columns for them.
    static bool HasScopeColumns(const CString& strProductCode);

    // "Indefinite"; "m/d/yyyy till m/d/yyyy"; "n Game(s) of m Remaining".
    static CString DurationText(const CHold& hold);

    // The participant's holds of the product, in the database's order. A
    // failed read gives no rows (its text in GetLastError).
    std::vector<VkUHoldListRow> Load(const CString& strProductCode, long lParticipantID);

    // Switches the hold between active and inactive; false with the reason
    // in GetLastError ("The hold was deleted by another user." when it is
    // gone, IsLastErrorRowGone).
    bool Toggle(long lHoldID);
    // Deletes the hold; false with the reason in GetLastError.
    bool Remove(long lHoldID);

    CString GetLastError() const { return m_strLastError; }
    bool IsLastErrorRowGone() const { return m_bRowGone; }

private:
    // Runs a command on a table of its own; the table's reason (or
    // notFound, the hold being gone) when it fails.
    bool Run(const std::function<bool(CHolds&)>& command, const CString& notFound);

    CDatabase* m_pDatabase;
    CString m_strLastError;
    bool m_bRowGone = false;
};
