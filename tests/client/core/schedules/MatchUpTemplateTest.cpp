// The match-up templates: the shipped vksched.ini is the circle method's
// round robins (derived here, independently of the reader), and the reader
// takes each item within its bounds and names the section and game set of
// an item that does not read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "client/core/schedules/MatchUpTemplate.h"
#include "client/core/schedules/Schedule.h"

namespace {

// The match-up templates as shipped.
const std::string kShippedTemplates = std::string(VK_TEST_SOURCE_DIR) + "/client/vksched.ini";

constexpr int kLargestDivision = 32;
constexpr int kRoundRobins = 4;

// Four round robins of n teams by the circle method: the first position
// stays, the others turn by one after each game set; with an odd n a
// resting place joins the circle and its game is left out. Each round robin
// swaps the home and visiting sides of the one before; within one, the
// sides alternate from one set to the next.
std::string CircleMethodSection(int n) {
    const int m = n % 2 == 0 ? n : n + 1;
    std::vector<int> order(m);
    for (int i = 0; i < m; ++i) order[i] = i;
    std::ostringstream out;
    out << "[" << n << "]\nTotal=" << kRoundRobins * (m - 1) << "\n";
    int key = 1;
    for (int round = 0; round < kRoundRobins; ++round)
        for (int r = 0; r < m - 1; ++r, ++key) {
            out << key << "=";
            bool firstItem = true;
            for (int g = 0; g < m / 2; ++g) {
                int home = order[g], away = order[m - 1 - g];
                if (home >= n || away >= n) continue;
                if ((round + r) % 2) std::swap(home, away);
                out << (firstItem ? "" : ",") << away + 1 << "-" << home + 1;
                firstItem = false;
            }
            out << "\n";
            std::rotate(order.begin() + 1, order.end() - 1, order.end());
        }
    return out.str();
}

std::string ExpectedFile() {
    std::ostringstream out;
    out << "; Match-up templates of the schedule wizard: for a division of n teams,\n"
           "; section [n] lists its game sets (\"Total\" of them), each game as the\n"
           "; visiting and the home team's number joined by \"-\". Four round robins:\n"
           "; each team plays once a game set (with an odd n one team rests), each\n"
           "; pair meets once a round robin, home and away swapped in the next.\n";
    for (int n = 2; n <= kLargestDivision; ++n) out << "\n" << CircleMethodSection(n);
    return out.str();
}

TEST(MatchUpTemplateTest, TheShippedFileIsTheCircleMethodsRoundRobins) {
    std::ifstream in(kShippedTemplates);
    ASSERT_TRUE(in) << kShippedTemplates;
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected = ExpectedFile();
    if (text.str() != expected) {
        // VK_WRITE_VKSCHED=<path> writes the file the test expects.
        if (const char* path = std::getenv("VK_WRITE_VKSCHED")) std::ofstream(path) << expected;
        FAIL() << "client/vksched.ini differs from the circle method's round robins";
    }
}

// What each template of the shipped file gives, read through the reader: a
// team plays at most once a set (all but one with an odd number of teams),
// and every pair meets once in each round robin.
TEST(MatchUpTemplateTest, EveryShippedTemplateIsARoundRobin) {
    for (int n = 2; n <= kLargestDivision; ++n) {
        const CMatchUpTemplate t(kShippedTemplates, n);
        const int perRound = n % 2 == 0 ? n - 1 : n;
        ASSERT_EQ(t.GetGameSets(), kRoundRobins * perRound) << n;
        CString error;
        ASSERT_TRUE(t.Check(t.GetGameSets(), error)) << error;
        std::set<std::pair<int, int>> met[kRoundRobins];
        for (int s = 0; s < t.GetGameSets(); ++s) {
            std::set<int> playing;
            for (int j = 0; j < t.GetPositions(); ++j) {
                int x = 0, y = 0;
                ASSERT_TRUE(t.GetMatchUp(s, j, x, y, error));
                EXPECT_TRUE(playing.insert(x).second && playing.insert(y).second) << n << " set " << s + 1;
                EXPECT_TRUE(met[s / perRound].insert({std::min(x, y), std::max(x, y)}).second) << n << " set " << s + 1;
            }
            EXPECT_EQ(static_cast<int>(playing.size()), n - n % 2) << n << " set " << s + 1;
        }
        for (const auto& round : met) EXPECT_EQ(static_cast<int>(round.size()), n * (n - 1) / 2) << n;
    }
}

class MatchUpTemplateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vk-sched.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    CMatchUpTemplate Write(const char* text, int nTeams) {
        std::ofstream(m_dir / CMatchUpTemplate::kFileName) << text;
        return CMatchUpTemplate(CMatchUpTemplate::PathIn(m_dir.string().c_str()), nTeams);
    }
    std::filesystem::path m_dir;
};

