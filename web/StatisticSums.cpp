/*
 * Computes player statistics for the generator's pages and moves them into the calculations work
 * table. The sums of one sport are cached in the run. Formulas are evaluated over them, and the
 * results are either kept whole or sorted and cut to the leaders, then stored under the run's key
 * for a page writer to read back. The names of participants, teams and leagues are loaded once per
 * connection and looked up in memory. Functions that return a WebResult separate a statistic with
 * nothing to show (Empty) from a database error (Failed), which they also note on the run.
 */
#include "web/StatisticSums.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/Calculations.h"
#include "platform/Notice.h"
#include "data/Participants.h"
#include "data/QBDivisions.h"
#include "data/QBLeagues.h"
#include "data/QBTeams.h"
#include "dbcore/VkTable.h"
#include "web/WebPageSettings.h"
#include "web/WebRun.h"

// ------------------------------------------------------------- the run's sums

const CSportStatisticsSums* CWebRun::GetStatisticsSums(CDatabase& db, int nDatabaseType, const CQBSport& sport) {
    // The returned pointer belongs to the run's cache and holds only until another sport is
    // requested or AdoptStatisticsSums replaces the sums, so callers must not keep it across
    // sports.
    Sums& cache = sums;
    // A hit needs the same connection, sport id and statistics table name. Comparing the table
    // name as well means that a sport whose table was changed during the run is read again.
    if (cache.sums && cache.db == &db && cache.sportID == sport.GetID() && cache.table == sport.GetStatisticsTable())
        return cache.sums.get();
    // Another sport: the sums held go (the names stay).
    cache.sums.reset();
    // The new sums are loaded into an object of their own and moved into the cache only on
    // success. After a failed load the cache holds no sums, so the next call fails the first test
    // above and tries the read again.
    auto read = std::make_unique<CSportStatisticsSums>();
    CString error;
    if (!read->Load(db, nDatabaseType, sport, error)) {
        AfxMessageBox(CString::Sprintf("Could not read the statistics of %s: %s", sport.GetSportName(), error),
                      MB_ICONERROR);
        return nullptr;
    }
    cache.db = &db;
    cache.sportID = sport.GetID();
    cache.table = sport.GetStatisticsTable();
    cache.sums = std::move(read);
    return cache.sums.get();
}

// Puts sums that were loaded elsewhere into the run's cache under the same three keys that
// GetStatisticsSums compares, so its next call for this sport returns them without a read.
// Ownership passes to the run, and pointers to the sums held before become invalid.
void CWebRun::AdoptStatisticsSums(CDatabase& db, const CQBSport& sport, std::unique_ptr<CSportStatisticsSums> read) {
    Sums& cache = sums;
    cache.db = &db;
    cache.sportID = sport.GetID();
    cache.table = sport.GetStatisticsTable();
    cache.sums = std::move(read);
}

// The key is made at the first request and then kept, because the code that fills the work table
// and the code that reads it back must use the same key to meet the same rows.
const CString& CWebRun::StatisticsRunKey(CDatabase& db) {
    // A key made the way the work table makes every run's key.
    if (m_strStatisticsRunKey.IsEmpty()) m_strStatisticsRunKey = CCalculations(&db).GetRunKey();
    return m_strStatisticsRunKey;
}

// ------------------------------------------------------------------- cells

CString StatisticCellText(CStatisticFormulas& formulas, int nStatistic, const CStatisticTotals& totals,
                          const CString& strColor) {
    // A formula's value has three decimals, a plain statistic's sum none (a
    // plain statistic whose column is missing sums to 0); "C" locale.
    double value = 0.0;
    // The result of Value is not looked at; value starts at 0.0 so that there is a defined number
    // to print in any case.
    formulas.Value(nStatistic, totals, value);
    std::string text;
    text.reserve(40 + strColor.str().size());
    text += "<font color=\"";
    text += strColor.str();
    text += "\">";
    // The same total prints differently by kind: 12 becomes "12" for a plain statistic and
    // "12.000" for a formula.
    AppendFixed(text, value, formulas.IsFormula(nStatistic) ? 3 : 0);
    text += "</font>";
    return CString(std::move(text));
}

// ----------------------------------------------------------------- formulas

