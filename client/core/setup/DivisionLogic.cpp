#include "client/core/setup/DivisionLogic.h"

#include <cstring>

#include "client/core/shell/ClientState.h"
#include "desktop/core/TransactionWork.h"
#include "util/DialogModes.h"
#include "data/QBColors.h"
#include "data/QBDivisions.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "dbcore/VkColumnCopy.h"
#include "dbcore/VkTable.h"

namespace {

// The division's fields of the form, and a row holding them.
CDivisionForm FormOf(const CQBDivision& row) {
    return {row.GetDivisionName(), row.GetQBLeagueID(), row.GetNumberOfTeams(), row.GetManualSort()};
}
CQBDivision RowOf(const CDivisionForm& form) {
    CQBDivision row;
    row.SetDivisionName(form.name);
    row.SetQBLeagueID(form.leagueID);
    row.SetManualSort(form.manualSort);
    row.SetNumberOfTeams(form.numberOfTeams);
    return row;
}
// The columns the form edits.
bool IsFormColumn(const char* pszColumn) {
    for (const char* column : {"division_name", "qb_league_id", "number_of_teams", "manual_sort"})
        if (std::strcmp(pszColumn, column) == 0) return true;
    return false;
}

// The right the dialog's mode needs for every change it makes.
bool MayChange(int nMode, CString& strError) {
    const bool edit = nMode == VK_MODE_EDIT;
    if (edit ? g_CurrentRights.GetEditDivision() : g_CurrentRights.GetAddDivision()) return true;
    strError = edit ? "You do not have the right to edit divisions." : "You do not have the right to add divisions.";
    return false;
}

constexpr const char* kAccessDenied = "Access denied.";

// Loads team lTeamID on the table's connection to be written back: in the
// caller's transaction it stays locked, as a score save leaves it, until
// that ends. NoTeam when it is gone, Failed when it cannot be read.
CTeamEditResult LoadTeam(CQBTeams& teams, long lTeamID, CQBTeam& team, CString& strError) {
    const int n = lTeamID > 0 ? teams.GetQBTeamByIDForUpdate(lTeamID) : 0;
    if (n < 0) {
        strError = teams.GetLastError();
        return CTeamEditResult::Failed;
    }
    if (n == 0) return CTeamEditResult::NoTeam;
    team = *teams.GetAt(0);
    return CTeamEditResult::Done;
}

// One immediate edit of team lTeamID in a transaction of its own: the
// team is read, changed by change (false, with the reason and the result,
// ends the edit), written (a refusal of the team's checks is Refused, the
// database's failure Failed) and its sport marked changed.
template <typename Change>
CTeamEditResult EditTeam(int nMode, long lTeamID, CString& strError, Change change) {
    if (!MayChange(nMode, strError)) return CTeamEditResult::Refused;
    CTeamEditResult result = CTeamEditResult::Failed;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        CQBTeams teams(&db);
        CQBTeam team;
        result = LoadTeam(teams, lTeamID, team, strError);
        if (result != CTeamEditResult::Done) return false;
        if (!change(db, team, strError, result)) return false;
        if (!teams.Update(&team)) {
            strError = teams.GetLastError();
            result = teams.IsLastErrorFromDatabase() ? CTeamEditResult::Failed : CTeamEditResult::Refused;
            return false;
        }
        return QBMarkSportsChanged(db, QBChangeOf::Team, lTeamID, strError);
    });
    if (!ok && result == CTeamEditResult::Done) result = CTeamEditResult::Failed;
    return result;
}

}  // namespace

CString CDivisionLogic::ColorChoices() {
    CString error, list;
    VkRunGuarded(error, [&] {
        CQBColors colors;
        list = colors.GetColorNameList("\t");
        return true;
    });
    return list;
}

bool CDivisionLogic::UsesJerseyColors(long lSportID) {
    CString error;
    bool uses = false;
    VkRunGuarded(error, [&] {
        CQBSports sports;
        uses = sports.GetJerseyColor(lSportID);
        return true;
    });
    return uses;
}

