/*
 * Reads, checks, saves and deletes sports, and stamps them so that the web-site generator can tell
 * whose pages to rewrite. To mark a change, the ids of the changed rows are turned into SQL that
 * finds their sports, the sport ids are collected in a set, and the set is stamped; around a
 * delete, the finding comes before it and the stamping after. Saving and deleting each run in a
 * transaction and share m_pendingDrops, the names of statistics tables that may go only once the
 * data are committed. Failures leave their reason in m_strLastError, which the delete cascade also
 * tests before each step to decide whether to go on.
 */
#include "data/QBSports.h"

#include <cstring>
#include <utility>
#include <vector>

#include "util/Holds.h"
#include "data/QBBrackets.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBRankings.h"
#include "data/QBRosters.h"
#include "data/QBStatistics.h"
#include "data/QBTeams.h"
#include "data/SportStatistics.h"
#include "util/VkUFunctions.h"

// Ties each database column name to the member that holds it. The list is static, so it is built
// on the first call and the reference returned stays valid afterwards. A new column needs a member
// in CQBSport as well as an entry here.
const CVkColumns<CQBSport>& CQBSport::Columns() {
    static const CVkColumns<CQBSport> columns = {
        {"id", &CQBSport::id},
        {"term_id", &CQBSport::term_id},
        VkUniqueName("sport_name", &CQBSport::sport_name),
        {"sport_model", &CQBSport::sport_model},
        {"scoring_model", &CQBSport::scoring_model},
        {"sportsmanship", &CQBSport::sportsmanship},
        {"minimum_sportsmanship", &CQBSport::minimum_sportsmanship},
        {"jersey_color", &CQBSport::jersey_color},
        {"no_show_limit", &CQBSport::no_show_limit},
        {"no_show_count", &CQBSport::no_show_count},
        {"participants", &CQBSport::participants},
        {"statistics", &CQBSport::statistics},
        {"default_hour", &CQBSport::default_hour},
        {"default_minute", &CQBSport::default_minute},
        {"show_rankings", &CQBSport::show_rankings},
        {"print_rankings", &CQBSport::print_rankings},
        {"sort_heading_1", &CQBSport::sort_heading_1},
        {"sorting_1", &CQBSport::sorting_1},
        {"sort_heading_2", &CQBSport::sort_heading_2},
        {"sorting_2", &CQBSport::sorting_2},
        {"sort_heading_3", &CQBSport::sort_heading_3},
        {"sorting_3", &CQBSport::sorting_3},
        {"statistics_table", &CQBSport::statistics_table},
        {"gamesheet_control_id", &CQBSport::gamesheet_control_id},
        {"scorecard_control_id", &CQBSport::scorecard_control_id},
        {"last_accessed", &CQBSport::last_accessed},
        {"last_web_creation", &CQBSport::last_web_creation},
        {"create_sport_pages", &CQBSport::create_sport_pages},
        {"sport_link", &CQBSport::sport_link},
        {"bracket_link", &CQBSport::bracket_link},
        {"daily_link", &CQBSport::daily_link},
        {"god_link", &CQBSport::god_link},
        {"league_link", &CQBSport::league_link},
        {"top_ten_link", &CQBSport::top_ten_link},
        {"stat_top_link", &CQBSport::stat_top_link},
        {"stat_all_link", &CQBSport::stat_all_link},
    };
    return columns;
}

namespace {

// The columns of qb_teams a standings order may name. A sort heading that
// maps to anything else (a heading the vocabulary does not know comes back
// as itself, lower-cased) would make the whole standings select fail, and
// it is data, not a name to put into SQL unchecked.
bool IsTeamColumn(const CString& strColumn) {
    // The comparison below is exact, upper and lower case included, so each entry has to be
    // spelled as the table spells it. A column left out of this list is silently dropped from the
    // standings order rather than reported.
    static const char* const kColumns[] = {
        "id", "qb_division_id", "qb_league_id", "team_name", "team_number", "qb_color_id", "games", "wins", "losses",
        "ties", "forfiets", "no_shows", "offense", "offense_bonus", "defense", "defense_bonus", "sportsmanship",
        "sportsmanship_average", "sportsmanship_bonus", "points_allowed", "points_allowed_bonus", "points_scored",
        "points_scored_bonus", "misc_bonus", "rating", "rating_average", "ranking", "points", "place",
        "winning_percentage", "percentage_bonus", "win_bonus", "default_team",
    };
    for (const char* column : kColumns)
        if (std::strcmp(strColumn, column) == 0) return true;
    return false;
}

}  // namespace

