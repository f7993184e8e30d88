// What the explorer of the main window holds, apart from the widgets: the
// fixed nodes a user's rights build, the list layouts, the outlook bar's
// groups, and the fillers that read each node's list from the database for
// the current sport.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "desktop/core/ExplorerEntries.h"
#include "client/core/participants/ParticipantSearch.h"
#include "util/ProductCodes.h"
#include "data/QBDesktopUserOptions.h"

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

    // ---- fillers: the entries of a list in the order shown. Each reads
    // the sport given. A read that fails leaves the command entry and a
    // Failure entry in the list, with the database's text as its error.
    static CExplorerList DaysOfPlay(long lSportID, const CQBDesktopUserOption& rights);
    static CExplorerList Leagues(long lSportID, const CQBDesktopUserOption& rights);
    static CExplorerList Divisions(long lSportID, const CQBDesktopUserOption& rights);
    static CExplorerList Teams(long lSportID);
    static CExplorerList Brackets(long lSportID, const CQBDesktopUserOption& rights);
    // Every facility (of every product) with its playing areas.
    static CFacilityNodes Facilities(const CQBDesktopUserOption& rights);
    // The playing areas of one facility; the add entry only for a facility
    // this product added.
    static CExplorerList PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                      const CQBDesktopUserOption& rights);
    // The participants a search selects (name, gender, eligible, phone,
    // email, last four of the member id; the id); no field given: everyone.
    static CExplorerList Participants(const CParticipantSearchFields& fields);
};
