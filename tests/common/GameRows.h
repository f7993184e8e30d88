// Games written through the games table for the tests of the game lists,
// the undo and the playoff links: a term, a sport, a league with a
// sub-league, a division of teams in the sub-league, a playing area.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/LeagueRows.h"
#include "data/QBGames.h"

namespace vktest {

inline COleDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return COleDateTime(y, m, d, h, mi, 0); }
inline COleDateTime Clock(int h, int mi) {
    COleDateTime t;
    t.SetTime(h, mi, 0);
    return t;
}

// A league game on a date, from a start time for one hour, in an area.
inline CQBGame ScheduledGame(long home, long away, const COleDateTime& date, int hour, int minute, long area) {
    CQBGame g;
    g.SetGameSet(1);
    g.SetGameNumber(1);
    g.SetMatchUp("1-2");
    g.SetHomeTeamID(home);
    g.SetAwayTeamID(away);
    g.SetGameTime(date);
    g.SetStartTime(Clock(hour, minute));
    g.SetEndTime(Clock((hour + 1) % 24, minute));
    g.SetPlayingAreaID(area);
    g.SetAddedBy("Q");
    return g;
}

// A bracket game: label, round name, slots (team id and name) and links.
inline CQBGame BracketGame(long bracket, const char* label, const char* round) {
    CQBGame g;
    g.SetPlayoff(true);
    g.SetQBBracketID(bracket);
    g.SetMatchUp(label);
    g.SetPlayoffRoundName(round);
    g.SetHomeHigh(true);
    g.SetAddedBy("Q");
    return g;
}

// The rows a game names, where the test made none (EnsureRows).
inline void EnsureGameParents(CDatabase& db, const CQBGame& game) {
    const DbKind kind = db.IsSQLite() ? DbKind::SQLite : DbKind::MariaDB;
    EnsureRows(db, kind, "qb_teams", {game.GetHomeTeamID(), game.GetAwayTeamID()});
    EnsureRows(db, kind, "qb_leagues", {game.GetQBLeagueID()});
    EnsureRows(db, kind, "qb_brackets", {game.GetQBBracketID()});
    EnsureRows(db, kind, "playing_areas", {game.GetPlayingAreaID()}, {"playing_area_name", "area_abbreviation"});
}

inline long AddGame(CDatabase& db, CQBGame game) {
    EnsureGameParents(db, game);
    CQBGames games(&db);
    const long id = games.Add(&game);
    EXPECT_GT(id, 0) << games.GetLastError().str();
    return id;
}

inline CQBGame LoadGame(CDatabase& db, long id) {
    CQBGames games(&db);
    EXPECT_EQ(games.GetQBGameByID(id, "", ""), 1) << games.GetLastError().str();
    return games.GetSize() ? *games.GetAt(0) : CQBGame();
}

// The ids of the rows loaded, in order.
template <class Table>
std::vector<long> LoadedIDs(const Table& t) {
    std::vector<long> ids;
    for (int i = 0; i < t.GetSize(); ++i) ids.push_back(t.GetAt(i)->GetID());
    return ids;
}

struct SeasonRows {
    long term = -1, sport = -1, league = -1, subLeague = -1, division = -1, area = -1, bracket = -1;
    std::vector<long> teams;

    static SeasonRows Make(CDatabase& db, DbKind kind, int nTeams = 4) {
        SeasonRows r;
        const auto s = [](long v) { return std::to_string(v); };
        r.term = InsertRow(db, kind, "terms", {{"term_name", "'Fall'"}});
        r.sport = InsertRow(db, kind, "qb_sports", {{"term_id", s(r.term)}, {"sport_name", "'Softball'"}});
        r.league = InsertRow(db, kind, "qb_leagues",
                             {{"qb_sport_id", s(r.sport)}, {"parent_id", "0"}, {"league_name", "'Men'"}});
        r.subLeague = InsertRow(db, kind, "qb_leagues",
                                {{"qb_sport_id", s(r.sport)}, {"parent_id", s(r.league)}, {"league_name", "'A'"}});
        r.division = InsertRow(db, kind, "qb_divisions",
                               {{"qb_league_id", s(r.subLeague)}, {"division_name", "'Gold'"},
                                {"number_of_teams", s(nTeams)}});
        for (int i = 1; i <= nTeams; ++i)
            r.teams.push_back(InsertRow(db, kind, "qb_teams",
                                        {{"qb_division_id", s(r.division)}, {"qb_league_id", "-1"},
                                         {"team_name", "'Team " + s(i) + "'"}, {"team_number", s(i)}}));
        const long facility = InsertRow(db, kind, "facilities",
                                        {{"facility_name", "'Park " + s(r.term) + "'"},
                                         {"facility_abbreviation", "'P" + s(r.term) + "'"}});
        r.area = InsertRow(db, kind, "playing_areas",
                           {{"facility_id", s(facility)}, {"playing_area_name", "'Field 1'"}});
        r.bracket = InsertRow(db, kind, "qb_brackets",
                              {{"qb_sport_id", s(r.sport)}, {"bracket_name", "'Cup'"},
                               {"bracket_abbreviation", "'CU'"}, {"number_of_teams", "4"}});
        return r;
    }
};

}  // namespace vktest
