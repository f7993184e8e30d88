// Member titles on a member database made from the member schema.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPMemberTitleList.h"
#include "part/data/VkPMemberTitles.h"

namespace {

// Checks adding, listing and deleting member titles against a real member table, both through
// CVkPMemberTitles and through the list class the pane uses. Tests add titles, read them back and
// compare ids, stored text and error messages. Later steps make the database itself refuse writes
// with triggers, so rule refusals and database failures can be told apart.
class VkPMemberTitlesTest : public vktest::MemberDatabaseTest {
protected:
    long Add(CVkPMemberTitles& titles, const char* title) { return titles.AddTitle(title); }
    // Reads the table again rather than trusting what the object held after a write, and joins the
    // titles with ";" so one comparison covers both content and order. A negative count from
    // SelectOrdered means the read failed.
    std::string Listed(CVkPMemberTitles& titles) {
        std::string list;
        EXPECT_GE(titles.SelectOrdered(), 0) << titles.GetLastError();
        for (int i = 0; i < titles.GetSize(); ++i) list += std::string(titles.GetAt(i)->GetTitle()) + ";";
        return list;
    }
};

TEST_P(VkPMemberTitlesTest, AddRefusesEmptyAndExistingTitles) {
    CVkPMemberTitles titles(&Db(), Engine().databaseType);
    const long mr = Add(titles, "Mr.");
    const long dr = Add(titles, "Dr.");
    EXPECT_GT(mr, 0) << titles.GetLastError();
    EXPECT_GT(dr, mr);
    struct Case {
        const char *title, *error;
    } cases[] = {
        {"", "Enter a title to Add.\r\n"},
        {"   ", "Enter a title to Add.\r\n"},
        {"Dr.", "A title with that name already exist.\r\n"},
        {"DR. ", "A title with that name already exist.\r\n"},
    };
    // Blanks alone count as empty, and "DR. " collides with the stored "Dr.", so neither letter
    // case nor a trailing blank makes a title new.
    for (const Case& c : cases) {
        EXPECT_EQ(Add(titles, c.title), -1) << c.title;
        EXPECT_EQ(titles.GetLastError(), c.error) << c.title;
    }
    // The apostrophe would end an SQL string literal early if it were not handled on the way to
    // the database.
    EXPECT_GT(Add(titles, "Mother's"), dr) << titles.GetLastError();
    // The pane shows the title as it was stored.
    CString stored;
    EXPECT_GT(titles.AddTitle(" Sir ", &stored), dr) << titles.GetLastError();
    EXPECT_EQ(stored, "Sir");
    // The order is alphabetical, not that of insertion, which was Mr., Dr., Mother's, Sir.
    EXPECT_EQ(Listed(titles), "Dr.;Mother's;Mr.;Sir;");

    EXPECT_TRUE(titles.DeleteByID(dr)) << titles.GetLastError();
    EXPECT_EQ(Listed(titles), "Mother's;Mr.;Sir;");
}

TEST_P(VkPMemberTitlesTest, RefusedWritesAreReported) {
    CVkPMemberTitles titles(&Db(), Engine().databaseType);
    // Added before the triggers exist, so that there is a row whose deletion can be refused.
    const long mr = Add(titles, "Mr.");
    for (const char* event : {"INSERT", "DELETE"}) {
        const std::string name = std::string("vk_refuse_") + event;
        if (IsSQLite())
            Exec("CREATE TRIGGER " + name + " BEFORE " + event +
                 " ON [Member Titles] BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else
            Exec("CREATE TRIGGER " + name + " BEFORE " + event +
                 " ON `Member Titles` FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
    }
    EXPECT_EQ(Add(titles, "Dr."), -1);
    // Searches for the trigger's words inside the message, so text added around them does not
    // matter.
    EXPECT_NE(std::string(titles.GetLastError()).find("refused by test"), std::string::npos) << titles.GetLastError();
    EXPECT_FALSE(titles.DeleteByID(mr));
    EXPECT_NE(std::string(titles.GetLastError()).find("refused by test"), std::string::npos) << titles.GetLastError();
    EXPECT_EQ(Listed(titles), "Mr.;");
}

// The pane's list: titles by title with their ids, a title added as stored,
// a refusal told apart from the database's, a title deleted by its id.
TEST_P(VkPMemberTitlesTest, ThePanesListAddsAndDeletesByTheTitlesIds) {
    CVkPMemberTitleList list(&Db(), Engine().databaseType);
    CVkPMemberTitleEntry mr, dr;
    ASSERT_TRUE(list.Add(" Mr. ", mr)) << list.GetLastError();
    ASSERT_TRUE(list.Add("Dr.", dr)) << list.GetLastError();
    EXPECT_EQ(mr.title, "Mr.");
    EXPECT_GT(mr.id, 0);
    EXPECT_GT(dr.id, mr.id);
    CVkPMemberTitleEntry refused;
    EXPECT_FALSE(list.Add("dr.", refused));
    EXPECT_EQ(list.GetLastError(), "A title with that name already exist.\r\n");
    // A duplicate is refused by a rule, so this is false; the trigger's refusal further down must
    // give true.
    EXPECT_FALSE(list.IsLastErrorFromDatabase());

    std::vector<CVkPMemberTitleEntry> titles;
    ASSERT_TRUE(list.Load(titles)) << list.GetLastError();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].id, dr.id);
    EXPECT_EQ(titles[0].title, "Dr.");
    EXPECT_EQ(titles[1].id, mr.id);

    ASSERT_TRUE(list.Delete(dr.id)) << list.GetLastError();
    // Loads into the same vector: a size of 1 afterwards shows that Load replaces earlier entries
    // instead of appending.
    ASSERT_TRUE(list.Load(titles)) << list.GetLastError();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].id, mr.id);

    // Created after the successful delete above, since from here on a delete on this table fails.
    if (IsSQLite())
        Exec("CREATE TRIGGER vk_refuse_delete BEFORE DELETE ON [Member Titles] BEGIN SELECT RAISE(ABORT, 'refused by "
             "test'); END");
    else
        Exec("CREATE TRIGGER vk_refuse_delete BEFORE DELETE ON `Member Titles` FOR EACH ROW SIGNAL SQLSTATE '45000' "
             "SET MESSAGE_TEXT = 'refused by test'");
    EXPECT_FALSE(list.Delete(mr.id));
    EXPECT_TRUE(list.IsLastErrorFromDatabase());
    EXPECT_NE(std::string(list.GetLastError()).find("refused by test"), std::string::npos) << list.GetLastError();
}

VK_INSTANTIATE_DB_TEST(VkPMemberTitlesTest);

}  // namespace