bool CStatisticFormulasCache::BuiltFrom(const std::vector<CQBStatistic>& statistics,
                                        const std::vector<CString>& otherColumns) const {
    // The size test comes first because the loop reads three entries of text per statistic: 5
    // statistics need exactly 15 entries, and with fewer the indexes below would run past the end.
    if (!formulas || text.size() != statistics.size() * 3 || columns != otherColumns) return false;
    for (size_t i = 0; i < statistics.size(); ++i) {
        // The comparison goes by position, so the same statistics in another order count as
        // different. That matters because callers address a formula by its index in the list.
        if (text[i * 3] != statistics[i].GetStatName() || text[i * 3 + 1] != statistics[i].GetFormula() ||
            text[i * 3 + 2] != statistics[i].GetColumnName())
            return false;
    }
    return true;
}

CStatisticFormulas& SportStatisticFormulas(CStatisticFormulasCache& cache, const std::vector<CQBStatistic>& statistics,
                                           const std::vector<CString>& columns) {
    // A rebuild replaces the formulas object, so a reference returned earlier is valid only until
    // a call with other statistics or columns.
    if (!cache.BuiltFrom(statistics, columns)) {
        cache.text.clear();
        for (const CQBStatistic& statistic : statistics) {
            cache.text.push_back(statistic.GetStatName());
            cache.text.push_back(statistic.GetFormula());
            cache.text.push_back(statistic.GetColumnName());
        }
        cache.columns = columns;
        // The text and columns stored above are the key of this object; all three must change
        // together, or BuiltFrom would accept formulas that belong to other definitions.
        cache.formulas = std::make_unique<CStatisticFormulas>(statistics, columns);
    }
    return *cache.formulas;
}

// ------------------------------------------------------- the calculations table

namespace {

// The statistic's rows of ComputeStatisticResults over the sums of the
// sport (statistics: the sport's definitions): Written when it could be
// computed, Empty when it cannot, Failed on a database error (noted).
WebResult ComputeRunStatistic(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                              const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic, bool bPerGame,
                              std::vector<CStatisticResult>& results) {
    results.clear();
    // The sums come from the run's cache, so computing many statistics of one sport reads its
    // table once.
    const CSportStatisticsSums* sums = run.GetStatisticsSums(db, nDatabaseType, sport);
    if (!sums) {
        run.NoteWebFailure("Could not read the statistics table of " + sport.GetSportName() + ".");
        return WebResult::Failed;
    }
    // A statistic that cannot be computed has no leaders; the run goes on.
    if (!ComputeStatisticResults(*sums, statistics, statistic, bPerGame, results)) {
        // Drops whatever was gathered before the computation gave up, so an Empty result comes
        // with no rows.
        results.clear();
        return WebResult::Empty;
    }
    return WebResult::Written;
}

}  // namespace

WebResult StatisticLeaders(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                           const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic, bool bPerGame,
                           size_t nMost, std::vector<CStatisticResult>& leaders) {
    // Cleared before any early return, so a caller that reuses the vector does not see the leaders
    // of the statistic before.
    leaders.clear();
    if (sport.GetStatisticsTable().IsEmpty()) return WebResult::Empty;
    const WebResult r = ComputeRunStatistic(run, db, nDatabaseType, sport, statistics, statistic, bPerGame, leaders);
    if (r != WebResult::Written) return r;
    // Equal values keep the order of the results.
    const bool descending = statistic.SortsDescending();
    // The comparison is strict in both directions, as the sort requires. With values 5, 9, 9, 3
    // sorted descending and nMost 2, the two nines remain, in the order in which they were
    // computed.
    std::stable_sort(leaders.begin(), leaders.end(), [descending](const CStatisticResult& a, const CStatisticResult& b) {
        return descending ? a.value > b.value : a.value < b.value;
    });
    if (leaders.size() > nMost) leaders.resize(nMost);
    return leaders.empty() ? WebResult::Empty : WebResult::Written;
}

