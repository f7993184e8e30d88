// An organization's own category on a member database made from the member
// schema: made with its price table, refused names, Full, updated prices,
// given up with its members moved, and a failure injected into each step
// leaving the database as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "dbcore/DynamicRecordset.h"
#include "tests/common/MemberDatabaseTest.h"
#include "part/data/VkPCategoryPricing.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberCategoryMoveChoices.h"
#include "part/data/VkPMemberSave.h"
#include "part/data/VkPOrganizationCategory.h"
#include "util/VkUFunctions.h"

namespace {

using Result = CVkPOrganizationCategory::Result;

// A second connection to the test database whose DROP TABLE statements the
// database refuses.
class COrgCategoryDropRefusingDb : public CDatabase {
public:
    // Forwards every statement but a DROP TABLE to the real connection, so the commit and the
    // moves of a give-up are real and only the last step fails. The exception is thrown as a
    // pointer made with new, so only a handler for CDBException* receives it.
    void ExecuteSQL(LPCTSTR sql) override {
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // "starts with" test. It is case-sensitive: a statement written "drop table" would pass
        // through.
        if (std::string(sql).rfind("DROP TABLE", 0) == 0) throw new CDBException(SQL_ERROR, "refused by test");
        CDatabase::ExecuteSQL(sql);
    }
};

// Fixture whose helpers write and read the tables with plain SQL, past the classes under test, so
// expectations are held against what is stored and not against what the class reports of itself.
class VkPOrganizationCategoryTest : public vktest::MemberDatabaseTest {
protected:
    void SetUp() override {
        MemberDatabaseTest::SetUp();
        // A return inside the base SetUp ends only that function, so Ready() is asked again before
        // the first statement is sent.
        if (!Ready()) return;
        // Monthly is inserted twice on purpose. The tests expect four price entries from these
        // rows, with <All> first, so the duplicate has to fold into one.
        for (const char* c : {"Monthly", "Annual", "Monthly", "Day Pass"})
            Exec(std::string("INSERT INTO ") + Q("Member Contracts") + " (Contract, Day) VALUES ('" + c + "', -1)");
    }
    long Count(const std::string& sql) { return vktest::QueryLong(Db(), sql); }
    // The condition is raw SQL placed after WHERE, so quotes inside a value must already be
    // doubled by the caller. Without a condition the whole table is counted.
    long Rows(const std::string& table, const std::string& where = "") {
        return Count("SELECT COUNT(*) FROM " + Q(table) + (where.empty() ? "" : " WHERE " + where));
    }
    // Both names are lowered before they are compared, so the answer does not depend on the case
    // in which the engine lists its tables.
    bool TableExists(const std::string& name) {
        for (std::string t : vktest::ListTables(Db(), Engine().kind)) {
            std::transform(t.begin(), t.end(), t.begin(), ::tolower);
            std::string n = name;
            std::transform(n.begin(), n.end(), n.begin(), ::tolower);
            if (t == n) return true;
        }
        return false;
    }
    std::string Text(const std::string& sql) {
        CDynamicRecordset rs(&Db());
        if (rs.Open(sql.c_str()) < 0 || rs.IsEOF()) return "<none>";
        return std::string(rs.GetField(0)->AsString());
    }
    // Builds the price list as the page would send it: the contracts come from the database and
    // only Monthly and Annual get a price here. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    CVkPContractPrices Prices(CVkPOrganizationCategory& category, const char* monthly, const char* annual) {
        CVkPContractPrices prices;
        EXPECT_TRUE(category.LoadContracts(prices)) << category.GetLastError();
        for (CVkPContractPrice& p : prices) {
            if (p.strContract == "Monthly") p.strPrice = monthly;
            if (p.strContract == "Annual") p.strPrice = annual;
        }
        return prices;
    }
    // The own category as the organization page reads it as it opens.
    CVkPOwnCategoryLoaded Loaded(CVkPOrganizationCategory& category, const char* name) {
        // Only the name is filled in; LoadForPage does the rest. The settings and prices are
        // dropped here, since the tests need just the state that Update later compares with the
        // database.
        CVkPOwnCategorySettings settings;
        settings.strName = name;
        CVkPContractPrices prices;
        CVkPOwnCategoryLoaded loaded;
        EXPECT_TRUE(category.LoadForPage(true, true, settings, prices, &loaded)) << category.GetLastError();
        // bRead says that the reading took place, not that a row was there. A category without a
        // row still passes this check and has bFound false, which Update takes as a category to be
        // made anew.
        EXPECT_TRUE(loaded.bRead);
        return loaded;
    }
    // The two flags follow from the texts: a limit of "0" therefore switches the limit on and
    // reaches the check for zero, while no text leaves it off. A flag that is on without its text
    // has to be set by hand.
    static CVkPOwnCategorySettings Settings(const char* name, const char* limit = "", const char* code = "") {
        CVkPOwnCategorySettings s;
        s.strName = name;
        s.bMemberLimit = *limit != 0;
        s.strMemberLimit = limit;
        s.bBlockCode = *code != 0;
        s.strBlockCode = code;
        return s;
    }
    // Stores the member directly, without any work on its category. The tests expect the
    // category's Full to follow only at the next save of that category.
    void AddMember(const char* id, const char* category, const char* sub = "") {
        Exec(std::string("INSERT INTO ") + Q("Members") + " (ID_Number, Last_Name, Category, Sub_Category) VALUES ('" +
             id + "', 'Member', '" + category + "', '" + sub + "')");
    }
    // A trigger that refuses every write of the event, or only the writes
    // of the rows whose ID_Number is onlyID.
    void RefuseWrites(const char* event, const char* table, const std::string& onlyID = "") {
        // The trigger is named after its event alone, not its table. A test must drop
        // vk_org_refuse_UPDATE for Categories before it can make the one for Members, or the
        // second CREATE TRIGGER meets a name already in use.
        const std::string name = std::string("vk_org_refuse_") + event;
        // NEW exists in insert and update triggers but not in delete triggers, so onlyID can be
        // used with INSERT and UPDATE only.
        const std::string when = "NEW.ID_Number = '" + onlyID + "'";
        // SQLite takes the condition in a WHEN clause and refuses with RAISE(ABORT). The other
        // engine has no WHEN for triggers, so the condition moves into an IF in the body and
        // SIGNAL refuses the row. Both send the same message, so a test can look for "refused by
        // test" whichever engine runs.
        if (IsSQLite())
            Exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + Q(table) +
                 (onlyID.empty() ? "" : " WHEN " + when) + " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        else if (onlyID.empty())
            Exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + Q(table) +
                 " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
        else
            Exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + Q(table) + " FOR EACH ROW IF " + when +
                 " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF");
    }
    // Everything of the member database an own category touches.
    std::string Snapshot() {
        // Puts the tables into one text that tests compare as a whole before and after a refused
        // save. Each query has an ORDER BY, because otherwise two reads of the same rows could
        // differ in order and look like a change.
        std::string text;
        // Each field ends with a comma, each row with a semicolon and each query with a line
        // break, so a value that moves to a neighbouring field or row changes the text too.
        const auto rows = [&](const std::string& sql) {
            CDynamicRecordset rs(&Db());
            EXPECT_GE(rs.Open(sql.c_str()), 0) << sql;
            for (; !rs.IsEOF(); rs.MoveNext()) {
                for (short i = 0; i < rs.GetODBCFieldCount(); ++i) text += std::string(rs.GetField(i)->AsString()) + ",";
                text += ";";
            }
            text += "\n";
        };
        rows("SELECT Category, Table_Name, Member_Limit, Members, Full FROM " + Q("Categories") + " ORDER BY Category");
        rows("SELECT Category, Sub_Category FROM " + Q("Sub Categories") + " ORDER BY Category, Sub_Category");
        rows("SELECT ID_Number, Category, Sub_Category, Allow_Members, Category_Name FROM " + Q("Members") +
             " ORDER BY ID_Number");
        // Only the table named Club is looked at, so a test that uses the snapshot must give its
        // category that name. The word "none" makes a table left behind, even one without rows,
        // differ from no table.
        text += "Club table: " + std::string(TableExists("Club") ? PriceRows("Club") : "none");
        return text;
    }
    // Lists the price table as "Area,Contract=Price;" per row, sorted by contract, with the price
    // as stored: "50.00" and "$50.00" are different here. A missing table fails the check below,
    // so callers that may meet one ask TableExists first.
    std::string PriceRows(const std::string& table) {
        std::string list;
        CDynamicRecordset rs(&Db());
        EXPECT_GE(rs.Open(("SELECT Area, Contract, Category_Price FROM " + Q(table) + " ORDER BY Contract").c_str()),
                  0);
        for (; !rs.IsEOF(); rs.MoveNext())
            list += std::string(rs.GetValueAsString("Area")) + "," + std::string(rs.GetValueAsString("Contract")) +
                    "=" + std::string(rs.GetValueAsString("Category_Price")) + ";";
        return list;
    }
};

