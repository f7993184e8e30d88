#include "ExplorerModel.h"

#include <functional>

#include "Facilities.h"
#include "ParticipantEditor.h"
#include "Participants.h"
#include "PlayingAreas.h"
#include "QBBrackets.h"
#include "QBDayOfPlays.h"
#include "QBDivisions.h"
#include "QBLeagues.h"
#include "QBTeams.h"

namespace {

using Entries = std::vector<CListEntry>;

CListEntry Command(const char* text) { return {text, {}, ""}; }

// Runs a filler's reads; a connection that cannot be opened reads as a
// failed query (the list keeps what it has).
void Guarded(const std::function<void()>& read) {
    try {
        read();
    } catch (CDBException* e) {
        e->Delete();
    }
}

CString IdText(long id) { return CString::Sprintf("%ld", id); }

}  // namespace

std::vector<CListLayout> CExplorerModel::ListLayouts() {
    return {
        {"Main", {{"Select One", 150}, {"id", 50}}},
        {"Brackets", {{"Bracket Name", 200}, {"Abbreviation", 100}, {"id", 50}}},
        {"Participant Search",
         {{"Name", 200}, {"Gender", 50}, {"Eligible", 50}, {"Phone", 100}, {"Email", 150}, {"Member ID (Last 4)", 125}, {"id", 50}}},
        {"Divisions", {{"Division", 150}, {"League", 150}, {"Scheduled", 100}, {"ID", 100}}},
        {"Teams", {{"Team Name", 200}, {"League", 150}, {"Division", 150}, {"id", 50}}},
    };
}

