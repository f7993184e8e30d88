// The standings columns of the printed reports: the labels of a sport's
// headings in their order with "Ranking" last, and the columns they span.
#include "tests/client/core/CampusFixture.h"
#include "data/QBColumnHeaders.h"
#include "data/QBTeams.h"
#include "client/core/reports/StandingsBlock.h"
#include "client/core/reports/StandingsColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StandingsColumnsTest : public vktest::CampusTest {
protected:
    // Replaces the campus sport's headings.
    void Headings(const std::vector<const char*>& names) {
        CQBColumnHeaders headers(&Db());
        headers.DeleteQBColumnHeadersByQBSportID(m_lSportID);
        int index = 0;
        for (const char* name : names) {
            CQBColumnHeader h;
            h.SetQBSportID(m_lSportID);
            h.SetHeaderName(name);
            h.SetIndex(index++);
            ASSERT_GT(headers.Add(&h), 0) << headers.GetLastError();
        }
    }
    std::vector<std::string> Labels(const CStandingsColumns& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.labels.GetSize(); ++i) out.push_back(c.labels.GetAt(i).str());
        return out;
    }
};

TEST_P(StandingsColumnsTest, LabelsInOrderWithRankingLast) {
    if (!Ready()) return;
    using V = std::vector<std::string>;
    struct Case {
        std::vector<const char*> headings;
        V labels;
        int count;
    } cases[] = {
        {{"Team Number", "Team Name", "Wins", "Losses", "Ties", "Points", "Ranking"},
         {"Team #", "Team Name", "W", "L", "T", "Pts", "Ranking"}, 13},
        {{"Ranking", "Team Name", "Blank", "ranking"}, {"Team Name", "&nbsp;", "ranking", "Ranking"}, 13},
        // A heading whose label comes out empty takes no column.
        {{"Offense:", "Defense:Games Lost", "Second Defense:Games  Lost"}, {"Games Lost", "Games  Lost", "Ranking"}, 13},
        {{}, {"Ranking"}, 13},
        {{"Team Number", "Team Name", "Jersey Color", "Wins", "Losses", "Ties", "Points", "Sportsmanship",
          "Winning Percentage", "Rating Score", "Games", "Offense:Runs For", "Defense:Runs Allowed", "Blank"},
         {"Team #", "Team Name", "Color", "W", "L", "T", "Pts", "S.R.", "%", "Rating Score", "Games", "Runs For",
          "Runs Allowed", "&nbsp;", "Ranking"},
         15},
    };
    for (const Case& c : cases) {
        Headings(c.headings);
        CStandingsColumns columns;
        ASSERT_TRUE(GetStandingsColumnHeaders(m_lSportID, columns));
        EXPECT_EQ(Labels(columns), c.labels);
        EXPECT_EQ(columns.count, c.count);
    }
    // A sport that is not found leaves the columns as they were.
    CStandingsColumns columns;
    columns.labels.Add("kept");
    columns.count = 2;
    EXPECT_FALSE(GetStandingsColumnHeaders(999999, columns));
    EXPECT_EQ(Labels(columns), V{"kept"});
    EXPECT_EQ(columns.count, 2);
}

TEST(StandingsCells, ValuesByLabel) {
    CQBTeam team;
    team.SetTeamName("Red Hawks");
    team.SetTeamNumber(4);
    team.SetGames(3);
    team.SetWins(2);
    team.SetLosses(1);
    team.SetPointsScored(17);
    team.SetWinningPercentage(2.0 / 3.0);
    team.SetRatingAverage(3.456);
    team.SetRanking(2);
    const std::pair<const char*, const char*> cells[] = {
        {"Team #", "4"}, {"Team Name", "Red Hawks"}, {"Color", "Blue"}, {"W", "2"}, {"L", "1"}, {"Runs For", "17"},
        {"%", "0.667"}, {"Rating Score", "3.46"}, {"S.R.", "-"}, {"Ranking", "2"},
        // A column that names no value prints its heading; a spacer nothing.
        {"Own Heading", "Own Heading"}, {"&nbsp;", ""},
    };
    for (const auto& [label, text] : cells) EXPECT_EQ(StandingsValueCell(label, team, "Blue"), text) << label;
    // A team without games shows "-" but for its number, name and colour.
    team.SetGames(0);
    EXPECT_EQ(StandingsValueCell("W", team, "Blue"), "-");
    EXPECT_EQ(StandingsValueCell("Team Name", team, "Blue"), "Red Hawks");
    EXPECT_EQ(StandingsHeadingCell("&nbsp;"), "");
    EXPECT_EQ(StandingsHeadingCell("Pts"), "Pts");
}

VK_INSTANTIATE_DB_TEST(StandingsColumnsTest);

} // namespace

namespace {

// A name cut to its cell keeps what fits at the size given (a character
// reckoned 0.72 ems) and ends in an ellipsis; a letter of several bytes is
// never split.
TEST(StandingsCells, NamesAreCutToTheirCellWithAnEllipsis) {
    struct Case {
        const char* name;
        double width, size;
        const char* printed;
    } cases[] = {
        {"Short", 100, 10, "Short"},                        // 13 characters fit
        {"Exactly Thirt", 100, 10, "Exactly Thirt"},        // 13: still whole
        {"Fourteen chars", 100, 10, "Fourteen cha\xE2\x80\xA6"},
        {"\xC3\x9C" "ber \xC3\x9C" "ber \xC3\x9C" "ber", 58, 10, "\xC3\x9C" "ber \xC3\x9C" "b\xE2\x80\xA6"},
        {"Ends at a blank here", 60, 10, "Ends at\xE2\x80\xA6"},  // 8 fit: "Ends at " less its blank
        {"Unknown cell", 0, 10, "Unknown cell"},
    };
    for (const Case& c : cases) EXPECT_EQ(CutNameToFit(c.name, c.width, c.size), c.printed) << c.name;
}

}  // namespace