TEST_F(MatchUpTemplateFileTest, ItemsAreTakenAsWrittenWithinTheSetsPositions) {
    const CMatchUpTemplate t = Write("[5]\nTotal=3\n1=1-2, 3-4,5-1,2-3\n3=4-5\n", 5);
    EXPECT_EQ(t.GetGameSets(), 3);
    EXPECT_EQ(t.GetPositions(), 2);
    EXPECT_EQ(t.GetCell(0, 0), "1-2");
    EXPECT_EQ(t.GetCell(0, 1), " 3-4");  // not trimmed
    EXPECT_EQ(t.GetCell(0, 2), "");      // beyond n/2: ignored
    EXPECT_EQ(t.GetCell(1, 0), "");      // no key
    EXPECT_EQ(t.GetCell(2, 0), "4-5");
    EXPECT_EQ(t.GetCell(2, 1), "");      // a short line
    EXPECT_EQ(t.GetCell(-1, 0), "");
    EXPECT_EQ(t.GetCell(7, 0), "");
    int x = 0, y = 0;
    CString error;
    ASSERT_TRUE(t.GetMatchUp(0, 1, x, y, error)) << error;
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(t.Check(1, error));
    EXPECT_FALSE(t.Check(2, error));
    EXPECT_EQ(error, "Match-up template [5], game set 2: game 1 has no match-up.");

    // As the value look-up reads a key: the first line of a key counts, one
    // pair of quotes goes, "DEFAULT" is no match-ups, a long line is cut.
    const std::string longLine = "4=1-2," + std::string(1100, '3');
    const CMatchUpTemplate more =
        Write(("[4]\nTotal=4\n1=\"1-2,3-4\"\n1=4-3,2-1\n 2 = 1-3 , 2-4\n3=DEFAULT\n" + longLine + "\n").c_str(), 4);
    EXPECT_EQ(more.GetCell(0, 0), "1-2");
    EXPECT_EQ(more.GetCell(0, 1), "3-4");
    EXPECT_EQ(more.GetCell(1, 0), "1-3 ");
    EXPECT_EQ(more.GetCell(1, 1), " 2-4");
    EXPECT_EQ(more.GetCell(2, 0), "");
    EXPECT_EQ(more.GetCell(3, 1).GetLength(), 1023 - 4);
}

TEST_F(MatchUpTemplateFileTest, ItemsThatDoNotReadAreRefusedWithTheSectionAndGameSet) {
    const struct {
        const char* item;
        const char* error;  // "" when the item reads
    } cases[] = {
        {"3-4", ""},
        {" 3- 4x", ""},
        {"", "Match-up template [4], game set 2: game 1 has no match-up."},
        {"0-1", "Match-up template [4], game set 2: \"0-1\" is not two team numbers from 1 to 4 joined by \"-\"."},
        {"1-5", "Match-up template [4], game set 2: \"1-5\" is not two team numbers from 1 to 4 joined by \"-\"."},
        {"12", "Match-up template [4], game set 2: \"12\" is not two team numbers from 1 to 4 joined by \"-\"."},
        {"a-b", "Match-up template [4], game set 2: \"a-b\" is not two team numbers from 1 to 4 joined by \"-\"."},
        {"-3", "Match-up template [4], game set 2: \"-3\" is not two team numbers from 1 to 4 joined by \"-\"."},
        {"99999999999999-1", "Match-up template [4], game set 2: \"99999999999999-1\" is not two team numbers from 1 "
                             "to 4 joined by \"-\"."},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("[4]\nTotal=2\n1=1-2,3-4\n2=") + c.item + ",2-1\n";
        const CMatchUpTemplate t = Write(text.c_str(), 4);
        int x = -1, y = -1;
        CString error;
        EXPECT_EQ(t.GetMatchUp(1, 0, x, y, error), !*c.error) << c.item;
        EXPECT_EQ(error, c.error) << c.item;
        if (*c.error) {
            EXPECT_EQ(x + y, 0) << c.item;
        }
    }
}

TEST_F(MatchUpTemplateFileTest, MissingTemplatesHaveNoGameSets) {
    EXPECT_EQ(Write("[4]\nTotal=3\n", 6).GetGameSets(), 0);    // no section
    EXPECT_EQ(Write("[4]\n1=1-2,3-4\n", 4).GetGameSets(), 0);  // no Total
    EXPECT_EQ(Write("[4]\nTotal=-2\n", 4).GetGameSets(), 0);
    EXPECT_EQ(Write("[4]\nTotal=many\n", 4).GetGameSets(), 0);
    std::filesystem::remove(m_dir / CMatchUpTemplate::kFileName);
    EXPECT_EQ(CMatchUpTemplate(CMatchUpTemplate::PathIn(m_dir.string().c_str()), 4).GetGameSets(), 0);
    // A huge Total reads only the keys that are there.
    const CMatchUpTemplate huge = Write("[4]\nTotal=99999999999\n2=1-2,3-4\n", 4);
    EXPECT_GT(huge.GetGameSets(), 2);
    EXPECT_EQ(huge.GetCell(1, 1), "3-4");
    CString error;
    int x = 0, y = 0;
    EXPECT_FALSE(huge.GetMatchUp(0, 0, x, y, error));
    EXPECT_FALSE(Write("[4]\nTotal=2\n1=1-2,3-4\n2=1-3,2-4\n", 4).GetMatchUp(2, 0, x, y, error));
    EXPECT_EQ(error, "The match-up template for 4 teams has 2 game sets: game set 3 is beyond it.");
}

TEST(MatchUpTemplateDefaultsTest, DefaultGameSetsNeverExceedTheTemplate) {
    const struct {
        int teams, templateSets, sets;
    } cases[] = {{18, 34, 12}, {17, 34, 17}, {8, 14, 7}, {7, 14, 7}, {2, 2, 1}, {8, 5, 5}, {8, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CSchedule::DefaultGameSets(c.teams, c.templateSets), c.sets) << c.teams << " " << c.templateSets;
}

}  // namespace
