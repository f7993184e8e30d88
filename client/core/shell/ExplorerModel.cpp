/*
 * Turns a user's rights, a sport and search fields into what the explorer shows: node definitions,
 * outlook bar groups and list rows. Nodes and OutlookGroups query no table; they test rights and
 * push what those allow. The list fillers written out here share one shape: ReadExplorerRows runs
 * a lambda that queries the tables and pushes rows, and ExplorerRowsLoaded turns each query's
 * count into success or an error text. Where a right allows a command entry, it is pushed outside
 * that lambda, so it does not depend on the read. Facility lists are handed on to CFacilityLists,
 * and nothing is kept between calls.
 */
#include "client/core/shell/ExplorerModel.h"

#include "client/core/participants/ParticipantEditor.h"
#include "data/Participants.h"
#include "data/QBBrackets.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"

namespace {

using K = ExplorerEntryKind;
using Entries = std::vector<CListEntry>;

CListEntry Command(K kind) { return CListEntry::Of(kind); }

// Builds a data row. The text is the first cell and columns holds the cells after it, so a list
// with three columns needs two entries there. An id of -1 marks a row that leads to no single
// record.
CListEntry Row(const CString& text, std::vector<CString> columns, long id, const CString& addedBy = CString()) {
    return {K::Row, text, std::move(columns), id, addedBy};
}

}  // namespace

// The first string of each layout is the key that Nodes gives as a node's layout, so a rename must
// be made in both places. Column order is bound to the fillers as well: in "Divisions" the first
// column takes the row's text, and "League" and "Scheduled" take its two columns in that order.
std::vector<CListLayout> CExplorerModel::ListLayouts() {
    return {
        {"Main", {{"Select One", 150}}},
        {"Brackets", {{"Bracket Name", 200}, {"Abbreviation", 100}}},
        {"Participant Search",
         {{"Name", 200}, {"Gender", 50}, {"Eligible", 50}, {"Phone", 100}, {"Email", 150}, {"Member ID (Last 4)", 125}}},
        {"Divisions", {{"Division", 150}, {"League", 150}, {"Scheduled", 100}}},
        {"Teams", {{"Team Name", 200}, {"League", 150}, {"Division", 150}}},
    };
}