TEST_P(VkPOrganizationCategoryTest, NewCategoryGetsItsRowAndWebSafePriceTable) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    // Only two of the four entries get a price. The price table is later expected to hold exactly
    // those two rows, so entries without a price must not be written by Add.
    CVkPContractPrices prices = Prices(category, "12.50", "99.00");
    ASSERT_EQ(prices.size(), 4u);
    EXPECT_EQ(prices[0].strContract, "<All>");
    EXPECT_EQ(prices[1].strContract, "Annual");
    EXPECT_EQ(prices[3].strContract, "Monthly");

    // The name holds an apostrophe, blanks and a number sign to show both uses of it: the row
    // keeps it as typed, while the table name has each of these replaced by an underscore. The
    // blank and the sign before the 1 give the two underscores in Acme_Club_s__1.
    ASSERT_EQ(category.Add(Settings("Acme Club's #1", "25", "AC1"), prices, "L"), Result::Done)
        << category.GetLastError();
    // The apostrophe is doubled for the SQL literal; the stored name has a single one.
    const std::string where = "Category = 'Acme Club''s #1'";
    EXPECT_EQ(Text("SELECT Table_Name FROM " + Q("Categories") + " WHERE " + where), "Acme_Club_s__1");
    EXPECT_EQ(Text("SELECT Added_By FROM " + Q("Categories") + " WHERE " + where), "L");
    EXPECT_EQ(Text("SELECT Code FROM " + Q("Categories") + " WHERE " + where), "AC1");
    EXPECT_EQ(Text("SELECT Members FROM " + Q("Categories") + " WHERE " + where), "25");
    EXPECT_EQ(Rows("Categories", where + " AND Block_Code = 1 AND Member_Limit = 1 AND Full = 0"), 1);
    EXPECT_EQ(PriceRows("Acme_Club_s__1"), "<All>,Annual=99.00;<All>,Monthly=12.50;");

    // Read back as the page opens it.
    CVkPOwnCategorySettings read;
    // The name is asked in lower case and must still find the row stored as "Acme Club's #1".
    read.strName = "acme club's #1";
    bool bFound = false;
    ASSERT_TRUE(category.Read(read, bFound));
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(read.bMemberLimit && read.bBlockCode);
    EXPECT_EQ(read.strMemberLimit, "25");
    EXPECT_EQ(read.strBlockCode, "AC1");
    CVkPContractPrices back;
    // ReadPrices puts prices into the entries of a list that LoadContracts has made, so the
    // contracts are loaded first. Annual is then at 1 and Monthly at 3, as in the list given to
    // Add.
    ASSERT_TRUE(category.LoadContracts(back));
    ASSERT_TRUE(category.ReadPrices("Acme Club's #1", back)) << category.GetLastError();
    EXPECT_EQ(back[1].strPrice, "99.00");
    EXPECT_EQ(back[3].strPrice, "12.50");

    // A name that is not stored is no error: Read succeeds and says so through bFound, so callers
    // have to look at both.
    read.strName = "Nobody";
    ASSERT_TRUE(category.Read(read, bFound));
    EXPECT_FALSE(bFound);
}

