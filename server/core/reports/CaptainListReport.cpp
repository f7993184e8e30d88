/*
 * Builds the list of teams with their captains and prints it through an Excel template. The List
 * methods read one level of the hierarchy each, for lists to choose from; LoadRows walks sport,
 * league, division, team and roster from the top down and turns each captain, or a team without
 * one, into a row. Print loads the rows first, and opens the workbook only when there is something
 * to print. Database work runs inside VkRunGuarded, with the reason for a failure handed back in
 * strError.
 */
#include "server/core/reports/CaptainListReport.h"

#include <algorithm>

#include "desktop/core/TransactionWork.h"
#include "platform/ExcelWorkbook.h"
#include "data/Participants.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "desktop/core/ReportRun.h"

namespace {

// The sheet of the list in "QBReports.xls" and its last column (H).
constexpr int kCaptainSheet = 2;
// Also the number of cells written for each row, so it must match the fields Print lists.
constexpr int kLastColumn = 8;

bool Less(const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }

// Appends n rows as name and id and then sorts the whole list, so callers clear the list first.
// They also rule out a negative n, which stands for a failed read.
template <class Table, class Name>
void Collect(Table& table, int n, Name name, std::vector<CIdEntry>& entries) {
    for (int i = 0; i < n; ++i) entries.push_back({name(*table.GetAt(i)), table.GetAt(i)->GetID()});
    CCaptainListReport::Sort(entries);
}

// The phone to reach a captain by: home, else mobile, else work.
CString PhoneOf(const CParticipant& p) {
    if (!p.phone.IsEmpty()) return p.phone;
    if (!p.mobile_phone.IsEmpty()) return p.mobile_phone;
    return p.work_phone;
}

// Gives "Smith, Ann", or "Smith" when the first name is empty, so that sorting by this text goes
// by last name.
CString NameOf(const CParticipant& p) {
    CString name = p.GetLastName();
    if (!p.GetFirstName().IsEmpty()) name += ", " + p.GetFirstName();
    return name;
}

}  // namespace

std::vector<CString> CCaptainListReport::SortOrders() {
    // These texts are more than labels: LoadRows searches the chosen one for "League",
    // "Sub_League" and "Division" to pick its sort keys. Rewording an entry can change the order
    // of the printout.
    return {"Sport", "Sport, Division", "Sport, League", "Sport, League, Division", "Sport, League, Sub_League",
            "Sport, League, Sub_League, Division"};
}

void CCaptainListReport::Sort(std::vector<CIdEntry>& entries) {
    // The blank in front of " <All>" puts that entry ahead of the names. Entries whose names
    // differ only in case keep the order they came in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CIdEntry& a, const CIdEntry& b) { return Less(a.text, b.text); });
}

bool CCaptainListReport::ListLeagues(long lSportID, std::vector<CIdEntry>& entries, CString& strError) {
    entries.clear();
    return VkRunGuarded(strError, [&] {
        CQBLeagues leagues;
        const int n = leagues.GetTopQBLeaguesByQBSportID(lSportID, "", "");
        // The comma expression stores the error and then yields false, which keeps the lambda's
        // return type bool.
        if (n < 0) return (strError = leagues.GetLastError(), false);
        Collect(leagues, n, [](const CQBLeague& l) { return l.GetLeagueName(); }, entries);
        return true;
    });
}

bool CCaptainListReport::ListSubLeagues(long lLeagueID, std::vector<CIdEntry>& entries, CString& strError) {
    entries.clear();
    return VkRunGuarded(strError, [&] {
        CQBLeagues leagues;
        const int n = leagues.ListSubQBLeagues(lLeagueID);
        if (n < 0) return (strError = leagues.GetLastError(), false);
        for (int i = 0; i < n; ++i) {
            const CString name = leagues.GetAt(i)->GetLeagueName();
            // The first entry of a name wins: with "East" and then "EAST" only the id of "East" is
            // offered. The check runs before the sort, so "first" means the order the table
            // returned.
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const CIdEntry& e) { return e.text.CompareNoCase(name) == 0; }))
                entries.push_back({name, leagues.GetAt(i)->GetID()});
        }
        Sort(entries);
        return true;
    });
}