// Each child is pushed inside the block of its parent's right and after the parent, so no node can
// name a parent that was not built. Keep a new node within its parent's block for the same reason.
std::vector<CExplorerNodeDef> CExplorerModel::Nodes(const CQBDesktopUserOption& r) {
    namespace N = ExplorerNode;
    std::vector<CExplorerNodeDef> nodes;
    // Only the two score nodes pass fixed entries; the other lists start without any.
    auto list = [&](const char* text, const char* parent, const char* layout, Entries fixed = {}) {
        nodes.push_back({text, parent, layout, ExplorerContent::List, std::move(fixed)});
    };
    auto pane = [&](const char* text, const char* parent) {
        nodes.push_back({text, parent, "", ExplorerContent::Pane, {}});
    };
    list(N::Root, "", "Main");
    if (r.GetLeaguePlay()) {
        list(N::LeaguePlay, N::Root, "Main");
        list(N::Divisions, N::LeaguePlay, "Divisions");
        // One of the three rights is enough for the node, and each of them yields an entry, so the
        // node is never built empty. A user with the delete right alone gets just the EditScore
        // entry, as edit and delete share it.
        if (r.GetAddLeagueScore() || r.GetEditLeagueScore() || r.GetDeleteLeagueScore()) {
            Entries fixed;
            if (r.GetAddLeagueScore()) fixed.push_back(Command(K::NewScore));
            if (r.GetEditLeagueScore() || r.GetDeleteLeagueScore()) fixed.push_back(Command(K::EditScore));
            list(N::LeagueScores, N::LeaguePlay, "Main", fixed);
        }
    }
    if (r.GetBracketPlay()) {
        list(N::BracketPlay, N::Root, "Main");
        list(N::Brackets, N::BracketPlay, "Brackets");
        if (r.GetAddBracketScore() || r.GetEditBracketScore() || r.GetDeleteBracketScore()) {
            Entries fixed;
            if (r.GetAddBracketScore()) fixed.push_back(Command(K::NewPlayoffScore));
            if (r.GetEditBracketScore() || r.GetDeleteBracketScore()) fixed.push_back(Command(K::EditPlayoffScore));
            list(N::BracketScores, N::BracketPlay, "Main", fixed);
        }
    }
    if (r.GetPrinting()) {
        list(N::PrintUtilities, N::Root, "Main");
        // OutlookGroups repeats these nine names. A print node added here gets no outlook item
        // until it is added there too.
        for (const char* p : {N::PrintDivisions, N::PrintBrackets, N::PrintSchedules, N::PrintGamesheets, N::PrintScorecards,
                              N::GameOfTheDay, N::PrintRosters, N::PrintRankings, N::PrintStatistics})
            pane(p, N::PrintUtilities);
    }
    if (r.GetParticipant()) {
        list(N::Participants, N::Root, "Main");
        // Search needs a right of its own, while Teams comes with the participant right.
        if (r.GetParticipantSearch()) list(N::Search, N::Participants, "Participant Search");
        list(N::Teams, N::Participants, "Teams");
    }
    if (r.GetClientMaintenance()) {
        list(N::Maintenance, N::Root, "Main");
        list(N::Leagues, N::Maintenance, "Main");
        list(N::DaysOfPlay, N::Maintenance, "Main");
        list(N::Facilities, N::Maintenance, "Main");
    }
    if (r.GetClientWebPages()) {
        list(N::Web, N::Root, "Main");
        if (r.GetClientColorScheme()) pane(N::ColorScheme, N::Web);
        nodes.push_back({N::CurrentPages, N::Web, "", ExplorerContent::Page, {}});
    }
    return nodes;
}

// Pairs a caption with a node's key, and the two may differ: "New Season" leads to Divisions. The
// key must equal the node's text exactly, which is why the ExplorerNode constants are used and not
// literals.
std::vector<COutlookGroup> CExplorerModel::OutlookGroups(const CQBDesktopUserOption& r) {
    namespace N = ExplorerNode;
    std::vector<COutlookGroup> groups;
    if (r.GetLeaguePlay()) {
        COutlookGroup g{"League Play", 0, {{"Divisions", N::Divisions}}};
        // The same three-right test as in Nodes, so that this item appears exactly when its node
        // is built. Change both together.
        if (r.GetAddLeagueScore() || r.GetEditLeagueScore() || r.GetDeleteLeagueScore())
            g.items.push_back({"League Scores", N::LeagueScores});
        groups.push_back(g);
    }
    if (r.GetBracketPlay()) {
        COutlookGroup g{"Bracket Play", 0, {{"Brackets", N::Brackets}}};
        if (r.GetAddBracketScore() || r.GetEditBracketScore() || r.GetDeleteBracketScore())
            g.items.push_back({"Bracket Scores", N::BracketScores});
        groups.push_back(g);
    }
    if (r.GetPrinting()) {
        COutlookGroup g{"Print Utilities", 1, {}};
        // The node's text serves as both caption and key.
        for (const char* p : {N::PrintDivisions, N::PrintBrackets, N::PrintSchedules, N::PrintGamesheets, N::PrintScorecards,
                              N::GameOfTheDay, N::PrintRosters, N::PrintRankings, N::PrintStatistics})
            g.items.push_back({p, p});
        groups.push_back(g);
    }
    if (r.GetParticipant()) {
        COutlookGroup g{"Participants", 0, {}};
        if (r.GetParticipantSearch()) g.items.push_back({"Search", N::Search});
        if (r.GetAddParticipant()) g.items.push_back({"Add Participant", ""});
        g.items.push_back({"Teams", N::Teams});
        groups.push_back(g);
    }
    if (r.GetClientMaintenance()) {
        // "New Season" shows the divisions (when the user has them).
        groups.push_back({"Maintenance",
                          0,
                          {{"New Season", r.GetLeaguePlay() ? N::Divisions : ""},
                           {"Leagues", N::Leagues},
                           {"Rankings", ""},
                           {"Days of Play", N::DaysOfPlay},
                           {"Facilities", N::Facilities}}});
    }
    if (r.GetClientWebPages()) {
        COutlookGroup g{"Web", 0, {}};
        if (r.GetClientColorScheme()) g.items.push_back({"Color Scheme", N::ColorScheme});
        if (r.GetViewPages()) g.items.push_back({"Current Pages", N::CurrentPages});
        groups.push_back(g);
    }
    return groups;
}