bool CDivisionLogic::Open(long lDivisionID, long lSportID, CDivisionForm& form, CDivisionState& state, bool& found,
                          CString& strError) {
    found = false;
    state = CDivisionState();
    return VkRunGuarded(strError, [&] {
        CQBDivisions divisions;
        const int n = divisions.GetQBDivisionByID(lDivisionID, "", "");
        if (n < 0) {
            strError = divisions.GetLastError();
            return false;
        }
        if (n == 0) return true;
        const CQBDivision& row = *divisions.GetAt(0);
        found = true;
        form = FormOf(row);
        state.divisionID = row.GetID();
        state.stored = true;
        state.scheduled = row.GetScheduled();
        state.gamePlayed = row.GetGamePlayed();
        state.loadedNumberOfTeams = row.GetNumberOfTeams();
        state.loaded = form;
        if (form.manualSort) return true;
        // Unsorted by hand, the places follow the standings. The division
        // opens whatever becomes of these writes: the next save writes the
        // places again.
        CQBTeams teams(divisions.GetDatabase());
        if (teams.ListQBTeamsOfDivisionInStandingsOrder(lDivisionID, lSportID) < 0) return true;
        std::vector<std::pair<long, int>> places;
        for (int i = 0; i < teams.GetSize(); ++i)
            if (teams.GetAt(i)->GetPlace() != i + 1) places.emplace_back(teams.GetAt(i)->GetID(), i + 1);
        if (places.empty()) return true;
        // In one transaction, each team read locked as it is now: a score
        // saved since the list was read stays in its standings. The first
        // team that cannot be read or written (another user's save holds
        // it past the lock wait) ends it: nothing is written, and the
        // division opens with the reason shown once.
        return VkRunInTransaction(strError, [&](CDatabase& db) {
            CQBTeams writer(&db);
            for (const auto& [id, place] : places) {
                CQBTeam team;
                const CTeamEditResult read = LoadTeam(writer, id, team, strError);
                if (read == CTeamEditResult::Failed) return false;
                if (read == CTeamEditResult::NoTeam || team.GetPlace() == place) continue;
                team.SetPlace(place);
                if (!writer.Update(&team)) {
                    strError = writer.GetLastError();
                    return false;
                }
            }
            return true;
        });
    });
}

bool CDivisionLogic::LoadTeams(long lDivisionID, std::vector<CDivisionTeam>& teams, CString& strError) {
    teams.clear();
    return VkRunGuarded(strError, [&] {
        CQBTeams stored;
        if (stored.ListQBTeamsOfDivisionByNumber(lDivisionID) < 0) {
            strError = stored.GetLastError();
            return false;
        }
        CQBColors colors(stored.GetDatabase());
        std::map<long, CString> names;
        for (int i = 0; i < stored.GetSize(); ++i) {
            const CQBTeam& t = *stored.GetAt(i);
            const long color = t.GetQBColorID();
            if (color > 0 && !names.count(color)) names[color] = colors.GetColorName(color);
            teams.push_back({t.GetID(), t.GetTeamName(), color > 0 ? names[color] : CString(), t.GetPlace()});
        }
        return true;
    });
}

bool CDivisionLogic::PlacesComplete(int nTeams, const std::vector<CDivisionTeam>& rows,
                                    const std::map<long, int>& teamNumbers) {
    std::vector<int> held(nTeams > 0 ? nTeams + 1 : 1, 0);
    for (const CDivisionTeam& row : rows) {
        const auto number = teamNumbers.find(row.id);
        if (number == teamNumbers.end() || number->second > nTeams) continue;
        if (row.place >= 1 && row.place <= nTeams) ++held[row.place];
    }
    for (int p = 1; p <= nTeams; ++p)
        if (held[p] != 1) return false;
    return true;
}

