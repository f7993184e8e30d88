// The leagues dialog without its window: the list of a sport's leagues,
// the buttons a user's rights and the mode give, the name checks with
// their messages, and the adds, renames and deletes on the tiny sample
// campus, a refused delete leaving every row where it was.
#include <gtest/gtest.h>

#include "tests/client/core/CampusFixture.h"
#include "data/Consistency.h"
#include "client/core/setup/LeaguesLogic.h"

namespace {

// Keeps the order of the list, so one comparison with a literal vector checks the sorting along
// with the members.
std::vector<CString> Names(const std::vector<CLeagueItem>& items) {
    std::vector<CString> names;
    for (const auto& i : items) names.push_back(i.name);
    return names;
}

// Takes the names of the top level alone; the tests read the sub-leagues separately through an
// item's subs.
std::vector<CString> Names(const std::vector<CLeagueTreeItem>& items) {
    std::vector<CString> names;
    for (const auto& i : items) names.push_back(i.name);
    return names;
}

// Each right drives its own group of buttons, and no right leans on another. The mode touches just
// editShown and closeText: in the last case, all rights with mode 2, editLeague is still expected
// true while editShown is false, so being enabled and being shown are two separate answers.
TEST(LeaguesButtonsTest, RightsEnableTheButtonsAndNewSeasonHidesTheRenames) {
    struct Case {
        bool add, edit, del;
        // Mode 2 is New Season; 1 stands for the dialog outside it.
        long mode;
    } cases[] = {{true, true, true, 1}, {false, true, true, 1}, {true, false, true, 1},
                 {true, true, false, 1}, {false, false, false, 2}, {true, true, true, 2}};
    for (const Case& c : cases) {
        CQBDesktopUserOption r;
        r.SetAddLeague(c.add);
        r.SetEditLeague(c.edit);
        r.SetDeleteLeague(c.del);
        const CLeaguesButtons b = CLeaguesLogic::Buttons(r, c.mode);
        SCOPED_TRACE(testing::Message() << c.add << c.edit << c.del << " mode " << c.mode);
        EXPECT_EQ(b.addLeague, c.add);
        EXPECT_EQ(b.addSub, c.add);
        EXPECT_EQ(b.editLeague, c.edit);
        EXPECT_EQ(b.editSub, c.edit);
        // The one right to delete governs four buttons, both resets included. With {true, true,
        // false, 1} all four are off while the adds and renames stay on.
        for (bool d : {b.deleteLeague, b.deleteSub, b.resetSubs, b.reset}) EXPECT_EQ(d, c.del);
        EXPECT_EQ(b.editShown, c.mode != 2);
        EXPECT_EQ(b.closeText, c.mode == 2 ? "Next >>" : "Close");
    }
}

class LeaguesLogicTest : public vktest::CampusTest {
protected:
    // The check is an EXPECT because gtest's ASSERT macros return without a value and so can't be
    // used in a function that returns one. After a failed load the caller still goes on with
    // whatever the list holds.
    std::vector<CLeagueTreeItem> Load(long mode = 1) {
        std::vector<CLeagueTreeItem> leagues;
        CString error;
        EXPECT_TRUE(CLeaguesLogic(m_lSportID, mode).Load(leagues, error)) << error;
        return leagues;
    }
    // The result refers into the list that was passed in, so it is valid just as long as that list
    // is neither changed nor destroyed. The list must hold at least one league: an unknown name is
    // reported as a failure and the first item stands in, to let the test run on.
    const CLeagueTreeItem& Find(const std::vector<CLeagueTreeItem>& leagues, const char* name) {
        for (const auto& l : leagues)
            if (l.name == name) return l;
        ADD_FAILURE() << "no league " << name;
        return leagues.front();
    }
    // Sub-leagues are rows of the same table, told apart by parent_id, so they count here too.
    long LeagueCount() { return Count("qb_leagues", CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID)); }
    // The sport's rows below its leagues.
    long BelowCount() {
        // Used as a subquery: divisions are found through the leagues that still exist. Teams,
        // games and rosters are counted over their whole tables, which does for comparing a count
        // before with one after.
        const CString leagues = CString::Sprintf("SELECT |s|id|e| FROM |s|qb_leagues|e| WHERE |s|qb_sport_id|e| = %ld",
                                                 m_lSportID);
        return Count("qb_divisions", "|s|qb_league_id|e| IN (" + leagues + ")") +
               Count("qb_teams") + Count("qb_games") + Count("qb_rosters");
    }
    // The ASSERT leaves just this helper; the calling test carries on after a failed search.
    void ExpectNoOrphans() {
        std::vector<VkOrphan> orphans;
        CString error;
        ASSERT_TRUE(VkFindOrphans(Db(), Kind(), orphans, error)) << error;
        for (const VkOrphan& o : orphans)
            // The game of the day keeps naming a deleted game: the game
            // deletes of the data layer leave it (as for a division).
            if (o.table != "qb_game_of_the_days") ADD_FAILURE() << VkOrphanText(o);
    }
};

