/*
 * Checks the term list and the colour list, CTerms and CQBColors, against a database. The colour
 * tests insert rows directly or through the collection and use a separate collection for counting,
 * which shows whether a call stored anything. Listing must never write, while GetOrAddQBColorID
 * writes just for a name it cannot find.
 */
#include <gtest/gtest.h>

#include "data/QBColors.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"

namespace {

class TermsColorsTest : public vktest::TableTest {
protected:
    void InsertColor(const char* name) {
        Exec("INSERT INTO " + Q("qb_colors") + " (" + Q("color_name") + ", " + Q("hex") + ") VALUES ('" + name + "', '')");
    }
    // Counts through its own collection, so the rows held by the test's collection stay as they
    // are.
    int CountColors() {
        CQBColors t;
        return t.Select("id", "", "");
    }
};

TEST_P(TermsColorsTest, TermsLoadInEitherOrder) {
    // Inserted in an order that matches neither sort below.
    for (const char* name : {"Spring 2026", "Fall 2025", "Summer 2026"})
        Exec("INSERT INTO " + Q("terms") + " (" + Q("term_name") + ") VALUES ('" + name + "')");
    CTerms t;
    ASSERT_EQ(t.Select("", "", "term_name"), 3);
    EXPECT_EQ(t.GetAt(0)->GetTermName(), "Fall 2025");
    EXPECT_GT(t.GetAt(0)->GetID(), 0);
    EXPECT_EQ(t.GetAt(2)->GetTermName(), "Summer 2026");
    ASSERT_EQ(t.Select("", "", "term_name DESC"), 3);
    EXPECT_EQ(t.GetAt(0)->GetTermName(), "Summer 2026");
}

TEST_P(TermsColorsTest, NameListFallsBackToBuiltInNamesOnlyWhenEmpty) {
    CQBColors t;
    const CString builtIn = t.GetColorNameList("\t");
    CStringArray pieces;
    CStringListUtil().SplitString(builtIn, "\t", pieces, TRUE);
    // "<None>" at place 0 plus twenty names, so the last is at 20.
    ASSERT_EQ(pieces.GetSize(), 21);
    EXPECT_EQ(pieces.GetAt(0), "<None>");
    EXPECT_EQ(pieces.GetAt(1), "Black");
    EXPECT_EQ(pieces.GetAt(7), "Hot Pink");
    EXPECT_EQ(pieces.GetAt(20), "Yellow");
    EXPECT_EQ(CountColors(), 0);  // listing stores nothing

    InsertColor("Teal");
    InsertColor("Crimson");
    // One stored colour is enough to drop the built-in names. "<None>" stays first and the rest is
    // sorted, not in insertion order.
    EXPECT_EQ(t.GetColorNameList(", "), "<None>, Crimson, Teal");
}

TEST_P(TermsColorsTest, GetOrAddFindsOrAddsOnce) {
    CQBColors t;
    // "<None>" stands for id 0 and must not become a row.
    EXPECT_EQ(t.GetOrAddQBColorID("<None>"), 0);
    EXPECT_EQ(CountColors(), 0);

    InsertColor("Red");
    ASSERT_EQ(t.Select("id", "", ""), 1);
    const long red = t.GetAt(0)->GetID();
    EXPECT_EQ(t.GetOrAddQBColorID("Red"), red);

    // The apostrophe has to survive both the lookup and the insert; the second call must find the
    // row instead of adding another.
    for (const char* name : {"Kelly's Green", "Navy Blue"}) {
        const long id = t.GetOrAddQBColorID(name);
        ASSERT_GT(id, 0) << t.GetLastError();
        EXPECT_EQ(t.GetOrAddQBColorID(name), id);
        EXPECT_EQ(t.GetColorName(id), name);
        ASSERT_EQ(t.GetQBColorByID(id, "", ""), 1);
        EXPECT_EQ(t.GetAt(0)->GetHex(), "");
    }
    // Red and the two names added in the loop.
    EXPECT_EQ(CountColors(), 3);

    EXPECT_EQ(t.GetColorName(0), "");
    EXPECT_EQ(t.GetColorName(999999), "");

    EXPECT_EQ(t.GetOrAddQBColorID(""), -1);
    EXPECT_EQ(t.GetLastError(), "Color name can't be blank.\r\n");
    EXPECT_EQ(CountColors(), 3);
}

TEST_P(TermsColorsTest, AddRefusesBlankAndRepeatedNames) {
    CQBColors t;
    CQBColor blank;
    EXPECT_EQ(t.Add(&blank), -1);
    EXPECT_EQ(t.GetLastError(), "Color name can't be blank.\r\n");

    CQBColor gold;
    gold.SetColorName("Gold");
    gold.SetHex("#FFD700");
    const long id = t.Add(&gold);
    ASSERT_GT(id, 0) << t.GetLastError();
    EXPECT_EQ(gold.GetID(), -1);
    ASSERT_EQ(t.GetQBColorByID(id, "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetHex(), "#FFD700");

    // "GOLD" is refused as well: the comparison ignores case.
    for (const char* name : {"Gold", "GOLD"}) {
        CQBColor again;
        again.SetColorName(name);
        EXPECT_EQ(t.Add(&again), -1) << name;
        EXPECT_EQ(t.GetLastError(), "Color name must be unique.\r\n");
    }
    EXPECT_EQ(CountColors(), 1);
}

VK_INSTANTIATE_DB_TEST(TermsColorsTest);

}  // namespace