bool CCaptainListReport::ListDivisions(long lLeagueID, long lSubLeagueID, std::vector<CIdEntry>& entries,
                                       CString& strError) {
    entries.clear();
    return VkRunGuarded(strError, [&] {
        CQBDivisions divisions;
        // A sub-league is asked for by its own id; the last argument is true only for the league,
        // whose divisions are to include those of its sub-leagues. LoadRows makes the same choice,
        // and the two must agree for the pane and the printout to show the same divisions.
        const int n = lSubLeagueID > 0 ? divisions.ListQBDivisionsOfLeague(lSubLeagueID, std::nullopt, "", false, false)
                                       : divisions.ListQBDivisionsOfLeague(lLeagueID, std::nullopt, "", false, true);
        if (n < 0) return (strError = divisions.GetLastError(), false);
        Collect(divisions, n, [](const CQBDivision& d) { return d.GetDivisionName(); }, entries);
        return true;
    });
}

CString CCaptainListReport::SelectionText(const CCaptainListSelection& s) {
    CString text = s.termName;
    // The two arrays run in parallel and must keep the same order. A level with id 0 is left out:
    // a term "Fall" with sport "Soccer" and division "A" gives "Fall :: Soccer :: A".
    const CString* levels[] = {&s.sportName, &s.leagueName, &s.subLeagueName, &s.divisionName};
    const long ids[] = {s.sportID, s.leagueID, s.subLeagueID, s.divisionID};
    for (int i = 0; i < 4; ++i)
        if (ids[i] > 0) text += " :: " + *levels[i];
    return text;
}

bool CCaptainListReport::LoadRows(const CCaptainListSelection& selection, std::vector<CCaptainListRow>& rows,
                                  CString& strError) {
    // Rows are added as the walk goes on, so after a false result the vector may hold part of the
    // list and must not be printed.
    rows.clear();
    return VkRunGuarded(strError, [&] {
        std::vector<CIdEntry> sports, leagues;
        if (!CChoiceLists::LoadSports(selection.termID, sports, strError)) return false;
        for (const CIdEntry& sport : sports) {
            // An id of 0 lets every entry of the level through; the same test is used for leagues
            // and divisions below.
            if (selection.sportID > 0 && sport.id != selection.sportID) continue;
            if (!ListLeagues(sport.id, leagues, strError)) return false;
            for (const CIdEntry& league : leagues) {
                if (selection.leagueID > 0 && league.id != selection.leagueID) continue;
                // Sub-league names by id, for the divisions that play in one.
                CQBLeagues subs;
                const int nSubs = subs.ListSubQBLeagues(league.id);
                if (nSubs < 0) return (strError = subs.GetLastError(), false);
                CQBDivisions divisionRows;
                const int nDivisions = selection.subLeagueID > 0
                    ? divisionRows.ListQBDivisionsOfLeague(selection.subLeagueID, std::nullopt, "", false, false)
                    : divisionRows.ListQBDivisionsOfLeague(league.id, std::nullopt, "", false, true);
                if (nDivisions < 0) return (strError = divisionRows.GetLastError(), false);
                for (int d = 0; d < nDivisions; ++d) {
                    const CQBDivision division = *divisionRows.GetAt(d);
                    if (selection.divisionID > 0 && division.GetID() != selection.divisionID) continue;
                    // Stays empty for a division whose league id matches none of the sub-leagues,
                    // that is, one that hangs on the league itself.
                    CString subLeague;
                    for (int s = 0; s < nSubs; ++s)
                        if (subs.GetAt(s)->GetID() == division.GetQBLeagueID()) subLeague = subs.GetAt(s)->GetLeagueName();
                    CQBTeams teams;
                    const int nTeams = teams.ListQBTeamsOfDivisionByName(division.GetID(), "");
                    if (nTeams < 0) return (strError = teams.GetLastError(), false);
                    for (int t = 0; t < nTeams; ++t) {
                        // The team's row with the captain's three columns empty. It is copied for
                        // each captain, and added as it stands when there is none.
                        CCaptainListRow row{sport.text, league.text, subLeague, division.GetDivisionName(),
                                            teams.GetAt(t)->GetTeamName(), "", "", ""};
                        CQBRosters roster;
                        const int nRoster = roster.GetTeamRoster(teams.GetAt(t)->GetID(), "", true);
                        if (nRoster < 0) return (strError = roster.GetLastError(), false);
                        bool any = false;
                        // The loop ends at the first roster entry that is not a captain, so it
                        // depends on the roster listing the captains first. A change to the
                        // roster's order would drop captains from the list.
                        for (int r = 0; r < nRoster && roster.GetAt(r)->GetCaptain(); ++r) {
                            CParticipants people;
                            // A captain whose participant record cannot be read is passed over. If
                            // that happens to all captains of a team, the team still gets its row
                            // without one.
                            if (people.GetParticipantByID(roster.GetAt(r)->GetParticipantID(), "", "") < 1) continue;
                            const CParticipant& person = *people.GetAt(0);
                            CCaptainListRow captain = row;
                            captain.captain = NameOf(person);
                            captain.phone = PhoneOf(person);
                            captain.email = person.GetEmail();
                            rows.push_back(captain);
                            any = true;
                        }
                        if (!any) rows.push_back(row);
                    }
                }
            }
        }
        // The sort keys of "Sort By:", then the team and the captain.
        const CString& by = selection.sortBy;
        // "Sub_League" contains "League", so an order that names the sub-league sorts by league as
        // well. The search minds case.
        const bool byLeague = by.Find("League") >= 0, bySub = by.Find("Sub_League") >= 0,
                   byDivision = by.Find("Division") >= 0;
        // For "Sport, Division" the key is sport, division, team, captain. Less compares the parts
        // without regard to case, and the first part that differs decides.
        auto key = [&](const CCaptainListRow& r) {
            std::vector<CString> k{r.sport};
            if (byLeague) k.push_back(r.league);
            if (bySub) k.push_back(r.subLeague);
            if (byDivision) k.push_back(r.division);
            k.push_back(r.team);
            k.push_back(r.captain);
            return k;
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const CCaptainListRow& a, const CCaptainListRow& b) {
            const auto ka = key(a), kb = key(b);
            return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(), Less);
        });
        return true;
    });
}

