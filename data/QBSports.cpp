#include "QBSports.h"

#include <cstring>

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
