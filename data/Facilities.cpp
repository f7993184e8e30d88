/*
 * Supplies the facilities table with its column list, its row check and the SQL conditions of its
 * own. Validate looks at one row alone and gathers a line for each missing field, while
 * UniquenessErrors asks the database about the other rows.
 */
#include "data/Facilities.h"

#include "util/ProductCodes.h"

const CVkColumns<CFacility>& CFacility::Columns() {
    static const CVkColumns<CFacility> columns = {
        {"id", &CFacility::id},
        VkUniqueName("facility_name", &CFacility::facility_name),
        VkUniqueName("facility_abbreviation", &CFacility::facility_abbreviation),
        {"pool", &CFacility::pool},
        {"number_of_lanes", &CFacility::number_of_lanes},
        {"default_length", &CFacility::default_length},
        {"default_unit", &CFacility::default_unit},
        {"supervisor_name", &CFacility::supervisor_name},
        {"supervisor_email", &CFacility::supervisor_email},
        {"supervisor_phone", &CFacility::supervisor_phone},
        {"address_1", &CFacility::address_1},
        {"address_2", &CFacility::address_2},
        {"city", &CFacility::city},
        {"state", &CFacility::state},
        {"zip", &CFacility::zip},
        {"time_frame_range", &CFacility::time_frame_range},
        {"added_by", &CFacility::added_by},
    };
    return columns;
}

CString CFacility::Validate() const {
    CString errors;
    if (facility_name.IsEmpty()) errors += "Enter a facility name.\r\n";
    if (facility_abbreviation.IsEmpty()) errors += "Enter a facility abbreviation.\r\n";
    return errors;
}

int CFacilities::ListFacilities(CString strColumns) { return Select(strColumns, "", "|s|facility_name|e|"); }

// A clash on either column is enough: a fresh name with an abbreviation already in use gets the
// same line as a facility with both taken.
CString CFacilities::UniquenessErrors(const CFacility& row, bool bUpdate) {
    CString filter = CString::Sprintf("|s|facility_name|e| = %s OR |s|facility_abbreviation|e| = %s",
                                      Quote(row.facility_name), Quote(row.facility_abbreviation));
    // On an update the row's own id is left out, or facility 7 saved under its unchanged name
    // would clash with itself. The parentheses matter because AND binds tighter than OR.
    if (bUpdate) filter = CString::Sprintf("(%s) AND |s|id|e| <> %ld", filter, row.id);
    return Exists(filter) ? "Facility name and abbreviation must be unique.\r\n" : "";
}

bool CFacilities::DeleteFacilityAddedByQB(long lID) {
    // VK_QB_CODE has to be a string literal, as it is joined to the format when compiled.
    if (Select("id", CString::Sprintf("|s|added_by|e| = '" VK_QB_CODE "' AND |s|id|e| = %ld", lID), "") > 0)
        return Delete(lID);
    m_strLastError = "Can not delete a facility not added by Quorbell.";
    return false;
}

bool CFacilities::DeleteDependents(long lID) {
    return Execute(CString::Sprintf("DELETE FROM |s|playing_areas|e| WHERE |s|facility_id|e| = %ld", lID));
}