CCaptainListReport::Result CCaptainListReport::Print(CReportRun& run, const CCaptainListSelection& selection) {
    std::vector<CCaptainListRow> rows;
    CString error;
    // Loading comes before OpenSheet, so a database failure or an empty selection starts no
    // workbook.
    if (!LoadRows(selection, rows, error)) {
        run.AddFailure(error);
        return Result::Ran;
    }
    // From here on there is at least one row, which keeps the cell ranges below from ending above
    // the first row.
    if (rows.empty()) return Result::NoTeams;
    if (!run.OpenSheet("QBReports.xls", kCaptainSheet, "captain list")) return Result::Ran;
    IExcelWorkbook& book = run.Book();
    // Names, phones and addresses as they were typed: never read as
    // numbers or formulas ("'Canes", "1e5", "007").
    book.SetCellText(SelectionText(selection), "A2");
    // Ends one past the last row written: three captains fill rows 5 to 7 and leave 8, hence the
    // row - 1 below.
    int row = kFirstRow;
    for (const CCaptainListRow& r : rows) {
        const CString cells[kLastColumn] = {r.sport, r.league, r.subLeague, r.division,
                                            r.team,  r.captain, r.phone,   r.email};
        // GetCellName counts columns from 1, the array from 0, so index 0 goes to column A.
        for (int c = 0; c < kLastColumn; ++c) book.SetCellText(cells[c], GetCellName(c + 1, row));
        ++row;
    }
    // A name longer than its column wraps there rather than running under
    // the next one.
    book.SetWrapText(GetCellName(1, kFirstRow), GetCellName(kLastColumn, row - 1), TRUE);
    // One page wide, as many tall as the rows need; every page printed.
    book.SetPrintArea("A1", GetCellName(kLastColumn, row - 1), TRUE, 0, 1);
    run.Print(0, 0);
    run.SaveScratch("SaveTest.xls");
    run.Quit();
    return Result::Ran;
}