int CQBSports::GetQBSportsByTermID(long lTermID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|term_id|e| = %ld", lTermID),
                  strOrder.IsEmpty() ? CString("|s|sport_name|e|") : strOrder);
}

int CQBSports::ListQBSports(CString strColumns) { return Select(strColumns, "", "|s|id|e|"); }

// The statistics flag is part of the filter, so a sport that has it switched off gives no row and
// the result is an empty string even when the column still holds a table name. An id that matches
// no sport gives the same answer.
CString CQBSports::GetStatisticsTable(long lID) {
    if (Select("statistics_table", CString::Sprintf("|s|id|e| = %ld AND |s|statistics|e| = 1", lID), "") > 0)
        return GetAt(0)->GetStatisticsTable();
    return CString();
}

// The -1 returned when no row is found equals the column's default, so a caller cannot tell a
// missing sport from one without a control.
long CQBSports::GetGamesheetControlID(long lID) {
    if (GetQBSportByID(lID, "gamesheet_control_id", "") > 0) return GetAt(0)->GetGamesheetControlID();
    return -1;
}

long CQBSports::GetScorecardControlID(long lID) {
    if (GetQBSportByID(lID, "scorecard_control_id", "") > 0) return GetAt(0)->GetScorecardControlID();
    return -1;
}

bool CQBSports::GetJerseyColor(long lID) {
    if (GetQBSportByID(lID, "jersey_color", "") > 0) return GetAt(0)->GetJerseyColor();
    return false;
}

// Builds the list from up to three sort keys. With a first heading that maps to wins and sorting
// 1, a second that is Blank and a third that maps to points_allowed with sorting 0, the keys are
// wins DESC, points_allowed, ranking, team_number.
CString CQBSports::GetStandingsOrderBy(long lID) {
    CStringArray items;
    if (GetQBSportByID(lID, "", "") > 0) {
        const CQBSport* pSport = GetAt(0);
        const std::pair<CString, int> keys[] = {
            {pSport->GetSortHeading1(), pSport->GetSorting1()},
            {pSport->GetSortHeading2(), pSport->GetSorting2()},
            {pSport->GetSortHeading3(), pSport->GetSorting3()},
        };
        for (const auto& [heading, direction] : keys) {
            // An unused key is skipped without ending the loop, so a later heading still counts
            // when an earlier one is empty.
            if (heading.IsEmpty() || heading == "Blank") continue;
            const CString column = CVkUFunctions::FindDatabaseColumn(heading);
            if (!IsTeamColumn(column)) continue;
            // Only the value 1 sorts downwards; any other stored number sorts upwards.
            items.Add(CString::Sprintf("|s|%s|e|%s", column, direction == 1 ? " DESC" : ""));
        }
    }
    // These two are added whatever the sport holds, so the list is never empty and an ORDER BY
    // built from it stays valid even for an id that finds no sport. They also settle ties between
    // teams equal on the sport's own keys.
    items.Add("ranking");
    items.Add("team_number");
    CStringListUtil util;
    return util.JoinStringArray(", ", items);
}

// Both the column name and the moment go into the statement as they are, without quoting. Callers
// must therefore pass a fixed column name and a finished SQL expression, never text a user typed.
bool CQBSports::SetStamp(const char* pszColumn, const CString& strWhen, long lID) {
    CString sql = CString::Sprintf("UPDATE |s|qb_sports|e| SET |s|%s|e| = %s", pszColumn, strWhen);
    // An id of 0 or less leaves the WHERE clause out, so the update reaches every sport in the
    // table. A caller that means one sport has to be sure of its id first.
    if (lID > 0) sql.AppendFormat(" WHERE |s|id|e| = %ld", lID);
    return Execute(sql);
}

bool CQBSports::UpdateLastAccessed(long lID) {
    return SetStamp("last_accessed", CVkUFunctions::SQLCurrentDateTime(m_nDatabaseType), lID);
}

COleDateTime CQBSports::ChangeClockNow(const COleDateTime& dtHere) {
    if (m_nDatabaseType != VK_DB_MYSQL) return dtHere;
    // Starts out invalid so that a query that succeeds but yields no row also returns an invalid
    // time, not one that looks usable.
    COleDateTime now = COleDateTime::WithStatus(COleDateTime::invalid);
    if (!ForEachRecord("SELECT " + CVkUFunctions::SQLCurrentDateTime(m_nDatabaseType) + " AS now",
                       [&](CDynamicRecordset& rs) { now = rs.GetField(0)->AsDate(); }))
        return COleDateTime::WithStatus(COleDateTime::invalid);
    return now;
}

