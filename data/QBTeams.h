// Teams with their standings figures (qb_teams). A team plays in a division
// (the usual case) or hangs directly on a league or sub-league. The teams
// table also keeps the standings arithmetic: what a played game does to the
// two teams' counters, points, bonuses and rating, and taking it back.
#pragma once

#include <map>
#include <optional>
#include <set>

#include <vector>

#include "data/QBGames.h"
#include "dbcore/VkTable.h"

class CQBDivision;
class CQBRankings;

// What a playoff seeding asks of a team; each rule counts when it is set.
struct CQBSeedingRules {
    // At least this sportsmanship average; a team without a rating yet
    // stays eligible.
    std::optional<double> minimumSportsmanship;
    // Fewer no-shows than this.
    std::optional<int> noShowLimit;
    std::optional<double> minimumWinningPercentage;
    std::optional<int> minimumWins;
    // Only the teams of divisions of this many teams (a team hung on a
    // league is in no division and is left out).
    std::optional<int> divisionSize;
};

class CQBTeam : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_division_id, QBDivisionID, -1)
    VK_COLUMN(long, qb_league_id, QBLeagueID, -1)
    VK_COLUMN(CString, team_name, TeamName, "")
    VK_COLUMN(int, team_number, TeamNumber, 0)
    VK_COLUMN(long, qb_color_id, QBColorID, -1)
    VK_COLUMN(int, games, Games, 0)
    VK_COLUMN(int, wins, Wins, 0)
    // Every loss, forfeit and no-show losses included.
    VK_COLUMN(int, losses, Losses, 0)
    VK_COLUMN(int, ties, Ties, 0)
    VK_COLUMN(int, forfiets, Forfiets, 0)
    VK_COLUMN(int, no_shows, NoShows, 0)
    VK_COLUMN(int, offense, Offense, 0)
    VK_COLUMN(int, offense_bonus, OffenseBonus, 0)
    VK_COLUMN(int, defense, Defense, 0)
    VK_COLUMN(int, defense_bonus, DefenseBonus, 0)
    VK_COLUMN(double, sportsmanship, Sportsmanship, 0.0)
    VK_COLUMN(double, sportsmanship_average, SportsmanshipAverage, kQBNoSportsmanship)
    VK_COLUMN(int, sportsmanship_bonus, SportsmanshipBonus, 0)
    VK_COLUMN(int, points_allowed, PointsAllowed, 0)
    VK_COLUMN(int, points_allowed_bonus, PointsAllowedBonus, 0)
    VK_COLUMN(int, points_scored, PointsScored, 0)
    VK_COLUMN(int, points_scored_bonus, PointsScoredBonus, 0)
    VK_COLUMN(int, misc_bonus, MiscBonus, 0)
    VK_COLUMN(double, rating, Rating, 0.0)
    VK_COLUMN(double, rating_average, RatingAverage, 0.0)
    // Rank within the league, 0 = not ranked.
    VK_COLUMN(int, ranking, Ranking, 0)
    VK_COLUMN(int, points, Points, 0)
    // Place typed for a division sorted by hand; the arithmetic never changes it.
    VK_COLUMN(int, place, Place, 0)
    VK_COLUMN(double, winning_percentage, WinningPercentage, 0.0)
    VK_COLUMN(double, percentage_bonus, PercentageBonus, 0.0)
    VK_COLUMN(int, win_bonus, WinBonus, 0)
    // Created automatically together with its division.
    VK_COLUMN(bool, default_team, DefaultTeam, false)
public:
    CString Validate() const;
    static const CVkColumns<CQBTeam>& Columns();

    // The derived standings values (see QBTeams.cpp for the rules). The
    // ones that read games and opponents do so on the given connection.
    void CalculateSportsmanshipAverage(CDatabase* pDatabase);
    // The sportsmanship average of each team of ids from games read for
    // them all (played, not rained out, counted): each sums its games in
    // the order a read of its games alone gives.
    static void SportsmanshipAverages(const std::vector<const CQBGame*>& games, const std::vector<long>& ids,
                                      int nDatabaseType, std::map<long, double>& averages);
    void CalculateWinningPercentage();
    // The team's own percentage bonus from the games it won or tied and
    // its opponents' winning percentages. False when a read failed (the
    // text in strError).
    bool CalculatePercentageBonus(CDatabase* pDatabase, CString* pstrError = nullptr);
    void CalculateRating();
    // The filters (with name markers) of the played games, not rained out,
    // that CalculatePercentageBonus reads: those the team won or tied or
    // that both sides won, and those it lost or tied but for the games both
    // sides won. Each is served by the team indexes of the games.
    static CString WonOrTiedGamesFilter(long lQBTeamID);
    // The same for several teams, their ids listed ("1, 2").
    static CString WonOrTiedGamesFilter(const CString& strTeamIDs);
    // The percentage bonus of each team from the games it won or tied
    // (games, read for all of them in the order of their ids: those that
    // count for no team are passed over) and the winning percentages of
    // their opponents (those not in percentages read and added, in one
    // read). False when that read failed (the text in strError).
    static bool CalculatePercentageBonuses(CDatabase* pDatabase, const std::vector<CQBTeam*>& teams,
                                           const std::vector<const CQBGame*>& games,
                                           std::map<long, double>& percentages, CString* pstrError);
    // What a game adds to (or, bRemove, takes from) the standings of the
    // team of one side; the sportsmanship average is given.
    void ApplyQBGame(const CQBGame& game, bool bAway, bool bLost, bool bRemove, const CQBRankings& bonuses,
                     double dSportsmanshipAverage);
    // The bonus of a team from the games it won or tied.
    static double PercentageBonusOf(long lQBTeamID, const std::vector<const CQBGame*>& won,
                                    const std::map<long, double>& percentages);
    static CString LostOrTiedGamesFilter(long lQBTeamID);
};

