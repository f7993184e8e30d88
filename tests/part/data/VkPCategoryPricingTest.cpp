// The category pricing grid on a member database made from the member
// schema: its shape, the fill rule, what OK writes, a write the database
// refuses, and a price table name that is not allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbcore/DynamicRecordset.h"
#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPCategoryPricing.h"
#include "part/data/VkPMemberPrices.h"
#include "part/data/VkPMemberPriceTable.h"

namespace {

using PriceKind = VkPPriceColumnKind;

TEST(VkPCategoryPricingFill, ChangedColumnFillsWhatTheRuleSays) {
    // Contract, <Default>, A <All>, A1, A2, B <All>, C <All>, C1
    const std::vector<PriceKind> kinds = {PriceKind::Contract,    PriceKind::Default,     PriceKind::Category,
                                          PriceKind::SubCategory, PriceKind::SubCategory, PriceKind::Category,
                                          PriceKind::Category,    PriceKind::SubCategory};
    struct Case {
        int column;
        std::vector<int> filled;
    } cases[] = {
        {1, {2, 3, 4, 5, 6, 7}},  // "<Default>": every price of the row
        {2, {3, 4}},              // a category: its sub-categories only
        {5, {}},                  // a category without sub-categories
        {6, {7}},                 // the last category, to the end of the row
        {3, {}},                  // a sub-category
        {0, {}},                  // the contract
        {8, {}},                  // no such column
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(VkPPriceFillTargets(kinds, c.column), c.filled) << c.column;
}

TEST(VkPCategoryPricingFill, PricesAreShownAsDollarsAndCents) {
    struct Case {
        const char *typed, *shown;
        bool ok;
    } cases[] = {
        {"12.5", "$12.50", true}, {"$12.5", "$12.50", true}, {" 7 ", "$7.00", true}, {"0", "$0.00", true},
        {"", "", true},           {"  ", "", true},          {"-3", "", false}, {"1.005", "$1.00", true},
        {"abc", "", false},       {"12,50", "", false},      {"$", "", false},       {"1e3", "", false},
        {"$-3", "", false},       {"12.5x", "", false},       {"-0", "", false},
        {"inf", "", false},
    };
    for (const Case& c : cases) {
        CString shown;
        EXPECT_EQ(VkPPriceText(c.typed, shown), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(shown, c.shown) << c.typed;
        }
    }
}

class VkPCategoryPricingTest : public vktest::MemberDatabaseTest {
protected:
    void SetUp() override {
        MemberDatabaseTest::SetUp();
        if (!Ready()) return;
        // Adult with two sub-categories, Youth without; contracts Annual (two
        // rows) and Monthly.
        AddCategory("Youth", "Youth");
        AddCategory("Adult", "Adult");
        for (const char* sub : {"Student", "Senior"})
            Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Adult', '" + sub + "')");
        for (const char* contract : {"Monthly", "Annual", "Annual"})
            Exec("INSERT INTO " + Q("Member Contracts") + " (Contract) VALUES ('" + contract + "')");
        AddPrice("Adult", "Annual", "<All>", "$20.00");
        AddPrice("Adult", "Annual", "Senior", "15");
        AddPrice("Youth", "Monthly", "<All>", "$5.00");
        m_tablesBefore = vktest::ListTables(Db(), Engine().kind).size();
    }
    void AddCategory(const char* name, const char* table) {
        Exec("INSERT INTO " + Q("Categories") + " (Category, Table_Name) VALUES ('" + name + "', '" + table + "')");
        CString error;
        if (IsMemberPriceTableName(table)) {
            ASSERT_TRUE(CreateMemberPriceTable(Db(), Engine().databaseType, table, error)) << error;
        }
    }
    void AddPrice(const char* table, const char* contract, const char* area, const char* price) {
        Exec("INSERT INTO " + Q(table) + " (Contract, Area, Category_Price) VALUES ('" + contract + "', '" + area +
             "', '" + price + "')");
    }
    // The price rows of a table: "contract/area=price;" in order.
    std::string Stored(const char* table) {
        CDynamicRecordset rs(&Db());
        std::string rows;
        rs.Open(("SELECT Contract, Area, Category_Price FROM " + Q(table) + " ORDER BY Contract, Area").c_str());
        for (; !rs.IsEOF(); rs.MoveNext())
            rows += std::string(rs.GetValueAsString("Contract")) + "/" + std::string(rs.GetValueAsString("Area")) +
                    "=" + std::string(rs.GetValueAsString("Category_Price")) + ";";
        return rows;
    }
    // A grid row as "a|b|c".
    static std::string Row(const CVkPCategoryPricing& pricing, int row) {
        std::string text;
        for (size_t c = 0; c < pricing.Columns().size(); ++c)
            text += (c ? "|" : "") + std::string(pricing.GetPrice(row, int(c)));
        return text;
    }
    // The number of tables before the test's own changes (the member
    // schema's and the two price tables of SetUp).
    size_t ListTablesBefore() { return m_tablesBefore; }
    size_t m_tablesBefore = 0;
    CVkPCategoryPricing Loaded() {
        CVkPCategoryPricing pricing(&Db(), Engine().databaseType);
        EXPECT_TRUE(pricing.Load()) << pricing.GetLastError();
        return pricing;
    }
    void RefuseWrites(const char* table) {
        for (const char* event : {"INSERT", "UPDATE"}) {
            const std::string name = std::string("vk_refuse_") + table + "_" + event;
            if (IsSQLite())
                Exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + Q(table) +
                     " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
            else
                Exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + Q(table) +
                     " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
        }
    }
};

TEST_P(VkPCategoryPricingTest, LoadShowsContractsByCategoryAndSubCategory) {
    CVkPCategoryPricing pricing = Loaded();
    std::string headings, categories;
    for (const CVkPPriceColumn& c : pricing.Columns()) {
        headings += std::string(c.heading) + ";";
        categories += std::string(c.category) + ";";
    }
    EXPECT_EQ(headings, "Category;<Default>;<All>;Senior;Student;<All>;");
    EXPECT_EQ(categories, ";;Adult;Adult;Adult;Youth;");
    ASSERT_EQ(pricing.GetRowCount(), 2);
    // Stored prices in the dialog's pattern; a missing row is an empty cell.
    EXPECT_EQ(Row(pricing, 0), "Annual||$20.00|$15.00||");
    EXPECT_EQ(Row(pricing, 1), "Monthly|||||$5.00");
    EXPECT_EQ(pricing.GetRefusedText(), "");
}

TEST_P(VkPCategoryPricingTest, SaveWritesWhatIsShownAndReadsBack) {
    CVkPCategoryPricing pricing = Loaded();
    EXPECT_EQ(pricing.SetPrice(1, 1, "30"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(pricing.SetPrice(0, 2, "$22.5"), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(pricing.SetPrice(0, 5, "4"), (std::vector<int>{5}));
    EXPECT_EQ(pricing.SetPrice(0, 4, ""), (std::vector<int>{4}));
    // Refused: the row keeps what it showed.
    EXPECT_TRUE(pricing.SetPrice(0, 3, "twelve").empty());
    EXPECT_EQ(pricing.GetLastError(), "\"twelve\" is not a price.");
    EXPECT_TRUE(pricing.SetPrice(0, 0, "1").empty());
    EXPECT_EQ(Row(pricing, 0), "Annual||$22.50|$22.50||$4.00");
    ASSERT_TRUE(pricing.Save()) << pricing.GetLastError();

    EXPECT_EQ(Row(Loaded(), 0), "Annual||$22.50|$22.50||$4.00");
    EXPECT_EQ(Row(Loaded(), 1), "Monthly||$30.00|$30.00|$30.00|$30.00");
    // Rows updated in place, added where missing; the emptied Student cell
    // of Annual added no row.
    EXPECT_EQ(Stored("Adult"), "Annual/<All>=$22.50;Annual/Senior=$22.50;Monthly/<All>=$30.00;"
                               "Monthly/Senior=$30.00;Monthly/Student=$30.00;");
    EXPECT_EQ(Stored("Youth"), "Annual/<All>=$4.00;Monthly/<All>=$30.00;");

    // A price emptied where one was stored is stored empty; its row stays.
    CVkPCategoryPricing again = Loaded();
    again.SetPrice(0, 3, "");
    ASSERT_TRUE(again.Save()) << again.GetLastError();
    EXPECT_EQ(Stored("Adult"), "Annual/<All>=$22.50;Annual/Senior=;Monthly/<All>=$30.00;"
                               "Monthly/Senior=$30.00;Monthly/Student=$30.00;");
}

// A price another user set since the grid was read is not written over:
// the save writes nothing and says which price; read again, it saves.
TEST_P(VkPCategoryPricingTest, APriceAnotherUserChangedIsNotWrittenOver) {
    CVkPCategoryPricing pricing = Loaded();
    Exec("UPDATE " + Q("Adult") + " SET Category_Price = '$16.00' WHERE Contract = 'Annual' AND Area = 'Senior'");
    pricing.SetPrice(0, 5, "7");
    pricing.SetPrice(0, 3, "18");
    EXPECT_FALSE(pricing.Save());
    EXPECT_NE(pricing.GetLastError().Find(CVkPMemberPrices::kChangedByAnotherUserText), -1) << pricing.GetLastError();
    EXPECT_EQ(Stored("Adult"), "Annual/<All>=$20.00;Annual/Senior=$16.00;");
    EXPECT_EQ(Stored("Youth"), "Monthly/<All>=$5.00;");
    CVkPCategoryPricing again = Loaded();
    again.SetPrice(0, 3, "18");
    ASSERT_TRUE(again.Save()) << again.GetLastError();
    EXPECT_EQ(Stored("Adult"), "Annual/<All>=$20.00;Annual/Senior=$18.00;");
}

// Another program holds the SQLite database's write lock past the data
// source's timeout: the save stops before it writes and says why. It wrote
// the prices without a transaction.
TEST_P(VkPCategoryPricingTest, ALockedDatabaseStopsTheSaveAndSaysWhy) {
    if (!IsSQLite()) GTEST_SKIP() << "SQLite only";
    const std::string adult = Stored("Adult");
    CDatabase own;
    own.OpenEx(("Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() + ";Timeout=100").c_str());
    CVkPCategoryPricing pricing(&own, Engine().databaseType);
    ASSERT_TRUE(pricing.Load()) << pricing.GetLastError();
    pricing.SetPrice(0, 3, "9");
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    EXPECT_FALSE(pricing.Save());
    EXPECT_EQ(pricing.GetLastError().Find("No transaction could be started. Nothing was changed."), 0)
        << pricing.GetLastError();
    EXPECT_NE(pricing.GetLastError().Find("database is locked"), -1) << pricing.GetLastError();
    holder.Rollback();
    EXPECT_EQ(Stored("Adult"), adult);
}

TEST_P(VkPCategoryPricingTest, RefusedWriteLeavesEveryPriceTableAsItWas) {
    const std::string adult = Stored("Adult"), youth = Stored("Youth");
    RefuseWrites("Youth");
    CVkPCategoryPricing pricing = Loaded();
    pricing.SetPrice(0, 1, "9");  // Adult's rows first, then Youth's
    EXPECT_FALSE(pricing.Save());
    EXPECT_NE(std::string(pricing.GetLastError()).find("refused by test"), std::string::npos)
        << pricing.GetLastError();
    EXPECT_NE(std::string(pricing.GetLastError()).find("Youth"), std::string::npos) << pricing.GetLastError();
    EXPECT_EQ(Stored("Adult"), adult);
    EXPECT_EQ(Stored("Youth"), youth);
    // What was typed is kept for another try.
    EXPECT_EQ(Row(pricing, 0), "Annual|$9.00|$9.00|$9.00|$9.00|$9.00");
}

TEST_P(VkPCategoryPricingTest, PriceTableNameNotAllowedIsNeitherReadNorWritten) {
    // Neither names a table that exists: a query of it would fail the load.
    AddCategory("Staff", "Staff]; DROP TABLE [Members");
    AddCategory("Board", "Members");
    CVkPCategoryPricing pricing = Loaded();
    const CString refused = pricing.GetRefusedText();
    EXPECT_NE(std::string(refused).find("Staff (price table \"Staff]; DROP TABLE [Members\")"), std::string::npos)
        << refused;
    EXPECT_NE(std::string(refused).find("Board (price table \"Members\")"), std::string::npos) << refused;
    // Board and Staff: the <All> columns 5 and 6, between Adult's three and
    // Youth's.
    ASSERT_EQ(pricing.Columns().size(), 8u);
    EXPECT_TRUE(pricing.Columns()[5].refused && pricing.Columns()[6].refused);
    EXPECT_FALSE(pricing.IsEditable(5));
    EXPECT_TRUE(pricing.SetPrice(0, 5, "1").empty());
    EXPECT_EQ(pricing.SetPrice(0, 1, "2"), (std::vector<int>{1, 2, 3, 4, 7}));
    ASSERT_TRUE(pricing.Save()) << pricing.GetLastError();
    EXPECT_EQ(Stored("Adult"), "Annual/<All>=$2.00;Annual/Senior=$2.00;Annual/Student=$2.00;");
    EXPECT_EQ(Stored("Youth"), "Annual/<All>=$2.00;Monthly/<All>=$5.00;");
    EXPECT_EQ(vktest::QueryLong(Db(), "SELECT COUNT(*) FROM " + Q("Members")), 0);
}

// A category whose price table is missing shows no prices and leaves the
// others as they are; a price typed for it makes its table on save, and a
// failed save drops that table again.
TEST_P(VkPCategoryPricingTest, MissingPriceTableShowsNoPricesAndIsMadeOnSave) {
    Exec("INSERT INTO " + Q("Categories") + " (Category, Table_Name) VALUES ('Staff', 'Staff_Prices')");
    CVkPCategoryPricing pricing = Loaded();
    ASSERT_EQ(pricing.Columns().size(), 7u);  // Adult's three, Staff, Youth
    EXPECT_TRUE(pricing.Columns()[5].missing);
    EXPECT_TRUE(pricing.IsEditable(5));
    EXPECT_EQ(Row(pricing, 0), "Annual||$20.00|$15.00|||");
    EXPECT_EQ(Row(pricing, 1), "Monthly||||||$5.00");

    // A failed save leaves no table behind.
    RefuseWrites("Youth");
    EXPECT_EQ(pricing.SetPrice(1, 1, "3"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(pricing.Save());
    EXPECT_EQ(vktest::ListTables(Db(), Engine().kind).size(), ListTablesBefore());
    for (const char* event : {"INSERT", "UPDATE"}) Exec(std::string("DROP TRIGGER vk_refuse_Youth_") + event);

    ASSERT_TRUE(pricing.Save()) << pricing.GetLastError();
    EXPECT_EQ(Stored("Staff_Prices"), "Monthly/<All>=$3.00;");
    CVkPCategoryPricing again = Loaded();
    EXPECT_FALSE(again.Columns()[5].missing);
    EXPECT_EQ(Row(again, 1), "Monthly||$3.00|$3.00|$3.00|$3.00|$3.00");
}

TEST_P(VkPCategoryPricingTest, NoMemberDatabaseIsAMessage) {
    CVkPCategoryPricing pricing(nullptr, Engine().databaseType);
    EXPECT_FALSE(pricing.Load());
    EXPECT_EQ(pricing.GetLastError(), "No member database is open: the category prices cannot be shown.");
    EXPECT_FALSE(pricing.Save());
}

VK_INSTANTIATE_DB_TEST(VkPCategoryPricingTest);

}  // namespace
