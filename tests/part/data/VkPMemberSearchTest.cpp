// The member searches on a member database made from the member schema, on
// each engine: the quick search's matches, order and eligibility per
// calling code, and the search pane's statement run as the host runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbcore/DynamicRecordset.h"
#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPMemberSearch.h"

namespace {

using Search = CVkPMemberSearch;

// The six rows differ just where the searches could go wrong: two members share a last name, one
// name holds a quote, card numbers hold %, _ and a backslash, and ID 77701 is what an unescaped
// 777_ would find beside 777_1. Sub_Category is stored as NULL, empty and text.
class VkPMemberSearchTest : public vktest::MemberDatabaseTest {
protected:
    // Nothing is inserted when the base fixture has no database ready, since the inserts would
    // have no tables to go to.
    void SetUp() override {
        MemberDatabaseTest::SetUp();
        if (!Ready()) return;
        // ID, last, first, MI, card, category, sub-category (NULL: none
        // stored), modified (NULL: none), Quorbell, Lindqor.
        AddMember("123-45-6789", "Smith", "John", "A", "C-100", "Adult", "''", "'2026-03-01 10:00:00'", 1, 0);
        // Jane must come before John by first name although her ID number is the greater one, so a
        // result ordered by ID shows up as wrong.
        AddMember("123-99-0000", "Smith", "Jane", "", "C-200", "Adult", "'Senior'", "'2026-05-01 08:00:00'", 0, 1);
        AddMember("555-12-3456", "O'Brien", "Sean", "P", "50% OFF", "Youth", "NULL", "'2025-12-31 23:00:00'", 1, 1);
        // Card 500 is what an unescaped "50%" would find beside "50% OFF". The NULL date has to
        // drop out once a modified date is asked for.
        AddMember("555-00-1111", "Brown", "Amy", "", "500", "Youth", "'Junior'", "NULL", 0, 0);
        // Modified one second before 1 March, so a search from that day must leave this member
        // out.
        AddMember("777_1", "Smithers", "Wayne", "", "C_1", "Staff", "''", "'2026-02-28 23:59:59'", 0, 0);
        AddMember("77701", "Zed", "Zoe", "", "A\\B", "Staff", "''", "'2026-03-02 00:00:00'", 1, 0);
    }
    // The arguments sub and modified go into the statement as they stand, so that a caller can
    // pass NULL. They must be complete SQL literals with their own quotes, while the other texts
    // get theirs here.
    void AddMember(const std::string& id, const std::string& last, const std::string& first, const std::string& mi,
                   std::string card, const std::string& category, const std::string& sub,
                   const std::string& modified, int quorbell, int lindqor) {
        // A backslash is an escape in MariaDB's literals.
        if (IsMariaDB())
            for (size_t at = card.find('\\'); at != std::string::npos; at = card.find('\\', at + 2))
                card.insert(at, "\\");
        // Doubles each quote and steps over the pair just made: O'Brien has its quote at 1,
        // becomes O''Brien, and the search goes on at 3. Going on at 2 would find the inserted
        // pair again without end.
        auto text = [](std::string s) {
            for (size_t at = s.find('\''); at != std::string::npos; at = s.find('\'', at + 2)) s.insert(at, "'");
            return "'" + s + "'";
        };
        Exec("INSERT INTO " + Q("Members") +
             " (ID_Number, Last_Name, First_Name, MI, Card_Number, Category, Sub_Category, Modified_Date, Quorbell,"
             " Lindqor) VALUES (" +
             text(id) + ", " + text(last) + ", " + text(first) + ", " + text(mi) + ", '" + card + "', " +
             text(category) + ", " + sub + ", " + modified + ", " + std::to_string(quorbell) + ", " +
             std::to_string(lindqor) + ")");
    }
    // The ID numbers the pane's statement returns, in order, as the host
    // runs it: the statement as it stands.
    std::string Run(const Search::Criteria& criteria) {
        // Each ID is followed by a semicolon, so no match gives an empty string and one string
        // compares both the members and their order.
        Search search(&Db(), Engine().databaseType);
        const CString sql = search.SearchSQL(criteria);
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(sql), 0) << sql << "\n" << rs.GetLastOpenError();
        std::string ids;
        // EXPECT_EQ lets the function go on after a failed Open, so the loop has to ask first
        // whether there is a recordset to read.
        while (!rs.HasOpenFailed() && !rs.IsEOF()) {
            ids += std::string(rs.GetValueAsString("ID_Number")) + ";";
            rs.MoveNext();
        }
        return ids;
    }
    // The calling code defaults to B because these cases look at who is found, not at who is
    // eligible.
    std::string Quick(const Search::QuickCriteria& criteria, const char* code = "B") {
        Search search(&Db(), Engine().databaseType);
        std::vector<Search::FoundMember> found;
        EXPECT_TRUE(search.QuickSearch(criteria, code, found)) << search.GetLastError();
        std::string ids;
        for (const auto& m : found) ids += std::string(m.strIDNumber) + ";";
        return ids;
    }
};