class CQBTeams : public CVkTable<CQBTeam> {
public:
    explicit CQBTeams(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    static CString GetColumnList();
    // The statement (name markers) that gives the ids of a sport's teams:
    // those of its leagues and those of their divisions, each once. For the
    // finders of other tables that read a whole sport.
    static CString SportTeamIDsSQL(long lQBSportID);
    // The id and name of every team of the sport (SportTeamIDsSQL), by id.
    int ListQBTeamNamesOfQBSport(long lQBSportID);
    // Appends the rows of a complete statement (name markers), storing the
    // listed columns (every column when empty); false on a database error.
    bool SelectBySQL(CString strSQL, CString strColumns);

    int GetQBTeamByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The team, its row locked until the transaction ends: it is read to
    // be written back (SelectForUpdate).
    int GetQBTeamByIDForUpdate(long lID) { return SelectByIDForUpdate(lID); }
    // The teams with the listed ids (none for an empty list); locked as
    // GetQBTeamByIDForUpdate when bForUpdate.
    int GetQBTeamsByIDs(const std::vector<long>& ids, CString strColumns, bool bForUpdate = false,
                        CString strOrder = "");
    // The two teams of a game that exist, the away team first.
    int GetQBTeamsOfGame(long lHomeTeamID, long lAwayTeamID, CString strColumns);
    CString GetTeamNameByID(long lID);
    CString GetDivisionNameByQBTeamID(long lQBTeamID);
    // GetDivisionNameByQBTeamID and CQBLeagues::GetLeagueDisplayNameByQBTeamID
    // of each team of ids, in one read; a team not found gets empty names.
    // False on a database error.
    struct PlaceNames {
        CString division, league;
    };
    bool GetPlaceNamesByQBTeamIDs(const std::vector<long>& ids, std::map<long, PlaceNames>& names);
    long GetQBDivisionIDByQBTeamID(long lQBTeamID);
    // strExtraCondition, when given, is joined to the filter with " AND ".
    int GetQBTeamsByQBDivisionID(long lQBDivisionID, CString strColumns, CString strOrder, CString strExtraCondition);
    // The division's teams by name / by team number.
    int ListQBTeamsOfDivisionByName(long lQBDivisionID, CString strColumns);
    int ListQBTeamsOfDivisionByNumber(long lQBDivisionID);
    // The division's teams in the sport's standings order.
    int ListQBTeamsOfDivisionInStandingsOrder(long lQBDivisionID, long lQBSportID);
    // The teams of every division of the sport's leagues, one division's
    // together (by division id), each division's in the order of the list
    // above of that order: by name, the sport's standings order, or the
    // order of a division sorted by hand (CQBDivisions::kManualSortOrder).
    enum class DivisionTeamOrder { Name, Standings, ManualSort };
    int ListQBTeamsOfQBSportDivisions(long lQBSportID, DivisionTeamOrder order, CString strColumns = CString());
    // The division's teams in its own standings order: by the places typed
    // when it is sorted by hand, else the sport's standings order.
    int ListQBTeamsOfDivisionInDivisionOrder(const CQBDivision& division, long lQBSportID);
    // League-tree finders: the conditions and orders name team columns with
    // the alias t ("t.|s|rating_average|e| DESC").
    // Teams in the divisions of the league and of its sub-leagues.
    int GetQBTeamsByQBLeagueID(long lQBLeagueID, CString strColumns, CString strOrder, CString strExtraCondition);
    // The league's teams (of its divisions) that hold a ranking, by ranking.
    int GetRankedQBTeamsByQBLeagueID(long lQBLeagueID);
    // The same together with the teams hung directly on the league or one
    // of its sub-leagues; the order sorts the combined rows.
    int GetQBTeamsByQBLeagueIDWithLeagueTeams(long lQBLeagueID, CString strColumns, CString strOrder,
                                              CString strExtraCondition);
    // Ordered by rating per game, then by the previous ranking.
    int GetQBTeamsByRating(long lQBLeagueID);
    int GetQBTeamsByQBSportID(long lQBSportID, CString strColumns, CString strOrder, CString strExtraCondition);
    // Ids and names by name: the teams in the divisions of a league and of
    // its sub-leagues; the division teams of a sport.
    int ListQBTeamsOfLeagueByName(long lQBLeagueID);
    int ListQBTeamsOfSportByName(long lQBSportID);
    // The sport's division teams without the default flag (not as their
    // division made them), by name.
    int ListRenamedQBTeamsOfSport(long lQBSportID);
    // The sport's division teams by rating average, the highest first (ties
    // by id).
    int ListQBTeamsOfSportByRating(long lQBSportID);
    // ---- playoff seeding (every column of the teams; -1 on a database
    // error)
    // The teams that meet the rules, the highest rating average first, ties
    // by the lower ranking: for a league id above 0 the teams of the
    // league's and its sub-leagues' divisions with the teams hung on the
    // league or a sub-league, for 0 the division teams of the sport.
    int ListSeedingCandidates(long lQBSportID, long lQBLeagueID, const CQBSeedingRules& rules);
    // The division's teams that meet the rules, in its standings order: by
    // place when it is sorted by hand, else the sport's standings order.
    int ListSeedingCandidatesOfDivision(const CQBDivision& division, long lQBSportID, const CQBSeedingRules& rules);
    // -1 when not found; a team without a division is not found.
    long GetQBSportIDByQBTeamID(long lQBTeamID);

    // Names that stand in playoff games (id -1 for a name that is no team).
    int GetPlayoffTeamNamesByQBSportID(long lQBSportID);
    int GetPlayoffTeamNamesByQBBracketID(long lQBBracketID, long lPlayoffRoundID);
    static CString FormatPlayoffTeamNamesSQL(const CString& strExtraCondition);

    // A team name is unique within its sport (division teams and teams on a
    // league alike). False too when a test query fails. Every uniqueness
    // test of a name compares it in its stored form (VkNameForm).
    bool IsUniqueTeamName(const CString& strName, long lQBLeagueID, long lQBDivisionID, long lExcludeID);

    bool DeleteQBTeamsByQBDivisionID(long lQBDivisionID);
    bool DeleteQBTeamsByQBSportID(long lQBSportID);
    // Deletes the teams that strTeamFilter selects (a condition on qb_teams
    // without alias) with their rosters, their rows in the sport's
    // statistics table when it has one, their games (CQBGames::
    // DeleteQBGamesIn) and this product's holds limited to them, as one
    // transaction (the caller's on a borrowed connection).
    bool DeleteQBTeamsWithDependents(const CString& strTeamFilter, long lQBSportID);

    // ---- standings
    // One side of a game whose standings change: the away side or the
    // home side, and whether it lost.
    struct GameSide {
        bool away;
        bool lost;
    };
    // Adds a game to the teams of the sides given, in their order (bAway
    // false: the home team), or takes it back (bRemove). With bRecalculate
    // they then get their percentage bonus, rating and rating average
    // recomputed, and so do the teams they lost to or tied (whose bonus
    // counts their winning percentage). The teams are read under lock in
    // one read, their games in one, the other winning percentages the
    // bonuses need in one, and every changed team written in one
    // statement, however many opponents there are. False when a team of a
    // side is missing, or a read or the write fails. The bonuses come from
    // the game's sport's rating categories, loaded by the caller
    // (CQBRankings::LoadSideBonuses) or read here.
    // pFailedSide, when given, gets the index of the side that failed: the
    // side whose team is missing, else (a read or the write) the last.
    bool ApplyQBGameToQBTeams(const CQBGame& game, const std::vector<GameSide>& sides, bool bRemove,
                              const CQBRankings* pSportBonuses, bool bRecalculate, size_t* pFailedSide = nullptr);
    // An edit of a stored result: stored (the game row as it was) taken out
    // of the sides removed, then game (the row with its new result) added to
    // the sides applied, as ApplyQBGameToQBTeams takes back and adds them,
    // in one, with bRecalculate the sides' teams then recomputed as
    // ApplyQBGameToQBTeams recomputes them: every team the two write (the
    // sides' and those they lost to or tied) is read under lock in the one
    // read in the order of their ids that a save takes, so that an edit
    // never holds a team while it waits for another. pFailedSide indexes the
    // removed sides, then the applied ones (a failed read or write: the
    // first removed side when there are both, else the last side).
    bool ReplaceQBGameInQBTeams(const CQBGame& stored, const std::vector<GameSide>& removed, const CQBGame& game,
                                const std::vector<GameSide>& applied, const CQBRankings& sportBonuses,
                                bool bRecalculate, size_t* pFailedSide = nullptr);
    // ApplyQBGameToQBTeams of one side, without recalculating.
    bool ApplyQBGameToQBTeam(const CQBGame* pGame, bool bAway, bool bLost, bool bRemove,
                             const CQBRankings* pSportBonuses = nullptr);
    // Percentage bonus (with the opponents'), rating and rating average of
    // one team; a missing team is no failure.
    bool RecalculateQBTeam(long lQBTeamID);
    bool ResetQBTeamStatsForQBDivisionID(long lQBDivisionID);
    // Writes the standings columns of a team (everything but its name,
    // number, division, league, colour, place and default flag, which the
    // arithmetic never changes). The standings operations write with it.
    bool UpdateStandings(const CQBTeam& team);
    // The same for several teams, in one statement.
    bool UpdateStandings(const std::vector<CQBTeam>& teams);

    // Ranks the division teams of a league and of its sub-leagues by rating
    // per game (ties keep the previous order); a team without games gets 0.
    // Writes only the ranking column of the teams whose rank changed, as one
    // transaction.
    bool RankQBTeamsOfQBLeague(long lQBLeagueID);
    // Ranks the teams of every top league of the sport as
    // RankQBTeamsOfQBLeague ranks one, from one read of the sport's teams and
    // as one transaction; a ranking that stays the same is not written
    // again. Teams of equal rating and ranking keep the order of the league
    // tree: the league's own divisions before its sub-leagues' (by league),
    // by division, then by team. ranked: each top league's teams (those
    // without games among them, at 0) in the order of the ranking, by league
    // id; a league without teams is not in it.
    bool RankQBTeamsOfQBSportTopLeagues(long lQBSportID, std::map<long, std::vector<CQBTeam>>& ranked);
    // The read of RankQBTeamsOfQBSportTopLeagues alone, so that it can be
    // made before (on another connection): the teams that take part in a
    // top league's ranking, in the order of the ranking, and the top league
    // of each by team id. False on a database error.
    struct SportRankingRead {
        std::vector<CQBTeam> teams;
        std::map<long, long> leagues;
    };
    bool ReadQBTeamsOfQBSportTopLeagues(long lQBSportID, SportRankingRead& read);
    // RankQBTeamsOfQBSportTopLeagues from such a read: the same rankings
    // written and the same result, as long as no ranking of the sport's
    // teams was written after the read.
    bool RankQBTeamsOfQBSportTopLeagues(SportRankingRead read, std::map<long, std::vector<CQBTeam>>& ranked);

protected:
    const char* TableName() const override { return "qb_teams"; }
    const char* Noun() const override { return "teams"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBTeam& row, bool bUpdate) override;
    // The top league of a team that RankQBTeamsOfQBSportTopLeagues reads.
    void StoreOtherColumn(CQBTeam& row, const CString& strName, const CDynamicField& field) override;

private:
    // The order of ListQBTeamsOfDivisionInDivisionOrder.
    CString DivisionStandingsOrder(const CQBDivision& division, long lQBSportID);
    // Ranks the loaded rows in their order, each on the counter that
    // counterOf gives it (none: not ranked), and writes the rankings that
    // change, as one transaction.
    bool WriteRankings(const std::function<int*(const CQBTeam&)>& counterOf);
    // Loads the rows of a league-tree statement (name markers, alias t).
    int LoadTeams(const CString& strSQL, CString strColumns);
    // One side of a game added to its team's standings or taken back.
    struct SideChange {
        const CQBGame* game;
        GameSide side;
        bool remove;
        long TeamID() const { return side.away ? game->GetAwayTeamID() : game->GetHomeTeamID(); }
    };
    // The steps of ApplyQBGameToQBTeams, ReplaceQBGameInQBTeams and
    // RecalculateQBTeam: the changes (none for a recalculation alone) made
    // in their order, then the teams of recalculated and their opponents
    // recomputed; every changed team written in one statement.
    bool ChangeStandings(const std::vector<SideChange>& changes, const CQBRankings& bonuses,
                         const std::vector<long>& recalculated, size_t* pFailedSide);
    // Team id to its top league, while RankQBTeamsOfQBSportTopLeagues reads.
    std::map<long, long> m_rankingLeagues;
};