TEST_P(VkPOrganizationCategoryTest, RefusedSettingsAndNamesLeaveNothing) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    const CVkPContractPrices prices = Prices(category, "1", "2");
    // These two stay stored for all the cases below: Acme for the clash that ignores case, and
    // Chess.Club because its table name Chess_Club is also what "Chess Club" would get.
    ASSERT_EQ(category.Add(Settings("Acme"), prices, "T"), Result::Done) << category.GetLastError();
    ASSERT_EQ(category.Add(Settings("Chess.Club"), prices, "T"), Result::Done) << category.GetLastError();
    // Counted after the two categories are made, so that any table a refused Add made and left
    // behind shows as a difference at the end.
    const size_t tables = vktest::ListTables(Db(), Engine().kind).size();
    // NameExists is kept for a name that is already a category; the other cases give Refused.
    // Among the names refused for their table, "Members" is already a table of the member schema
    // and the one of 70 characters is over the limit of 64.
    struct Case {
        CVkPOwnCategorySettings settings;
        Result result;
        const char* error;  // the start of the message
    } cases[] = {
        {Settings("ACME"), Result::NameExists, "Category name already exist."},
        {Settings("  "), Result::Refused, "Enter Category Name."},
        {Settings("Zero", "0"), Result::Refused, "Member Limit must be greater than Zero(0)."},
        {Settings("Letters", "abc"), Result::Refused, "Member Limit must be greater than Zero(0)."},
        {[] {
             // Switches the block code on without a code, a state that Settings() cannot build
             // because it derives the flag from the text.
             CVkPOwnCategorySettings s = Settings("Coded");
             s.bBlockCode = true;
             return s;
         }(),
         Result::Refused, "Enter Block Code."},
        {Settings("Caf\xc3\xa9"), Result::Refused, "Category table could not be created."},
        {Settings("Members"), Result::Refused, "Category table could not be created."},
        {Settings("A [b]"), Result::Refused, "Category table could not be created."},
        {Settings(std::string(70, 'x').c_str()), Result::Refused, "Category table could not be created."},
        // Another name of the same price table.
        {Settings("Chess Club"), Result::Refused, "A category whose name differs only in signs already exists."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(category.Add(c.settings, prices, "T"), c.result) << c.settings.strName;
        // Only the start of the message is compared, since some messages go on with details after
        // it.
        EXPECT_EQ(std::string(category.GetLastError()).rfind(c.error, 0), 0u)
            << c.settings.strName << ": " << category.GetLastError();
    }
    EXPECT_EQ(Rows("Categories"), 2);
    EXPECT_EQ(vktest::ListTables(Db(), Engine().kind).size(), tables);

    // Without a member database: a message, never the main database.
    CVkPOrganizationCategory none(nullptr, Engine().databaseType);
    EXPECT_EQ(none.Add(Settings("Other"), prices, "T"), Result::Failed);
    EXPECT_EQ(none.GetLastError(), "No member database is open.");
    EXPECT_EQ(none.GiveUp("Acme", "", ""), Result::Failed);
    // The count is -1 when it cannot be taken, so a caller must not read every result as a number
    // of members; 0 would mean a category without members.
    EXPECT_EQ(none.CountMembers("Acme"), -1);
}

// What the organization page reads as it opens: the contracts always, the
// own category's settings when it has one, its prices only for a stored
// organization; a read that fails leaves the others done.
TEST_P(VkPOrganizationCategoryTest, ThePageOpensWithTheOwnCategoryItHas) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    ASSERT_EQ(category.Add(Settings("Acme", "25", "AC1"), Prices(category, "12.50", "99.00"), "T"), Result::Done)
        << category.GetLastError();
    // The flag own decides whether the category is read at all, and stored whether its prices are
    // read too. The second case shows them apart: the limit 25 arrives while the price of Annual
    // stays blank.
    struct Case {
        const char* name;
        bool own, stored;
        const char* limit;   // the settings read
        const char* annual;  // the price of Annual read
    } cases[] = {
        {"Acme", true, true, "25", "99.00"},
        {"Acme", true, false, "25", ""},
        {"Acme", false, true, "", ""},
        {"Nobody", true, true, "", ""},
        {"", true, true, "", ""},
    };
    for (const Case& c : cases) {
        CVkPOwnCategorySettings settings;
        settings.strName = c.name;
        // An entry from an earlier load is put in first. Four entries afterwards, not five, show
        // that LoadForPage replaces the list and does not add to it.
        CVkPContractPrices prices = {{"stale", "1"}};
        // Also expected to succeed for "Nobody": a category without a row is a valid result, not a
        // failed read.
        ASSERT_TRUE(category.LoadForPage(c.own, c.stored, settings, prices)) << c.name << category.GetLastError();
        ASSERT_EQ(prices.size(), 4u) << c.name;
        EXPECT_EQ(prices[0].strContract, "<All>") << c.name;
        EXPECT_EQ(prices[1].strPrice, c.annual) << c.name << c.own << c.stored;
        EXPECT_EQ(settings.strName, c.name);
        EXPECT_EQ(settings.strMemberLimit, c.limit) << c.name << c.own << c.stored;
        EXPECT_EQ(settings.strBlockCode, *c.limit ? "AC1" : "") << c.name;
    }

    // Without its price table the category can still give its settings. The load must then return
    // false with an error, yet keep the limit 25 and the four contracts it did read.
    Exec("DROP TABLE " + Q("Acme"));
    CVkPOwnCategorySettings settings;
    settings.strName = "Acme";
    CVkPContractPrices prices;
    EXPECT_FALSE(category.LoadForPage(true, true, settings, prices));
    EXPECT_NE(category.GetLastError(), "");
    EXPECT_EQ(settings.strMemberLimit, "25");
    EXPECT_EQ(prices.size(), 4u);

    CVkPOrganizationCategory none(nullptr, Engine().databaseType);
    EXPECT_FALSE(none.LoadForPage(true, true, settings, prices));
    EXPECT_EQ(none.GetLastError(), "No member database is open.");
}