namespace {

// The run's rows of the work table become the statistic's rows: all of
// them (nMost SIZE_MAX), or its nMost leaders. pStatistics: the sport's
// definitions, read here when null.
WebResult StoreStatisticRows(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                             const std::vector<CQBStatistic>* pStatistics, const CQBStatistic& statistic, bool bPerGame,
                             size_t nMost) {
    // This test stands before the delete, so for a sport without a statistics table the run's
    // existing rows stay as they are.
    if (sport.GetStatisticsTable().IsEmpty()) return WebResult::Empty;
    CCalculations calculations(&db);
    calculations.SetRunKey(run.StatisticsRunKey(db));
    // The old rows go before anything is computed. When the statistic then turns out Empty or
    // Failed, a reader finds no rows instead of those of the previous statistic.
    if (!calculations.DeleteAll()) {
        run.NoteWebFailure("Could not empty the statistic sums: " + calculations.GetLastError());
        return WebResult::Failed;
    }
    // Declared outside the block below because pStatistics may point to it until the results are
    // computed.
    std::vector<CQBStatistic> read;
    if (!pStatistics) {
        CQBStatistics definitions(&db);
        if (definitions.GetQBStatisticsByQBSportID(sport.GetID(), "", "", "") < 0) {
            run.NoteWebFailure("Could not read the statistics of " + sport.GetSportName() + ": " +
                               definitions.GetLastError());
            return WebResult::Failed;
        }
        for (int i = 0; i < definitions.GetSize(); ++i) read.push_back(*definitions.GetAt(i));
        pStatistics = &read;
    }
    std::vector<CStatisticResult> results;
    // SIZE_MAX means no limit and skips the sort, so the rows are stored in the order of the
    // computation; any other limit goes through StatisticLeaders and stores them best first.
    const WebResult computed =
        nMost == SIZE_MAX
            ? ComputeRunStatistic(run, db, nDatabaseType, sport, *pStatistics, statistic, bPerGame, results)
            : StatisticLeaders(run, db, nDatabaseType, sport, *pStatistics, statistic, bPerGame, nMost, results);
    if (computed != WebResult::Written) return computed;

    // One transaction and one prepared insert for all the rows; a row that
    // cannot be stored is skipped, and the run reports it.
    CDBTransaction transaction(db);
    calculations.SetPreparedWrites(true);
    long inserted = 0, failed = 0;
    CString error;
    for (const CStatisticResult& result : results) {
        CCalculation row;
        // The mark stays unset for a plain statistic. WriteLeadersTable tests only whether the
        // string is empty when it chooses the number of decimals.
        if (result.formula) row.SetString1("Y");
        row.SetDouble1(result.value);
        row.SetInteger1(result.participantID);
        row.SetInteger2(result.teamID);
        row.SetInteger3(result.games);
        // A positive result counts as stored. Failures are counted, but only the text of the last
        // one is kept for the message.
        if (calculations.Add(&row) > 0) {
            ++inserted;
        } else {
            ++failed;
            error = calculations.GetLastError();
        }
    }
    calculations.SetPreparedWrites(false);
    if (!transaction.Commit()) {
        run.NoteWebFailure("Could not store the statistic sums of " + statistic.GetStatName() + ".");
        return WebResult::Failed;
    }
    // By now the commit has succeeded, so the rows that could be stored remain in the table
    // although the result is Failed.
    if (failed > 0) {
        run.NoteWebFailure(
            CString::Sprintf("Could not store %ld statistic sums of %s: %s", failed, statistic.GetStatName(), error));
        return WebResult::Failed;
    }
    return inserted > 0 ? WebResult::Written : WebResult::Empty;
}

}  // namespace

WebResult FillStatisticCalculationsOn(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                      const CQBStatistic& statistic, bool bPerGame) {
    // The null pointer makes StoreStatisticRows read the sport's definitions itself, which costs
    // one query per call.
    return StoreStatisticRows(run, db, nDatabaseType, sport, nullptr, statistic, bPerGame, SIZE_MAX);
}

WebResult FillStatisticLeadersOn(CWebRun& run, CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                 const std::vector<CQBStatistic>& statistics, const CQBStatistic& statistic,
                                 bool bPerGame, size_t nMost) {
    // The caller hands over the definitions it already holds, so a loop over many statistics does
    // not query them again for each one.
    return StoreStatisticRows(run, db, nDatabaseType, sport, &statistics, statistic, bPerGame, nMost);
}

WebResult FillStatisticCalculations(CWebRun& run, CQBSport sport, CQBStatistic statistic, bool bPerGame) {
    CDatabase* db = run.WebDatabase();
    if (!db) {
        run.NoteWebFailure("No database connection for the statistic sums.");
        return WebResult::Failed;
    }
    return FillStatisticCalculationsOn(run, *db, run.WebDatabaseType(), sport, statistic, bPerGame);
}

// ------------------------------------------------------------ CWebNameLookups