bool CDivisionLogic::Save(int nMode, const CDivisionForm& form, const std::vector<CDivisionTeam>& rows,
                          CDivisionState& state, CDivisionRefusal& refusal) {
    refusal = CDivisionRefusal();
    auto refuse = [&](const CString& title, const CString& text, CDivisionField at) {
        refusal.title = title;
        refusal.text = text;
        refusal.at = at;
        return false;
    };
    CString error;
    if (!MayChange(nMode, error)) return refuse(kAccessDenied, error, CDivisionField::Name);
    const auto kept = [&](const char* c) { return state.stored && form.keepStored && form.keepStored(c); };
    // A blank name is refused with the form's own lines: whether a name is
    // unique is asked of a name only.
    if (VkNameForm(form.name).IsEmpty()) {
        CQBDivision row;
        row.SetQBLeagueID(form.leagueID);
        row.SetNumberOfTeams(form.numberOfTeams);
        return refuse(kValidationTitle, row.Validate(), CDivisionField::Name);
    }

    // The division as the save would write it over the row as loaded.
    const auto written = [&] {
        CQBDivision row = RowOf(state.loaded);
        if (!kept("division_name")) row.SetDivisionName(form.name);
        if (!kept("qb_league_id")) row.SetQBLeagueID(form.leagueID);
        if (!kept("manual_sort")) row.SetManualSort(form.manualSort);
        if (!kept("number_of_teams")) row.SetNumberOfTeams(form.numberOfTeams);
        return row;
    };
    if (state.stored) {
        // An edit that changes neither the division's fields nor a team's
        // place writes nothing, marks nothing and takes no lock: the
        // division and its teams are only read, to tell another user's
        // change or delete of the division. A refusal of the form is left
        // to the save that writes.
        bool scheduled = state.scheduled;
        CVkUnwrittenRow found;
        const VkUnwritten unwritten = VkSaveWritingNothing<CQBDivisions>(
            state.divisionID, written(), RowOf(state.loaded), IsFormColumn, IsFormColumn, error, found,
            [&](CDatabase& db, bool& bWrites) {
                CQBTeams teams(&db);
                if (teams.GetQBTeamsByQBDivisionID(state.divisionID, "id, team_number, place", "", "") < 0) {
                    error = teams.GetLastError();
                    return false;
                }
                std::map<long, int> numbers, places;
                for (int i = 0; i < teams.GetSize(); ++i) {
                    numbers[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetTeamNumber();
                    places[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetPlace();
                }
                bWrites = form.manualSort && !PlacesComplete(form.numberOfTeams, rows, numbers);
                for (const CDivisionTeam& r : rows) {
                    const auto place = places.find(r.id);
                    bWrites = bWrites || (place != places.end() && place->second != (form.manualSort ? r.place : 0));
                }
                return true;
            },
            [&](CDatabase&, CQBDivisions& divisions) {
                scheduled = divisions.GetAt(0)->GetScheduled();
                return true;
            });
        if (unwritten == VkUnwritten::Failed) {
            refuse("", error, CDivisionField::Name);
            refusal.fromDatabase = true;
            refusal.stale = found.stale;
            return false;
        }
        if (unwritten == VkUnwritten::Saved) {
            state.scheduled = scheduled;
            state.loadedNumberOfTeams = form.numberOfTeams;
            return true;
        }
    }

    CDivisionState saved;
    // Whether the attempt wrote anything: only then is the sport marked.
    bool refused = false, wrote = false;
    const bool ok = VkRunInTransaction(error, [&](CDatabase& db) {
        // Each attempt starts from the window's state: the id a lost one
        // gave a new division was undone with it.
        saved = state;
        refused = false;
        wrote = false;
        refusal = CDivisionRefusal();
        auto stop = [&](const CString& title, const CString& text, CDivisionField at) {
            refused = true;
            return refuse(title, text, at);
        };
        // The database's own failure: no validation error of the form.
        auto failed = [&](const CString& text) {
            refused = true;
            refusal.fromDatabase = true;
            return refuse("", text, CDivisionField::Name);
        };
        // A refused write: the table's lines, or the database's failure.
        auto writeRefused = [&](const auto& table) {
            if (table.IsLastErrorFromDatabase()) return failed(table.GetLastError());
            return stop(kValidationTitle, table.GetLastError(), CDivisionField::Name);
        };
        CQBDivisions divisions(&db);
        CQBTeams teams(&db);
        if (form.manualSort) {
            std::map<long, int> numbers;
            if (saved.stored) {
                if (teams.GetQBTeamsByQBDivisionID(saved.divisionID, "id, team_number", "", "") < 0)
                    return failed(teams.GetLastError());
                for (int i = 0; i < teams.GetSize(); ++i)
                    numbers[teams.GetAt(i)->GetID()] = teams.GetAt(i)->GetTeamNumber();
            }
            if (!PlacesComplete(form.numberOfTeams, rows, numbers))
                return stop(kPlacesTitle, kPlacesText, CDivisionField::ManualSort);
        }
        if (saved.stored) {
            // Read locked, as a score save leaves it, and written back with
            // the form's fields only while they are stored as loaded; the
            // other columns (the scheduled flag the schedule wizard sets)
            // keep what is stored.
            if (!divisions.StoredRowUnchanged(saved.divisionID, RowOf(saved.loaded), IsFormColumn)) {
                refusal.stale = divisions.IsLastErrorRowStale();
                return failed(divisions.GetLastError());
            }
            CQBDivision row = *divisions.GetAt(0);
            VkCopyColumns<CQBDivision>(row, written(), [&](const char* c) { return IsFormColumn(c) && !kept(c); });
            // A new team count drops the schedule and clears the flag in the
            // same write. Fields as loaded are not written (nor their names
            // tested again): only the places changed.
            if (!divisions.SameColumns(row, *divisions.GetAt(0), IsFormColumn)) {
                if (!divisions.Update(&row, [&](const char* c) { return IsFormColumn(c) && !kept(c); }))
                    return writeRefused(divisions);
                wrote = true;
            }
            saved.scheduled = row.GetScheduled();
            saved.loaded = FormOf(row);
        } else {
            CQBDivision row = RowOf(form);
            const long id = divisions.Add(&row);
            if (id <= 0) return writeRefused(divisions);
            saved.divisionID = id;
            saved.stored = true;
            saved.scheduled = false;
            saved.gamePlayed = false;
            saved.loaded = FormOf(row);
            wrote = true;
        }
        for (const CDivisionTeam& r : rows) {
            CQBTeam team;
            CString text;
            const CTeamEditResult found = LoadTeam(teams, r.id, team, text);
            if (found == CTeamEditResult::NoTeam) continue;
            if (found == CTeamEditResult::Failed) return failed(text);
            // A team of another division is not this grid's to place.
            if (team.GetQBDivisionID() != saved.divisionID) continue;
            const int place = form.manualSort ? r.place : 0;
            if (team.GetPlace() == place) continue;
            team.SetPlace(place);
            if (!teams.Update(&team)) return writeRefused(teams);
            wrote = true;
        }
        return !wrote || QBMarkSportsChanged(db, QBChangeOf::Division, saved.divisionID, error);
    });
    if (!ok) {
        // The transaction's own failure (begin, commit, the sport's mark).
        if (!refused) {
            refuse("", error, CDivisionField::Name);
            refusal.fromDatabase = true;
        }
        return false;
    }
    saved.loadedNumberOfTeams = form.numberOfTeams;
    state = saved;
    return true;
}

CTeamEditResult CDivisionLogic::RenameTeam(int nMode, long lTeamID, const CString& strName, CString& strError,
                                           const CString* pShownName) {
    return EditTeam(nMode, lTeamID, strError, [&](CDatabase&, CQBTeam& team, CString& error, CTeamEditResult& result) {
        if (pShownName && VkNameForm(*pShownName) != team.GetTeamName()) {
            error = CQBTeams::kChangedByAnotherUserText;
            result = CTeamEditResult::Refused;
            return false;
        }
        team.SetTeamName(strName);
        team.SetDefaultTeam(false);
        return true;
    });
}

CTeamEditResult CDivisionLogic::SetTeamColor(int nMode, long lTeamID, const CString& strColor, CString& strError) {
    // The colour is added only together with the team that wears it.
    return EditTeam(nMode, lTeamID, strError, [&](CDatabase& db, CQBTeam& team, CString& error, CTeamEditResult& result) {
        CQBColors colors(&db);
        const long color = colors.GetOrAddQBColorID(strColor);
        if (color < 0) {
            error = colors.GetLastError();
            result = colors.IsLastErrorFromDatabase() ? CTeamEditResult::Failed : CTeamEditResult::Refused;
            return false;
        }
        team.SetQBColorID(color);
        return true;
    });
}

bool CDivisionLogic::RankLeague(long lLeagueID, CString& strError) {
    return VkRunGuarded(strError, [&] {
        CQBTeams teams;
        if (teams.RankQBTeamsOfQBLeague(lLeagueID)) return true;
        strError = teams.GetLastError();
        return false;
    });
}