// What the organization page tells at its "..." button before the save:
// the settings for an Add and an Update, the name (new and free) for an
// Add only; a database that cannot tell refuses nothing here.
TEST_P(VkPOrganizationCategoryTest, PlannedChangesAreCheckedBeforeTheSave) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    ASSERT_EQ(category.Add(Settings("Acme"), Prices(category, "1", "2"), "T"), Result::Done)
        << category.GetLastError();
    using Kind = CVkPOwnCategoryChange::Kind;
    // Fills in only the kind and the settings. CheckPlanned has to decide on these, without the
    // prices or the state the page has loaded.
    const auto planned = [](Kind kind, const CVkPOwnCategorySettings& settings) {
        CVkPOwnCategoryChange change;
        change.kind = kind;
        change.settings = settings;
        return change;
    };
    // The same input is judged by its kind. The accented name is refused for an Add, which would
    // need a table of that name, but accepted for an Update, which makes no new name. A limit of 0
    // is refused for both and ignored for a give-up, which writes no settings.
    struct Case {
        Kind kind;
        CVkPOwnCategorySettings settings;
        const char* refusal;  // its start; empty: none
    } cases[] = {
        {Kind::Add, Settings("Chess Club", "20", "B1"), ""},
        {Kind::Add, Settings("acme"), "Category name already exist."},
        {Kind::Add, Settings("  "), "Enter Category Name."},
        {Kind::Add, Settings("Zero", "0"), "Member Limit must be greater than Zero(0)."},
        {Kind::Add, Settings("Caf\xc3\xa9"), "\"Caf\xc3\xa9\" cannot name a price table."},
        {Kind::Update, Settings("Acme"), ""},
        {Kind::Update, Settings("Acme", "0"), "Member Limit must be greater than Zero(0)."},
        {Kind::Update, Settings("Caf\xc3\xa9"), ""},
        {Kind::GiveUp, Settings("Acme", "0"), ""},
        {Kind::None, Settings("  "), ""},
    };
    for (const Case& c : cases) {
        const std::string refusal(category.CheckPlanned(planned(c.kind, c.settings)));
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, "") << c.settings.strName;
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.settings.strName << ": " << refusal;
    }
    // Still only Acme: the check of a planned Add must not store anything.
    EXPECT_EQ(Rows("Categories"), 1);

    // Whether a name is taken cannot be told without a database, so "Acme" passes here. A blank
    // name is still refused because that check needs no database.
    CVkPOrganizationCategory none(nullptr, Engine().databaseType);
    EXPECT_EQ(std::string(none.CheckPlanned(planned(Kind::Add, Settings("Acme")))), "");
    EXPECT_EQ(std::string(none.CheckPlanned(planned(Kind::Add, Settings("  ")))), "Enter Category Name.");
}

TEST_P(VkPOrganizationCategoryTest, FullOnlyWithALimitThatIsReached) {
    // Full means a limit is set and the members have reached or passed it: 5 of 5 and 6 of 5 are
    // full, 4 of 5 is not. Without a limit no number of members makes a category full.
    struct Case {
        const char* limit;  // "" for none
        int members;
        bool full;
    } cases[] = {{"5", 5, true}, {"5", 4, false}, {"5", 6, true}, {"", 5, false}, {"", 0, false}, {"1", 0, false}};
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    const CVkPContractPrices prices = Prices(category, "", "");
    ASSERT_EQ(category.Add(Settings("Club"), prices, "T"), Result::Done) << category.GetLastError();
    // One page saving again and again: each save reads what the last wrote.
    CVkPOwnCategoryLoaded loaded = Loaded(category, "Club");
    for (const Case& c : cases) {
        // Clears the members of the case before, so the count starts from zero; otherwise 5
        // members followed by 4 would clash on their IDs.
        Exec("DELETE FROM " + Q("Members"));
        for (int i = 0; i < c.members; ++i) AddMember(("M" + std::to_string(i)).c_str(), "Club");
        ASSERT_EQ(category.Update(loaded, Settings("Club", c.limit), prices, "T"), Result::Done)
            << category.GetLastError();
        EXPECT_EQ(Rows("Categories", "Category = 'Club' AND Full = 1"), c.full ? 1 : 0)
            << "limit " << c.limit << ", members " << c.members;
        // The static rule, given the limit as text and the count, must agree with the flag that
        // Update has just stored.
        EXPECT_EQ(CVkPOrganizationCategory::IsFull(*c.limit != 0, c.limit, c.members), c.full);
    }
}

TEST_P(VkPOrganizationCategoryTest, UpdateWritesSettingsAndUpdatesOrAddsPrices) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    ASSERT_EQ(category.Add(Settings("Club", "10", "C"), Prices(category, "10.00", "100.00"), "T"), Result::Done);
    // Added after the price table was made, so the table has no row for Weekly. The update has to
    // change the row of Monthly but insert one for Weekly.
    Exec("INSERT INTO " + Q("Member Contracts") + " (Contract, Day) VALUES ('Weekly', -1)");
    CVkPOwnCategoryLoaded loaded = Loaded(category, "Club");
    // Annual keeps its price of 100.00 while Monthly goes from 10.00 to 11.00, so one save covers
    // a price left alone, a changed one and a new one.
    CVkPContractPrices prices = Prices(category, "11.00", "100.00");
    prices.back().strPrice = "3.00";  // Weekly, new since the category was made
    ASSERT_EQ(category.Update(loaded, Settings("Club"), prices, "T"), Result::Done) << category.GetLastError();
    EXPECT_EQ(Rows("Categories", "Category = 'Club' AND Block_Code = 0 AND Code = '' AND Member_Limit = 0 AND "
                                 "Members = ''"),
              1);
    EXPECT_EQ(PriceRows("Club"), "<All>,Annual=100.00;<All>,Monthly=11.00;<All>,Weekly=3.00;");

    // A category whose row was missing when the page read it is made anew.
    Exec("DELETE FROM " + Q("Categories"));
    // The table goes together with the row, because Add refuses to take over a table that is
    // already there.
    Exec("DROP TABLE " + Q("Club"));
    // The state has to be read again. With the old one, which says the row was found, Update would
    // take the category for one deleted by another user instead of making it.
    loaded = Loaded(category, "Club");
    EXPECT_FALSE(loaded.bFound);
    ASSERT_EQ(category.Update(loaded, Settings("Club"), prices, "B"), Result::Done) << category.GetLastError();
    EXPECT_EQ(Rows("Categories", "Category = 'Club' AND Added_By = 'B'"), 1);
    EXPECT_TRUE(TableExists("Club"));
    EXPECT_EQ(PriceRows("Club"), "<All>,Annual=100.00;<All>,Monthly=11.00;<All>,Weekly=3.00;");

    // An update without the category as read writes nothing.
    CVkPOwnCategoryLoaded unread;
    // This state was never filled by LoadForPage, so Update has nothing to compare the stored row
    // with. It must fail before writing, which the limit still being off confirms below.
    EXPECT_EQ(category.Update(unread, Settings("Club", "5"), prices, "B"), Result::Failed);
    EXPECT_EQ(category.GetLastError(), CVkPOrganizationCategory::kNotReadText);
    EXPECT_EQ(Rows("Categories", "Category = 'Club' AND Member_Limit = 0"), 1);
}

