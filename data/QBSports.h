// Sports: one activity offered in one term, with its configuration (scoring,
// ratings, standings order, spreadsheet controls, web pages). The desktop
// program reads sports, asks a few values of one sport by id, builds the
// order of a division's standings and stamps a sport so that the web-site
// generator rewrites its pages. Sports are created and edited only in the
// administration program.
#pragma once

#include "VkTable.h"

class CQBSport : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, term_id, TermID, -1)
    VK_COLUMN(CString, sport_name, SportName, "")
    VK_COLUMN(CString, sport_model, SportModel, "")
    VK_COLUMN(int, scoring_model, ScoringModel, 0)
    VK_COLUMN(bool, sportsmanship, Sportsmanship, false)
    VK_COLUMN(double, minimum_sportsmanship, MinimumSportsmanship, 0.0)
    VK_COLUMN(bool, jersey_color, JerseyColor, false)
    VK_COLUMN(bool, no_show_limit, NoShowLimit, false)
    VK_COLUMN(int, no_show_count, NoShowCount, 0)
    VK_COLUMN(bool, participants, Participants, false)
    VK_COLUMN(bool, statistics, Statistics, false)
    VK_COLUMN(int, default_hour, DefaultHour, 0)
    VK_COLUMN(int, default_minute, DefaultMinute, 0)
    VK_COLUMN(bool, show_rankings, ShowRankings, false)
    VK_COLUMN(bool, print_rankings, PrintRankings, false)
    VK_COLUMN(CString, sort_heading_1, SortHeading1, "")
    VK_COLUMN(int, sorting_1, Sorting1, 0)
    VK_COLUMN(CString, sort_heading_2, SortHeading2, "")
    VK_COLUMN(int, sorting_2, Sorting2, 0)
    VK_COLUMN(CString, sort_heading_3, SortHeading3, "")
    VK_COLUMN(int, sorting_3, Sorting3, 0)
    VK_COLUMN(CString, statistics_table, StatisticsTable, "")
    VK_COLUMN(long, gamesheet_control_id, GamesheetControlID, -1)
    VK_COLUMN(long, scorecard_control_id, ScorecardControlID, -1)
    // Both stamps start at the moment the row object is made.
    VK_COLUMN(COleDateTime, last_accessed, LastAccessed, COleDateTime::GetCurrentTime())
    VK_COLUMN(COleDateTime, last_web_creation, LastWebCreation, COleDateTime::GetCurrentTime())
    VK_COLUMN(bool, create_sport_pages, CreateSportPages, true)
    VK_COLUMN(bool, sport_link, SportLink, true)
    VK_COLUMN(bool, bracket_link, BracketLink, true)
    VK_COLUMN(bool, daily_link, DailyLink, true)
    VK_COLUMN(bool, god_link, GodLink, true)
    VK_COLUMN(bool, league_link, LeagueLink, true)
    VK_COLUMN(bool, top_ten_link, TopTenLink, true)
    VK_COLUMN(bool, stat_top_link, StatTopLink, true)
    VK_COLUMN(bool, stat_all_link, StatAllLink, true)
public:
    static const CVkColumns<CQBSport>& Columns();
};

class CQBSports : public CVkTable<CQBSport> {
public:
    explicit CQBSports(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // A sport is never deleted alone: its removal is a cascade over
    // everything below it, run in a transaction of its own. That operation
    // is Delete(id, new-season flag) below; the plain row delete of the
    // table mechanism is not offered.
    bool Delete(long lID) = delete;

    int GetQBSportsByTermID(long lTermID, CString strColumns, CString strOrder);
    int GetQBSportByID(long lID, CString strColumns, CString strOrder);

    // Single values of one sport; each replaces the loaded rows.
    // The statistics table name only while the sport keeps statistics.
    CString GetStatisticsTable(long lID);
    long GetGamesheetControlID(long lID);
    long GetScorecardControlID(long lID);
    bool GetJerseyColor(long lID);

    // ORDER BY list for the sport's teams (qb_teams): the sport's sort keys
    // that name a team column, then ranking and team_number.
    CString GetStandingsOrderBy(long lID);

    // Sets last_accessed to now for one sport, or for every sport when the
    // id is less than 1: the web-site generator then rewrites their pages.
    bool UpdateLastAccessed(long lID);

    // ---- deleting a sport, starting a new season
    // Deletes the sport with everything below it, or (bNewSeason) only its
    // season: games, rosters, teams, brackets, divisions with their free
    // agents and wait lists, days of play with their dates, rating
    // categories, the rows of its statistics table, holds limited to its
    // teams, and game-of-the-day links to the deleted games. A new season
    // keeps the sport row, its leagues, statistics definitions, web colours,
    // standings headings and games of the day. One transaction on this
    // object's connection, which every table of the cascade borrows; the
    // statistics table (only statistics_<id>) is dropped after it commits.
    // Replaces the loaded rows.
    bool Delete(long lID, bool bNewSeason);
    bool NewSeason(long lID) { return Delete(lID, true); }

protected:
    const char* TableName() const override { return "qb_sports"; }
    const char* Noun() const override { return "sport"; }
};