std::vector<CExplorerNodeDef> CExplorerModel::Nodes(const CQBDesktopUserOption& r) {
    namespace N = ExplorerNode;
    std::vector<CExplorerNodeDef> nodes;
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
        if (r.GetAddLeagueScore() || r.GetEditLeagueScore() || r.GetDeleteLeagueScore()) {
            Entries fixed;
            if (r.GetAddLeagueScore()) fixed.push_back(Command(ExplorerCommand::NewScore));
            if (r.GetEditLeagueScore() || r.GetDeleteLeagueScore()) fixed.push_back(Command(ExplorerCommand::EditScore));
            list(N::LeagueScores, N::LeaguePlay, "Main", fixed);
        }
    }
    if (r.GetBracketPlay()) {
        list(N::BracketPlay, N::Root, "Main");
        list(N::Brackets, N::BracketPlay, "Brackets");
        if (r.GetAddBracketScore() || r.GetEditBracketScore() || r.GetDeleteBracketScore()) {
            Entries fixed;
            if (r.GetAddBracketScore()) fixed.push_back(Command(ExplorerCommand::NewPlayoffScore));
            if (r.GetEditBracketScore() || r.GetDeleteBracketScore())
                fixed.push_back(Command(ExplorerCommand::EditPlayoffScore));
            list(N::BracketScores, N::BracketPlay, "Main", fixed);
        }
    }
    if (r.GetPrinting()) {
        list(N::PrintUtilities, N::Root, "Main");
        for (const char* p : {N::PrintDivisions, N::PrintBrackets, N::PrintSchedules, N::PrintGamesheets, N::PrintScorecards,
                              N::GameOfTheDay, N::PrintRosters, N::PrintRankings, N::PrintStatistics})
            pane(p, N::PrintUtilities);
    }
    if (r.GetParticipant()) {
        list(N::Participants, N::Root, "Main");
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

std::vector<COutlookGroup> CExplorerModel::OutlookGroups(const CQBDesktopUserOption& r) {
    namespace N = ExplorerNode;
    std::vector<COutlookGroup> groups;
    if (r.GetLeaguePlay()) {
        COutlookGroup g{"League Play", 0, {{"Divisions", N::Divisions}}};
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

std::vector<CListEntry> CExplorerModel::DaysOfPlay(long lSportID, const CQBDesktopUserOption& rights) {
    Entries entries;
    if (rights.GetAddDop()) entries.push_back(Command(ExplorerCommand::AddDayOfPlay));
    Guarded([&] {
        CQBDayOfPlays table;
        const int n = table.GetQBDayOfPlaysByQBSportID(lSportID, "", "|s|dop_name|e|");
        for (int i = 0; i < n; ++i) entries.push_back({table.GetAt(i)->GetDOPName(), {IdText(table.GetAt(i)->GetID())}, ""});
    });
    return entries;
}

std::vector<CListEntry> CExplorerModel::Leagues(long lSportID, const CQBDesktopUserOption& rights) {
    Entries entries;
    if (rights.GetEditLeague()) entries.push_back(Command(ExplorerCommand::EditLeagues));
    Guarded([&] {
        CQBLeagues leagues, subs(leagues.GetDatabase());
        const int n = leagues.GetQBLeaguesByQBSportID(lSportID, "", "|s|league_name|e|");
        for (int i = 0; i < n; ++i) {
            const CQBLeague* league = leagues.GetAt(i);
            entries.push_back({league->GetLeagueName(), {}, ""});
            const int m = subs.GetQBLeaguesByParentID(league->GetID(), "", "|s|league_name|e|");
            for (int j = 0; j < m; ++j)
                entries.push_back({CString::Sprintf("%s - %s", league->GetLeagueName(), subs.GetAt(j)->GetLeagueName()), {}, ""});
        }
    });
    return entries;
}

std::vector<CListEntry> CExplorerModel::Divisions(long lSportID, const CQBDesktopUserOption& rights) {
    Entries entries;
    if (rights.GetAddDivision()) entries.push_back(Command(ExplorerCommand::AddDivision));
    Guarded([&] {
        CQBLeagues leagues, names(leagues.GetDatabase());
        CQBDivisions divisions(leagues.GetDatabase());
        const int n = leagues.GetQBLeaguesByQBSportID(lSportID, "", "|s|league_name|e|");
        Entries rows;
        for (int i = 0; i < n; ++i) {
            const long leagueID = leagues.GetAt(i)->GetID();
            const CString display = names.GetLeagueDisplayName(leagueID);
            const int m = divisions.GetQBDivisionsByQBLeagueID(leagueID, "id, division_name, scheduled",
                                                             "|s|division_name|e|", false, false);
            for (int j = 0; j < m; ++j) {
                const CQBDivision* d = divisions.GetAt(j);
                rows.push_back({d->GetDivisionName(), {display, d->GetScheduled() ? "Yes" : "No", IdText(d->GetID())}, ""});
            }
        }
        entries.insert(entries.end(), rows.begin(), rows.end());
    });
    return entries;
}

std::vector<CListEntry> CExplorerModel::Teams(long lSportID) {
    Entries entries;
    Guarded([&] {
        CQBTeams teams;
        CQBLeagues leagues(teams.GetDatabase());
        CQBDivisions divisions(teams.GetDatabase());
        const int n = teams.GetQBTeamsByQBSportID(lSportID, "", "t.|s|team_name|e|", "t.|s|default_team|e| = 0");
        for (int i = 0; i < n; ++i) {
            const CQBTeam* t = teams.GetAt(i);
            entries.push_back({t->GetTeamName(),
                               {leagues.GetLeagueDisplayNameByQBTeamID(t->GetID()),
                                divisions.GetDivisionNameByID(t->GetQBDivisionID()), IdText(t->GetID())},
                               ""});
        }
    });
    return entries;
}

std::vector<CListEntry> CExplorerModel::Brackets(long lSportID, const CQBDesktopUserOption& rights) {
    Entries entries;
    Guarded([&] {
        CQBBrackets table;
        const int n = table.GetQBBracketsByQBSportID(lSportID, "id, bracket_name, bracket_abbreviation",
                                                     "|s|bracket_name|e|", "");
        for (int i = 0; i < n; ++i) {
            const CQBBracket* b = table.GetAt(i);
            entries.push_back({b->GetBracketName(), {b->GetBracketAbbreviation(), IdText(b->GetID())}, ""});
        }
    });
    if (rights.GetAddBracket()) entries.push_back(Command(ExplorerCommand::AddBracket));
    return entries;
}

std::vector<CListEntry> CExplorerModel::FacilitiesList(const CQBDesktopUserOption& rights) {
    Entries entries;
    if (rights.GetAddClientFacility()) entries.push_back(Command(ExplorerCommand::AddFacility));
    return entries;
}

std::vector<CFacilityNode> CExplorerModel::Facilities(const CQBDesktopUserOption& rights) {
    std::vector<CFacilityNode> nodes;
    Guarded([&] {
        CFacilities table;
        const int n = table.Select("id, facility_name, pool, added_by", "", "|s|facility_name|e|");
        for (int i = 0; i < n; ++i) {
            const CFacility* f = table.GetAt(i);
            nodes.push_back({f->GetID(), f->GetFacilityName(), f->GetAddedBy(), {}});
        }
    });
    for (CFacilityNode& node : nodes) node.areas = PlayingAreas(node.id, node.addedBy, rights);
    return nodes;
}

std::vector<CListEntry> CExplorerModel::PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy,
                                                         const CQBDesktopUserOption& rights) {
    Entries entries;
    if (strFacilityAddedBy == kQuorbellProductCode && rights.GetAddClientArea())
        entries.push_back(Command(ExplorerCommand::AddPlayingArea));
    Guarded([&] {
        CPlayingAreas table;
        const int n = table.GetPlayingAreasByFacilityID(lFacilityID, "id, playing_area_name, added_by",
                                                        "|s|playing_area_name|e|");
        for (int i = 0; i < n; ++i) {
            const CPlayingArea* a = table.GetAt(i);
            entries.push_back({a->GetPlayingAreaName(), {IdText(a->GetID())}, a->GetAddedBy()});
        }
    });
    return entries;
}

std::vector<CListEntry> CExplorerModel::Participants(const CParticipantSearchFields& fields) {
    Entries entries;
    Guarded([&] {
        CParticipants table;
        const int n = table.Select("id, member_id_last_four, first_name, last_name, mi, phone, email, gender, qb_active",
                                   CParticipantSearch::Condition(fields, table.GetDatabaseType()),
                                   CParticipantSearch::kOrder);
        for (int i = 0; i < n; ++i) {
            const CParticipant* p = table.GetAt(i);
            entries.push_back({CString::Sprintf("%s, %s %s", p->GetLastName(), p->GetFirstName(), p->GetMI()),
                               {p->GetGender() == 0 ? "M" : "F", p->GetQBActive() ? "Y" : "N",
                                CParticipantEditor::PhoneText(p->GetPhone()), p->GetEmail(),
                                CString("............") + p->GetMemberIDLastFour(), IdText(p->GetID())},
                               ""});
        }
    });
    return entries;
}
