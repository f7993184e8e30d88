// Facilities: the sites where games are played. Shared with the sibling
// products; added_by records which product created a row.
#pragma once

#include "dbcore/VkTable.h"

class CFacility : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, facility_name, FacilityName, "")
    VK_COLUMN(CString, facility_abbreviation, FacilityAbbreviation, "")
    VK_COLUMN(bool, pool, Pool, false)
    VK_COLUMN(int, number_of_lanes, NumberOfLanes, 0)
    VK_COLUMN(int, default_length, DefaultLength, 0)
    VK_COLUMN(int, default_unit, DefaultUnit, 0)
    VK_COLUMN(CString, supervisor_name, SupervisorName, "")
    VK_COLUMN(CString, supervisor_email, SupervisorEmail, "")
    VK_COLUMN(CString, supervisor_phone, SupervisorPhone, "")
    VK_COLUMN(CString, address_1, Address1, "")
    VK_COLUMN(CString, address_2, Address2, "")
    VK_COLUMN(CString, city, City, "")
    VK_COLUMN(CString, state, State, "")
    VK_COLUMN(CString, zip, Zip, "")
    VK_COLUMN(int, time_frame_range, TimeFrameRange, -1)
    VK_COLUMN(CString, added_by, AddedBy, "")
public:
    CString Validate() const;
    static const CVkColumns<CFacility>& Columns();
};

class CFacilities : public CVkTable<CFacility> {
public:
    explicit CFacilities(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetFacilityByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // Every facility, by name.
    int ListFacilities(CString strColumns);
    // Deletes the facility with its playing areas only when this product
    // added it.
    bool DeleteFacilityAddedByQB(long lID);

protected:
    const char* TableName() const override { return "facilities"; }
    const char* Noun() const override { return "facility"; }
    CString UniquenessErrors(const CFacility& row, bool bUpdate) override;
    bool DeleteDependents(long lID) override;
};
