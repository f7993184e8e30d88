#include "StatisticSums.h"

#include "Calculations.h"
#include "Notice.h"
#include "VkTable.h"
#include "WebGlobals.h"

// ------------------------------------------------------------- the run's sums

namespace {

struct SumsCache {
    CDatabase* db = nullptr;
    long sportID = -1;
    CString table;
    std::unique_ptr<CSportStatisticsSums> sums;
};

SumsCache& Cache() {
    static SumsCache cache;
    return cache;
}

}  // namespace

const CSportStatisticsSums* GetStatisticsSums(CDatabase& db, int nDatabaseType, const CQBSport& sport) {
    SumsCache& cache = Cache();
    if (cache.sums && cache.db == &db && cache.sportID == sport.GetID() && cache.table == sport.GetStatisticsTable())
        return cache.sums.get();
    // Another sport: the sums held go (the names stay).
    cache.sums.reset();
    auto sums = std::make_unique<CSportStatisticsSums>();
    CString error;
    if (!sums->Load(db, nDatabaseType, sport, error)) {
        AfxMessageBox(CString::Sprintf("Could not read the statistics of %s: %s", sport.GetSportName(), error),
                      MB_ICONERROR);
        return nullptr;
    }
    cache.db = &db;
    cache.sportID = sport.GetID();
    cache.table = sport.GetStatisticsTable();
    cache.sums = std::move(sums);
    return cache.sums.get();
}

namespace {
void ResetNames();
}

void ResetStatisticsSums() {
    ResetNames();
    SumsCache& cache = Cache();
    cache.sums.reset();
    cache.db = nullptr;
    cache.sportID = -1;
    cache.table.Empty();
}

CString StatisticsRunKey(CDatabase& db) {
    // A key made the way the work table makes every run's key.
    static const CString key = CCalculations(&db).GetRunKey();
    return key;
}

// ------------------------------------------------------------------- cells

CString StatisticCellText(CStatisticFormulas& formulas, int nStatistic, const CStatisticTotals& totals,
                          const CString& strColor) {
    double value = 0.0;
    if (formulas.IsFormula(nStatistic)) {
        formulas.Value(nStatistic, totals, value);
        return CString::Sprintf("<font color=\"%s\">%1.3f</font>", strColor, value);
    }
    // A plain statistic whose column is missing sums to 0.
    formulas.Value(nStatistic, totals, value);
    return CString::Sprintf("<font color=\"%s\">%0.f</font>", strColor, value);
}

// ------------------------------------------------------- the calculations table

WebResult FillStatisticCalculationsOn(CDatabase& db, int nDatabaseType, const CQBSport& sport,
                                      const CQBStatistic& statistic, bool bPerGame) {
    if (sport.GetStatisticsTable().IsEmpty()) return WebResult::Empty;
    CCalculations calculations(&db);
    calculations.SetRunKey(StatisticsRunKey(db));
    if (!calculations.DeleteAll()) {
        NoteWebFailure("Could not empty the statistic sums: " + calculations.GetLastError());
        return WebResult::Failed;
    }
    const CSportStatisticsSums* sums = GetStatisticsSums(db, nDatabaseType, sport);
    if (!sums) {
        NoteWebFailure("Could not read the statistics table of " + sport.GetSportName() + ".");
        return WebResult::Failed;
    }
    CQBStatistics definitions(&db);
    if (definitions.GetQBStatisticsByQBSportID(sport.GetID(), "", "", "") < 0) {
        NoteWebFailure("Could not read the statistics of " + sport.GetSportName() + ": " + definitions.GetLastError());
        return WebResult::Failed;
    }
    std::vector<CQBStatistic> statistics;
    for (int i = 0; i < definitions.GetSize(); ++i) statistics.push_back(*definitions.GetAt(i));
    std::vector<CStatisticResult> results;
    // A statistic that cannot be computed has no leaders; the run goes on.
    if (!ComputeStatisticResults(*sums, statistics, statistic, bPerGame, results)) return WebResult::Empty;

    // One transaction and one prepared insert for all the rows; a row that
    // cannot be stored is skipped, and the run reports it.
    CDBTransaction transaction(db);
    calculations.SetPreparedWrites(true);
    long inserted = 0, failed = 0;
    CString error;
    for (const CStatisticResult& result : results) {
        CCalculation row;
        if (result.formula) row.SetString1("Y");
        row.SetDouble1(result.value);
        row.SetInteger1(result.participantID);
        row.SetInteger2(result.teamID);
        row.SetInteger3(result.games);
        if (calculations.Add(&row) > 0) {
            ++inserted;
        } else {
            ++failed;
            error = calculations.GetLastError();
        }
    }
    calculations.SetPreparedWrites(false);
    if (!transaction.Commit()) {
        NoteWebFailure("Could not store the statistic sums of " + statistic.GetStatName() + ".");
        return WebResult::Failed;
    }
    if (failed > 0) {
        NoteWebFailure(CString::Sprintf("Could not store %ld statistic sums of %s: %s", failed, statistic.GetStatName(), error));
        return WebResult::Failed;
    }
    return inserted > 0 ? WebResult::Written : WebResult::Empty;
}