// Two users at once: the page's update writes only while the category is
// stored as the page read it. Another user's save since, over a second
// connection (another page's block code or limit, the price grid's price
// of a contract the page changes too, a give-up), refuses it with nothing
// written, and the other's values stay; a price the page leaves alone is
// not written back, and Full follows the members stored now. A save after
// the page's own save goes through.
TEST_P(VkPOrganizationCategoryTest, AnUpdateWritesOnlyOverTheCategoryAsThePageReadIt) {
    CDatabase second;
    second.Open(Engine().dsn.c_str());
    ASSERT_TRUE(second.IsOpen());
    const int type = Engine().databaseType;
    // Each object works on its own connection, so what one saves reaches the other only through
    // the database, as with two users.
    CVkPOrganizationCategory page(&Db(), type), other(&second, type);
    // Loads and saves in one go, so this save compares with the current row and succeeds. It is
    // the page that loaded earlier that must then be refused.
    const auto otherPage = [&](const char* limit, const char* code) {
        CVkPOwnCategoryLoaded loaded = Loaded(other, "Club");
        ASSERT_EQ(other.Update(loaded, Settings("Club", limit, code), Prices(other, "10.00", "100.00"), "L"),
                  Result::Done)
            << other.GetLastError();
    };
    // Changes one price through the price grid, which writes to the same price table as the page
    // but by its own path. It loads, finds the cell, sets it and saves.
    const auto grid = [&](const char* contract, const char* price) {
        CVkPCategoryPricing pricing(&second, type);
        ASSERT_TRUE(pricing.Load()) << pricing.GetLastError();
        int row = 0, column = 0;
        while (row < pricing.GetRowCount() && pricing.GetContract(row) != contract) ++row;
        // Category name and column kind must both match, since the name alone does not say which
        // kind of column it is. If no cell is found, the index ends at the count and SetPrice is
        // expected to give an empty text.
        while (column < int(pricing.Columns().size()) &&
               (pricing.Columns()[size_t(column)].category != "Club" ||
                pricing.Columns()[size_t(column)].kind != VkPPriceColumnKind::Category))
            ++column;
        // SetPrice gives the price as the grid will hold it, and an empty text when it refuses.
        // The cases show the form: "50" is stored as "$50.00".
        ASSERT_FALSE(pricing.SetPrice(row, column, price).empty()) << pricing.GetLastError();
        ASSERT_TRUE(pricing.Save()) << pricing.GetLastError();
    };
    // One row per thing another user may do between the page's load and its save. The fields after
    // refusal are what must be stored afterwards: the other user's values when the page is
    // refused, the merged result when it is saved.
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const char* monthly;  // the page's price of Monthly (read as 10.00)
        const char* refusal;  // what follows "Category could not be saved.", empty when saved
        const char* code;     // stored afterwards
        const char* limit;
        bool full;
        const char* prices;
    } cases[] = {
        {"another page's block code", [&] { otherPage("10", "OTHER"); }, "11.00",
         CVkPMemberCategories::kChangedByAnotherUserText, "OTHER", "10", false,
         "<All>,Annual=100.00;<All>,Monthly=10.00;"},
        {"another page's limit", [&] { otherPage("20", "C1"); }, "10.00",
         CVkPMemberCategories::kChangedByAnotherUserText, "C1", "20", false,
         "<All>,Annual=100.00;<All>,Monthly=10.00;"},
        {"the grid's price of a contract the page changes", [&] { grid("Monthly", "50"); }, "11.00",
         "The price of the contract Monthly: This record was changed by another user.", "C1", "10", false,
         "<All>,Annual=100.00;<All>,Monthly=$50.00;"},
        {"the grid's price of a contract the page leaves", [&] { grid("Annual", "70"); }, "11.00", "", "PAGE", "10",
         false, "<All>,Annual=$70.00;<All>,Monthly=11.00;"},
        {"a give-up", [&] { ASSERT_EQ(other.GiveUp("Club", "", ""), Result::Done) << other.GetLastError(); },
         "11.00", "The category Club was deleted by another user.", "<none>", "<none>", false, "none"},
        {"members that fill it",
         [&] {
             // Ten members reach the limit of 10 only after the page has loaded. The save must
             // count them again and set Full, not go by the number at the time of loading.
             for (int i = 0; i < 10; ++i)
                 second.ExecuteSQL(("INSERT INTO " + Q("Members") + " (ID_Number, Last_Name, Category) VALUES ('M" +
                                    std::to_string(i) + "', 'Member', 'Club')")
                                       .c_str());
         },
         "10.00", "", "PAGE", "10", true, "<All>,Annual=100.00;<All>,Monthly=10.00;"},
    };
    for (const Case& c : cases) {
        Exec("DELETE FROM " + Q("Categories"));
        Exec("DELETE FROM " + Q("Members"));
        // The case with the give-up leaves no price table, so the drop is made only when there is
        // one. Without it the next Add would fail on the table that is still there.
        if (TableExists("Club")) Exec("DROP TABLE " + Q("Club"));
        ASSERT_EQ(page.Add(Settings("Club", "10", "C1"), Prices(page, "10.00", "100.00"), "T"), Result::Done)
            << page.GetLastError();
        // The order is what is tested: the page loads, then the other user saves, then the page
        // saves with the state it loaded first.
        CVkPOwnCategoryLoaded loaded = Loaded(page, "Club");
        c.meanwhile();
        // Annual is sent as 100.00, the price the page has read, and so counts as left alone:
        // after the grid made it $70.00 it stays so. Monthly sent as 11.00 differs from the 10.00
        // read, so it is written, or refused if the grid has changed it too.
        const Result result = page.Update(loaded, Settings("Club", "10", "PAGE"), Prices(page, c.monthly, "100.00"), "T");
        if (*c.refusal) {
            EXPECT_EQ(result, Result::Failed) << c.what;
            EXPECT_EQ(std::string(page.GetLastError()).rfind(std::string("Category could not be saved.\n\n") + c.refusal, 0),
                      0u)
                << c.what << ": " << page.GetLastError();
        } else {
            EXPECT_EQ(result, Result::Done) << c.what << ": " << page.GetLastError();
        }
        EXPECT_EQ(Text("SELECT Code FROM " + Q("Categories")), c.code) << c.what;
        EXPECT_EQ(Text("SELECT Members FROM " + Q("Categories")), c.limit) << c.what;
        EXPECT_EQ(Rows("Categories", "Full = 1"), c.full ? 1 : 0) << c.what;
        EXPECT_EQ(TableExists("Club") ? PriceRows("Club") : "none", c.prices) << c.what;
        // Only a save that went through has brought the loaded state up to date, so the second
        // save is tried for those cases alone.
        if (*c.refusal) continue;
        // The page's next save compares with what its last save wrote.
        ASSERT_EQ(page.Update(loaded, Settings("Club", "", "AGAIN"), Prices(page, "12.00", "100.00"), "T"),
                  Result::Done)
            << c.what << ": " << page.GetLastError();
        EXPECT_EQ(Text("SELECT Code FROM " + Q("Categories")), "AGAIN") << c.what;
    }
    second.Close();
}