namespace {

// Reads the listed columns of every row of the table and hands each row to
// take; false with the table's error text when the read fails.
template <class Table, class Take>
bool ReadEveryRow(Table&& table, const char* pszColumns, CString& strError, Take take) {
    // A negative count is the failure sign; a table without rows counts as a successful read.
    if (table.SelectEach(pszColumns, "", "", take) < 0) {
        strError = table.GetLastError();
        return false;
    }
    return true;
}

}  // namespace

bool CWebNameLookups::Load(CDatabase& db, CString& strError) {
    // The four reads are chained with &&, so the first failure stops the rest and strError keeps
    // its text. The maps may then be partly filled, which is why GetWebNameLookups discards the
    // object on failure.
    return ReadEveryRow(CParticipants(&db), "id, first_name, last_name, mi", strError,
                        [&](const CParticipant& p) {
                            m_people[p.GetID()] = {p.GetFirstName(), p.GetLastName(), p.GetMI()};
                        }) &&
           ReadEveryRow(CQBTeams(&db), "id, team_name, qb_division_id, qb_league_id", strError,
                        [&](const CQBTeam& t) {
                            m_teams[t.GetID()] = {t.GetTeamName(), t.GetQBDivisionID(), t.GetQBLeagueID()};
                        }) &&
           ReadEveryRow(CQBDivisions(&db), "id, qb_league_id", strError,
                        [&](const CQBDivision& d) { m_divisionLeague[d.GetID()] = d.GetQBLeagueID(); }) &&
           ReadEveryRow(CQBLeagues(&db), "id, league_name, parent_id", strError, [&](const CQBLeague& l) {
               m_leagues[l.GetID()] = {l.GetLeagueName(), l.GetParentID()};
           });
}

// Each part is escaped by itself and the separators are added afterwards. They are written even
// when a part is empty, so a person without a middle initial gives "Last, First " with a closing
// blank.
CString PersonNameHtml(const CWebNameLookups::Person& person) {
    std::string text = HtmlEscape(person.last).str();
    text += ", ";
    text += HtmlEscape(person.first).str();
    text += ' ';
    text += HtmlEscape(person.mi).str();
    return CString(std::move(text));
}

// The pointer leads into the map and stays valid as long as the lookups object lives and its entry
// is not removed.
const CWebNameLookups::Person* CWebNameLookups::FindParticipant(long lID) const {
    const auto it = m_people.find(lID);
    return it == m_people.end() ? nullptr : &it->second;
}

CString CWebNameLookups::TeamName(long lQBTeamID) const {
    const auto it = m_teams.find(lQBTeamID);
    return it == m_teams.end() ? CString() : it->second.name;
}

CString CWebNameLookups::LeagueDisplayName(long lLeagueID) const {
    const auto it = m_leagues.find(lLeagueID);
    if (it == m_leagues.end()) return CString();
    // Only one level upwards is followed. A league 7 "East" with parent 3 "Metro" gives "Metro ::
    // East"; when league 3 is not in the map, the result is just "East".
    if (it->second.parent > 0) {
        const auto parent = m_leagues.find(it->second.parent);
        if (parent != m_leagues.end()) return parent->second.name + " :: " + it->second.name;
    }
    return it->second.name;
}

CString CWebNameLookups::LeagueDisplayNameByQBTeamID(long lQBTeamID) const {
    const auto team = m_teams.find(lQBTeamID);
    if (team == m_teams.end()) return CString();
    CString name;
    if (team->second.league > 0) name = LeagueDisplayName(team->second.league);
    // The division is asked when the team has no league id above zero and also when that id leads
    // to no name, so a stale league id still falls back to the division's league.
    if (name.IsEmpty()) {
        const auto division = m_divisionLeague.find(team->second.division);
        if (division != m_divisionLeague.end() && division->second > 0) name = LeagueDisplayName(division->second);
    }
    return name;
}

const CWebNameLookups* CWebRun::GetWebNameLookups(CDatabase& db) {
    Names& cache = names;
    // Only the connection is compared: names changed in the database after the load are not seen
    // while the run keeps this object.
    if (cache.names && cache.db == &db) return cache.names.get();
    auto read = std::make_unique<CWebNameLookups>();
    CString error;
    if (!read->Load(db, error)) {
        AfxMessageBox("Could not read the names of the players and teams: " + error, MB_ICONERROR);
        return nullptr;
    }
    cache.db = &db;
    // Stored only after a complete load, so a failed read leaves the cache unchanged and a later
    // call tries again.
    cache.names = std::move(read);
    return cache.names.get();
}
