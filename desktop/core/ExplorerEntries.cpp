/*
 * Builds the explorer's facility and playing area lists, and supplies captions for entries that
 * are not database rows. ReadExplorerRows is the common path for reads: a filler collects rows,
 * and the list receives either those rows or one Failure entry with the error text. Command
 * entries are added before the read, so they stay at the top and survive a failed one. Facilities
 * first reads the facilities, then asks PlayingAreas for the list of each.
 */
#include "desktop/core/ExplorerEntries.h"

#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "util/ProductCodes.h"
#include "dbcore/VkTable.h"

const char* ExplorerEntryCaption(ExplorerEntryKind kind) {
    namespace C = ExplorerCommand;
    using K = ExplorerEntryKind;
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a caption.
    switch (kind) {
    case K::Row: return "";
    case K::AddDivision: return C::AddDivision;
    case K::AddBracket: return C::AddBracket;
    case K::AddDayOfPlay: return C::AddDayOfPlay;
    case K::AddFacility: return C::AddFacility;
    case K::AddPlayingArea: return C::AddPlayingArea;
    case K::EditLeagues: return C::EditLeagues;
    case K::NewScore: return C::NewScore;
    case K::EditScore: return C::EditScore;
    case K::NewPlayoffScore: return C::NewPlayoffScore;
    case K::EditPlayoffScore: return C::EditPlayoffScore;
    case K::AddTerm: return C::AddTerm;
    case K::AddSport: return C::AddSport;
    case K::AddUser: return C::AddUser;
    case K::AddControl: return C::AddControl;
    case K::AddTemplate: return C::AddTemplate;
    case K::Failure: return C::Failure;
    }
    return "";
}

CListEntry CListEntry::Of(ExplorerEntryKind kind) {
    CListEntry entry;
    entry.kind = kind;
    entry.text = ExplorerEntryCaption(kind);
    return entry;
}

void ReadExplorerRows(CExplorerList& list,
                      const std::function<bool(std::vector<CListEntry>& rows, CString& error)>& read) {
    // The rows are gathered apart from the list, so those read before a failure are dropped with
    // this vector.
    std::vector<CListEntry> rows;
    CString error;
    bool ok = false;
    try {
        ok = read(rows, error);
    } catch (CDBException* e) {
        // The text has to be taken before Delete, which ends the exception object.
        error = VkDatabaseErrorText(e);
        e->Delete();
    }
    if (!ok) {
        // CExplorerList::Failed tests for a non-empty error, so a failure without a text gets this
        // one.
        list.error = error.IsEmpty() ? CString("The database could not be read.") : error;
        list.entries.push_back(CListEntry::Of(ExplorerEntryKind::Failure));
        return;
    }
    list.entries.insert(list.entries.end(), rows.begin(), rows.end());
}

namespace {
CListEntry Row(const CString& text, long id, const CString& addedBy) {
    // The values follow the member order of CListEntry; reordering its members breaks this line.
    return {ExplorerEntryKind::Row, text, {}, id, addedBy};
}
}  // namespace

CFacilityNodes CFacilityLists::Facilities(bool bAddFacility, bool bAddArea) {
    CFacilityNodes nodes;
    if (bAddFacility) nodes.list.entries.push_back(CListEntry::Of(ExplorerEntryKind::AddFacility));
    // The facilities become nodes with children instead of list entries, so the filler leaves its
    // rows argument empty and a successful read adds nothing to nodes.list.
    ReadExplorerRows(nodes.list, [&](std::vector<CListEntry>&, CString& error) {
        CFacilities table;
        const int n = table.ListFacilities("id, facility_name, pool, added_by");
        // A failed query gives a negative n, which skips the loop and is reported by
        // ExplorerRowsLoaded below.
        for (int i = 0; i < n; ++i) {
            const CFacility* f = table.GetAt(i);
            nodes.facilities.push_back({Row(f->GetFacilityName(), f->GetID(), f->GetAddedBy()), {}});
        }
        if (ExplorerRowsLoaded(n, table, error)) return true;
        nodes.facilities.clear();
        return false;
    });
    // Runs one query per facility, after the facility read has ended. A failure here marks only
    // that facility's own area list, and the other facilities still show theirs.
    for (CFacilityNode& node : nodes.facilities)
        node.areas = PlayingAreas(node.facility.id, node.facility.addedBy, bAddArea);
    return nodes;
}

CExplorerList CFacilityLists::PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy, bool bAddArea) {
    CExplorerList list;
    // Both conditions are needed: the add right alone does not offer the command under another
    // product's facility.
    if (strFacilityAddedBy == kQuorbellProductCode && bAddArea)
        list.entries.push_back(CListEntry::Of(ExplorerEntryKind::AddPlayingArea));
    ReadExplorerRows(list, [&](std::vector<CListEntry>& rows, CString& error) {
        CPlayingAreas table;
        const int n = table.GetPlayingAreasByFacilityID(lFacilityID, "id, playing_area_name, added_by", "");
        for (int i = 0; i < n; ++i) {
            const CPlayingArea* a = table.GetAt(i);
            rows.push_back(Row(a->GetPlayingAreaName(), a->GetID(), a->GetAddedBy()));
        }
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}
