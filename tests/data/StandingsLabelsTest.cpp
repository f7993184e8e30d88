// The label rule of the standings columns.
#include <gtest/gtest.h>

#include <utility>

#include "data/StandingsLabels.h"

namespace {

TEST(StandingsLabels, LabelOfEachHeading) {
    const std::pair<const char*, const char*> labels[] = {
        {"Team Number", "Team #"}, {"Winning Percentage", "%"}, {"Jersey Color", "Color"}, {"Wins", "W"},
        {"Losses", "L"}, {"Ties", "T"}, {"Points", "Pts"}, {"Sportsmanship", "S.R."}, {"Ranking", "Ranking"},
        {"Blank", "&nbsp;"}, {"Offense:Runs For", "Runs For"}, {"Second Offense:Points For", "Points For"},
        {"Runs For", "Runs For"}, {"Team Name", "Team Name"}, {"wins", "wins"}, {"ranking", "ranking"},
        // Everything after the first colon, blanks included; nothing after it gives no label.
        {"Second Defense:Games  Lost", "Games  Lost"}, {"a:b:c", "b:c"}, {":", ""}, {"Offense:", ""},
    };
    for (const auto& [name, label] : labels) EXPECT_EQ(StandingsColumnLabel(name), label) << name;
}

}  // namespace