namespace {

// The sports of the teams a filter over qb_teams t selects: a team hangs on
// a league directly or through its division.
CString TeamSportsSQL(const CString& strTeamFilter) {
    // The filter is pasted into both halves of the UNION and must name the team table by its alias
    // t. The first half follows the team's own league, the second the league of its division; a
    // team for which one link matches no row is still found through the other. UNION also removes
    // repeated sport ids.
    return "SELECT l.|s|qb_sport_id|e| FROM (|s|qb_teams|e| t INNER JOIN |s|qb_leagues|e| l ON t.|s|qb_league_id|e| = "
           "l.|s|id|e|) WHERE " +
           strTeamFilter +
           " UNION SELECT l.|s|qb_sport_id|e| FROM ((|s|qb_teams|e| t INNER JOIN |s|qb_divisions|e| d ON "
           "t.|s|qb_division_id|e| = d.|s|id|e|) INNER JOIN |s|qb_leagues|e| l ON d.|s|qb_league_id|e| = l.|s|id|e|) "
           "WHERE " +
           strTeamFilter;
}

// The statement that reads the sport ids of the rows of an id list "(1, 2)".
CString SportsOfSQL(QBChangeOf what, const CString& in) {
    // For the tables that carry qb_sport_id themselves, so no join is needed.
    auto column = [&](const char* table) {
        return CString::Sprintf("SELECT |s|qb_sport_id|e| FROM |s|%s|e| WHERE |s|id|e| IN %s", table, in);
    };
    switch (what) {
    // Gives an empty statement, because sport ids need no look-up: SportsOf handles this kind
    // before it gets here.
    case QBChangeOf::Sport: break;
    case QBChangeOf::League: return column("qb_leagues");
    case QBChangeOf::Bracket: return column("qb_brackets");
    case QBChangeOf::DayOfPlay: return column("qb_day_of_plays");
    case QBChangeOf::Division:
        return "SELECT l.|s|qb_sport_id|e| FROM (|s|qb_divisions|e| d INNER JOIN |s|qb_leagues|e| l ON "
               "d.|s|qb_league_id|e| = l.|s|id|e|) WHERE d.|s|id|e| IN " +
               in;
    case QBChangeOf::Team: return TeamSportsSQL("t.|s|id|e| IN " + in);
    case QBChangeOf::Participant:
        return TeamSportsSQL("t.|s|id|e| IN (SELECT |s|qb_team_id|e| FROM |s|qb_rosters|e| WHERE "
                             "|s|participant_id|e| IN " +
                             in + ")");
    // A game can reach its sport in three ways: through its bracket, through its own league, or
    // through its home team. All three are asked at once, so a game without a bracket or league
    // still finds its sport through the team.
    case QBChangeOf::Game:
        return "SELECT b.|s|qb_sport_id|e| FROM (|s|qb_games|e| g INNER JOIN |s|qb_brackets|e| b ON "
               "g.|s|qb_bracket_id|e| = b.|s|id|e|) WHERE g.|s|id|e| IN " +
               in +
               " UNION SELECT l.|s|qb_sport_id|e| FROM (|s|qb_games|e| g INNER JOIN |s|qb_leagues|e| l ON "
               "g.|s|qb_league_id|e| = l.|s|id|e|) WHERE g.|s|id|e| IN " +
               in + " UNION " +
               // Both teams of a game are of one sport.
               TeamSportsSQL("t.|s|id|e| IN (SELECT |s|home_team_id|e| FROM |s|qb_games|e| WHERE |s|id|e| IN " + in +
                             ")");
    // The parameter in need not be a list of numbers: a bracketed sub-select works too, since it
    // is only ever placed after IN. This case wraps its list in one and asks the Game case;
    // Facility wraps once more and comes here. The Game case uses the text four times, so the
    // statement grows quickly with each level of nesting.
    case QBChangeOf::PlayingArea:
        return SportsOfSQL(QBChangeOf::Game,
                           "(SELECT |s|id|e| FROM |s|qb_games|e| WHERE |s|playing_area_id|e| IN " + in + ")");
    case QBChangeOf::Facility:
        return SportsOfSQL(QBChangeOf::PlayingArea,
                           "(SELECT |s|id|e| FROM |s|playing_areas|e| WHERE |s|facility_id|e| IN " + in + ")");
    // Here the sport's own id is the result. Its column name differs from that of the other
    // statements, which does no harm because SportsOf reads the first column by position.
    case QBChangeOf::Term: return "SELECT |s|id|e| FROM |s|qb_sports|e| WHERE |s|term_id|e| IN " + in;
    }
    return CString();
}

// The positive ids as "(1, 2)" lists of at most a few hundred each.
std::vector<CString> IDLists(const std::vector<long>& ids) {
    // Bounds the length of a single statement. With 1201 positive ids the result is three lists,
    // of 500, 500 and 201.
    constexpr size_t kPerList = 500;
    std::vector<CString> lists;
    CString list;
    size_t n = 0;
    for (long lID : ids) {
        if (lID <= 0) continue;
        // The bracket opens with the first id kept, not with the first id given: 0, 4, 7 becomes
        // "(4, 7)".
        list += list.IsEmpty() ? "(" : ", ";
        list.AppendFormat("%ld", lID);
        if (++n == kPerList) {
            lists.push_back(list + ")");
            list.Empty();
            n = 0;
        }
    }
    // After an exact multiple of 500 the list is already empty and nothing is added, which avoids
    // an invalid "()". When no id is positive the result has no lists, so the callers' loops run
    // no statement and report success.
    if (!list.IsEmpty()) lists.push_back(list + ")");
    return lists;
}

}  // namespace