// The pane's criteria: the texts, the category and sub-category chosen,
// and the day of "Modified Date:" when it is ticked.
Search::Criteria Pane(const char* id, const char* first = "", const char* last = "",
                      const char* category = Search::kAll, const char* sub = "", const char* card = "",
                      const COleDateTime* since = nullptr) {
    // The defaults add no condition. A caller that wants one late criterion, such as the card
    // number, passes kAll for the category to get past it.
    Search::Criteria c;
    c.strIDNumber = id;
    c.strFirstName = first;
    c.strLastName = last;
    c.strCategory = category;
    c.strSubCategory = sub;
    c.strCardNumber = card;
    // The pointer stands for the tick box: null leaves the box unticked and dtModified at its
    // default.
    c.bModifiedSince = since != nullptr;
    if (since) c.dtModified = *since;
    return c;
}

// Takes last name before first name, the reverse of Pane, so arguments can't be moved from one
// helper to the other as they are.
Search::QuickCriteria QuickBy(const char* id, const char* last = "", const char* first = "") {
    Search::QuickCriteria c;
    c.strIDNumber = id;
    c.strLastName = last;
    c.strFirstName = first;
    return c;
}

TEST_P(VkPMemberSearchTest, PaneStatementFindsTheMembersOfItsCriteriaInOrder) {
    // The time 16:45 must not count: John was modified at 10:00 on that day and is still expected.
    const COleDateTime march1(2026, 3, 1, 16, 45, 0);
    // Ordered by name: Brown, O'Brien, Smith Jane, Smith John, Smithers, Zed.
    const char* const all = "555-00-1111;555-12-3456;123-99-0000;123-45-6789;777_1;77701;";
    // In the combined case Jane meets the number, names, category, card and date too. Only her
    // sub-category Senior keeps her out, which shows that the conditions are joined with AND and
    // that kNone is one of them.
    struct Case {
        const char* what;
        Search::Criteria criteria;
        const char* ids;
    } cases[] = {
        {"nothing, every category", Pane(""), all},
        {"no category chosen at all", Pane("", "", "", ""), all},
        {"number anywhere", Pane("45"), "555-12-3456;123-45-6789;"},
        {"first name anywhere, any case", Pane("", "AN"), "555-12-3456;123-99-0000;"},
        {"last name anywhere", Pane("", "", "mith"), "123-99-0000;123-45-6789;777_1;"},
        {"a typed quote", Pane("", "", "o'b"), "555-12-3456;"},
        {"category, every sub-category", Pane("", "", "", "Adult", Search::kAll), "123-99-0000;123-45-6789;"},
        {"category without sub-category (empty)", Pane("", "", "", "Adult", Search::kNone), "123-45-6789;"},
        {"category without sub-category (NULL)", Pane("", "", "", "Youth", Search::kNone), "555-12-3456;"},
        {"a sub-category", Pane("", "", "", "Youth", "Junior"), "555-00-1111;"},
        {"a category without sub-categories", Pane("", "", "", "Staff"), "777_1;77701;"},
        {"a typed % matches itself", Pane("", "", "", Search::kAll, "", "50%"), "555-12-3456;"},
        {"a typed _ matches itself", Pane("", "", "", Search::kAll, "", "C_"), "777_1;"},
        {"a typed backslash", Pane("", "", "", Search::kAll, "", "\\"), "77701;"},
        {"a typed marker stays text", Pane("", "", "|s|"), ""},
        {"modified on or after the day", Pane("", "", "", Search::kAll, "", "", &march1),
         "123-99-0000;123-45-6789;77701;"},
        {"combined", Pane("123", "J", "smith", "Adult", Search::kNone, "C-", &march1), "123-45-6789;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.criteria), c.ids) << c.what;
}

TEST_P(VkPMemberSearchTest, QuickSearchMatchesTheBeginningsInNameOrder) {
    // Criteria narrow each other: 5 alone would also find Brown, and adding o' leaves O'Brien.
    // "mith" finds nobody here, while the pane finds three members by it.
    struct Case {
        const char* what;
        Search::QuickCriteria criteria;
        const char* ids;
    } cases[] = {
        {"number", QuickBy("123"), "123-99-0000;123-45-6789;"},
        {"last name, any case", QuickBy("", "SMI"), "123-99-0000;123-45-6789;777_1;"},
        {"last and first name", QuickBy("", "smith", "jo"), "123-45-6789;"},
        {"number and last name", QuickBy("5", "o'"), "555-12-3456;"},
        {"begins with, not anywhere", QuickBy("", "mith"), ""},
        {"a typed _ matches itself", QuickBy("777_"), "777_1;"},
        {"a typed % matches itself", QuickBy("%"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Quick(c.criteria), c.ids) << c.what;

    Search search(&Db(), Engine().databaseType);
    // The list starts with one element to show that a refused search empties it instead of leaving
    // old matches for the caller.
    std::vector<Search::FoundMember> found(1);
    // A quick search without criteria is refused, unlike the pane's, which then lists every
    // member.
    EXPECT_FALSE(search.QuickSearch(QuickBy(""), "Q", found));
    EXPECT_EQ(search.GetLastError(), CString(Search::kNoCriteria));
    EXPECT_TRUE(found.empty());
}

TEST_P(VkPMemberSearchTest, QuickSearchListsNamesAndEachProductsEligibility) {
    // John has the Quorbell flag, Jane the Lindqor flag.
    struct Case {
        // Q goes by the Quorbell flag and L by the Lindqor flag. For T and B both members are
        // eligible although each has just one of the flags.
        const char* code;
        bool jane, john;
    } cases[] = {{"Q", false, true}, {"L", true, false}, {"T", true, true}, {"B", true, true}};
    for (const Case& c : cases) {
        Search search(&Db(), Engine().databaseType);
        std::vector<Search::FoundMember> found;
        ASSERT_TRUE(search.QuickSearch(QuickBy("123"), c.code, found)) << search.GetLastError();
        // Stops here on a wrong count, as the lines below read two elements.
        ASSERT_EQ(found.size(), 2u);
        // The name is last name, comma, first name, space and middle initial. An empty initial
        // leaves the space at the end.
        EXPECT_EQ(found[0].strName, CString("Smith, Jane "));
        EXPECT_EQ(found[1].strName, CString("Smith, John A"));
        EXPECT_EQ(found[0].bEligible, c.jane) << c.code;
        EXPECT_EQ(found[1].bEligible, c.john) << c.code;
    }
}

TEST_P(VkPMemberSearchTest, CategoryListsAndFailuresAreReported) {
    // Inserted out of order, so the sorted lists expected below can only come from the search.
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Youth'), ('Adult'), ('Kids'' Club')");
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Adult', 'Senior'), "
         "('Adult', 'Couple'), ('Kids'' Club', 'Under 5'), ('Youth', 'Junior')");
    Search search(&Db(), Engine().databaseType);
    std::vector<CString> names;
    ASSERT_TRUE(search.SelectCategories(names)) << search.GetLastError();
    EXPECT_EQ(names, (std::vector<CString>{"Adult", "Kids' Club", "Youth"}));
    // The same vector is passed again: its three categories must be replaced by the two
    // sub-categories, not added to.
    ASSERT_TRUE(search.SelectSubCategories("Adult", names)) << search.GetLastError();
    EXPECT_EQ(names, (std::vector<CString>{"Couple", "Senior"}));
    ASSERT_TRUE(search.SelectSubCategories("Kids' Club", names)) << search.GetLastError();
    EXPECT_EQ(names, (std::vector<CString>{"Under 5"}));
    // A category without sub-categories is a success with an empty list, which a caller can tell
    // from a failure by the return value.
    ASSERT_TRUE(search.SelectSubCategories("Staff", names));
    EXPECT_TRUE(names.empty());

    // The tables are dropped last because the checks above still read them.
    Exec("DROP TABLE " + Q("Sub Categories"));
    EXPECT_FALSE(search.SelectSubCategories("Adult", names));
    EXPECT_FALSE(search.GetLastError().IsEmpty());
    Exec("DROP TABLE " + Q("Members"));
    std::vector<Search::FoundMember> found;
    EXPECT_FALSE(search.QuickSearch(QuickBy("1"), "Q", found));
    EXPECT_FALSE(search.GetLastError().IsEmpty());
}

VK_INSTANTIATE_DB_TEST(VkPMemberSearchTest);

// The statement's text per kind: the conditions in the pane's order, the
// names quoted for the kind, the date of the kind.
TEST(VkPMemberSearchStatement, IsWrittenForTheKind) {
    const COleDateTime march1(2026, 3, 1, 16, 45, 0);
    // The escape sign is !, so a% becomes a!%, b_ becomes b!_ and c! becomes c!!, while the quote
    // in 1'2 is doubled. Kind 3 puts names in brackets, and the time 16:45 is cut from the date.
    EXPECT_EQ(Search(nullptr, 3).SearchSQL(Pane("1'2", "a%", "b_", "Adult", "Senior", "c!", &march1)),
              CString("SELECT * FROM [Members] WHERE [ID_Number] LIKE '%1''2%' ESCAPE '!' AND [First_Name] LIKE "
                      "'%a!%%' ESCAPE '!' AND [Last_Name] LIKE '%b!_%' ESCAPE '!' AND [Category] = 'Adult' AND "
                      "[Sub_Category] = 'Senior' AND [Card_Number] LIKE '%c!!%' ESCAPE '!' AND [Modified_Date] >= "
                      "'2026-03-01' ORDER BY [Last_Name], [First_Name], [MI], [ID_Number], [Card_Number]"));
    // kNone has to accept both NULL and the empty text, since members are stored with either. Kind
    // 1 puts names in backticks.
    EXPECT_EQ(Search(nullptr, 1).SearchSQL(Pane("", "", "", "Adult", Search::kNone)),
              CString("SELECT * FROM `Members` WHERE `Category` = 'Adult' AND (`Sub_Category` IS NULL OR "
                      "`Sub_Category` = '') ORDER BY `Last_Name`, `First_Name`, `MI`, `ID_Number`, `Card_Number`"));
    // Here the names keep the markers |s| and |e|, which SearchSQL has already replaced by the
    // kind's own signs. The pattern has no leading %, so it matches beginnings only.
    EXPECT_EQ(Search(nullptr, 3).QuickSearchSQL(QuickBy("1", "", "x")),
              CString("SELECT * FROM |s|Members|e| WHERE |s|ID_Number|e| LIKE '1%' ESCAPE '!' AND |s|First_Name|e| "
                      "LIKE 'x%' ESCAPE '!' ORDER BY |s|Last_Name|e|, |s|First_Name|e|, |s|MI|e|"));
    // Without criteria there is no statement at all, rather than one that selects the whole table.
    EXPECT_EQ(Search(nullptr, 3).QuickSearchSQL(QuickBy("")), CString());

    // Without a member database nothing is read (nor the main database).
    Search noDatabase(nullptr, 3);
    std::vector<Search::FoundMember> found;
    EXPECT_FALSE(noDatabase.QuickSearch(QuickBy("1"), "Q", found));
    EXPECT_EQ(noDatabase.GetLastError(), CString(Search::kNoDatabase));
    std::vector<CString> names;
    EXPECT_FALSE(noDatabase.SelectCategories(names));
    EXPECT_EQ(noDatabase.GetLastError(), CString(Search::kNoDatabase));
}

}  // namespace
