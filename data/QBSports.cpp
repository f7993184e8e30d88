#include "QBSports.h"

#include <cstring>

#include "Holds.h"
#include "QBBrackets.h"
#include "QBDayOfPlays.h"
#include "QBDivisions.h"
#include "QBGameOfTheDays.h"
#include "QBGames.h"
#include "QBLeagues.h"
#include "QBRankings.h"
#include "QBRosters.h"
#include "QBStatistics.h"
#include "QBTeams.h"
#include "SportStatistics.h"

const CVkColumns<CQBSport>& CQBSport::Columns() {
    static const CVkColumns<CQBSport> columns = {
        {"id", &CQBSport::id},
        {"term_id", &CQBSport::term_id},
        {"sport_name", &CQBSport::sport_name},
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
    return Select(strColumns, CString::Sprintf("|s|term_id|e| = %ld", lTermID), strOrder);
}

int CQBSports::GetQBSportByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}

CString CQBSports::GetStatisticsTable(long lID) {
    if (Select("statistics_table", CString::Sprintf("|s|id|e| = %ld AND |s|statistics|e| = 1", lID), "") > 0)
        return GetAt(0)->GetStatisticsTable();
    return CString();
}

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
            if (heading.IsEmpty() || heading == "Blank") continue;
            const CString column = CVkUFunctions::FindDatabaseColumn(heading);
            if (!IsTeamColumn(column)) continue;
            items.Add(CString::Sprintf("|s|%s|e|%s", column, direction == 1 ? " DESC" : ""));
        }
    }
    items.Add("ranking");
    items.Add("team_number");
    CStringListUtil util;
    return util.JoinStringArray(", ", items);
}

bool CQBSports::UpdateLastAccessed(long lID) {
    CString sql = CString::Sprintf("UPDATE |s|qb_sports|e| SET |s|last_accessed|e| = %s",
                                   CVkUFunctions::FormatSQLDateTime(COleDateTime::GetCurrentTime(), m_nDatabaseType));
    if (lID > 0) sql.AppendFormat(" WHERE |s|id|e| = %ld", lID);
    return Execute(sql);
}

// ---------------------------------------------------------------- cascade

bool CQBSports::Delete(long lID, bool bNewSeason) {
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
        if (!statistics.GetLastError().IsEmpty()) {
            m_strLastError = statistics.GetLastError();
            return false;
        }
    }
    // Each step borrows this connection; the first that leaves a text stops
    // the cascade.
    auto step = [&](auto&& table, auto&& operation) {
        if (!m_strLastError.IsEmpty()) return;
        operation(table);
        m_strLastError += table.GetLastError();
    };
    auto statement = [&](const CString& sql) {
        if (m_strLastError.IsEmpty()) Execute(sql);
    };
    const CString leagues = CString::Sprintf("SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld", lID);

    const bool ok = RunAtomically([&] {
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
        step(CQBGameOfTheDays(m_pDatabase), [&](CQBGameOfTheDays& t) { t.ClearDeletedQBGames(); });
        step(CQBRosters(m_pDatabase), [&](CQBRosters& t) { t.DeleteQBRostersByQBSportID(lID); });
        if (hasStatisticsTable)
            step(CQBStatistics(m_pDatabase), [&](CQBStatistics& t) { t.EmptyStatisticsTable(statisticsTable); });
        step(CHolds(m_pDatabase), [&](CHolds& t) { t.DeleteHoldsByQBSportID(lID, bNewSeason); });
        step(CQBTeams(m_pDatabase), [&](CQBTeams& t) { t.DeleteQBTeamsByQBSportID(lID); });
        step(CQBBrackets(m_pDatabase), [&](CQBBrackets& t) { t.DeleteQBBracketsByQBSportID(lID); });
        step(CQBDivisions(m_pDatabase), [&](CQBDivisions& t) { t.DeleteQBDivisionsByQBSportID(lID); });
        if (!bNewSeason) {
            // Free agents and wait lists kept by league.
            statement("DELETE FROM |s|qb_free_agents|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")");
            statement("DELETE FROM |s|qb_wait_lists|e| WHERE |s|qb_league_id|e| IN (" + leagues + ")");
            step(CQBLeagues(m_pDatabase), [&](CQBLeagues& t) { t.DeleteQBLeaguesByQBSportID(lID, false); });
        }
        step(CQBDayOfPlays(m_pDatabase), [&](CQBDayOfPlays& t) { t.DeleteQBDayOfPlaysByQBSportID(lID); });
        step(CQBRankings(m_pDatabase), [&](CQBRankings& t) { t.DeleteQBRankingsByQBSportID(lID); });
        if (!bNewSeason) {
            step(CQBStatistics(m_pDatabase), [&](CQBStatistics& t) { t.DeleteQBStatisticsByQBSportID(lID); });
            statement(CString::Sprintf("DELETE FROM |s|qb_web_setting_colors|e| WHERE |s|qb_sport_id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_column_headers|e| WHERE |s|qb_sport_id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_sports|e| WHERE |s|id|e| = %ld", lID));
            statement(CString::Sprintf("DELETE FROM |s|qb_game_of_the_days|e| WHERE |s|qb_sport_id|e| = %ld", lID));
        }
        return m_strLastError.IsEmpty();
    });
    if (!ok) {
        if (m_strLastError.IsEmpty() || m_strLastError.Find("Could not commit") == 0)
            m_strLastError = "Commit failed. New Season did not complete correctly.";
        return false;
    }
    // A table change commits an open transaction on some engines: the
    // statistics table goes only once the data are committed.
    if (!bNewSeason && hasStatisticsTable) {
        CQBStatistics statistics(m_pDatabase);
        if (!statistics.DropStatisticsTable(statisticsTable)) {
            m_strLastError = "The sport was deleted, but its statistics table could not be dropped: " +
                             statistics.GetLastError();
            return false;
        }
    }
    return true;
}
