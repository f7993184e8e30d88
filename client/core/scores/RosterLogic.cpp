/*
 * Loads a team's roster, with or without a game's statistics, and stores what is changed on it:
 * players added or removed, the captain, and the statistics. Load comes first, because it sets the
 * statistics table, the formulas and the rows that the later calls work with. Database work runs
 * inside Guarded, and writes run in a transaction that also marks the team as changed. Failures
 * come back as a CRosterError with title and text. AddToRoster is the exception that also talks to
 * the user, through Ask and the dialog handed to it.
 */
#include "client/core/scores/RosterLogic.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "client/core/shell/ClientState.h"
#include "desktop/core/TransactionWork.h"
#include "formula/FormulaNode.h"
#include "util/Holds.h"
#include "platform/Notice.h"
#include "data/Options.h"
#include "data/Participants.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRosters.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "data/StatisticFormulas.h"
#include "dbcore/VkTable.h"

namespace {

// Runs work whose tables open their own connection; a connection that
// cannot be opened gives false with the database's text.
bool Guarded(CRosterError& error, const std::function<bool()>& work) {
    // When work returns false without a text from the connection, error stays as work filled it,
    // so a refusal set inside reaches the caller unchanged.
    CString text;
    if (VkRunGuarded(text, work)) return true;
    if (!text.IsEmpty()) error = {CRosterLogic::kErrorTitle, text, true};
    return false;
}

// A table's error lines as a balloon shows them.
CString BalloonText(CString text) {
    text.Replace("\r\n", "\n");
    text.TrimRight();
    return text;
}

// The text of a table's failure, or the fallback when it gave none (a row
// that is no longer there).
CString FailureText(const CString& strLastError, const CString& strFallback) {
    const CString text = BalloonText(strLastError);
    return text.IsEmpty() ? strFallback : text;
}

// The refusal of a player the team's roster holds already.
CString OnRosterText(const CString& strName) {
    return CString::Sprintf("%s is already on the team's roster.", strName);
}

CString FullName(const CString& strLast, const CString& strFirst, const CString& strMI) {
    return CString::Sprintf("%s, %s %s", strLast, strFirst, strMI);
}

// A stored value as its cell shows it, exactly enough to be stored again
// unchanged.
CString StoredValueText(double dValue) { return CString::Sprintf("%.15g", dValue); }

// A whole number in the text, nothing else.
bool ParseID(const CString& strText, long& lID) {
    // The number has to reach the end of the text and be positive: "12x", "0" and "-4" are all
    // refused. The empty text is turned away first, since strtol would stop at its end and look
    // like a success.
    const char* begin = strText.GetString();
    if (*begin == '\0') return false;
    char* end = nullptr;
    lID = std::strtol(begin, &end, 10);
    return *end == '\0' && lID > 0;
}

}  // namespace

CRosterLogic::CRosterLogic(long lTeamID, long lTermID, long lSportID, long lGameID)
    : m_lTeamID(lTeamID), m_lTermID(lTermID), m_lSportID(lSportID), m_lGameID(lGameID) {}

CRosterLogic::~CRosterLogic() = default;

