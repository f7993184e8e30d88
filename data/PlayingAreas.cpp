/*
 * Reads, checks and deletes the playing areas of facilities through the generic table class.
 * Columns ties the stored column names to the row's members, and Validate and UniquenessErrors
 * supply the messages for a row that may not be stored. The two display-name queries join areas to
 * facilities and take their records straight from ForEachRecord, whereas the abbreviation look-up
 * goes through the table's loaded rows.
 */
#include "data/PlayingAreas.h"

#include "util/ProductCodes.h"

const CVkColumns<CPlayingArea>& CPlayingArea::Columns() {
    static const CVkColumns<CPlayingArea> columns = {
        {"id", &CPlayingArea::id},
        {"facility_id", &CPlayingArea::facility_id},
        VkUniqueName("playing_area_name", &CPlayingArea::playing_area_name),
        VkUniqueName("area_abbreviation", &CPlayingArea::area_abbreviation),
        {"allow_consecutive", &CPlayingArea::allow_consecutive},
        {"allow_multiple", &CPlayingArea::allow_multiple},
        {"approval", &CPlayingArea::approval},
        {"check_in", &CPlayingArea::check_in},
        {"alarm", &CPlayingArea::alarm},
        {"added_by", &CPlayingArea::added_by},
        {"sub_area", &CPlayingArea::sub_area},
        {"parent_id", &CPlayingArea::parent_id},
    };
    return columns;
}

CString CPlayingArea::Validate() const {
    CString errors;
    if (playing_area_name.IsEmpty()) errors += "Enter a playing area name.\r\n";
    if (area_abbreviation.IsEmpty()) errors += "Enter a playing area abbreviation.\r\n";
    // The parent is tested only for a sub-area; an unset parent_id is -1, so it fails here.
    if (sub_area && parent_id <= 0) errors += "Select a parent playing area.\r\n";
    return errors;
}

int CPlayingAreas::GetPlayingAreasByFacilityID(long lFacilityID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|facility_id|e| = %ld", lFacilityID),
                  strOrder.IsEmpty() ? CString("|s|playing_area_name|e|") : strOrder);
}

// The inner join yields no record for an area whose facility row is missing, so that area's name
// comes back empty too.
CString CPlayingAreas::GetPlayingAreaDisplayName(long lAreaID) {
    const CString sql = CString::Sprintf(
        "SELECT a.|s|playing_area_name|e|, f.|s|facility_name|e| FROM (|s|playing_areas|e| a INNER JOIN "
        "|s|facilities|e| f ON a.|s|facility_id|e| = f.|s|id|e|) WHERE a.|s|id|e| = %ld",
        lAreaID);
    CString name;
    // A failure after a record was read returns false, and the name already built is then dropped.
    if (!ForEachRecord(sql, [&](CDynamicRecordset& rs) {
            if (name.IsEmpty()) name.Format("%s :: %s", rs.GetField(1)->AsString(), rs.GetField(0)->AsString());
        }))
        name.Empty();
    return name;
}

bool CPlayingAreas::ListPlayingAreaDisplayNames(std::vector<DisplayName>& names) {
    names.clear();
    const CString sql =
        "SELECT a.|s|id|e|, f.|s|facility_name|e|, a.|s|playing_area_name|e|, a.|s|area_abbreviation|e| FROM "
        "(|s|playing_areas|e| a INNER JOIN "
        "|s|facilities|e| f ON a.|s|facility_id|e| = f.|s|id|e|) ORDER BY f.|s|facility_name|e|, "
        "a.|s|playing_area_name|e|";
    // Field numbers follow the SELECT list: 0 id, 1 facility, 2 area, 3 abbreviation. Changing
    // that list means changing these. After a failure, names may hold the entries read so far.
    return ForEachRecord(sql, [&](CDynamicRecordset& rs) {
        names.push_back({CString::Sprintf("%s :: %s", rs.GetField(1)->AsString(), rs.GetField(2)->AsString()),
                         rs.GetField(0)->AsLong(), rs.GetField(3)->AsString()});
    });
}

CString CPlayingAreas::GetAreaAbbreviation(long lAreaID) {
    if (GetPlayingAreaByID(lAreaID, "area_abbreviation", "") > 0) return GetAt(0)->GetAreaAbbreviation();
    return CString();
}

bool CPlayingAreas::DeletePlayingAreaAddedByQB(long lAreaID) {
    // VK_QB_CODE is joined to the neighbouring literals at compile time, so it has to be a string
    // literal macro, not a variable.
    if (Select("id", CString::Sprintf("|s|added_by|e| = '" VK_QB_CODE "' AND |s|id|e| = %ld", lAreaID), "") > 0)
        return Delete(lAreaID);
    m_strLastError = "Can not delete a playing area not added by Quorbell.";
    return false;
}

// Either match alone is a clash within one facility: a new "Court 1" / "C1" is refused beside
// "Court 1" / "X9" and also beside "Lane 4" / "C1". Another facility may use both again.
CString CPlayingAreas::UniquenessErrors(const CPlayingArea& row, bool bUpdate) {
    CString filter = CString::Sprintf(
        "(|s|playing_area_name|e| = %s OR |s|area_abbreviation|e| = %s) AND |s|facility_id|e| = %ld",
        Quote(row.playing_area_name), Quote(row.area_abbreviation), row.facility_id);
    // Without this an update that keeps its name would find its own stored row and be refused.
    if (bUpdate) filter += CString::Sprintf(" AND |s|id|e| <> %ld", row.id);
    return Exists(filter) ? "Playing area name and abbreviation must be unique.\r\n" : "";
}