// Adds to the set without clearing it, so a caller can gather the sports of several kinds of row
// before marking them. When a later list fails, the sports found by earlier ones stay in the set;
// the contents are complete only when the result is true.
bool CQBSports::SportsOf(QBChangeOf what, const std::vector<long>& ids, std::set<long>& sportIDs) {
    if (what == QBChangeOf::Sport) {
        for (long lID : ids)
            if (lID > 0) sportIDs.insert(lID);
        return true;
    }
    for (const CString& in : IDLists(ids))
        if (!ForEachRecord(SportsOfSQL(what, in), [&](CDynamicRecordset& rs) {
                const long lSportID = rs.GetField(0)->AsLong();
                // Columns that point to another row use -1 for none, and such a value is not a
                // sport to stamp.
                if (lSportID > 0) sportIDs.insert(lSportID);
            }))
            return false;
    return true;
}

bool CQBSports::MarkQBSportsChanged(const std::set<long>& sportIDs) {
    // The sports are read first and then stamped by id: the stamp locks the
    // sport rows alone, never the rows the sports were found through.
    const std::vector<long> ids(sportIDs.begin(), sportIDs.end());
    // Each list of up to 500 sports is a separate UPDATE. A failure part way leaves the earlier
    // ones stamped unless the surrounding transaction is rolled back, since none is opened here.
    for (const CString& in : IDLists(ids))
        if (!Execute(CString::Sprintf("UPDATE |s|qb_sports|e| SET |s|last_accessed|e| = %s WHERE |s|id|e| IN %s",
                                      CVkUFunctions::SQLCurrentDateTime(m_nDatabaseType), in)))
            return false;
    return true;
}

bool CQBSports::MarkQBSportsChanged(QBChangeOf what, const std::vector<long>& ids) {
    std::set<long> sportIDs;
    // The order of the operands matters: when the look-up fails, nothing is stamped from a
    // half-filled set.
    return SportsOf(what, ids, sportIDs) && MarkQBSportsChanged(sportIDs);
}

bool CQBSports::MarkQBSportsChanged(QBChangeOf what, long lID) {
    return MarkQBSportsChanged(what, std::vector<long>{lID});
}

bool QBMarkSportsChanged(CDatabase& db, QBChangeOf what, long lID, CString& strError) {
    CQBSports sports(&db);
    if (sports.MarkQBSportsChanged(what, lID)) return true;
    strError = sports.GetLastError();
    return false;
}

// The sports must be known before change runs, because once the row is deleted nothing leads from
// it to its sport. No transaction is opened here: the caller needs one around this call, or a
// change whose marking fails would stay in the database.
bool QBChangeAndMarkSports(CDatabase& db, QBChangeOf what, long lID, CString& strError,
                           const std::function<bool()>& change) {
    CQBSports sports(&db);
    std::set<long> sportIDs;
    if (!sports.SportsOf(what, {lID}, sportIDs)) {
        strError = sports.GetLastError();
        return false;
    }
    // strError is left alone on this path, because change has already put its own reason there and
    // the error of sports would overwrite it.
    if (!change()) return false;
    if (sports.MarkQBSportsChanged(sportIDs)) return true;
    strError = sports.GetLastError();
    return false;
}

int CQBSports::GetWebSportsByTermID(long lTermID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|term_id|e| = %ld AND |s|sport_link|e| = 1", lTermID),
                  strOrder.IsEmpty() ? CString("|s|sport_name|e|") : strOrder);
}