WebResult FillStatisticCalculations(CQBSport sport, CQBStatistic statistic, bool bPerGame) {
    CDatabase* db = WebDatabase();
    if (!db) {
        NoteWebFailure("No database connection for the statistic sums.");
        return WebResult::Failed;
    }
    return FillStatisticCalculationsOn(*db, WebDatabaseType(), sport, statistic, bPerGame);
}

// ------------------------------------------------------------ CWebNameLookups

bool CWebNameLookups::Load(CDatabase& db, int nDatabaseType, CString& strError) {
    CVkStatementRunner runner(&db, nDatabaseType);
    auto field = [](CDynamicRecordset& rs, const char* name) {
        const int index = rs.GetFieldIndex(name);
        return index >= 0 ? rs.GetField(index) : nullptr;
    };
    const bool ok =
        runner.ForEachRecord("SELECT |s|id|e|, |s|first_name|e|, |s|last_name|e|, |s|mi|e| FROM |s|participants|e|",
                             [&](CDynamicRecordset& rs) {
                                 Person& p = m_people[field(rs, "id")->AsLong()];
                                 p.first = field(rs, "first_name")->AsString();
                                 p.last = field(rs, "last_name")->AsString();
                                 p.mi = field(rs, "mi")->AsString();
                             }) &&
        runner.ForEachRecord("SELECT |s|id|e|, |s|team_name|e|, |s|qb_division_id|e|, |s|qb_league_id|e| FROM |s|qb_teams|e|",
                             [&](CDynamicRecordset& rs) {
                                 Team& t = m_teams[field(rs, "id")->AsLong()];
                                 t.name = field(rs, "team_name")->AsString();
                                 t.division = field(rs, "qb_division_id")->AsLong();
                                 t.league = field(rs, "qb_league_id")->AsLong();
                             }) &&
        runner.ForEachRecord("SELECT |s|id|e|, |s|qb_league_id|e| FROM |s|qb_divisions|e|",
                             [&](CDynamicRecordset& rs) {
                                 m_divisionLeague[field(rs, "id")->AsLong()] = field(rs, "qb_league_id")->AsLong();
                             }) &&
        runner.ForEachRecord("SELECT |s|id|e|, |s|league_name|e|, |s|parent_id|e| FROM |s|qb_leagues|e|",
                             [&](CDynamicRecordset& rs) {
                                 League& l = m_leagues[field(rs, "id")->AsLong()];
                                 l.name = field(rs, "league_name")->AsString();
                                 l.parent = field(rs, "parent_id")->AsLong();
                             });
    if (!ok) strError = runner.GetLastError();
    return ok;
}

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
    if (name.IsEmpty()) {
        const auto division = m_divisionLeague.find(team->second.division);
        if (division != m_divisionLeague.end() && division->second > 0) name = LeagueDisplayName(division->second);
    }
    return name;
}

namespace {

struct NamesCache {
    CDatabase* db = nullptr;
    std::unique_ptr<CWebNameLookups> names;
};

NamesCache& Names() {
    static NamesCache cache;
    return cache;
}

void ResetNames() {
    Names().names.reset();
    Names().db = nullptr;
}

}  // namespace

const CWebNameLookups* GetWebNameLookups(CDatabase& db, int nDatabaseType) {
    NamesCache& cache = Names();
    if (cache.names && cache.db == &db) return cache.names.get();
    auto names = std::make_unique<CWebNameLookups>();
    CString error;
    if (!names->Load(db, nDatabaseType, error)) {
        AfxMessageBox("Could not read the names of the players and teams: " + error, MB_ICONERROR);
        return nullptr;
    }
    cache.db = &db;
    cache.names = std::move(names);
    return cache.names.get();
}
