/*
 * Loads one facility for editing and writes it back, or adds a new one. Load refuses a row that
 * another product added, and otherwise fills the dialog's values and keeps a copy of the row in
 * m_loaded. Save passes that copy, the column test and the read-only message to VkSaveProductRow,
 * which reports through the two error flags. When editing, call Load before Save so that there is
 * a copy to compare with.
 */
#include "desktop/core/FacilityEditor.h"

#include <cstring>

#include "desktop/core/ProductRowSave.h"
#include "dbcore/VkTable.h"

namespace {
// The dialog's columns, and added_by for the read-only test.
const char* const kDialogColumns[] = {"facility_name", "facility_abbreviation", "pool", "number_of_lanes",
                                      "added_by"};
// Has to name every column of kDialogColumns, since the row loaded with it is the one Save hands
// over for comparison.
const char* const kLoadColumns = "id, facility_name, facility_abbreviation, pool, number_of_lanes, added_by";
}  // namespace

// The match is exact and case-sensitive: "pool" gives true, "id" gives false.
bool CFacilityEditor::DialogColumn(const char* pszColumn) {
    for (const char* column : kDialogColumns)
        if (std::strcmp(column, pszColumn) == 0) return true;
    return false;
}

CString CFacilityEditor::ReadOnlyMessage(const CString& strAddedBy) {
    return CString::Sprintf("This facility was added by %s and is read-only.", VkOtherProductName(strAddedBy));
}

CFacilityEditor::LoadResult CFacilityEditor::Load(Values& values, CString& strMessage) {
    // NotFound therefore returns with an empty message, and the caller has to supply its own
    // wording.
    strMessage.Empty();
    if (!IsEdit() || m_lID <= 0) return NotFound;
    try {
        CFacilities table;
        const int n = table.GetFacilityByID(m_lID, kLoadColumns, "");
        if (n < 0) {
            strMessage = table.GetLastError();
            return Failed;
        }
        if (n == 0) return NotFound;
        const CFacility* f = table.GetAt(0);
        // Tested before any value is copied, so a ReadOnly result leaves the caller's values
        // untouched.
        if (f->GetAddedBy() != kQuorbellProductCode) {
            strMessage = ReadOnlyMessage(f->GetAddedBy());
            return ReadOnly;
        }
        values.name = f->GetFacilityName();
        values.abbreviation = f->GetFacilityAbbreviation();
        values.pool = f->GetPool();
        values.lanes = f->GetNumberOfLanes();
        // A copy, because the table and its rows end with this block.
        m_loaded = *f;
        return Loaded;
    } catch (CDBException* e) {
        strMessage = VkDatabaseErrorText(e);
        e->Delete();
        return Failed;
    }
}

bool CFacilityEditor::Save(const Values& values, long& lSavedID, CString& strError) {
    return VkSaveProductRow<CFacilities, CFacility>(
        IsEdit(), QBChangeOf::Facility, [&](CFacilities& table) { return table.GetFacilityByID(m_lID, "", ""); },
        &ReadOnlyMessage,
        [&](CFacility& row) {
            // Only a new row takes the supervisor; an edit leaves the stored name and address
            // alone.
            if (!IsEdit()) {
                row.SetSupervisorName(m_strSupervisorName);
                row.SetSupervisorEmail(m_strSupervisorEmail);
            }
            row.SetFacilityName(values.name);
            row.SetFacilityAbbreviation(values.abbreviation);
            row.SetPool(values.pool);
            row.SetNumberOfLanes(values.lanes);
        },
        {}, m_loaded, &DialogColumn, lSavedID, strError, &m_bErrorFromDatabase,
        values.keepStored, &m_bErrorStale);
}
