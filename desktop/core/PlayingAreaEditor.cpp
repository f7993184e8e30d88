/*
 * Backs the playing-area dialog: it reads a facility's areas, works out which may serve as parent,
 * and saves one area through VkSaveProductRow. Load takes a single list of areas and derives from
 * it both the edited row and the parents offered. It keeps the edited row in m_loaded, which Save
 * passes on as the baseline for detecting another user's changes. Both use the same descendant
 * walk, so what is offered and what is accepted follow one rule.
 */
#include "desktop/core/PlayingAreaEditor.h"

#include <cstring>
#include <map>

#include "desktop/core/ProductRowSave.h"
#include "dbcore/VkTable.h"

namespace {

// The pointers are borrowed from the table: they are good only while it lives and keeps its rows.
std::vector<const CPlayingArea*> Rows(const CPlayingAreas& table) {
    std::vector<const CPlayingArea*> rows;
    for (int i = 0; i < table.GetSize(); ++i) rows.push_back(table.GetAt(i));
    return rows;
}

}  // namespace

// Keep this list in step with the setters in Save. The two booking flags are absent because an
// edit does not write them.
bool CPlayingAreaEditor::DialogColumn(const char* pszColumn) {
    for (const char* column :
         {"facility_id", "playing_area_name", "area_abbreviation", "added_by", "sub_area", "parent_id"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return false;
}

CString CPlayingAreaEditor::ReadOnlyMessage(const CString& strAddedBy) {
    return CString::Sprintf("This playing area was added by %s and is read-only.", VkOtherProductName(strAddedBy));
}

std::set<long> CPlayingAreaEditor::AreaAndDescendants(long lAreaID, const std::vector<const CPlayingArea*>& areas) {
    std::multimap<long, long> children;  // parent id -> child id
    // A parent id counts only while the sub-area flag is set, so a leftover id on a top-level area
    // makes no link.
    for (const CPlayingArea* a : areas)
        if (a->GetSubArea() && a->GetParentID() > 0) children.emplace(a->GetParentID(), a->GetID());
    std::set<long> found;
    // An area not yet stored has nothing below it; the empty set then excludes no parent.
    if (lAreaID <= 0) return found;
    std::vector<long> todo{lAreaID};
    while (!todo.empty()) {
        const long id = todo.back();
        todo.pop_back();
        // An id already found is not expanded again, which ends a cycle. With 2 under 1, 3 under 2
        // and 1 under 3, a walk from 1 finds 1, 2, 3, meets 1 again and stops.
        if (!found.insert(id).second) continue;
        const auto range = children.equal_range(id);
        for (auto it = range.first; it != range.second; ++it) todo.push_back(it->second);
    }
    return found;
}

CPlayingAreaEditor::LoadResult CPlayingAreaEditor::Load(Values& values, std::vector<Parent>& parents,
                                                        CString& strMessage) {
    parents.clear();
    strMessage.Empty();
    try {
        CPlayingAreas table;
        const int n = table.GetPlayingAreasByFacilityID(m_lFacilityID, "", "");
        if (n < 0) {
            strMessage = table.GetLastError();
            return Failed;
        }
        const std::vector<const CPlayingArea*> areas = Rows(table);
        const CPlayingArea* edited = nullptr;
        // The search covers this facility's areas alone, so an id belonging to another facility
        // ends as NotFound.
        if (IsEdit())
            for (const CPlayingArea* a : areas)
                if (a->GetID() == m_lAreaID) edited = a;
        // Tested before the parents are filled, so a read-only result leaves that list empty.
        if (edited && edited->GetAddedBy() != kQuorbellProductCode) {
            strMessage = ReadOnlyMessage(edited->GetAddedBy());
            return ReadOnly;
        }
        const std::set<long> excluded = AreaAndDescendants(edited ? edited->GetID() : -1, areas);
        for (const CPlayingArea* a : areas)
            if (!excluded.count(a->GetID())) parents.push_back({a->GetID(), a->GetPlayingAreaName()});
        // Returned only after the parents are filled, since a new area needs them too. m_loaded is
        // not set on this path.
        if (!edited) return NotFound;
        m_loaded = *edited;
        values.name = edited->GetPlayingAreaName();
        values.abbreviation = edited->GetAreaAbbreviation();
        values.subArea = edited->GetSubArea();
        // A stored parent that is not among those offered, such as a deleted area, shows as no
        // choice.
        values.parentID = -1;
        if (values.subArea)
            for (const Parent& p : parents)
                if (p.id == edited->GetParentID()) values.parentID = p.id;
        return Loaded;
    } catch (CDBException* e) {
        // The text must be taken before Delete releases the exception.
        strMessage = VkDatabaseErrorText(e);
        e->Delete();
        return Failed;
    }
}

bool CPlayingAreaEditor::Save(const Values& values, long& lSavedID, CString& strError) {
    return VkSaveProductRow<CPlayingAreas, CPlayingArea>(
        IsEdit(), QBChangeOf::PlayingArea,
        [&](CPlayingAreas& table) { return table.GetPlayingAreaByID(m_lAreaID, "", ""); },
        &ReadOnlyMessage,
        [&](CPlayingArea& row) {
            // This step can run twice in one edit, first on a copy of the loaded row and then on
            // the row read in the transaction, so it must give the same result each time.
            row.SetFacilityID(m_lFacilityID);
            // A new area allows consecutive and multiple bookings; an edit
            // leaves both as stored, having no control for them.
            if (!IsEdit()) {
                row.SetAllowConsecutive(true);
                row.SetAllowMultiple(true);
            }
            row.SetPlayingAreaName(values.name);
            row.SetAreaAbbreviation(values.abbreviation);
            row.SetSubArea(values.subArea);
            // A clear "Sub-Area of:" stores no parent, whatever was chosen.
            row.SetParentID(values.subArea && values.parentID > 0 ? values.parentID : -1);
        },
        [&](CDatabase& db, const CPlayingArea& row, CString& error) {
            if (!row.GetSubArea() || row.GetParentID() <= 0) return true;  // the table's checks follow
            // The parent must be an area of this facility, and neither the
            // area itself nor one below it (read on the save's connection).
            CPlayingAreas areas(&db);
            // Only the columns that the walk and the id comparison read are selected; a test added
            // below that needs another column must name it here.
            if (areas.GetPlayingAreasByFacilityID(m_lFacilityID, "id, sub_area, parent_id", "") < 0) {
                error = areas.GetLastError();
                return false;
            }
            const std::vector<const CPlayingArea*> rows = Rows(areas);
            bool known = false;
            // An area deleted since the dialog opened is no longer in the rows, and so is refused
            // as unknown.
            for (const CPlayingArea* a : rows) known = known || a->GetID() == row.GetParentID();
            CString lines;
            if (!known)
                lines = "Select a parent playing area.\r\n";
            else if (row.GetID() > 0 && AreaAndDescendants(row.GetID(), rows).count(row.GetParentID()))
                lines = CString(kOwnParentError) + "\r\n";
            if (lines.IsEmpty()) return true;
            // The row's own validation text goes first, so one refusal lists the other faulty
            // values along with the parent.
            error = row.Validate() + lines;
            return false;
        },
        m_loaded, &DialogColumn, lSavedID, strError, &m_bErrorFromDatabase,
        values.keepStored, &m_bErrorStale);
}