CExplorerList CExplorerModel::DaysOfPlay(long lSportID, const CQBDesktopUserOption& rights) {
    CExplorerList list;
    if (rights.GetAddDop()) list.entries.push_back(Command(K::AddDayOfPlay));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBDayOfPlays table;
        const int n = table.GetQBDayOfPlaysByQBSportID(lSportID, "", "");
        // A count of zero or below skips the loop, so the check of n can wait until after it.
        for (int i = 0; i < n; ++i) rows.push_back(Row(table.GetAt(i)->GetDOPName(), {}, table.GetAt(i)->GetID()));
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}

// Lists each league followed directly by its sub-leagues, so the nesting shows in the order and
// the text of the rows.
CExplorerList CExplorerModel::Leagues(long lSportID, const CQBDesktopUserOption& rights) {
    CExplorerList list;
    if (rights.GetEditLeague()) list.entries.push_back(Command(K::EditLeagues));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        // The sub-leagues need a table object of their own: the loop still reads its leagues, and
        // the name of the current one, while the inner query runs. Both objects work on the same
        // database.
        CQBLeagues leagues, subs(leagues.GetDatabase());
        const int n = leagues.ListQBLeaguesOfSport(lSportID);
        // Each query is checked where it runs, because a single check after the loops would see
        // only the last count.
        if (!ExplorerRowsLoaded(n, leagues, error)) return false;
        for (int i = 0; i < n; ++i) {
            const CQBLeague* league = leagues.GetAt(i);
            // A league's entry carries no id: the leagues dialog edits them all.
            rows.push_back(Row(league->GetLeagueName(), {}, -1));
            const int m = subs.ListSubQBLeagues(league->GetID());
            if (!ExplorerRowsLoaded(m, subs, error)) return false;
            // League "Men" with the sub-league "Monday" gives the rows "Men" and then "Men -
            // Monday".
            for (int j = 0; j < m; ++j)
                rows.push_back(
                    Row(CString::Sprintf("%s - %s", league->GetLeagueName(), subs.GetAt(j)->GetLeagueName()), {}, -1));
        }
        return true;
    });
    return list;
}

// Goes league by league, so the divisions come grouped in the order of the league query. A league
// without divisions adds no row.
CExplorerList CExplorerModel::Divisions(long lSportID, const CQBDesktopUserOption& rights) {
    CExplorerList list;
    if (rights.GetAddDivision()) list.entries.push_back(Command(K::AddDivision));
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        // The names object does the lookups inside the loop, leaving the rows held by leagues
        // untouched until the loop has passed them all.
        CQBLeagues leagues, names(leagues.GetDatabase());
        CQBDivisions divisions(leagues.GetDatabase());
        const int n = leagues.ListQBLeaguesOfSport(lSportID);
        if (!ExplorerRowsLoaded(n, leagues, error)) return false;
        for (int i = 0; i < n; ++i) {
            const long leagueID = leagues.GetAt(i)->GetID();
            // Looked up once per league, since all its divisions show the same text in the League
            // column.
            const CString display = names.GetLeagueDisplayName(leagueID);
            // The query names just the columns the row below reads. Showing another field means
            // adding its column here first.
            const int m =
                divisions.ListQBDivisionsOfLeague(leagueID, std::nullopt, "id, division_name, scheduled", false, false);
            if (!ExplorerRowsLoaded(m, divisions, error)) return false;
            for (int j = 0; j < m; ++j) {
                const CQBDivision* d = divisions.GetAt(j);
                // An unscheduled division "A" of league "Men" becomes the text "A" with the
                // columns "Men" and "No".
                rows.push_back(Row(d->GetDivisionName(), {display, d->GetScheduled() ? "Yes" : "No"}, d->GetID()));
            }
        }
        return true;
    });
    return list;
}

