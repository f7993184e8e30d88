// Rows of the league tables written straight into the database, for the
// tests of the classes that read them (a league whose teams a roster names,
// a game a statistics row names).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dbcore/DynamicRecordset.h"
#include "tests/common/TestDb.h"

namespace vktest {

using ColumnValues = std::vector<std::pair<std::string, std::string>>;

// Inserts one row (column, SQL literal) and returns its id (the highest).
inline long InsertRow(CDatabase& db, DbKind kind, const std::string& table, const ColumnValues& values) {
    auto q = [&](const std::string& n) { return kind == DbKind::SQLite ? "[" + n + "]" : "`" + n + "`"; };
    std::string names, literals;
    for (const auto& [column, literal] : values) {
        names += (names.empty() ? "" : ", ") + q(column);
        literals += (literals.empty() ? "" : ", ") + literal;
    }
    const std::string err =
        detail::ExecAll(db, {"INSERT INTO " + q(table) + " (" + names + ") VALUES (" + literals + ")"});
    EXPECT_EQ(err, "");
    CDynamicRecordset rs(&db);
    if (rs.Open(("SELECT MAX(" + q("id") + ") AS m FROM " + q(table)).c_str()) != 0 || rs.IsEOF()) return -1;
    const long id = rs.GetField(rs.GetFieldIndex("m"))->AsLong();
    rs.Close();
    return id;
}

// Rows of a table with those ids where it has none, their other columns as
// the schema sets them: the rows that a row a test writes names (a write
// names only rows that are stored).
// Text columns that must be unique (named) get "<id>".
inline void EnsureRows(CDatabase& db, DbKind kind, const std::string& table, std::initializer_list<long> ids,
                       std::initializer_list<const char*> uniqueText = {}) {
    auto q = [&](const std::string& n) { return kind == DbKind::SQLite ? "[" + n + "]" : "`" + n + "`"; };
    for (long id : ids) {
        if (id <= 0) continue;
        const std::string value = std::to_string(id);
        CDynamicRecordset rs(&db);
        const bool stored = rs.Open(("SELECT " + q("id") + " FROM " + q(table) + " WHERE " + q("id") + " = " + value)
                                        .c_str()) == 0 &&
                            !rs.IsEOF();
        rs.Close();
        if (!stored) {
            std::string names = q("id"), values = value;
            for (const char* column : uniqueText) {
                names += ", " + q(column);
                values += ", '" + value + "'";
            }
            EXPECT_EQ(detail::ExecAll(db, {"INSERT INTO " + q(table) + " (" + names + ") VALUES (" + values + ")"}), "");
        }
    }
}

// The number of rows of a table that match a condition (plain SQL).
inline long CountRows(CDatabase& db, DbKind kind, const std::string& table, const std::string& where = "") {
    const std::string name = kind == DbKind::SQLite ? "[" + table + "]" : "`" + table + "`";
    CDynamicRecordset rs(&db);
    if (rs.Open(("SELECT COUNT(*) AS n FROM " + name + (where.empty() ? "" : " WHERE " + where)).c_str()) != 0 ||
        rs.IsEOF())
        return -1;
    const long n = rs.GetField(rs.GetFieldIndex("n"))->AsLong();
    rs.Close();
    return n;
}

// A sport with a league, a division and teams: two teams in the division,
// one hanging directly on the league.
struct LeagueRows {
    long sport = -1, league = -1, division = -1;
    std::vector<long> divisionTeams;
    long leagueTeam = -1;

    static LeagueRows Make(CDatabase& db, DbKind kind, const std::string& name, int teams = 2) {
        LeagueRows r;
        r.sport = InsertRow(db, kind, "qb_sports", {{"term_id", "1"}, {"sport_name", "'" + name + "'"}});
        r.league = InsertRow(db, kind, "qb_leagues",
                             {{"qb_sport_id", std::to_string(r.sport)}, {"league_name", "'" + name + " League'"}});
        r.division = InsertRow(db, kind, "qb_divisions",
                               {{"qb_league_id", std::to_string(r.league)}, {"division_name", "'Gold'"}});
        for (int i = 1; i <= teams; ++i)
            r.divisionTeams.push_back(InsertRow(db, kind, "qb_teams",
                                                {{"qb_division_id", std::to_string(r.division)},
                                                 {"qb_league_id", "-1"},
                                                 {"team_name", "'" + name + " Team " + std::to_string(i) + "'"},
                                                 {"team_number", std::to_string(i)}}));
        r.leagueTeam = InsertRow(db, kind, "qb_teams",
                                 {{"qb_division_id", "-1"},
                                  {"qb_league_id", std::to_string(r.league)},
                                  {"team_name", "'" + name + " Free Team'"},
                                  {"team_number", "1"}});
        return r;
    }
};

}  // namespace vktest