bool CQBSports::UpdateLastWebCreation(long lID) {
    return SetStamp("last_web_creation", CVkUFunctions::SQLCurrentDateTime(m_nDatabaseType), lID);
}

bool CQBSports::UpdateLastWebCreation(long lID, const COleDateTime& when) {
    // Takes the moment from the caller instead of the database's current time, and turns it into
    // SQL text suited to the kind of database in use.
    return SetStamp("last_web_creation", CVkUFunctions::FormatSQLDateTime(when, m_nDatabaseType), lID);
}

// ---------------------------------------------------------------- cascade

bool CQBSports::Delete(long lID, bool bNewSeason) {
    // Checked before anything else because an id of -1 is what rows without a parent carry: the
    // filters below would match such rows as if they belonged to a sport.
    if (lID <= 0) {
        m_strLastError = "Delete qb_sport: Invalid id.";
        return false;
    }
    m_strLastError.Empty();
    // The sport's statistics table: only the name the administration
    // program gives it, and only when it exists, whatever the sport's
    // statistics flag says now.
    const CString statisticsTable = StatisticsTableName(lID);
    bool hasStatisticsTable = false;
    {
        CSportStatistics statistics(statisticsTable, m_pDatabase);
        hasStatisticsTable = statistics.TableExists();
        // The error text is what separates a failed look-up from a table that does not exist.
        // Without this test a failure would read as absent, and the statistics would be left
        // behind without a word.
        if (!statistics.GetLastError().IsEmpty()) {
            m_strLastError = statistics.GetLastError();
            return false;
        }
    }
    // Each step borrows this connection; the first that leaves a text stops
    // the cascade.
    auto step = [&](auto&& table, auto&& operation) {
        // Every operation's return value is ignored; a step counts as failed when its table object
        // holds an error text. That text is copied here because the table object is a temporary
        // that ends with the call.
        if (!m_strLastError.IsEmpty()) return;
        operation(table);
        m_strLastError += table.GetLastError();
    };
    auto statement = [&](const CString& sql) {
        // Runs on this object's own connection and state, so the result is judged by
        // m_strLastError, as with the steps.
        if (m_strLastError.IsEmpty()) Execute(sql);
    };
    // This is the text of a sub-select, not a list of ids: each statement that contains it reads
    // qb_leagues afresh. The leagues must therefore still exist whenever it is used, which is why
    // they are deleted after everything found through them.
    const CString leagues = CString::Sprintf("SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld", lID);

    // Asked before RunAtomically, because inside it a transaction is open in either case and the
    // answer would no longer tell whose it is.
    const bool bCallersTransaction = m_pDatabase->IsInTransaction();
    const bool ok = RunAtomically([&] {
        // The sport and the rows below it that other rows name, parents
        // first, under lock before anything goes: a row another user adds
        // under one of them is committed now (and swept below) or waits for
        // this delete and finds its parent gone.
        const CString divisions = "SELECT |s|id|e| FROM |s|qb_divisions|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")";
        for (const CString& locked :
             {CString::Sprintf("SELECT |s|id|e| FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", lID), leagues, divisions,
              "SELECT |s|id|e| FROM |s|qb_teams|e| WHERE |s|qb_division_id|e| IN (" + divisions +
                  ") OR |s|qb_league_id|e| IN (" + leagues + ")",
              CString::Sprintf("SELECT |s|id|e| FROM |s|qb_brackets|e| WHERE |s|qb_sport_id|e| = %ld", lID),
              CString::Sprintf("SELECT |s|id|e| FROM |s|qb_day_of_plays|e| WHERE |s|qb_sport_id|e| = %ld", lID),
              CString::Sprintf("SELECT |s|id|e| FROM |s|qb_rankings|e| WHERE |s|qb_sport_id|e| = %ld", lID)})
            if (!LockRows(locked)) return false;
        // Games first: they are found through teams, divisions, leagues and
        // brackets, which go later.
        step(CQBGames(m_pDatabase), [&](CQBGames& t) { t.DeleteQBGamesByQBSportID(lID); });
        // League games that only their away team ties to the sport (the home
        // team already gone with no league on the game).
        const CString teamGames = CString::Sprintf(
            "SELECT g.|s|id|e| FROM |s|qb_games|e| g WHERE g.|s|qb_bracket_id|e| = -1 AND g.|s|away_team_id|e| IN "
            "(SELECT t.|s|id|e| FROM |s|qb_teams|e| t WHERE t.|s|qb_league_id|e| IN (%s) OR t.|s|qb_division_id|e| IN "
            "(SELECT d.|s|id|e| FROM |s|qb_divisions|e| d WHERE d.|s|qb_league_id|e| IN (%s)))",
            leagues, leagues);
        if (m_strLastError.IsEmpty()) CQBGames(m_pDatabase).DeleteEmployeeSchedulesForQBGames(teamGames);
        statement("DELETE FROM |s|qb_games|e| WHERE |s|id|e| IN (" + teamGames + ")");
        // Has to follow both deletions of games, since it looks for links whose game no longer
        // exists.
        step(CQBGameOfTheDays(m_pDatabase), [&](CQBGameOfTheDays& t) { t.ClearDeletedQBGames(); });
        // Rosters and holds are tied to the sport by its teams, so they go while the teams are
        // still there.
        step(CQBRosters(m_pDatabase), [&](CQBRosters& t) { t.DeleteQBRostersByQBSportID(lID); });
        // The rows are removed here within the transaction, even when the whole table is to be
        // dropped afterwards. If that drop fails, what remains is an empty table, not old results.
        if (hasStatisticsTable)
            step(CQBStatistics(m_pDatabase), [&](CQBStatistics& t) { t.EmptyStatisticsTable(statisticsTable); });
        step(CHolds(m_pDatabase), [&](CHolds& t) { t.DeleteHoldsByQBSportID(lID, bNewSeason); });
        step(CQBTeams(m_pDatabase), [&](CQBTeams& t) { t.DeleteQBTeamsByQBSportID(lID); });
        step(CQBBrackets(m_pDatabase), [&](CQBBrackets& t) { t.DeleteQBBracketsByQBSportID(lID); });
        // Divisions go after the teams and before the leagues, because each is found through the
        // level above it.
        step(CQBDivisions(m_pDatabase), [&](CQBDivisions& t) { t.DeleteQBDivisionsByQBSportID(lID); });
        // A new season keeps the leagues, and with them the free agents and wait lists kept by
        // league. In a full delete those two come first, as their filter reads the leagues that
        // the third step removes.
        if (!bNewSeason) {
            // Free agents and wait lists kept by league.
            statement("DELETE FROM |s|qb_free_agents|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")");
            statement("DELETE FROM |s|qb_wait_lists|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")");
            step(CQBLeagues(m_pDatabase), [&](CQBLeagues& t) { t.DeleteQBLeaguesByQBSportID(lID, false); });
        }
        step(CQBDayOfPlays(m_pDatabase), [&](CQBDayOfPlays& t) { t.DeleteQBDayOfPlaysByQBSportID(lID); });
        step(CQBRankings(m_pDatabase), [&](CQBRankings& t) { t.DeleteQBRankingsByQBSportID(lID); });
        // The definitions and settings describe the sport rather than a season, so only a full
        // delete removes them.
        if (!bNewSeason) {
            step(CQBStatistics(m_pDatabase), [&](CQBStatistics& t) { t.DeleteQBStatisticsByQBSportID(lID); });
            statement(CString::Sprintf("DELETE FROM |s|qb_web_setting_colors|e| WHERE |s|qb_sport_id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_column_headers|e| WHERE |s|qb_sport_id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_game_of_the_days|e| WHERE |s|qb_sport_id|e| = %ld", lID));
        } else if (m_strLastError.IsEmpty() && !MarkQBSportsChanged(QBChangeOf::Sport, lID)) {
            // The sport's pages show the season just emptied.
            if (m_strLastError.IsEmpty()) m_strLastError = "The sport could not be marked changed.";
        }
        // Returning false makes RunAtomically give up the whole cascade, so one failed step undoes
        // those before it.
        return m_strLastError.IsEmpty();
    });
    if (!ok) {
        // Find returns 0 only for a match at the very start of the text. A reason left by a step
        // of the cascade is passed on unchanged; an empty one, or one from the commit itself, is
        // replaced by a general message.
        if (m_strLastError.IsEmpty() || m_strLastError.Find("Could not commit") == 0)
            m_strLastError = "Commit failed. New Season did not complete correctly.";
        return false;
    }
    // A table change commits an open transaction on some engines: the
    // statistics table goes only once the data are committed, and inside a
    // caller's transaction only when the caller has committed.
    if (!bNewSeason && hasStatisticsTable) {
        // Once, however often a term's delete that ran this one began again.
        bool pending = false;
        for (int i = 0; i < m_pendingDrops.GetSize(); ++i) pending = pending || m_pendingDrops.GetAt(i) == statisticsTable;
        if (!pending) m_pendingDrops.Add(statisticsTable);
        if (!bCallersTransaction) return DropPendingStatisticsTables();
    }
    return true;
}

