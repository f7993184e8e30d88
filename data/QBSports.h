// Sports: one activity offered in one term, with its configuration (scoring,
// ratings, standings order, spreadsheet controls, web pages). The desktop
// program reads sports, asks a few values of one sport by id, builds the
// order of a division's standings and stamps a sport so that the web-site
// generator rewrites its pages. Sports are created and edited only in the
// administration program.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "dbcore/VkTable.h"

// The kind of row a change was made to; its sport is the one marked changed
// (a participant: every sport on whose rosters the participant stands; a
// playing area or facility: every sport with a game on it; a term: its
// sports).
enum class QBChangeOf {
    Sport, League, Division, Team, Game, Bracket, DayOfPlay, Participant, PlayingArea, Facility, Term
};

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
    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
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

    // ---- administration: adding and changing sports
    // Adds the sport; its name must be unique within its term. The new id,
    // or -1 with the reasons in GetLastError. The id is not written back
    // into the row. Replaces the loaded rows.
    long Add(CQBSport* pRow);
    // What saving a row removes besides the row: the sport's rosters when
    // the row switches participants off while the sport's teams have roster
    // rows, its statistics (definitions and table) when the row switches
    // statistics off while it still names a statistics table. The caller
    // asks the user before Update, with these questions (Yes agrees).
    struct Removals {
        bool rosters = false;
        bool statistics = false;
    };
    static constexpr const char* kRemoveRostersQuestion =
        "Rosters have been added to teams for this sport.\n\nRemove these rosters?";
    static constexpr const char* kRemoveStatisticsQuestion =
        "Statistics have been added to teams for this sport.\n\nAre you sure you want to remove these statistics?";
    // The removals saving the row would make (none when Update would
    // refuse the row).
    Removals PendingRemovals(const CQBSport& row);
    // Saves the sport by its id (the term never changes). A removal the row
    // calls for is made where agreed says so; otherwise the feature is
    // switched back on in the row. Asks nothing. The removals and the row
    // are written in one transaction; the statistics table is dropped once
    // it has committed. On failure nothing is written and the row is as it
    // came. Replaces the loaded rows. columns, when given, names the
    // columns written (an edit window's, less those it keeps as stored);
    // those a removal switches back on or clears are written as well.
    bool Update(CQBSport* pRow, const Removals& agreed, const std::function<bool(const char*)>& columns = {});
    // Agrees to no removal.
    bool Update(CQBSport* pRow) { return Update(pRow, Removals()); }
    // Deletes every sport of the term, each with its cascade, in one
    // transaction (the caller's, when one is open: the statistics tables
    // then wait for DropPendingStatisticsTables). The outcome is in
    // GetLastError: unchanged when the term has no sports.
    void DeleteQBSportsByTermID(long lTermID);

    // An empty order means by name.
    int GetQBSportsByTermID(long lTermID, CString strColumns, CString strOrder);
    int GetQBSportByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // Every sport of every term, by id.
    int ListQBSports(CString strColumns);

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
    // On MySQL every last_accessed is the server's NOW(), so that a PC whose
    // clock is behind the generator's cannot hide its change.
    bool UpdateLastAccessed(long lID);
    // Now by the clock of last_accessed: the server's on MySQL (invalid when
    // it cannot be read), dtHere (this machine's clock) on the other kinds.
    COleDateTime ChangeClockNow(const COleDateTime& dtHere);
    // Marks the sport of each row changed (last_accessed set to now), so that
    // the generator's next run rewrites its pages: every operation that
    // changes what a sport's pages show calls it on its own connection as the
    // last statement of its transaction. Ids of 0 or less, and rows without a
    // sport, mark nothing; true when there was nothing to mark. A deleted
    // row's sport is found before the delete (SportsOf) and marked after it.
    bool MarkQBSportsChanged(QBChangeOf what, long lID);
    bool MarkQBSportsChanged(QBChangeOf what, const std::vector<long>& ids);
    bool MarkQBSportsChanged(const std::set<long>& sportIDs);
    // The sports of the rows, added to sportIDs; false on a database error.
    bool SportsOf(QBChangeOf what, const std::vector<long>& ids, std::set<long>& sportIDs);

    // ---- the web-site generator
    // The term's sports that are linked on the site (sport_link set); an
    // empty order means by name.
    int GetWebSportsByTermID(long lTermID, CString strColumns, CString strOrder);
    // Sets last_web_creation of one sport, or of every sport when the id is
    // less than 1, to now (by the clock of last_accessed); or to the time
    // given (the generator passes the moment it read the sport, so that a
    // change made while its pages were being written still makes it due
    // next time).
    bool UpdateLastWebCreation(long lID);
    bool UpdateLastWebCreation(long lID, const COleDateTime& when);

    // ---- deleting a sport, starting a new season
    // Deletes the sport with everything below it, or (bNewSeason) only its
    // season: games, rosters, teams, brackets, divisions with their free
    // agents and wait lists, days of play with their dates, rating
    // categories, the rows of its statistics table, holds limited to its
    // teams, and game-of-the-day links to the deleted games. A new season
    // keeps the sport row, its leagues, statistics definitions, web colours,
    // standings headings and games of the day. One transaction on this
    // object's connection (the caller's, when one is open), which every
    // table of the cascade borrows; the statistics table (only
    // statistics_<id>) is dropped after it commits, or, inside the caller's
    // transaction, by DropPendingStatisticsTables. Replaces the loaded rows.
    bool Delete(long lID, bool bNewSeason);
    bool NewSeason(long lID) { return Delete(lID, true); }

    // A delete that ran inside the caller's transaction leaves its
    // statistics tables to drop: after the caller commits, this drops them
    // (false with the reason when one could not be dropped); after a
    // rollback, DiscardPendingStatisticsTables forgets them.
    bool DropPendingStatisticsTables();
    void DiscardPendingStatisticsTables() { m_pendingDrops.RemoveAll(); }

protected:
    const char* TableName() const override { return "qb_sports"; }
    const char* Noun() const override { return "qb_sport_id"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBSport& row, bool bUpdate) override;
    CString InvalidIDError() const override { return "Invalid qb_sport_id.\r\n"; }

private:
    // Drops the pending tables; on a failure the last error is the text
    // given followed by the reasons.
    bool DropPendingTables(const char* pszFailure);
    // Sets a stamp column of one sport (every sport: lID below 1) to the
    // SQL moment given.
    bool SetStamp(const char* pszColumn, const CString& strWhen, long lID);
    // Statistics tables of sports deleted inside a caller's transaction.
    CStringArray m_pendingDrops;
};

// CQBSports::MarkQBSportsChanged on a connection, the reason of a failure in
// strError: the last step of an operation's transaction.
bool QBMarkSportsChanged(CDatabase& db, QBChangeOf what, long lID, CString& strError);
// Runs change (a delete: the row is gone after it), then marks the sport
// the row belonged to, found before the change. change leaves its reason
// in strError when it fails.
bool QBChangeAndMarkSports(CDatabase& db, QBChangeOf what, long lID, CString& strError,
                           const std::function<bool()>& change);
