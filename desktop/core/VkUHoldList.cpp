/*
 * Reads the holds one product has put on one participant into display rows, and switches or
 * deletes a single hold by its id. Load turns each hold's stored options into term, sport and team
 * names through lookups, and its duration into text. Toggle and Remove both go through Run, which
 * gives the command a fresh CHolds and turns its outcome into a result and a reason. Rows already
 * handed out are copies, so a caller has to call Load again to see a change.
 */
#include "desktop/core/VkUHoldList.h"

#include <cstdlib>

#include "util/Holds.h"
#include "util/ProductCodes.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "data/Terms.h"

namespace {

// The number an option holds (0 for an empty or unreadable option, which
// names no row).
long OptionID(const CString& strOption) {
    CString text = strOption;
    text.Trim();
    if (text.IsEmpty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    // The whole trimmed text must be a number: " 12 " gives 12, but "12a" gives 0 because parsing
    // stops at the "a".
    return (end && *end == '\0') ? value : 0;
}

}  // namespace

bool CVkUHoldList::HasScopeColumns(const CString& strProductCode) {
    // This test is wider than CVkUHoldEditor::HasScopeTree, which does not accept "T", so the two
    // are not interchangeable.
    return strProductCode == kQuorbellProductCode || strProductCode == "T";
}

CString CVkUHoldList::DurationText(const CHold& hold) {
    switch (hold.GetDuration()) {
    case VK_HOLD_INDEFINITE:
        return "Indefinite";
    case VK_HOLD_DATE_RANGE:
        return CString::Sprintf("%s till %s", hold.GetStartDate().Format("%#m/%#d/%Y"),
                                hold.GetEndDate().Format("%#m/%#d/%Y"));
    case VK_HOLD_COUNT:
        // With 3 games left of 5 this reads "3 Game(s) of 5 Remaining".
        return CString::Sprintf("%d Game(s) of %d Remaining", hold.GetCountLeft(), hold.GetTotalCount());
    default:
        return CString();
    }
}

std::vector<VkUHoldListRow> CVkUHoldList::Load(const CString& strProductCode, long lParticipantID) {
    std::vector<VkUHoldListRow> rows;
    m_strLastError.Empty();
    try {
        CHolds holds(m_pDatabase);
        // A negative result means failure; zero holds give an empty list with an empty error text,
        // which is how a caller tells the two apart.
        if (holds.GetHoldsByParticipantIDAndAddedBy(lParticipantID, strProductCode, "", "") < 0) {
            m_strLastError = holds.GetLastError();
            return rows;
        }
        const bool names = HasScopeColumns(strProductCode);
        CTerms terms(m_pDatabase);
        CQBSports sports(m_pDatabase);
        CQBTeams teams(m_pDatabase);
        for (int i = 0; i < holds.GetSize(); ++i) {
            const CHold& hold = *holds.GetAt(i);
            VkUHoldListRow row;
            row.id = hold.GetID();
            row.active = hold.GetActive();
            if (names) {
                // A name that cannot be found (or a level not limited) reads "All".
                row.term = terms.GetTermByID(OptionID(hold.GetOption1()), "id, term_name", "") > 0
                               ? terms.GetAt(0)->GetTermName()
                               : CString("All");
                row.sport = sports.GetQBSportByID(OptionID(hold.GetOption2()), "id, sport_name", "") > 0
                                ? sports.GetAt(0)->GetSportName()
                                : CString("All");
                row.team = teams.GetQBTeamByID(OptionID(hold.GetOption3()), "id, team_name", "") > 0
                               ? teams.GetAt(0)->GetTeamName()
                               : CString("All");
            }
            row.length = DurationText(hold);
            row.productCode = strProductCode;
            rows.push_back(row);
        }
    } catch (CDBException* e) {
        m_strLastError = VkDatabaseErrorText(e);
        e->Delete();
    }
    return rows;
}

bool CVkUHoldList::Run(const std::function<bool(CHolds&)>& command, const CString& notFound) {
    // Cleared first because the exception path does not set it, and a database error must not keep
    // an earlier call's flag.
    m_bRowGone = false;
    try {
        CHolds holds(m_pDatabase);
        if (command(holds)) {
            m_strLastError.Empty();
            return true;
        }
        m_strLastError = holds.GetLastError();
        // A command that fails without an error text is taken to have found no row; only then does
        // notFound become the reason.
        m_bRowGone = m_strLastError.IsEmpty();
        if (m_bRowGone) m_strLastError = notFound;
    } catch (CDBException* e) {
        m_strLastError = VkDatabaseErrorText(e);
        // MFC exceptions caught by pointer are released with Delete, after their text has been
        // taken.
        e->Delete();
    }
    return false;
}

bool CVkUHoldList::Toggle(long lHoldID) {
    return Run([lHoldID](CHolds& holds) { return holds.ToggleActive(lHoldID); }, VkRowGoneText("hold"));
}

bool CVkUHoldList::Remove(long lHoldID) {
    return Run([lHoldID](CHolds& holds) { return holds.Delete(lHoldID); }, "No hold to delete.");
}