bool CQBSports::DropPendingStatisticsTables() {
    return DropPendingTables("The sport was deleted, but its statistics table could not be dropped: ");
}

// Tries every table even after one fails and joins the reasons. The list is emptied in any case,
// so a table that could not be dropped is not tried again by a later call, and an empty list
// counts as success.
bool CQBSports::DropPendingTables(const char* pszFailure) {
    CQBStatistics statistics(m_pDatabase);
    CString failures;
    for (int i = 0; i < m_pendingDrops.GetSize(); ++i)
        if (!statistics.DropStatisticsTable(m_pendingDrops.GetAt(i))) failures += statistics.GetLastError();
    m_pendingDrops.RemoveAll();
    if (failures.IsEmpty()) return true;
    m_strLastError = pszFailure + failures;
    return false;
}

// ------------------------------------------------------- administration

CString CQBSport::Validate() const {
    CString errors;
    if (term_id <= 0) errors += "Invalid term_id.\r\n";
    if (sport_name.IsEmpty()) errors += "Enter a sport name.\r\n";
    if (sport_model.IsEmpty()) errors += "Select a sport model.\r\n";
    if (scoring_model < 0 || scoring_model > 2) errors += "Select a scoring model.\r\n";
    // Written as "not greater than" so that a value that is not a number is refused too; a plain
    // test for 0 or less would let it through.
    if (sportsmanship && !(minimum_sportsmanship > 0.0)) errors += "Enter a minimum sportsmanship.\r\n";
    if (no_show_limit && no_show_count <= 0) errors += "Enter a No Show Limit.\r\n";
    // One of the two is enough: 0 hours with 30 minutes passes, and so does 1 hour with 0 minutes.
    if (default_hour <= 0 && default_minute <= 0) errors += "Enter a default hour or minutes.\r\n";
    const std::pair<const CString*, int> sorts[] = {
        {&sort_heading_1, sorting_1}, {&sort_heading_2, sorting_2}, {&sort_heading_3, sorting_3}};
    // The direction is checked only where a heading is set, so leftover values beside an empty
    // heading do no harm. The two allowed values are those GetStandingsOrderBy reads, 1 being
    // descending.
    for (const auto& [heading, sorting] : sorts)
        if (!heading->IsEmpty() && sorting != 0 && sorting != 1)
            errors += "Select a sorting option for " + *heading + ".\r\n";
    return errors;
}