// A sub-league shows up under its parent and not among the top leagues: "Men's Gold" is missing
// from the first list and found in the subs of "Men's".
TEST_P(LeaguesLogicTest, TopLeaguesAreListedByNameWithTheirSubLeagues) {
    const auto leagues = Load();
    EXPECT_EQ(Names(leagues), (std::vector<CString>{"Co-Rec", "Men's", "Women's"}));
    EXPECT_EQ(Names(Find(leagues, "Men's").subs), std::vector<CString>{"Men's Gold"});
    EXPECT_TRUE(Find(leagues, "Women's").subs.empty());
    for (const auto& l : leagues) EXPECT_GT(l.id, 0);
    // Another sport's leagues never show.
    std::vector<CLeagueTreeItem> none;
    CString error;
    // A sport without leagues is no error: the load succeeds and the list is empty.
    EXPECT_TRUE(CLeaguesLogic(999999, 1).Load(none, error));
    EXPECT_TRUE(none.empty());
}

// Two checks run in turn. The list the caller hands over is compared first, by exact letters, and
// then the table applies its own rules. The ending of the message tells them apart: "Men's" stops
// at the list, whose text has no line break, while "MEN'S" passes it and gets the table's text
// ending in "\r\n".
TEST_P(LeaguesLogicTest, NamesAreCheckedAgainstTheListThenByTheTable) {
    const auto leagues = Load();
    const CLeaguesLogic logic(m_lSportID, 1);
    const CLeagueTreeItem& mens = Find(leagues, "Men's");
    const CLeagueTreeItem& womens = Find(leagues, "Women's");
    // One character over the limit of 100.
    const std::string tooLong(101, 'x');
    struct Case {
        const char* what;
        const CLeagueTreeItem* parent;  // nullptr: a top league
        const char* name;
        const char* error;  // nullptr: added
    } cases[] = {
        {"listed league", nullptr, "Men's", "League name already exists."},
        // Letter case passes the list and meets the table's own rule.
        {"other case", nullptr, "MEN'S", "League name must be unique.\r\n"},
        {"blank", nullptr, "", "Enter a league name.\r\n"},
        {"listed sub", &mens, "Men's Gold", "Sub-League already exists."},
        // Another league's sub-league is not listed here; the sport's rule refuses it.
        {"other league's sub", &womens, "Men's Gold", "League name must be unique.\r\n"},
        {"sub named as a top league", &womens, "Co-Rec", "League name must be unique.\r\n"},
        {"too long", nullptr, tooLong.c_str(), "League Name is too long (at most 100 characters).\r\n"},
        {"new league", nullptr, "Masters", nullptr},
        {"new sub", &womens, "Women's Silver", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, since the two adds at the end of the table change the
        // number.
        const long before = LeagueCount();
        CString error;
        // AddSub compares with the subs held in the parent item, AddLeague with the top leagues
        // given to it. Both lists date from before the loop and don't learn of leagues added
        // meanwhile.
        const long id = c.parent ? logic.AddSub(*c.parent, c.name, error) : logic.AddLeague(c.name, leagues, error);
        if (c.error) {
            // A refusal returns -1 in place of an id, gives a message and adds no row.
            EXPECT_EQ(id, -1);
            if (*c.error) EXPECT_EQ(error, c.error);
            else EXPECT_FALSE(error.IsEmpty());
            EXPECT_EQ(LeagueCount(), before);
        } else {
            EXPECT_GT(id, 0) << error;
            EXPECT_EQ(LeagueCount(), before + 1);
            // A top league is stored with parent_id 0, a sub-league with its parent's id. With the
            // new id in the condition the count can be just 1 or 0.
            EXPECT_EQ(Count("qb_leagues", CString::Sprintf("|s|id|e| = %ld AND |s|parent_id|e| = %ld", id,
                                                           c.parent ? c.parent->id : 0L)),
                      1);
        }
    }
    // Read afresh from the database, so the new names must appear in their sorted places:
    // "Masters" goes between "Co-Rec" and "Men's".
    const auto after = Load();
    EXPECT_EQ(Names(after), (std::vector<CString>{"Co-Rec", "Masters", "Men's", "Women's"}));
    EXPECT_EQ(Names(Find(after, "Women's").subs), std::vector<CString>{"Women's Silver"});
}

TEST_P(LeaguesLogicTest, RenamesWriteTheNameBackUnderTheSportsRule) {
    const auto leagues = Load();
    const CLeaguesLogic logic(m_lSportID, 1);
    CString error;
    // The unchanged name is written back.
    EXPECT_TRUE(logic.Rename(Find(leagues, "Co-Rec").id, "Co-Rec", error)) << error;
    // A sub-league is renamed by its own id through the same call and stays under its parent.
    EXPECT_TRUE(logic.Rename(Find(leagues, "Men's").subs[0].id, "Men's Silver", error)) << error;
    EXPECT_FALSE(logic.Rename(Find(leagues, "Co-Rec").id, "Women's", error));
    EXPECT_EQ(error, "League name must be unique.\r\n");
    // An id without a row is reported as an error; it doesn't pass as an update of nothing.
    EXPECT_FALSE(logic.Rename(999999, "Gone", error));
    EXPECT_EQ(error, "Invalid qb_league_id. Can't update league name.\r\n");
    const auto after = Load();
    EXPECT_EQ(Names(after), (std::vector<CString>{"Co-Rec", "Men's", "Women's"}));
    EXPECT_EQ(Names(Find(after, "Men's").subs), std::vector<CString>{"Men's Silver"});
}

TEST_P(LeaguesLogicTest, QuestionsAreAskedOutsideNewSeasonOnly) {
    EXPECT_EQ(CLeaguesLogic::DeleteLeagueQuestion("Men's"),
              "Are you sure you want to delete the league 'Men's'\n\nWARNING: This will remove all Divisions, Teams, "
              "and Games for this league.");
    EXPECT_EQ(CLeaguesLogic::ResetSubsQuestion(),
              "Are you sure you want to delete sub leagues\n\nWARNING: This will remove all Divisions, Teams, and "
              "Games for sub leagues.");
    // The answer must be waiting before Confirm asks, as there is no user to give one.
    m_notices.QueueAnswer(IDNO);
    EXPECT_FALSE(CLeaguesLogic(m_lSportID, 1).Confirm(CLeaguesLogic::ResetQuestion()));
    m_notices.QueueAnswer(IDYES);
    EXPECT_TRUE(CLeaguesLogic(m_lSportID, 1).Confirm(CLeaguesLogic::ResetQuestion()));
    // An ASSERT, because the next line takes the first notice by index.
    ASSERT_EQ(m_notices.Count(), 2u);
    const auto asked = m_notices.Notices()[0];
    EXPECT_EQ(asked.caption, "Question");
    EXPECT_EQ(asked.type, MB_YESNO | MB_ICONSTOP);
    EXPECT_EQ(asked.text, CLeaguesLogic::ResetQuestion());
    // New Season asks nothing.
    EXPECT_TRUE(CLeaguesLogic(m_lSportID, 2).Confirm(CLeaguesLogic::ResetQuestion()));
    // The count is still 2, which proves that the yes above came without a question.
    EXPECT_EQ(m_notices.Count(), 2u);
}

TEST_P(LeaguesLogicTest, DeletesTakeEverythingBelowTheLeagueAlong) {
    const CLeaguesLogic logic(m_lSportID, 1);
    auto leagues = Load();
    // A copy, not a reference: leagues is loaded again below, and the ids of the deleted rows are
    // still needed after that.
    const CLeagueTreeItem mens = Find(leagues, "Men's");
    const long womensDivisions = Count("qb_divisions", CString::Sprintf("|s|qb_league_id|e| = %ld",
                                                                        Find(leagues, "Women's").id));
    CString error;

    // Reset Subs: the sub-leagues go, the league stays.
    ASSERT_TRUE(logic.ResetSubs(mens.id, error)) << error;
    leagues = Load();
    EXPECT_EQ(Names(leagues), (std::vector<CString>{"Co-Rec", "Men's", "Women's"}));
    EXPECT_TRUE(Find(leagues, "Men's").subs.empty());
    // The sub-league's row is gone, but its id from the copy still finds divisions that were left
    // behind.
    EXPECT_EQ(Count("qb_divisions", CString::Sprintf("|s|qb_league_id|e| = %ld", mens.subs[0].id)), 0);
    ExpectNoOrphans();

    // One league.
    ASSERT_TRUE(logic.Delete(mens.id, error)) << error;
    EXPECT_EQ(Names(Load()), (std::vector<CString>{"Co-Rec", "Women's"}));
    EXPECT_EQ(Count("qb_divisions", CString::Sprintf("|s|qb_league_id|e| = %ld", mens.id)), 0);
    // The neighbour's divisions must be as many as before, so the delete reached no further than
    // its own league.
    EXPECT_EQ(Count("qb_divisions", CString::Sprintf("|s|qb_league_id|e| = %ld", Find(leagues, "Women's").id)),
              womensDivisions);
    ExpectNoOrphans();

    // Every league of the sport; the other sports keep theirs.
    const long others = Count("qb_leagues") - LeagueCount();
    ASSERT_TRUE(logic.Reset(error)) << error;
    EXPECT_TRUE(Load().empty());
    EXPECT_EQ(Count("qb_leagues"), others);
    ExpectNoOrphans();

    // A key below 1 deletes nothing.
    EXPECT_FALSE(logic.ResetSubs(0, error));
    // Top leagues carry parent_id 0, so a delete of the rows below parent 0 would match top
    // leagues. By now this sport has none left, and the count that follows watches over those of
    // the other sports.
    EXPECT_EQ(error, "Delete qb_league: Invalid parent_id.");
    EXPECT_EQ(Count("qb_leagues"), others);
}

// In mode 2 Reset stops at the league rows, unlike in mode 1, where the divisions, teams and games
// go as well. Divisions are therefore counted over the whole table: once the leagues are gone,
// they can't be found through them.
TEST_P(LeaguesLogicTest, NewSeasonResetRemovesTheLeagueRowsOnly) {
    const long divisions = Count("qb_divisions");
    CString error;
    ASSERT_TRUE(CLeaguesLogic(m_lSportID, 2).Reset(error)) << error;
    EXPECT_EQ(LeagueCount(), 0);
    EXPECT_EQ(Count("qb_divisions"), divisions);
}

TEST_P(LeaguesLogicTest, ARefusedStepOfADeleteLeavesEveryRow) {
    const auto leagues = Load();
    const CLeagueTreeItem mens = Find(leagues, "Men's");
    const long leaguesBefore = Count("qb_leagues"), below = BelowCount();
    // The league rows are the last step of each delete: everything before
    // it has run when the database refuses.
    RefuseInDatabase("qb_leagues", "DELETE");
    const CLeaguesLogic logic(m_lSportID, 1);
    CString error;
    EXPECT_FALSE(logic.Delete(mens.id, error));
    // The database may wrap the trigger's text in words of its own, so the message is searched and
    // not compared.
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_FALSE(logic.ResetSubs(mens.id, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_FALSE(logic.Reset(error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(Count("qb_leagues"), leaguesBefore);
    // Counted once after all three refusals: each delete must have undone its earlier steps, or a
    // row would be short here.
    EXPECT_EQ(BelowCount(), below);
    EXPECT_EQ(Names(Find(Load(), "Men's").subs), std::vector<CString>{"Men's Gold"});
}

VK_INSTANTIATE_DB_TEST(LeaguesLogicTest);

}  // namespace