TEST_P(VkPOrganizationCategoryTest, GiveUpMovesMembersDeletesRowAndDropsTable) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    ASSERT_EQ(category.Add(Settings("Club"), Prices(category, "1", "2"), "T"), Result::Done);
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Staff')");
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Adult')");
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Staff', 'Coaches')");
    // Each of the two categories has a sub-category, so the end of the test can show that the one
    // of Club goes and the one of Staff stays.
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Club', 'Juniors')");
    // One member with a sub-category and one without: both must end in the sub-category chosen for
    // the move. B1 in Adult is there to show that members of other categories are not touched.
    AddMember("A1", "Club", "Juniors");
    AddMember("A2", "Club");
    AddMember("B1", "Adult");

    // The move dialog's lists: every category but the one given up, and the
    // chosen one's sub-categories by name.
    CVkPMemberCategoryMoveChoices choices(&Db(), Engine().databaseType, "Club");
    std::vector<CPickOneEntry> primary, secondary;
    ASSERT_TRUE(choices.Primary(primary)) << choices.GetLastError();
    ASSERT_EQ(primary.size(), 2u);
    EXPECT_EQ(primary[0].text, "Adult");
    EXPECT_EQ(primary[1].text, "Staff");
    // Secondary is asked with the id that Primary gave for the entry, so Primary has to be called
    // first.
    ASSERT_TRUE(choices.Secondary(primary[1].id, secondary));
    ASSERT_EQ(secondary.size(), 1u);
    EXPECT_EQ(secondary[0].text, "Coaches");
    ASSERT_TRUE(choices.Secondary(primary[0].id, secondary));
    EXPECT_TRUE(secondary.empty());
    EXPECT_EQ(CVkPMemberCategoryMoveChoices::ReceivingSubCategory(0, "<none>"), "");

    EXPECT_EQ(category.CountMembers("Club"), 2);
    // The category chosen for the members, deleted by another user since:
    // nothing is given up, no member moves into it.
    CDatabase second;
    second.Open(Engine().dsn.c_str());
    // Removes only the row of the category Adult. B1 keeps naming it, which is why one member is
    // still counted in Adult at the end.
    second.ExecuteSQL(("DELETE FROM " + Q("Categories") + " WHERE Category = 'Adult'").c_str());
    second.Close();
    // Adult was in the list a moment ago, so the list proves nothing at this point. GiveUp must
    // look for the receiving category again, or the members would end up in a category that no
    // longer exists.
    EXPECT_EQ(category.GiveUp("Club", "Adult", ""), Result::Failed);
    EXPECT_EQ(category.GetLastError(),
              "Category could not be given up.\n\nThe category Adult was deleted by another user.");
    EXPECT_EQ(Rows("Members", "Category = 'Club'"), 2);
    EXPECT_EQ(Rows("Categories", "Category = 'Club'"), 1);
    EXPECT_TRUE(TableExists("Club"));

    ASSERT_EQ(category.GiveUp("Club", "Staff", "Coaches"), Result::Done) << category.GetLastError();
    EXPECT_EQ(Rows("Members", "Category = 'Staff' AND Sub_Category = 'Coaches'"), 2);
    EXPECT_EQ(Rows("Members", "Category = 'Adult'"), 1);
    EXPECT_EQ(Rows("Categories", "Category = 'Club'"), 0);
    EXPECT_EQ(Rows("Sub Categories", "Category = 'Club'"), 0);
    // The one row left is Coaches of Staff.
    EXPECT_EQ(Rows("Sub Categories"), 1);
    EXPECT_FALSE(TableExists("Club"));
}