CString CQBSports::UniquenessErrors(const CQBSport& row, bool bUpdate) {
    // The lock on the term comes before the search. Taken after it, two users could both find the
    // name free and both save it.
    LockNamesWithin("terms", row.term_id);
    CString filter = CString::Sprintf("|s|term_id|e| = %ld AND |s|sport_name|e| = %s", row.term_id, Quote(row.sport_name));
    if (!bUpdate) return Exists(filter) ? "Sport name must be unique.\r\n" : "";
    // Leaves the row itself out of the search; otherwise saving a sport under its present name
    // would be refused as a duplicate.
    filter.AppendFormat(" AND |s|id|e| <> %ld", row.id);
    return Exists(filter) ? "Sport name must be unique within the term.\r\n" : "";
}

long CQBSports::Add(CQBSport* pRow) { return CVkTable::Add(pRow); }

CQBSports::Removals CQBSports::PendingRemovals(const CQBSport& row) {
    Removals pending;
    // A row Update refuses removes nothing.
    CQBSport checked = row;
    if (!CheckRow(checked, true).IsEmpty()) return pending;
    // The rosters are counted only when participants is off, so a row that keeps the feature costs
    // no query.
    pending.rosters = !row.participants && CQBRosters(m_pDatabase).CountQBRostersByQBSportID(row.id) > 0;
    // Decided from the row alone: statistics off while a table name is still present. Clearing
    // that name in Update is what keeps the next save from asking again.
    pending.statistics = !row.statistics_table.IsEmpty() && !row.statistics;
    return pending;
}

