/*
 * Turns a user's rights into the explorer's node tree and reads the nodes' lists from the
 * database. The outlook groups are derived from the same node list, so the bar and the tree follow
 * the same rights. A filler that queries here hands ReadExplorerRows a callback, which reads a
 * table, builds the rows and returns what ExplorerRowsLoaded makes of the count. Term nodes carry
 * their sports with them, while facilities and playing areas are left to CFacilityLists.
 */
#include "server/core/shell/ServerExplorerModel.h"

#include "part/data/DataTemplates.h"
#include "data/DesktopUsers.h"
#include "data/QBExcelControls.h"
#include "data/Terms.h"

namespace {

namespace N = ServerNode;
using K = ExplorerEntryKind;
using Entries = std::vector<CListEntry>;

// The text is the row's first column and the vector holds the rest, so a filler supplies one
// column fewer than its layout in ListLayouts declares: two for the three of "Print Controls".
CListEntry Row(const CString& text, std::vector<CString> columns, long id) {
    return {K::Row, text, std::move(columns), id, CString()};
}

}  // namespace

std::vector<CListLayout> CServerExplorerModel::ListLayouts() {
    return {
        {ServerLayout::Main, {{"Select One", 150}}},
        {ServerLayout::Users, {{"User ID", 150}, {"Name", 150}}},
        {ServerLayout::Controls, {{"Control Name", 200}, {"Type", 90}, {"File", 200}}},
        {ServerLayout::Templates, {{"Template", 200}, {"Type", 200}, {"Last Run", 200}}},
    };
}

// A child is added only inside the branch that adds its parent, so a child's right counts only
// together with the parent's: with the security right but without web settings, neither node is
// built. Keep a top-level node's children directly behind it, because OutlookGroups relies on that
// order.
std::vector<CServerNodeDef> CServerExplorerModel::Nodes(const CQBDesktopUserOption& r) {
    std::vector<CServerNodeDef> nodes;
    auto list = [&](const char* text, const char* parent, const char* layout = ServerLayout::Main) {
        nodes.push_back({text, parent, layout, false, ""});
    };
    auto pane = [&](const char* text, const char* parent, const char* preview = "") {
        nodes.push_back({text, parent, "", true, preview});
    };
    list(N::Root, "");
    list(N::Users, N::Root);
    list(N::UserList, N::Users, ServerLayout::Users);
    if (r.GetWebSettings()) {
        list(N::WebSettings, N::Root);
        if (r.GetSecurity()) pane(N::Security, N::WebSettings);
        if (r.GetColorScheme()) pane(N::ColorScheme, N::WebSettings, "preview.html");
        if (r.GetFramesSetup()) pane(N::FrameSetup, N::WebSettings, "leagues.html");
    }
    if (r.GetDatabase()) {
        list(N::Databases, N::Root);
        list(N::Templates, N::Databases, ServerLayout::Templates);
    }
    list(N::Printing, N::Root);
    list(N::Controls, N::Printing, ServerLayout::Controls);
    pane(N::CaptainList, N::Printing);
    pane(N::GameSummary, N::Printing);
    if (r.GetMaintenance()) {
        list(N::Maintenance, N::Root);
        list(N::Terms, N::Maintenance);
        list(N::Facilities, N::Maintenance);
        if (r.GetOptions()) pane(N::Options, N::Maintenance);
        pane(N::Categories, N::Maintenance);
    }
    return nodes;
}

// One pass is enough because a group's items directly follow its caption in Nodes, so only the
// last group is compared. "Databases" opens a group and "Templates", coming next, joins it; the
// root has an empty parent and matches neither test.
std::vector<CServerOutlookGroup> CServerExplorerModel::OutlookGroups(const CQBDesktopUserOption& rights) {
    std::vector<CServerOutlookGroup> groups;
    for (const CServerNodeDef& def : Nodes(rights)) {
        if (def.parent == N::Root) groups.push_back({def.text, {}});
        else if (!def.parent.IsEmpty() && !groups.empty() && groups.back().caption == def.parent)
            groups.back().items.push_back(def.text);
    }
    return groups;
}