TEST_P(VkPOrganizationCategoryTest, FailuresLeaveTheDatabaseAsBefore) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    const CVkPContractPrices prices = Prices(category, "1.00", "2.00");

    // CREATE TABLE fails (a table of that name is there): nothing is left,
    // and the table that was there stays.
    Exec("CREATE TABLE " + Q("Taken") + " (Area VARCHAR(50))");
    // The row marks the table as the one that was there before. If the clean-up of the failed Add
    // dropped it, or made it anew, the count below would not be 1.
    Exec("INSERT INTO " + Q("Taken") + " (Area) VALUES ('kept')");
    EXPECT_EQ(category.Add(Settings("Taken"), prices, "T"), Result::Failed);
    EXPECT_EQ(std::string(category.GetLastError()).rfind("Category table could not be created.\n\nCREATE TABLE Return "
                                                          "Code = -1\n",
                                                          0),
              0u)
        << category.GetLastError();
    EXPECT_EQ(Rows("Categories"), 0);
    EXPECT_EQ(Rows("Taken"), 1);

    // The row cannot be written after the table was made: the table goes.
    RefuseWrites("INSERT", "Categories");
    EXPECT_EQ(category.Add(Settings("Club"), prices, "T"), Result::Failed);
    // The trigger's own text must come through in the message, which also shows that the Add
    // failed at the row and not at an earlier check.
    EXPECT_NE(std::string(category.GetLastError()).find("refused by test"), std::string::npos);
    EXPECT_EQ(Rows("Categories"), 0);
    EXPECT_FALSE(TableExists("Club"));
    // The trigger must go before the next Add, which is expected to succeed.
    Exec("DROP TRIGGER vk_org_refuse_INSERT");

    // The update's transaction fails: settings and prices as before.
    ASSERT_EQ(category.Add(Settings("Club", "5"), prices, "T"), Result::Done) << category.GetLastError();
    const std::string before = PriceRows("Club");
    RefuseWrites("UPDATE", "Categories");
    // Loading works while the trigger is in place, since it refuses only updates of Categories.
    CVkPOwnCategoryLoaded loaded = Loaded(category, "Club");
    // Changes the limit, the block code and both prices at once, so whichever part were kept after
    // the failure would show in the two checks that follow.
    EXPECT_EQ(category.Update(loaded, Settings("Club", "", "X"), Prices(category, "9.00", "9.00"), "T"),
              Result::Failed);
    EXPECT_EQ(PriceRows("Club"), before);
    EXPECT_EQ(Rows("Categories", "Category = 'Club' AND Member_Limit = 1 AND Block_Code = 0"), 1);
    // Frees the trigger name, which is needed again below for the table Members.
    Exec("DROP TRIGGER vk_org_refuse_UPDATE");

    // Giving up fails while the members move: nothing changes.
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Adult')");
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Club', 'Juniors')");
    AddMember("A1", "Club", "Juniors");
    AddMember("A2", "Club");
    RefuseWrites("UPDATE", "Members");
    // Adult exists this time, so the failure comes from the trigger on Members. The members, the
    // row, the sub-category and the table are then checked one by one, as each is a separate step
    // of a give-up.
    EXPECT_EQ(category.GiveUp("Club", "Adult", ""), Result::Failed);
    EXPECT_EQ(Rows("Members", "Category = 'Club'"), 2);
    EXPECT_EQ(Rows("Categories", "Category = 'Club'"), 1);
    EXPECT_EQ(Rows("Sub Categories", "Category = 'Club'"), 1);
    EXPECT_TRUE(TableExists("Club"));
    Exec("DROP TRIGGER vk_org_refuse_UPDATE");

    // The price table cannot be dropped: reported; the category is given up
    // all the same (it is dropped after the commit) and its table stays,
    // named by no row.
    COrgCategoryDropRefusingDb refusing;
    refusing.Open(Engine().dsn.c_str());
    CVkPOrganizationCategory onRefusing(&refusing, Engine().databaseType);
    // Failed does not mean undone here, unlike in the steps above: the members have moved and the
    // rows are gone, and only the price table is left. A caller that tried the same give-up again
    // would no longer find the category.
    EXPECT_EQ(onRefusing.GiveUp("Club", "Adult", ""), Result::Failed);
    EXPECT_EQ(std::string(onRefusing.GetLastError()).rfind("DROP TABLE Return Code = -1\nrefused by test", 0), 0u)
        << onRefusing.GetLastError();
    refusing.Close();
    EXPECT_EQ(Rows("Members", "Category = 'Adult'"), 2);
    EXPECT_EQ(Rows("Categories", "Category = 'Club'"), 0);
    EXPECT_EQ(Rows("Sub Categories", "Category = 'Club'"), 0);
    // The table is still there with its prices unchanged, so the drop was really refused.
    EXPECT_EQ(PriceRows("Club"), before);
}

// The refusal of a name that cannot name a price table lists exactly the
// characters a name may hold, and the names accepted keep the table names
// they always had (other products derive them from the category's name).
TEST(VkPOrganizationCategoryNames, RefusalSaysWhatANameMayHold) {
    // A refused name is used to get the message, whose list of signs is then cut out and held
    // against the rule itself.
    const CString refusal = CVkPOrganizationCategory::CheckNewName("Caf\xc3\xa9 Club");
    const std::string text(refusal);
    const std::string before = "blanks and these signs: ";
    const size_t from = text.find(before);
    const size_t to = text.find(" (at most 64 in all)");
    ASSERT_NE(from, std::string::npos) << text;
    ASSERT_NE(to, std::string::npos) << text;
    EXPECT_NE(text.find("the letters A to Z and a to z, the digits 0 to 9, "), std::string::npos) << text;
    // The signs stand between the end of the introducing words and the note on the length, so the
    // length of those words is added to the start and taken off the count.
    const std::string signs = text.substr(from + before.size(), to - from - before.size());
    // Runs through the printable ASCII characters, each placed between two letters so that it is
    // judged by itself and not as a first or last character.
    for (int c = 32; c < 127; ++c) {
        const std::string name = std::string("A") + char(c) + "B";
        // Letters, digits and the blank are named in words in the message; every other character
        // must be in its list of signs. A sign accepted but not listed, or listed but refused,
        // fails the test, so rule and message have to be changed together.
        const bool listed = std::isalnum(c) || c == ' ' || signs.find(char(c)) != std::string::npos;
        EXPECT_EQ(CVkPOrganizationCategory::CheckNewName(name.c_str()).IsEmpty(), listed) << name;
        // The table name is the one the name always had.
        const bool replaced = std::string(" \"`'~!/\\<>?:*&^%$#@+|;.()").find(char(c)) != std::string::npos;
        EXPECT_EQ(std::string(CVkUFunctions::MakeDBWebSafe(name.c_str(), false)),
                  replaced ? std::string("A_B") : name);
    }
    for (const char* refused : {"Caf\xc3\xa9 Club", "A&B [Club]", "Members", "A-B"})
        EXPECT_FALSE(CVkPOrganizationCategory::CheckNewName(refused).IsEmpty()) << refused;
    // The limit itself is allowed: 64 characters pass and 65 do not.
    EXPECT_FALSE(CVkPOrganizationCategory::CheckNewName(std::string(65, 'x').c_str()).IsEmpty());
    EXPECT_TRUE(CVkPOrganizationCategory::CheckNewName(std::string(64, 'x').c_str()).IsEmpty());
}