bool CQBSports::Update(CQBSport* pRow, const Removals& agreed, const std::function<bool(const char*)>& columns) {
    m_strLastError = CheckRow(*pRow, true);
    if (!m_strLastError.IsEmpty()) return false;

    // Later steps change flags in the caller's row before anything is written. This copy puts them
    // back if the save fails, so the caller's window does not show settings the database never
    // took.
    const CQBSport original = *pRow;
    // What the row calls for, against what the data holds now.
    const Removals pending = PendingRemovals(*pRow);
    // Both answers are needed: an agreement to something that is no longer pending removes
    // nothing. If the row switches participants off, rosters exist and the user did not agree,
    // participants goes back to true and the rosters stay.
    const bool removeRosters = pending.rosters && agreed.rosters;
    if (pending.rosters && !agreed.rosters) pRow->participants = true;
    const bool removeStatistics = pending.statistics && agreed.statistics;
    if (removeStatistics)
        pRow->statistics_table.Empty();
    else if (pending.statistics)
        pRow->statistics = true;
    // The sport's own statistics table, when it exists (a row may name
    // another sport's table: that one is not this sport's to drop).
    const CString statisticsTable = StatisticsTableName(pRow->id);
    bool dropTable = false;
    if (removeStatistics) {
        CSportStatistics statistics(statisticsTable, m_pDatabase);
        dropTable = statistics.TableExists();
        if (!statistics.GetLastError().IsEmpty()) {
            m_strLastError = statistics.GetLastError();
            *pRow = original;
            return false;
        }
    }
    const bool bCallersTransaction = m_pDatabase->IsInTransaction();
    const bool ok = RunAtomically([&] {
        // The name tested again, now under its lock in the write's
        // transaction.
        m_strLastError = CheckRow(*pRow, true);
        if (!m_strLastError.IsEmpty()) return false;
        if (removeRosters) {
            CQBRosters rosters(m_pDatabase);
            if (!rosters.DeleteQBRostersByQBSportID(pRow->id)) {
                m_strLastError = rosters.GetLastError();
                return false;
            }
        }
        if (removeStatistics) {
            CQBStatistics definitions(m_pDatabase);
            // The outcome is taken from the error text here, unlike the rosters above, where the
            // return value is tested.
            definitions.DeleteQBStatisticsByQBSportID(pRow->id);
            if (!definitions.GetLastError().IsEmpty()) {
                m_strLastError = definitions.GetLastError();
                return false;
            }
        }
        // Every column but the id and the term (or those named).
        const bool removal = pending.rosters || pending.statistics;
        return UpdateRow(*pRow, [&](const char* name) {
            // Tested first, so that not even the caller's own choice of columns can move a sport
            // to another term.
            if (std::strcmp(name, "term_id") == 0) return false;
            // An empty function means no choice was given, and every remaining column is written.
            if (!columns || columns(name)) return true;
            return removal && (std::strcmp(name, "participants") == 0 || std::strcmp(name, "statistics") == 0 ||
                               std::strcmp(name, "statistics_table") == 0);
        });
    });
    if (!ok) {
        *pRow = original;
        return false;
    }
    // The row is committed by now unless the caller holds the transaction. A false result from the
    // drop therefore concerns the table alone, and the row is not put back.
    if (dropTable) {
        m_pendingDrops.Add(statisticsTable);
        if (!bCallersTransaction)
            return DropPendingTables("The sport was saved, but its statistics table could not be dropped: ");
    }
    return true;
}

void CQBSports::DeleteQBSportsByTermID(long lTermID) {
    if (lTermID <= 0) {
        m_strLastError = "Delete qb_sport: Invalid term_id.";
        return;
    }
    if (GetQBSportsByTermID(lTermID, "id", "") <= 0) return;
    // The ids first: every Delete reloads this object's rows.
    std::vector<long> ids;
    for (int i = 0; i < GetSize(); ++i) ids.push_back(GetAt(i)->id);
    // Decides at the end who drops the tables. Each Delete below finds the transaction opened here
    // and takes it for its caller's, so it only adds its table name to the list.
    const bool bCallersTransaction = m_pDatabase->IsInTransaction();
    // Names may already be waiting from earlier deletes in the same outer transaction. If 2 wait
    // and this call adds 3 before failing, only the last 3 are taken off again.
    const size_t pendingBefore = static_cast<size_t>(m_pendingDrops.GetSize());
    const bool ok = RunAtomically([&] {
        // The first sport that cannot be deleted ends the loop, and the sports already deleted
        // come back with the rollback.
        for (long id : ids)
            if (!Delete(id, false)) return false;
        return true;
    });
    if (!ok) {
        // Rolled back (or about to be, by the caller): no table to drop.
        while (static_cast<size_t>(m_pendingDrops.GetSize()) > pendingBefore)
            m_pendingDrops.RemoveAt(m_pendingDrops.GetSize() - 1);
        if (m_strLastError.IsEmpty()) m_strLastError = "Could not delete the sports of the term.";
        return;
    }
    // Reached only after success. With a transaction of this call's own the data are committed and
    // the tables can go; a failure to drop one shows only in the last error, as this method
    // returns nothing.
    if (!bCallersTransaction) DropPendingStatisticsTables();
}
