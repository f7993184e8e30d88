#include "StandingsLabels.h"

#include <map>
#include <string>

CString StandingsColumnLabel(const CString& strHeaderName) {
    static const std::map<std::string, const char*> fixed = {
        {"Team Number", "Team #"}, {"Winning Percentage", "%"}, {"Jersey Color", "Color"}, {"Wins", "W"},
        {"Losses", "L"},           {"Ties", "T"},               {"Points", "Pts"},         {"Sportsmanship", "S.R."},
        {"Ranking", "Ranking"},    {"Blank", "&nbsp;"},
    };
    const auto it = fixed.find(strHeaderName.str());
    if (it != fixed.end()) return it->second;
    const int colon = strHeaderName.Find(':');
    if (colon >= 0) return strHeaderName.Mid(colon + 1);
    return strHeaderName;
}