// The organization's row and its own category are saved together: a row
// the database refuses leaves the category, its prices, its table and its
// members as they were, for a new category, an update and a give-up.
TEST_P(VkPOrganizationCategoryTest, RefusedOrganizationRowLeavesItsCategoryAsBefore) {
    CVkPOrganizationCategory category(&Db(), Engine().databaseType);
    Exec("INSERT INTO " + Q("Categories") + " (Category) VALUES ('Staff')");
    CVkPMember org;
    org.SetIDNumber("ORG1");
    org.SetLastName("Acme");
    org.SetOrganization(true);
    // The organization is itself a member, in Staff, while Club is the category it owns for its
    // own members. Both appear in its row, so the two must not be mixed up in the checks.
    org.SetCategory("Staff");
    org.SetAllowMembers(true);
    org.SetCategoryName("Club");
    CVkPOwnCategoryChange change;
    change.kind = CVkPOwnCategoryChange::Kind::Add;
    change.settings = Settings("Club", "5");
    change.prices = Prices(category, "1.00", "2.00");
    change.strAddedBy = "T";
    // Saves a copy of the organization with a new saver each time, so no attempt leaves anything
    // for the next. For an edit the stored row is loaded first and handed over; the context only
    // points to it and to the change, so both must live until Save returns.
    const auto save = [&](bool bEdit, const CVkPOwnCategoryChange& c) {
        CVkPMemberSave saver(&Db(), Engine().databaseType);
        CVkPMemberSave::Context context;
        context.bEdit = bEdit;
        context.strOldID = "ORG1";
        context.strCallingProgram = "T";
        context.pOwnCategory = &c;
        CVkPMember loaded;
        if (bEdit) {
            EXPECT_EQ(saver.Load("ORG1", loaded), 1);
            context.pLoaded = &loaded;
        }
        CVkPMember row = org;
        const int result = saver.Save(row, context);
        return std::make_pair(result, std::string(saver.GetLastError()));
    };

    // A new organization with its own category.
    const std::string empty = Snapshot();
    // Refuses the row of ORG1 only. Other members can still be written, so the failure is that of
    // the organization's row and not of a member being moved.
    RefuseWrites("INSERT", "Members", "ORG1");
    auto [result, error] = save(false, change);
    EXPECT_EQ(result, CVkPMemberSave::kFailed);
    // Makes sure that the save reached the database and was refused there. A refusal by an earlier
    // check would leave the snapshot unchanged as well and prove nothing.
    EXPECT_NE(error.find("refused by test"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(), empty);
    Exec("DROP TRIGGER vk_org_refuse_INSERT");
    // Nothing was kept, so the same category can be made now.
    ASSERT_EQ(save(false, change).first, CVkPMemberSave::kOK) << save(false, change).second;
    // Two members and a sub-category are stored before the next snapshot, so that a give-up has
    // something to move and delete, and an incomplete undo would show.
    AddMember("M1", "Club", "");
    AddMember("M2", "Club", "");
    Exec("INSERT INTO " + Q("Sub Categories") + " (Category, Sub_Category) VALUES ('Club', 'Juniors')");

    // Its update, then giving it up, with the organization's row refused.
    const std::string stored = Snapshot();
    RefuseWrites("UPDATE", "Members", "ORG1");
    CVkPOwnCategoryChange update = change;
    update.kind = CVkPOwnCategoryChange::Kind::Update;
    update.settings = Settings("Club", "", "X1");
    update.prices = Prices(category, "9.00", "9.00");
    // The update needs the state as the page reads it. Without it the save would be refused as not
    // read and never get to the organization's row.
    update.loaded = Loaded(category, "Club");
    std::tie(result, error) = save(true, update);
    EXPECT_EQ(result, CVkPMemberSave::kFailed);
    EXPECT_NE(error.find("refused by test"), std::string::npos) << error;
    EXPECT_EQ(Snapshot(), stored);

    CVkPOwnCategoryChange giveUp;
    // A give-up needs only the name and the receiving category; limit, code and prices are not
    // set.
    giveUp.kind = CVkPOwnCategoryChange::Kind::GiveUp;
    giveUp.settings.strName = "Club";
    giveUp.strToCategory = "Staff";
    // Goes with the give-up: the organization's row is to be saved as one that no longer takes
    // members. Since that row is refused, the stored one must keep its old value, which the
    // snapshot includes.
    org.SetAllowMembers(false);
    std::tie(result, error) = save(true, giveUp);
    EXPECT_EQ(result, CVkPMemberSave::kFailed);
    EXPECT_NE(error.find("refused by test"), std::string::npos) << error;
    // The table Club is part of the snapshot, so this also shows that it is not dropped while the
    // save can still fail; a dropped table could not be relied on to come back with a rollback.
    EXPECT_EQ(Snapshot(), stored);
    Exec("DROP TRIGGER vk_org_refuse_UPDATE");

    // Accepted, the give-up moves the members and drops the table after the
    // commit.
    EXPECT_EQ(save(true, giveUp).first, CVkPMemberSave::kOK);
    // The members are named by ID because ORG1 is in Staff as well and a plain count would give 3.
    EXPECT_EQ(Rows("Members", "Category = 'Staff' AND ID_Number IN ('M1', 'M2')"), 2);
    EXPECT_EQ(Rows("Categories", "Category = 'Club'"), 0);
    EXPECT_FALSE(TableExists("Club"));
}

// The TEST_P bodies run only when the suite is instantiated with its parameters, here the database
// engines. The plain TEST on names uses static functions and needs no database.
VK_INSTANTIATE_DB_TEST(VkPOrganizationCategoryTest);

}  // namespace
