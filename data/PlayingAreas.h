// Playing areas: the courts, fields and lanes of a facility. Shared with the
// sibling products; added_by records which product created a row. An area
// marked as a sub-area names its parent area of the same facility.
#pragma once

#include <vector>

#include "dbcore/VkTable.h"

class CPlayingArea : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, facility_id, FacilityID, -1)
    VK_COLUMN(CString, playing_area_name, PlayingAreaName, "")
    VK_COLUMN(CString, area_abbreviation, AreaAbbreviation, "")
    VK_COLUMN(bool, allow_consecutive, AllowConsecutive, false)
    VK_COLUMN(bool, allow_multiple, AllowMultiple, false)
    VK_COLUMN(bool, approval, Approval, false)
    VK_COLUMN(bool, check_in, CheckIn, false)
    VK_COLUMN(bool, alarm, Alarm, false)
    VK_COLUMN(CString, added_by, AddedBy, "")
    VK_COLUMN(bool, sub_area, SubArea, false)
    VK_COLUMN(long, parent_id, ParentID, -1)
public:
    CString Validate() const;
    static const CVkColumns<CPlayingArea>& Columns();
};

class CPlayingAreas : public CVkTable<CPlayingArea> {
public:
    explicit CPlayingAreas(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetPlayingAreaByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // An empty order means by name.
    int GetPlayingAreasByFacilityID(long lFacilityID, CString strColumns, CString strOrder);

    // "<facility> :: <area>"; empty when the area does not exist. Leaves the
    // loaded rows alone.
    CString GetPlayingAreaDisplayName(long lAreaID);
    // One entry per area of every facility: "<facility> :: <area>" and the
    // area's id, by facility name, then area name.
    struct DisplayName {
        CString text;
        long id = -1;
        CString abbreviation;
    };
    // False on a database error (its text is the last error).
    bool ListPlayingAreaDisplayNames(std::vector<DisplayName>& names);
    // The area's abbreviation, empty when not found. Replaces the loaded rows.
    CString GetAreaAbbreviation(long lAreaID);
    // Deletes the area only when this product added it.
    bool DeletePlayingAreaAddedByQB(long lAreaID);

protected:
    const char* TableName() const override { return "playing_areas"; }
    const char* Noun() const override { return "playing areas"; }
    CString UniquenessErrors(const CPlayingArea& row, bool bUpdate) override;
};