CTermNodes CServerExplorerModel::Terms(const CQBDesktopUserOption& rights) {
    CTermNodes nodes;
    // The terms go to nodes.terms and not into the list's entries, so the callback ignores its
    // rows argument and has to clear the terms itself when the read fails.
    ReadExplorerRows(nodes.list, [&](Entries&, CString& error) {
        CTerms table;
        const int n = table.GetTermsByName("id, term_name");
        for (int i = 0; i < n; ++i) nodes.terms.push_back({Row(table.GetAt(i)->GetTermName(), {}, table.GetAt(i)->GetID()), {}});
        if (ExplorerRowsLoaded(n, table, error)) return true;
        nodes.terms.clear();
        return false;
    });
    // The add entry follows the term nodes.
    if (rights.GetAddTerm()) nodes.list.entries.push_back(CListEntry::Of(K::AddTerm));
    // Runs once the term read is over, with one query per term; a failed sports read therefore
    // shows in that term's own list and leaves the other terms alone.
    for (CTermNode& node : nodes.terms) node.sports = Sports(node.term.id, rights);
    return nodes;
}

CExplorerList CServerExplorerModel::Sports(long lTermID, const CQBDesktopUserOption& rights) {
    CExplorerList list;
    // Added before the read, so the entry stands first and is there even when the read fails.
    if (rights.GetAddSport()) list.entries.push_back(CListEntry::Of(K::AddSport));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBSports table;
        const int n = table.GetQBSportsByTermID(lTermID, "id, sport_name", "");
        for (int i = 0; i < n; ++i) rows.push_back(Row(table.GetAt(i)->GetSportName(), {}, table.GetAt(i)->GetID()));
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}

CFacilityNodes CServerExplorerModel::Facilities(const CQBDesktopUserOption& rights) {
    return CFacilityLists::Facilities(rights.GetAddFacility(), rights.GetAddArea());
}

CExplorerList CServerExplorerModel::PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                                 const CQBDesktopUserOption& rights) {
    return CFacilityLists::PlayingAreas(lFacilityID, strFacilityAddedBy, rights.GetAddArea());
}

CExplorerList CServerExplorerModel::Users(const CQBDesktopUserOption& rights) {
    CExplorerList list;
    if (rights.GetAddUser()) list.entries.push_back(CListEntry::Of(K::AddUser));
    // Works in two steps: the ids of the rights rows are collected first, then each user is looked
    // up by id. This keeps the order of the rights rows, at the cost of one query per user.
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBDesktopUserOptions options;
        const int n = options.Select("desktop_user_id", "", "");
        if (!ExplorerRowsLoaded(n, options, error)) return false;
        std::vector<long> ids;
        for (int i = 0; i < n; ++i) ids.push_back(options.GetAt(i)->GetDesktopUserID());
        CDesktopUsers users;
        for (long id : ids) {
            const int found = users.GetDesktopUserByID(id, "id, last_name, first_name, user_name", "");
            // One failed lookup fails the whole list, unlike a user that is merely not found,
            // which is skipped below.
            if (!ExplorerRowsLoaded(found, users, error)) return false;
            // A rights row without its user is not listed.
            if (found == 0) continue;
            const CDesktopUser* u = users.GetAt(0);
            rows.push_back(Row(u->GetUserName(), {CString::Sprintf("%s, %s", u->GetLastName(), u->GetFirstName())},
                               u->GetID()));
        }
        return true;
    });
    return list;
}

CExplorerList CServerExplorerModel::Controls() {
    CExplorerList list;
    // No right is checked, since every administrator may use the spreadsheet controls.
    list.entries.push_back(CListEntry::Of(K::AddControl));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBExcelControls table;
        const int n = table.ListQBExcelControls("id, control_name, control_type, file_name");
        for (int i = 0; i < n; ++i) {
            const CQBExcelControl* c = table.GetAt(i);
            // Control type 0 shows as "Game Sheet" and any other value as "Score Card".
            rows.push_back(Row(c->GetControlName(),
                               {c->GetControlType() != 0 ? "Score Card" : "Game Sheet", c->GetFileName()}, c->GetID()));
        }
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}

CExplorerList CServerExplorerModel::Templates() {
    CExplorerList list;
    // Needs no check of its own: Nodes builds the "Templates" node only with the database right.
    list.entries.push_back(CListEntry::Of(K::AddTemplate));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CDataTemplates table;
        const int n = table.ListQBTemplatesByName("id, data_template_name, data_template_type, last_run, export");
        for (int i = 0; i < n; ++i) {
            const CDataTemplate* t = table.GetAt(i);
            // The export flag picks the suffix, so a type "Member" without it reads "Member
            // Import". The last run shows on a 12-hour clock, 14:05 as "02:05 PM".
            rows.push_back(Row(t->GetDataTemplateName(),
                               {t->GetDataTemplateType() + (t->GetExport() ? " Export" : " Import"),
                                t->GetLastRun().Format("%m/%d/%Y %I:%M %p")},
                               t->GetID()));
        }
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}
