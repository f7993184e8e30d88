// What the administration program's explorer holds, apart from the widgets:
// the nodes a user's rights build, the outlook bar's groups, the list
// layouts, and the fillers that read each node's list from the database.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "desktop/core/ExplorerEntries.h"
#include "data/QBDesktopUserOptions.h"

// Node texts (each fixed node's key is its text).
namespace ServerNode {
inline constexpr const char* Root = "Quorbell";
inline constexpr const char* Users = "Users";
inline constexpr const char* UserList = "User List";
inline constexpr const char* WebSettings = "Web Settings";
inline constexpr const char* Security = "Security";
inline constexpr const char* ColorScheme = "Color Scheme";
inline constexpr const char* FrameSetup = "Frame Setup";
inline constexpr const char* Databases = "Databases";
inline constexpr const char* Templates = "Templates";
inline constexpr const char* Printing = "Printing";
inline constexpr const char* Controls = "Controls";
inline constexpr const char* CaptainList = "Captain List(s)";
inline constexpr const char* GameSummary = "Game Summary";
inline constexpr const char* Maintenance = "Maintenance";
inline constexpr const char* Terms = "Terms";
inline constexpr const char* Facilities = "Facilities";
inline constexpr const char* Options = "Options";
inline constexpr const char* Categories = "Categories";
}  // namespace ServerNode

// List layout names.
namespace ServerLayout {
inline constexpr const char* Main = "Main";
inline constexpr const char* Users = "Users";
inline constexpr const char* Controls = "Print Controls";
inline constexpr const char* Templates = "Database Templates";
}  // namespace ServerLayout

struct CServerNodeDef {
    CString text;
    CString parent;  // "" for the root
    CString layout;  // "" for a node that shows a pane only
    // The node shows a pane (made by the window), and beside it the page of
    // this name in the previews folder when previewFile is not empty.
    bool pane = false;
    CString previewFile;
};

struct CServerOutlookGroup {
    CString caption;
    std::vector<CString> items;  // each the text (and key) of its node
};

// A term (its entry: name and id) and its sports.
struct CTermNode {
    CListEntry term;
    CExplorerList sports;
};

// What the "Terms" node shows: its own list (the add entry) and one child
// node per term.
struct CTermNodes {
    CExplorerList list;
    std::vector<CTermNode> terms;
};

class CServerExplorerModel {
public:
    static std::vector<CListLayout> ListLayouts();
    // The nodes the rights build, parents before children, in tree order.
    static std::vector<CServerNodeDef> Nodes(const CQBDesktopUserOption& rights);
    // One group per top-level node built, with one item per child built.
    static std::vector<CServerOutlookGroup> OutlookGroups(const CQBDesktopUserOption& rights);

    // ---- fillers: the entries of a list in the order shown, the add entry
    // first. A read that fails leaves the add entry and a Failure entry.
    // Every term, by name, with its sports.
    static CTermNodes Terms(const CQBDesktopUserOption& rights);
    static CExplorerList Sports(long lTermID, const CQBDesktopUserOption& rights);
    // Every facility (of every product), by name, with its playing areas.
    static CFacilityNodes Facilities(const CQBDesktopUserOption& rights);
    static CExplorerList PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                      const CQBDesktopUserOption& rights);
    // The users that have a rights row, in the order of the rights rows:
    // user name; "last, first"; the user's id.
    static CExplorerList Users(const CQBDesktopUserOption& rights);
    // The spreadsheet controls by name: name; type; file; id.
    static CExplorerList Controls();
    // This product's data templates by name: name; type with " Import" or
    // " Export"; last run; id.
    static CExplorerList Templates();
};
