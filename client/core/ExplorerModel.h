// What the explorer of the main window holds, apart from the widgets: the
// fixed nodes a user's rights build, the list layouts, the outlook bar's
// groups, and the fillers that read each node's list from the database for
// the current sport.
#pragma once

#include <vector>

#include "CString.h"
#include "ParticipantSearch.h"
#include "QBDesktopUserOptions.h"

// Node texts (each fixed node's key is its text).
namespace ExplorerNode {
inline constexpr const char* Root = "Quorbell";
inline constexpr const char* LeaguePlay = "League Play";
inline constexpr const char* Divisions = "Divisions";
inline constexpr const char* LeagueScores = "League Scores";
inline constexpr const char* BracketPlay = "Bracket Play";
inline constexpr const char* Brackets = "Brackets";
inline constexpr const char* BracketScores = "Bracket Scores";
inline constexpr const char* PrintUtilities = "Print Utilities";
inline constexpr const char* PrintDivisions = "Print Division(s)";
inline constexpr const char* PrintBrackets = "Print Bracket(s)";
inline constexpr const char* PrintSchedules = "Print Schedule(s)";
inline constexpr const char* PrintGamesheets = "Print Gamesheet(s)";
inline constexpr const char* PrintScorecards = "Print Scorecard(s)";
inline constexpr const char* GameOfTheDay = "Game of the Day";
inline constexpr const char* PrintRosters = "Print Roster(s)";
inline constexpr const char* PrintRankings = "Print Rankings";
inline constexpr const char* PrintStatistics = "Print Statistic(s)";
inline constexpr const char* Participants = "Participants";
inline constexpr const char* Search = "Search";
inline constexpr const char* Teams = "Teams";
inline constexpr const char* Maintenance = "Maintenance";
inline constexpr const char* Leagues = "Leagues";
inline constexpr const char* DaysOfPlay = "Days of Play";
inline constexpr const char* Facilities = "Facilities";
inline constexpr const char* Web = "Web";
inline constexpr const char* ColorScheme = "Color Scheme";
inline constexpr const char* CurrentPages = "Current Pages";
}  // namespace ExplorerNode

// Command entries, recognised by their exact texts.
namespace ExplorerCommand {
inline constexpr const char* AddDivision = " <Add Division>";
inline constexpr const char* AddBracket = " <Add Bracket>";
inline constexpr const char* AddDayOfPlay = "<Add Day of Play>";
inline constexpr const char* AddFacility = "<Add Facility>";
inline constexpr const char* AddPlayingArea = "<Add Playing Area>";
inline constexpr const char* EditLeagues = "<Edit Leagues>";
inline constexpr const char* NewScore = "<New Score>";
inline constexpr const char* EditScore = "<Edit Score>";
inline constexpr const char* NewPlayoffScore = "<New Playoff Score>";
inline constexpr const char* EditPlayoffScore = "<Edit Playoff Score>";
}  // namespace ExplorerCommand

// This product's code in added_by columns.
inline constexpr const char* kQuorbellProductCode = "Q";

struct CListColumn {
    CString caption;
    int width = 0;
};

struct CListLayout {
    CString name;
    // The last column holds the entry's id and is hidden.
    std::vector<CListColumn> columns;
};

// One entry of a list: its text and the texts of the further columns.
// addedBy is the product that added the row ("" for command entries and
// rows that have no such column).
struct CListEntry {
    CString text;
    std::vector<CString> subItems;
    CString addedBy;
    // Column n (1 and up), "" when the entry has none.
    CString SubItem(int n) const {
        return n >= 1 && n <= static_cast<int>(subItems.size()) ? subItems[static_cast<size_t>(n - 1)] : CString();
    }
    bool operator==(const CListEntry& o) const { return text == o.text && subItems == o.subItems; }
};

// What a node shows beside the tree.
enum class ExplorerContent { List, Pane, Page };

struct CExplorerNodeDef {
    CString text;
    CString parent;  // "" for the root
    CString layout;  // "" for a node without a list
    ExplorerContent content = ExplorerContent::List;
    // Command entries the node always holds (score nodes).
    std::vector<CListEntry> fixedEntries;
};

struct COutlookItem {
    CString caption;
    CString node;  // "" for an item bound to no node
};

struct COutlookGroup {
    CString caption;
    int style = 0;
    std::vector<COutlookItem> items;
};

// A facility and the entries of its list.
struct CFacilityNode {
    long id = -1;
    CString name;
    CString addedBy;
    std::vector<CListEntry> areas;
};

class CExplorerModel {
public:
    // The list layouts, in the order they are created.
    static std::vector<CListLayout> ListLayouts();
    // The fixed nodes the rights build, parents before children, in the
    // order they are built.
    static std::vector<CExplorerNodeDef> Nodes(const CQBDesktopUserOption& rights);
    // The outlook bar's groups for these rights. An item names a node the
    // rights may not have built: such an item is bound to no node.
    static std::vector<COutlookGroup> OutlookGroups(const CQBDesktopUserOption& rights);

    // ---- fillers: the entries of a list in the order shown; a query that
    // fails leaves the command entry alone. Each reads the sport given.
    static std::vector<CListEntry> DaysOfPlay(long lSportID, const CQBDesktopUserOption& rights);
    static std::vector<CListEntry> Leagues(long lSportID, const CQBDesktopUserOption& rights);
    static std::vector<CListEntry> Divisions(long lSportID, const CQBDesktopUserOption& rights);
    static std::vector<CListEntry> Teams(long lSportID);
    static std::vector<CListEntry> Brackets(long lSportID, const CQBDesktopUserOption& rights);
    // The entries of the "Facilities" list itself (the command entry).
    static std::vector<CListEntry> FacilitiesList(const CQBDesktopUserOption& rights);
    // Every facility (of every product) with its playing areas.
    static std::vector<CFacilityNode> Facilities(const CQBDesktopUserOption& rights);
    // The playing areas of one facility; the add entry only for a facility
    // this product added.
    static std::vector<CListEntry> PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                                    const CQBDesktopUserOption& rights);
    // The participants a search selects (name, gender, eligible, phone,
    // email, last four of the member id, id); no field given: everyone.
    static std::vector<CListEntry> Participants(const CParticipantSearchFields& fields);
};
