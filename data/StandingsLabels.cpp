/*
 * Turns a stored column heading into the label shown, then a label into the text of one team's
 * value. The two steps meet only in the label text: what StandingsColumnLabel returns is what
 * StandingsValueText looks up, so a label changed in one table must change in the other. Both
 * tables are built on first use and only read afterwards.
 */
#include "data/StandingsLabels.h"

#include <map>
#include <string>

#include "data/QBGames.h"
#include "data/QBTeams.h"

CString StandingsColumnLabel(const CString& strHeaderName) {
    static const std::map<std::string, const char*> fixed = {
        {"Team Number", "Team #"}, {"Winning Percentage", "%"}, {"Jersey Color", "Color"}, {"Wins", "W"},
        {"Losses", "L"},           {"Ties", "T"},               {"Points", "Pts"},         {"Sportsmanship", "S.R."},
        {"Ranking", "Ranking"},    {"Blank", "&nbsp;"},
    };
    // The whole heading is looked up before any colon is considered. That keeps two meanings of
    // "Points" apart: a plain "Points" becomes "Pts", the team's points, while "Offense:Points"
    // becomes "Points", which the value table reads as offense.
    const auto it = fixed.find(strHeaderName.str());
    if (it != fixed.end()) return it->second;
    const int colon = strHeaderName.Find(':');
    // For "Offense:Runs For" the colon is at position 7, so the text from position 8 is returned.
    // Only the first colon splits; later ones stay in the label.
    if (colon >= 0) return strHeaderName.Mid(colon + 1);
    return strHeaderName;
}

namespace {

// The team value a label shows.
enum class Value { TeamNumber, TeamName, Color, Games, Offense, PointsScored, Defense, PointsAllowed, Percentage,
                   Rating, Wins, Losses, Ties, Points, Sportsmanship, Ranking };

// Several labels may share a value, and spacing counts: "Games Won" with one space is the offense,
// with two spaces the points scored. Tidying the double spaces would silently change the number
// shown.
const std::map<std::string, Value>& ValueOfLabel() {
    static const std::map<std::string, Value> values = {
        {"Team #", Value::TeamNumber},        {"Team Name", Value::TeamName},
        {"Color", Value::Color},              {"Matches", Value::Games},
        {"Games", Value::Games},              {"Off.", Value::Offense},
        {"Sets Won", Value::Offense},         {"Games Won", Value::Offense},
        {"Points", Value::Offense},           {"Runs For", Value::PointsScored},
        {"Goals For", Value::PointsScored},   {"Points For", Value::PointsScored},
        {"Pins", Value::PointsScored},        {"Games  Won", Value::PointsScored},
        {"Def.", Value::Defense},             {"Sets Lost", Value::Defense},
        {"Games Lost", Value::Defense},       {"Runs Allowed", Value::PointsAllowed},
        {"Goals Allowed", Value::PointsAllowed}, {"Points Against", Value::PointsAllowed},
        {"Games  Lost", Value::PointsAllowed}, {"%", Value::Percentage},
        {"Rating Score", Value::Rating},      {"W", Value::Wins},
        {"L", Value::Losses},                 {"T", Value::Ties},
        {"Pts", Value::Points},               {"S.R.", Value::Sportsmanship},
        {"Ranking", Value::Ranking},
    };
    return values;
}

}  // namespace

bool StandingsValueText(const CString& strLabel, const CQBTeam& team, const CString& strColorName, CString& strText) {
    const auto it = ValueOfLabel().find(strLabel.str());
    // The label is judged before the team, so an unknown label gives false even for a team without
    // games.
    if (it == ValueOfLabel().end()) return false;
    const Value value = it->second;
    if (team.GetGames() == 0 && value != Value::TeamNumber && value != Value::TeamName && value != Value::Color) {
        strText = "-";
        return true;
    }
    switch (value) {
    case Value::TeamNumber: strText = CString::Sprintf("%d", team.GetTeamNumber()); break;
    case Value::TeamName: strText = team.GetTeamName(); break;
    case Value::Color: strText = strColorName; break;
    case Value::Games: strText = CString::Sprintf("%d", team.GetGames()); break;
    case Value::Offense: strText = CString::Sprintf("%d", team.GetOffense()); break;
    case Value::PointsScored: strText = CString::Sprintf("%d", team.GetPointsScored()); break;
    case Value::Defense: strText = CString::Sprintf("%d", team.GetDefense()); break;
    case Value::PointsAllowed: strText = CString::Sprintf("%d", team.GetPointsAllowed()); break;
    case Value::Percentage: strText = CString::Sprintf("%0.3f", team.GetWinningPercentage()); break;
    case Value::Rating: strText = CString::Sprintf("%0.2f", team.GetRatingAverage()); break;
    case Value::Wins: strText = CString::Sprintf("%d", team.GetWins()); break;
    case Value::Losses: strText = CString::Sprintf("%d", team.GetLosses()); break;
    case Value::Ties: strText = CString::Sprintf("%d", team.GetTies()); break;
    case Value::Points: strText = CString::Sprintf("%d", team.GetPoints()); break;
    case Value::Sportsmanship:
        // A team with games can still have no rating, so the marker for that is tested before the
        // average is formatted as a number.
        strText = IsNoSportsmanship(team.GetSportsmanshipAverage())
                      ? CString("-")
                      : CString::Sprintf("%0.2f", team.GetSportsmanshipAverage());
        break;
    case Value::Ranking: strText = CString::Sprintf("%d", team.GetRanking()); break;
    }
    return true;
}