bool CRosterLogic::Ask(const CString& strQuestion) {
    return MessageBox(nullptr, strQuestion, "Question", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ------------------------------------------------------------------ opening

bool CRosterLogic::Load(bool bStatisticsSheet, bool bEditScores, CRosterSheet& sheet, CRosterError& error) {
    sheet = CRosterSheet();
    // Remembered for AddRow: only on a sheet for a game's new scores does adding a player also
    // count down the player's holds.
    m_bNewScoresSheet = bStatisticsSheet && !bEditScores && m_lGameID > 0;
    m_strStatisticsTable.Empty();
    m_statistics.clear();
    // Without formulas RowValues, ComputeFormulas and StoreStatistics have nothing to work on and
    // return early. Clearing them first means a load that fails or shows no statistics leaves
    // nothing from an earlier load in use.
    m_formulas.reset();
    m_inputs.clear();
    m_bComparesRows = false;
    m_loadedRows.clear();
    return Guarded(error, [&] {
        CQBSports sports;
        CDatabase* db = sports.GetDatabase();
        auto fail = [&](const CString& text) {
            error = {kErrorTitle, BalloonText(text), true};
            return false;
        };
        // The table calls here return a count: below 0 is a database failure, 0 means no such row.
        // A sport that is not found is no error; the roster is then shown without statistics.
        const int nSports = sports.GetQBSportByID(m_lSportID, "", "");
        if (nSports < 0) return fail(sports.GetLastError());
        bool bKeepsStatistics = false;
        if (nSports > 0) {
            m_strStatisticsTable = sports.GetAt(0)->GetStatisticsTable();
            bKeepsStatistics = sports.GetAt(0)->GetStatistics();
        }
        sheet.statisticsTable = m_strStatisticsTable;
        sheet.showStatistics = bStatisticsSheet && !m_strStatisticsTable.IsEmpty() && bKeepsStatistics;

        // The statistics in the order they were defined, and their formulas.
        if (sheet.showStatistics) {
            CQBStatistics definitions(db);
            const int n = definitions.GetQBStatisticsByQBSportID(m_lSportID, "", "", "");
            if (n < 0) return fail(definitions.GetLastError());
            // rows, columns and m_statistics are filled in step, so one index stands for the same
            // statistic in all three, in the cells of a line, and in the sums handed to the
            // formulas.
            std::vector<CQBStatistic> rows;
            std::vector<CString> columns;
            for (int i = 0; i < n; ++i) {
                const CQBStatistic& d = *definitions.GetAt(i);
                rows.push_back(d);
                CRosterStatistic s;
                s.name = d.GetStatName();
                s.column = d.GetColumnName();
                s.formula = !d.GetFormula().IsEmpty();
                m_statistics.push_back(s);
                // The sums of a row stand at the statistic's own place; a
                // place without a plain statistic's column matches no name.
                CString column = s.formula || s.column.IsEmpty() ? CString::Sprintf("\x01%d", i) : s.column;
                columns.push_back(column.MakeLower());
            }
            m_formulas = std::make_unique<CStatisticFormulas>(rows, columns);
            // Needs m_formulas and m_statistics complete, because references are resolved through
            // m_formulas->Find.
            FindInputs(rows);
        }
        sheet.statistics = m_statistics;

        // The roster by name, then the rows whose participant is gone.
        CQBRosters rosters(db);
        if (rosters.GetTeamRoster(m_lTeamID, "", false) < 0) return fail(rosters.GetLastError());
        // Copied out before the same table object is read again below, which replaces the rows it
        // holds.
        std::vector<CQBRoster> named;
        for (int i = 0; i < rosters.GetSize(); ++i) named.push_back(*rosters.GetAt(i));
        if (rosters.ListQBRostersOfTeamInAddedOrder(m_lTeamID) < 0) return fail(rosters.GetLastError());
        std::set<long> namedIDs;
        for (const CQBRoster& r : named) namedIDs.insert(r.GetID());
        // Rows without a participant's name go in first and so stand above the named players. The
        // flag spares them the lookup of a participant further down.
        std::vector<std::pair<CQBRoster, bool>> ordered;
        for (int i = 0; i < rosters.GetSize(); ++i)
            if (!namedIDs.count(rosters.GetAt(i)->GetID())) ordered.emplace_back(*rosters.GetAt(i), false);
        for (const CQBRoster& r : named) ordered.emplace_back(r, true);

        // The game's stored statistics by player.
        std::map<long, CSportStatistic> stored;
        if (sheet.showStatistics && bEditScores) {
            CSportStatistics statistics(m_strStatisticsTable, db);
            const int n = statistics.GetSportStatisticsByQBTeamIDAndQBGameID(m_lTeamID, m_lGameID);
            if (n < 0) return fail(statistics.GetLastError());
            for (int i = 0; i < n; ++i) stored[statistics.GetAt(i)->GetParticipantID()] = *statistics.GetAt(i);
            // From here on StoreStatistics compares with the rows read now, through SaveUnchanged
            // and DeleteUnchanged, instead of writing over whatever is stored.
            m_bComparesRows = true;
            m_loadedRows = stored;
        }

        CParticipants participants(db);
        for (const auto& [roster, hasName] : ordered) {
            CRosterLine line;
            line.participantID = roster.GetParticipantID();
            line.captain = roster.GetCaptain();
            if (hasName) {
                const int n = participants.GetParticipantByID(line.participantID, "id, last_name, first_name, mi", "");
                if (n < 0) return fail(participants.GetLastError());
                line.found = n > 0;
                if (line.found) line.name = participants.GetAt(0)->GetFullName();
            }
            // One "0" per statistic, so that the count matches what RowValues and StoreStatistics
            // require, and a player without a stored row shows zeros.
            line.values.assign(m_statistics.size(), "0");
            const auto it = stored.find(line.participantID);
            if (it != stored.end()) {
                // originalPlayed keeps what was stored while played can change on the sheet. The
                // two together tell StoreStatistics that a row has to be deleted.
                line.played = line.originalPlayed = true;
                for (size_t s = 0; s < m_statistics.size(); ++s)
                    if (!m_statistics[s].formula && !m_statistics[s].column.IsEmpty())
                        line.values[s] = StoredValueText(it->second.GetValue(m_statistics[s].column));
            }
            // Comes after the stored values are in place, since the formula cells are worked out
            // from the texts of the others.
            ComputeFormulas(line.values);
            sheet.lines.push_back(line);
        }
        return true;
    });
}

// Turns the cell texts of one line into numbers, plain statistics first and formulas second,
// because a formula reads the sums collected in the first pass. An empty cell counts as 0 and as
// computed; a text that is no number clears computed for its own cell and, through m_inputs, for
// the formulas that depend on it. When there are no formulas or the number of texts does not
// match, every value is 0.
void CRosterLogic::RowValues(const std::vector<CString>& texts, std::vector<double>& values,
                             std::vector<bool>& computed) const {
    const size_t n = m_statistics.size();
    values.assign(n, 0.0);
    computed.assign(n, true);
    if (!m_formulas || texts.size() != n) return;
    CStatisticTotals totals;
    // One line stands for one game, so a formula that divides by the number of games divides by 1.
    totals.games = 1;
    totals.sums.assign(n, 0.0);
    for (size_t s = 0; s < n; ++s) {
        if (m_statistics[s].formula) continue;
        CString text = texts[s];
        text.Trim();
        if (!text.IsEmpty() && !ParseStatisticValue(text, totals.sums[s])) computed[s] = false;
        values[s] = totals.sums[s];
    }
    for (size_t s = 0; s < n; ++s) {
        if (!m_statistics[s].formula) continue;
        // A formula that reads a cell holding no number has no value.
        const bool bNumbers =
            std::all_of(m_inputs[s].begin(), m_inputs[s].end(), [&](size_t input) { return computed[input]; });
        // The formula is not even tried when one of its inputs is no number; && stops before the
        // call.
        computed[s] = bNumbers && m_formulas->Value(static_cast<int>(s), totals, values[s]);
        // StoreStatistics stores these values without looking at computed, so a formula that
        // failed has to be back at 0 here.
        if (!computed[s]) values[s] = 0.0;
    }
}

// Finds for each statistic the plain ones its value rests on, directly or through other formulas.
// With plain A and B, F = A + B and G = F * 2, G names only F, but following F leads to A and B,
// so both end up in the inputs of G. RowValues uses this to tell which formulas a bad cell spoils.
void CRosterLogic::FindInputs(const std::vector<CQBStatistic>& statistics) {
    const size_t n = statistics.size();
    // The statistics each one names directly: a formula its references (as
    // the formulas resolve them), a plain statistic itself.
    std::vector<std::vector<size_t>> named(n);
    for (size_t s = 0; s < n; ++s) {
        if (!m_statistics[s].formula) {
            named[s].push_back(s);
            continue;
        }
        const CBoundFormula bound(statistics[s].GetFormula());
        for (int r = 0; r < bound.GetReferenceCount(); ++r) {
            const int target = m_formulas->Find(bound.GetReferenceName(r));
            // A name that matches no statistic adds no input.
            if (target >= 0) named[s].push_back(static_cast<size_t>(target));
        }
    }
    // Followed through the formulas to the plain statistics, each
    // statistic visited once (a formula may name itself).
    m_inputs.assign(n, {});
    for (size_t s = 0; s < n; ++s) {
        std::vector<bool> seen(n, false);
        std::vector<size_t> open = {s};
        // Marked when put on the list and not when taken off, so a statistic reached by two ways
        // is listed once, and formulas that name each other do not keep the walk going.
        seen[s] = true;
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            // Only plain statistics are recorded. A formula on the way is just a step to what it
            // names.
            if (!m_statistics[at].formula) m_inputs[s].push_back(at);
            for (size_t next : named[at])
                if (!seen[next]) {
                    seen[next] = true;
                    open.push_back(next);
                }
        }
    }
}

// Rewrites the formula cells in place and leaves the typed ones as they are. A formula without a
// value shows kFormulaError in its cell, while StoreStatistics stores 0 for it.
void CRosterLogic::ComputeFormulas(std::vector<CString>& texts) const {
    if (!m_formulas || texts.size() != m_statistics.size()) return;
    std::vector<double> values;
    std::vector<bool> computed;
    RowValues(texts, values, computed);
    for (size_t s = 0; s < m_statistics.size(); ++s)
        if (m_statistics[s].formula) texts[s] = computed[s] ? FormulaNumberText(values[s]) : CString(kFormulaError);
}

// ------------------------------------------------------------------- adding

CString CRosterLogic::SuspendedQuestion(const CString& strName) {
    return CString::Sprintf("%s is suspended. Add him/her to roster anyway?", strName);
}

CString CRosterLogic::MembershipQuestion(const CString& strName,
                                         const std::vector<std::pair<CString, CString>>& teams) {
    CString text = CString::Sprintf("%s is already a member of:\n\n", strName);
    for (const auto& [team, league] : teams) text.AppendFormat("\tTeam: %s -- League: %s\n", team, league);
    text += "\nAdd him/her to roster anyway?";
    return text;
}

// Gives an added player the same cells a player without a stored row gets in Load, so the sheet
// can take the line without loading again.
CRosterLine CRosterLogic::NewLine(long lParticipantID, const CString& strName) const {
    CRosterLine line;
    line.participantID = lParticipantID;
    line.found = true;
    line.name = strName;
    line.values.assign(m_statistics.size(), "0");
    ComputeFormulas(line.values);
    return line;
}

bool CRosterLogic::AddRow(long lParticipantID, const CString& strName, CRosterError& error) const {
    CQBRosters rosters;
    // A deadlock with another user's save undoes the attempt, which runs
    // again from its start.
    return CDBTransaction::Run(*rosters.GetDatabase(), [&](CDBTransaction& transaction) {
        if (!transaction.IsActive()) {
            error = {kErrorTitle, transaction.NotBegunText(), true};
            return false;
        }
        // Built inside the transaction's function, as the whole function can run a second time
        // after a deadlock and has to start with a fresh row.
        CQBRoster row;
        row.SetQBTeamID(m_lTeamID);
        row.SetParticipantID(lParticipantID);
        row.SetCaptain(false);
        // The game first, as a score locks it before the holds.
        if (m_bNewScoresSheet && !CountDownAddedPlayer(*rosters.GetDatabase(), lParticipantID, error)) return false;
        if (rosters.Add(&row) <= 0) {
            const bool fromDatabase = rosters.IsLastErrorFromDatabase();
            // Another user put the player on the roster since the check
            // above: refused as that check refuses.
            const CString text = rosters.GetLastError() == CQBRosters::kOnRosterText
                                     ? OnRosterText(strName)
                                     : BalloonText(rosters.GetLastError());
            // A refusal by the table's own checks is shown under the validation title, a failure
            // of the database under the error title. The last member of the error carries the same
            // distinction to the caller.
            error = {fromDatabase ? kErrorTitle : kValidationTitle, text, fromDatabase};
            return false;
        }
        if (!MarkTeamChanged(*rosters.GetDatabase(), error, kErrorTitle)) return false;
        if (transaction.Commit()) return true;
        error = {kErrorTitle, "The player could not be added.", true};
        return false;
    });
}

// Counts the game on the sheet towards the holds of a player added after its result was entered.
// It works on the connection of AddRow's transaction, so the count, the game's list of counted
// holds and the new roster row are stored together. True also when there is nothing to count;
// false means a failed read or write and ends the adding.
bool CRosterLogic::CountDownAddedPlayer(CDatabase& db, long lParticipantID, CRosterError& error) const {
    auto fail = [&](const CString& text) {
        error = {kErrorTitle, BalloonText(text), true};
        return false;
    };
    // The game, locked: its counted holds are read and written back.
    CQBGames games(&db);
    const int n = games.GetQBGameByIDForUpdate(m_lGameID);
    if (n < 0) return fail(games.GetLastError());
    // A game that is gone has nothing to count, and the player is still added.
    if (n == 0) return true;
    CQBGame game = *games.GetAt(0);
    // A result that counts holds: played, not rained out, and this team one
    // of its sides.
    const bool side = (game.GetHomeTeamID() == m_lTeamID && game.IsTeamSide(true)) ||
                      (game.GetAwayTeamID() == m_lTeamID && game.IsTeamSide(false));
    // The rain-out mark may stand anywhere in the result, as in "0-0 Rain Out/Cancelled", while a
    // removed result has to be exactly that text.
    if (!game.GetPlayed() || !side || game.GetResult().Find(kQBResultRainOut) >= 0 ||
        game.GetResult() == kQBResultRemoved)
        return true;
    CHolds holds(&db);
    const int nHolds = holds.GetHoldsByParticipantIDAndOptions(lParticipantID, m_lTermID, m_lSportID, m_lTeamID);
    if (nHolds < 0) return fail(holds.GetLastError());
    // A hold the game counted already (of a player taken off the roster
    // and put back) is not counted twice.
    std::vector<long> counted = game.GetCountedHoldIDs();
    // Collects what this game has not counted yet. With 4 and 7 counted and the holds 7 and 9
    // active and in force, only 9 is counted down, and the game then lists 4, 7 and 9.
    std::vector<long> ids;
    for (int i = 0; i < nHolds; ++i) {
        const CHold& hold = *holds.GetAt(i);
        if (hold.GetActive() && hold.IsCountInForce() &&
            std::find(counted.begin(), counted.end(), hold.GetID()) == counted.end())
            ids.push_back(hold.GetID());
    }
    if (ids.empty()) return true;
    // The holds are lowered by the very ids that are then added to the game's list. If the list
    // were not written, taking the player off and adding him again would count the same game
    // twice.
    if (!holds.DecrementCountLeftByIDs(ids)) return fail(holds.GetLastError());
    counted.insert(counted.end(), ids.begin(), ids.end());
    game.SetCountedHoldIDs(counted);
    if (!games.Update(&game)) return fail(games.GetLastError());
    return true;
}

// Has to be called before the commit and with the connection of the running transaction, so that
// the mark is stored with the change it announces. The title is the caller's, so a failure here is
// shown like any other failure of the same action.
bool CRosterLogic::MarkTeamChanged(CDatabase& db, CRosterError& error, const char* pszTitle) const {
    CQBSports sports(&db);
    if (sports.MarkQBSportsChanged(QBChangeOf::Team, m_lTeamID)) return true;
    error = {pszTitle, BalloonText(sports.GetLastError()), true};
    return false;
}

// Runs in stages, and each can end the call: the right and the ID, the lookup, the dialog for an
// unknown member, the eligibility, the checks of holds and rosters, the questions, and last the
// insert by AddRow. Nothing is written to the roster before that last stage. The line in the
// outcome is filled only for Added.
CRosterLogic::AddOutcome CRosterLogic::AddToRoster(const CString& strID, bool bParticipantID,
                                                   const NewParticipantDialog& newParticipant) {
    AddOutcome outcome;
    auto refuseWith = [&](const CRosterError& error) {
        outcome.result = AddResult::Refused;
        outcome.error = error;
        return outcome;
    };
    auto refuse = [&](const char* title, const CString& text) { return refuseWith({title, text}); };
    if (!g_CurrentRights.GetAddRoster()) return refuse(kErrorTitle, kNoRight);
    if (strID.IsEmpty()) return refuse(kNotFoundTitle, "");

    CParticipant person;
    int nFound = 0;
    bool bNewMemberCheck = false;
    CRosterError error;
    // The lookup is finished and its tables are gone before a dialog or a question opens, so none
    // of them stays in use while the user makes up his mind.
    const bool bRead = Guarded(error, [&] {
        COptions options;
        CParticipants participants(options.GetDatabase());
        long lID = -1;
        // The ID is either a member ID, looked up as typed, or a participant ID, which has to be a
        // number. One that is not leaves nFound at 0 and is reported as not found.
        if (!bParticipantID) nFound = participants.GetParticipantByMemberID(strID, "");
        else if (ParseID(strID, lID)) nFound = participants.GetParticipantByID(lID, "", "");
        if (nFound < 0) {
            error = {kErrorTitle, BalloonText(participants.GetLastError()), true};
            return false;
        }
        if (nFound > 0) person = *participants.GetAt(0);
        else bNewMemberCheck = options.IsNewMemberCheck();
        return true;
    });
    if (!bRead) return refuseWith(error);

    if (nFound == 0) {
        // The dialog for a new participant opens only for a member ID, for a user who may add
        // participants, and with the new member check switched on. Otherwise the ID is simply not
        // found.
        if (bParticipantID || !g_CurrentRights.GetAddParticipant() || !bNewMemberCheck)
            return refuse(kNotFoundTitle, "");
        CNewParticipant added;
        // No dialog handed over has the same outcome as a dialog the user cancelled.
        if (!newParticipant || !newParticipant(strID, added)) {
            outcome.result = AddResult::Cancelled;
            return outcome;
        }
        if (!added.eligible)
            return refuse(kErrorTitle, CString::Sprintf("%s, %s %s is ineligible.", added.lastName, added.firstName,
                                                        added.mi));
        // A participant who has just been entered goes straight to AddRow, without the questions
        // about holds and other teams that follow for a known one.
        const CString name = FullName(added.lastName, added.firstName, added.mi);
        if (!Guarded(outcome.error, [&] { return AddRow(added.id, name, outcome.error); })) {
            outcome.result = AddResult::Refused;
            return outcome;
        }
        outcome.result = AddResult::Added;
        outcome.line = NewLine(added.id, name);
        return outcome;
    }

    const CString name = person.GetFullName();
    if (!person.GetQBActive()) return refuse(kErrorTitle, CString::Sprintf("%s is ineligible.", name));

    // The player's holds in force for this team's games, and the other
    // teams of the sport the player is on.
    std::vector<CString> holdQuestions;
    std::vector<std::pair<CString, CString>> others;
    bool bOnThisTeam = false;
    // Everything the questions need is collected in one go here, and the questions are asked after
    // it.
    const bool bChecked = Guarded(error, [&] {
        CHolds holds;
        CDatabase* db = holds.GetDatabase();
        const int nHolds = holds.GetHoldsByParticipantIDAndOptions(person.GetID(), m_lTermID, m_lSportID, m_lTeamID);
        if (nHolds < 0) {
            error = {kErrorTitle, BalloonText(holds.GetLastError()), true};
            return false;
        }
        // A clock that was set takes the place of the system time, which makes the moment at which
        // holds are judged selectable.
        const COleDateTime now = m_clock ? m_clock() : COleDateTime::GetCurrentTime();
        // One question per hold: a player with two holds in force is asked about twice, in the
        // same words.
        for (int i = 0; i < nHolds; ++i)
            if (holds.GetAt(i)->IsInForceOn(now)) holdQuestions.push_back(SuspendedQuestion(name));
        CQBRosters rosters(db);
        const int nRows = rosters.GetQBRostersByQBSportIDAndParticipantID(m_lSportID, person.GetID());
        if (nRows < 0) {
            error = {kErrorTitle, BalloonText(rosters.GetLastError()), true};
            return false;
        }
        std::vector<long> teams;
        for (int i = 0; i < nRows; ++i) {
            const long team = rosters.GetAt(i)->GetQBTeamID();
            // A row for this very team is only noted and kept out of the list of other teams, so
            // the membership question never names the team being edited.
            if (team == m_lTeamID) bOnThisTeam = true;
            else teams.push_back(team);
        }
        CQBTeams teamTable(db);
        CQBLeagues leagues(db);
        for (long team : teams)
            others.emplace_back(teamTable.GetTeamNameByID(team), leagues.GetLeagueDisplayNameByQBTeamID(team));
        return true;
    });
    if (!bChecked) return refuseWith(error);
    // Comes before the questions, so that nobody answers them for a player who cannot be added
    // anyway. AddRow can still meet the same refusal if another user is quicker.
    if (bOnThisTeam) return refuse(kValidationTitle, OnRosterText(name));

    // Every question is asked; any No keeps the player off the roster.
    bool bAdd = true;
    for (const CString& question : holdQuestions)
        if (!Ask(question)) bAdd = false;
    if (!others.empty() && !Ask(MembershipQuestion(name, others))) bAdd = false;
    if (!bAdd) {
        outcome.result = AddResult::Declined;
        return outcome;
    }

    if (!Guarded(outcome.error, [&] { return AddRow(person.GetID(), name, outcome.error); })) {
        outcome.result = AddResult::Refused;
        return outcome;
    }
    outcome.result = AddResult::Added;
    outcome.line = NewLine(person.GetID(), name);
    return outcome;
}

// ---------------------------------------------------------- captain, removal

bool CRosterLogic::MarkAsCaptain(long lCurrentCaptainID, long lParticipantID, CRosterError& error) {
    // The right is checked here and not left to the window, and before a connection is opened.
    if (!g_CurrentRights.GetAddRoster()) {
        error = {kErrorTitle, kNoRight};
        return false;
    }
    return Guarded(error, [&] {
        CQBRosters rosters;
        return CDBTransaction::Run(*rosters.GetDatabase(), [&](CDBTransaction& transaction) {
            if (!transaction.IsActive()) {
                error = {kErrorTitle, transaction.NotBegunText(), true};
                return false;
            }
            auto fail = [&] {
                // The table gives no text when the row it should change is not there, and the
                // fallback then says so.
                error = {kErrorTitle, FailureText(rosters.GetLastError(), "The player is no longer on the roster."),
                         true};
                transaction.Rollback();
                return false;
            };
            // The old captain is cleared before the new one is set, both in one transaction, so a
            // failure at either step leaves the old captain in place. An ID of 0 or below means
            // there is none to clear, and a player who is captain already is not cleared first.
            if (lCurrentCaptainID > 0 && lCurrentCaptainID != lParticipantID &&
                !rosters.SetCaptainByParticipantIDAndQBTeamID(lCurrentCaptainID, m_lTeamID, false))
                return fail();
            if (!rosters.SetCaptainByParticipantIDAndQBTeamID(lParticipantID, m_lTeamID, true)) return fail();
            if (!MarkTeamChanged(*rosters.GetDatabase(), error, kErrorTitle)) return false;
            if (transaction.Commit()) return true;
            error = {kErrorTitle, "The captain could not be stored.", true};
            return false;
        });
    });
}

CString CRosterLogic::RemoveQuestion(int nCount) {
    return CString::Sprintf("Are you sure you wish to remove %d participant(s) from the roster?", nCount);
}

// Removes all the players or none: the first failure rolls back those already deleted in the same
// call. With bStatistics the players' statistics for this team go too, from the table that Load
// found for the sport, so Load has to have run before.
bool CRosterLogic::RemovePlayers(const std::vector<long>& participantIDs, bool bStatistics, CRosterError& error) {
    if (!g_CurrentRights.GetDeleteRoster()) {
        error = {kErrorTitle, kNoRight};
        return false;
    }
    return Guarded(error, [&] {
        CQBRosters rosters;
        // Opened on the connection of the roster table, so that its deletes belong to the same
        // transaction.
        CSportStatistics statistics(m_strStatisticsTable, rosters.GetDatabase());
        return CDBTransaction::Run(*rosters.GetDatabase(), [&](CDBTransaction& transaction) {
            if (!transaction.IsActive()) {
                error = {kDeleteRosterTitle, transaction.NotBegunText(), true};
                return false;
            }
            for (long lID : participantIDs) {
                if (!rosters.DeleteQBRosterByParticipantIDAndQBTeamID(lID, m_lTeamID)) {
                    error = {kDeleteRosterTitle,
                             FailureText(rosters.GetLastError(), "The player is no longer on the roster."), true};
                    transaction.Rollback();
                    return false;
                }
                // Takes no game, unlike the delete in StoreStatistics, so it is not limited to the
                // game of the sheet.
                if (bStatistics && !statistics.DeleteByQBTeamIDAndParticipantID(m_lTeamID, lID)) {
                    error = {kDeleteStatisticsTitle, BalloonText(statistics.GetLastError()), true};
                    transaction.Rollback();
                    return false;
                }
            }
            if (!MarkTeamChanged(*rosters.GetDatabase(), error, kDeleteRosterTitle)) return false;
            if (transaction.Commit()) return true;
            error = {kDeleteRosterTitle, "The players could not be removed.", true};
            return false;
        });
    });
}

// ------------------------------------------------------- the statistics sheet

bool CRosterLogic::StoreStatistics(const std::vector<CRosterLine>& lines, CRosterError& error, int& badLine,
                                   int& badStatistic) {
    // Both stay at -1 unless a cell is refused, so a caller can tell a wrong entry, which has a
    // place on the sheet, from a failure of the database, which has none.
    badLine = badStatistic = -1;
    if (!m_formulas) return true;  // no statistic columns: nothing to store

    // Every typed value must be a number before anything is written.
    for (size_t l = 0; l < lines.size(); ++l) {
        const CRosterLine& line = lines[l];
        // Lines that will not be written are not checked: a bad text in the cells of a player who
        // did not play does not hold up the others.
        if (!line.found || !line.played || line.values.size() != m_statistics.size()) continue;
        for (size_t s = 0; s < m_statistics.size(); ++s) {
            CString text = line.values[s];
            text.Trim();
            double dValue = 0.0;
            // Formula cells are skipped because they can hold kFormulaError, which is no number,
            // and are computed again before they are stored. An empty cell passes and is stored as
            // 0.
            if (m_statistics[s].formula || text.IsEmpty() || ParseStatisticValue(text, dValue)) continue;
            badLine = static_cast<int>(l);
            badStatistic = static_cast<int>(s);
            error = {kStatisticsTitle,
                     CString::Sprintf("%s: the value of %s must be a number.", line.name, m_statistics[s].name)};
            return false;
        }
    }

    return Guarded(error, [&] {
        CSportStatistics statistics(m_strStatisticsTable);
        return CDBTransaction::Run(*statistics.GetDatabase(), [&](CDBTransaction& transaction) {
            if (!transaction.IsActive()) {
                error = {kStatisticsTitle, transaction.NotBegunText(), true};
                return false;
            }
            auto fail = [&] {
                error = {kStatisticsTitle, BalloonText(statistics.GetLastError()), true};
                transaction.Rollback();
                return false;
            };
            // Starts empty with each run of the function, so a run repeated after a deadlock does
            // not carry over players from the one that was undone.
            std::set<long> written;
            for (const CRosterLine& line : lines) {
                if (!line.found) continue;  // a participant who is gone gets no row
                const auto loaded = m_loadedRows.find(line.participantID);
                // A null pointer tells the comparing calls that no row was loaded for this player.
                const CSportStatistic* pLoaded = loaded == m_loadedRows.end() ? nullptr : &loaded->second;
                // Stored before and no longer marked as played: the row goes. A player who had no
                // row and still did not play is passed over by the next check.
                if (line.originalPlayed && !line.played &&
                    !(m_bComparesRows
                          ? statistics.DeleteUnchanged(m_lTeamID, line.participantID, m_lGameID, pLoaded)
                          : statistics.DeleteByQBTeamIDParticipantIDAndQBGameID(m_lTeamID, line.participantID,
                                                                                m_lGameID)))
                    return fail();
                if (!line.played) continue;
                std::vector<double> values;
                std::vector<bool> computed;
                RowValues(line.values, values, computed);
                CSportStatistic row;
                row.SetQBTeamID(m_lTeamID);
                row.SetQBGameID(m_lGameID);
                row.SetQBSportID(m_lSportID);
                row.SetParticipantID(line.participantID);
                // An empty cell, and a formula that cannot be computed, store 0.
                for (size_t s = 0; s < m_statistics.size(); ++s)
                    if (!m_statistics[s].column.IsEmpty()) row.SetValue(m_statistics[s].column, values[s]);
                // A sheet that did not load stored rows has nothing to compare with and saves
                // directly; written and m_loadedRows then stay out of use.
                if (!m_bComparesRows) {
                    if (!statistics.Save(&row)) return fail();
                    continue;
                }
                if (!statistics.SaveUnchanged(&row, pLoaded)) return fail();
                written.insert(line.participantID);
            }
            // The rows as stored now (the columns round what was typed): what
            // the next store of this sheet compares.
            std::map<long, CSportStatistic> rows;
            // Read inside the transaction, before the commit, so the rows are the ones just
            // written.
            if (m_bComparesRows) {
                CSportStatistics stored(m_strStatisticsTable, statistics.GetDatabase());
                const int n = stored.GetSportStatisticsByQBTeamIDAndQBGameID(m_lTeamID, m_lGameID);
                if (n < 0) {
                    error = {kStatisticsTitle, BalloonText(stored.GetLastError()), true};
                    transaction.Rollback();
                    return false;
                }
                // Only players written in this call are taken over. A row somebody else added for
                // another player stays out, so a later store of that player still compares with no
                // row and not with one this sheet has not shown.
                for (int i = 0; i < n; ++i)
                    if (written.count(stored.GetAt(i)->GetParticipantID()))
                        rows[stored.GetAt(i)->GetParticipantID()] = *stored.GetAt(i);
            }
            if (!MarkTeamChanged(*statistics.GetDatabase(), error, kStatisticsTitle)) return false;
            if (transaction.Commit()) {
                // Replaced only once the commit has succeeded. After a failure the sheet goes on
                // comparing with the rows it loaded, which are still the basis of what it shows.
                if (m_bComparesRows) m_loadedRows = std::move(rows);
                return true;
            }
            error = {kStatisticsTitle, "The statistics could not be stored.", true};
            return false;
        });
    });
}
