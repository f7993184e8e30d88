#include "FacilityEditor.h"

#include "ClientTransaction.h"
#include "ExplorerModel.h"
#include "Facilities.h"
#include "VkTable.h"

namespace {
const char* const kLoadColumns = "facility_name, facility_abbreviation, pool, number_of_lanes, added_by";
}

CString CFacilityEditor::ReadOnlyMessage(const CString& strAddedBy) {
    return CString::Sprintf("This facility was added by %s and is read-only.",
                            strAddedBy == "L" ? "Lindqor" : "Tessamar");
}

CFacilityEditor::LoadResult CFacilityEditor::Load(Values& values, CString& strMessage) const {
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
        if (f->GetAddedBy() != kQuorbellProductCode) {
            strMessage = ReadOnlyMessage(f->GetAddedBy());
            return ReadOnly;
        }
        values.name = f->GetFacilityName();
        values.abbreviation = f->GetFacilityAbbreviation();
        values.pool = f->GetPool();
        values.lanes = f->GetNumberOfLanes();
        return Loaded;
    } catch (CDBException* e) {
        strMessage = VkDatabaseErrorText(e);
        e->Delete();
        return Failed;
    }
}

bool CFacilityEditor::Save(const Values& values, long& lSavedID, CString& strError) const {
    strError.Empty();
    long saved = -1;
    // The read and the write in one transaction: the row checked is the
    // row written.
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        CFacilities table(&db);
        CFacility row;
        if (IsEdit()) {
            const int n = table.GetFacilityByID(m_lID, "", "");
            if (n < 0) {
                strError = table.GetLastError();
                return false;
            }
            if (n > 0) {
                row = *table.GetAt(0);
                if (row.GetAddedBy() != kQuorbellProductCode) {
                    strError = ReadOnlyMessage(row.GetAddedBy());
                    return false;
                }
            }
        }
        row.SetAddedBy(kQuorbellProductCode);
        row.SetFacilityName(values.name);
        row.SetFacilityAbbreviation(values.abbreviation);
        row.SetPool(values.pool);
        row.SetNumberOfLanes(values.lanes);
        if (IsEdit()) {
            if (!table.Update(&row)) {
                strError = table.GetLastError();
                return false;
            }
            saved = row.GetID();
        } else {
            saved = table.Add(&row);
            if (saved <= 0) {
                strError = table.GetLastError();
                return false;
            }
        }
        return true;
    });
    if (ok) lSavedID = saved;
    return ok;
}