// Takes no rights because the list has no command entry. League and division names are fetched per
// team through separate table objects, so 50 teams mean 100 lookups on top of the team query.
CExplorerList CExplorerModel::Teams(long lSportID) {
    CExplorerList list;
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBTeams teams;
        CQBLeagues leagues(teams.GetDatabase());
        CQBDivisions divisions(teams.GetDatabase());
        const int n = teams.ListRenamedQBTeamsOfSport(lSportID);
        for (int i = 0; i < n; ++i) {
            const CQBTeam* t = teams.GetAt(i);
            rows.push_back(Row(t->GetTeamName(),
                               {leagues.GetLeagueDisplayNameByQBTeamID(t->GetID()),
                                divisions.GetDivisionNameByID(t->GetQBDivisionID())},
                               t->GetID()));
        }
        return ExplorerRowsLoaded(n, teams, error);
    });
    return list;
}

CExplorerList CExplorerModel::Brackets(long lSportID, const CQBDesktopUserOption& rights) {
    CExplorerList list;
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CQBBrackets table;
        const int n = table.GetQBBracketsByQBSportID(lSportID, "id, bracket_name, bracket_abbreviation", "", "");
        for (int i = 0; i < n; ++i) {
            const CQBBracket* b = table.GetAt(i);
            rows.push_back(Row(b->GetBracketName(), {b->GetBracketAbbreviation()}, b->GetID()));
        }
        return ExplorerRowsLoaded(n, table, error);
    });
    // Pushed after the rows, so the add entry closes this list, whereas days of play, leagues and
    // divisions open with theirs. Moving it above the read would change the order shown.
    if (rights.GetAddBracket()) list.entries.push_back(Command(K::AddBracket));
    return list;
}

// Both add rights go along, because the result carries the playing areas of each facility besides
// the facilities themselves.
CFacilityNodes CExplorerModel::Facilities(const CQBDesktopUserOption& rights) {
    return CFacilityLists::Facilities(rights.GetAddClientFacility(), rights.GetAddClientArea());
}

CExplorerList CExplorerModel::PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                           const CQBDesktopUserOption& rights) {
    return CFacilityLists::PlayingAreas(lFacilityID, strFacilityAddedBy, rights.GetAddClientArea());
}

// No sport is involved: the search fields alone select the rows.
CExplorerList CExplorerModel::Participants(const CParticipantSearchFields& fields) {
    CExplorerList list;
    ReadExplorerRows(list, [&](Entries& rows, CString& error) {
        CParticipants table;
        // These names must cover each getter used below, including qb_active, which fills the
        // Eligible column.
        const int n = table.SearchParticipants(
            fields, "id, member_id_last_four, first_name, last_name, mi, phone, email, gender, qb_active");
        for (int i = 0; i < n; ++i) {
            const CParticipant* p = table.GetAt(i);
            // Last name "Doe", first name "Jane" and initial "Q" give "Doe, Jane Q". Gender 0
            // shows as M and any other value as F. The query fetches only the last four characters
            // of the member ID, so the dots before them are fixed text and say nothing about the
            // ID's length.
            rows.push_back(Row(CString::Sprintf("%s, %s %s", p->GetLastName(), p->GetFirstName(), p->GetMI()),
                               {p->GetGender() == 0 ? "M" : "F", p->GetQBActive() ? "Y" : "N",
                                CParticipantEditor::PhoneText(p->GetPhone()), p->GetEmail(),
                                CString("............") + p->GetMemberIDLastFour()},
                               p->GetID()));
        }
        return ExplorerRowsLoaded(n, table, error);
    });
    return list;
}
