// The holds page's list and commands and the hold dialog's load and save,
// without a window, on the tiny sample campus on each engine.
#include <gtest/gtest.h>

#include "util/Holds.h"
#include "data/QBRosters.h"
#include "tools/SampleCampus.h"
#include "tests/common/TableTest.h"
#include "util/VkUFunctions.h"
#include "desktop/core/VkUHoldEditor.h"
#include "desktop/core/VkUHoldList.h"

namespace {

COleDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return COleDateTime(y, m, d, h, mi, 0); }
// Dates are compared as text down to the second, so a failure prints both times in readable form.
CString Stamp(const COleDateTime& d) { return d.Format("%Y-%m-%d %H:%M:%S"); }

// ---- without a database

TEST(HoldListTextTest, DurationText) {
    struct Case {
        int duration, total, left;
        const char* expected;
    } cases[] = {
        {VK_HOLD_INDEFINITE, 0, 0, "Indefinite"},
        {VK_HOLD_DATE_RANGE, 0, 0, "2/9/2027 till 12/31/2027"},
        {VK_HOLD_COUNT, 3, 1, "1 Game(s) of 3 Remaining"},
    };
    for (const Case& c : cases) {
        CHold hold;
        hold.SetDuration(c.duration);
        // The time of day is set on purpose: the expected text shows only the date. All the
        // members are filled for every case, so each duration must pick the ones that belong to
        // it.
        hold.SetStartDate(Day(2027, 2, 9, 13, 5));
        hold.SetEndDate(Day(2027, 12, 31));
        hold.SetTotalCount(c.total);
        hold.SetCountLeft(c.left);
        EXPECT_EQ(CVkUHoldList::DurationText(hold), c.expected);
    }
    EXPECT_TRUE(CVkUHoldList::HasScopeColumns("Q"));
    EXPECT_TRUE(CVkUHoldList::HasScopeColumns("T"));
    EXPECT_FALSE(CVkUHoldList::HasScopeColumns("L"));
}

// The games already served stay served: the new rest is the stored rest plus the change of the
// total, cut off at 0. From 1 left of 3, a total of 5 gives 1 + (5 - 3) = 3, and a total of 1
// gives 1 + (1 - 3) = -1, so 0. A new hold starts with the whole count.
TEST(HoldEditorRulesTest, CountLeft) {
    struct Case {
        int mode;
        long count;
        int storedLeft, storedTotal, expected;
    } cases[] = {
        {VK_MODE_NEW, 4, 0, 0, 4},
        {VK_MODE_EDIT, 5, 1, 3, 3},  // two games more to serve
        {VK_MODE_EDIT, 1, 1, 3, 0},  // never below 0
        {VK_MODE_EDIT, 3, 1, 3, 1},
        {VK_MODE_EDIT, 4, 0, 0, 4},  // not a count hold before: the whole count
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVkUHoldEditor::CountLeft(c.mode, c.count, c.storedLeft, c.storedTotal), c.expected)
            << c.count << " " << c.storedLeft << "/" << c.storedTotal;
}

// A tree of two terms (10, 20), each with one sport (11, 21) with one team
// (12, 22); the checked items are named by id.
VkUScopeNode Tree(std::initializer_list<long> checked) {
    auto node = [&](long id) {
        VkUScopeNode n;
        n.id = id;
        for (long c : checked) n.checked = n.checked || c == id;
        return n;
    };
    VkUScopeNode root = node(0);
    for (long term : {10L, 20L}) {
        VkUScopeNode t = node(term), s = node(term + 1);
        // The tree is built from the bottom up because push_back stores a copy: a team added to s
        // after s went into t would not appear in the tree.
        s.children.push_back(node(term + 2));
        t.children.push_back(s);
        root.children.push_back(t);
    }
    return root;
}

TEST(HoldEditorRulesTest, ScopeOfTheTree) {
    struct Case {
        std::initializer_list<long> checked;
        VkUHoldScope expected;
    } cases[] = {
        {{}, {false, 0, 0, 0}},
        {{0}, {true, 0, 0, 0}},
        {{0, 10}, {true, 0, 0, 0}},   // "All" with a term: everything
        {{10}, {true, 10, 0, 0}},
        {{21}, {true, 20, 21, 0}},
        {{22}, {true, 20, 21, 22}},
        {{10, 22}, {true, 20, 21, 22}},  // the later item in tree order wins
        {{12, 20}, {true, 20, 0, 0}},
        {{10, 12}, {true, 10, 0, 0}},  // below a checked term nothing is looked at
        {{11, 12}, {true, 10, 11, 0}},
    };
    for (const Case& c : cases) {
        // For {12, 20} the walk first finds team 12 and then term 20, which replaces the whole
        // scope, so sport and team go back to 0 and do not keep the 11 and 12 found before.
        const VkUHoldScope scope = CVkUHoldEditor::FindScope(Tree(c.checked));
        EXPECT_EQ(scope, c.expected) << scope.termID << "/" << scope.sportID << "/" << scope.teamID;
    }
}

// ---- on the campus

class HoldPagesTest : public vktest::TableTest {
protected:
    void SetUp() override {
        // The base has to run first, since it provides the database the campus is built in. When
        // it is not ready there is nothing to fill and the set-up stops here.
        TableTest::SetUp();
        if (!Ready()) return;
        VkSampleOptions options;
        options.size = VkSampleSize::Tiny;
        VkSampleReport report;
        CString error;
        ASSERT_TRUE(VkBuildSampleCampus(Db(), Kind(), options, report, error)) << error;
        // A participant the sample holds, with the sport and team of the hold.
        CHolds holds(&Db());
        // Takes the hold with the lowest id among those that name a team, so each run starts from
        // the same one. The tests that follow a scope down to the team need such a hold.
        ASSERT_GT(holds.Select("", "|s|option_3|e| <> ''", "|s|id|e|"), 0);
        // Copied out of the table object, which is gone after SetUp.
        m_sample = *holds.GetAt(0);
        m_lParticipant = m_sample.GetParticipantID();
    }
    // The condition may use the |s| and |e| column markers, which are turned into the quoting of
    // the engine under test before the statement is run.
    long Count(const CString& where) {
        return vktest::QueryLong(Db(), ("SELECT COUNT(*) FROM " + Q("holds") + " WHERE " +
                                        CVkUFunctions::SQLColumnEscape(where, Kind()).str())
                                           .c_str());
    }
    CHold Stored(long id) {
        CHolds holds(&Db());
        EXPECT_EQ(holds.GetHoldByID(id, "", ""), 1);
        return holds.GetSize() ? *holds.GetAt(0) : CHold();
    }
    // Takes the hold by value, so the caller's object stays as it is and can be stamped anew and
    // added once more.
    long AddHold(CHold hold) {
        CHolds holds(&Db());
        const long id = holds.Add(&hold);
        EXPECT_GT(id, 0) << holds.GetLastError();
        return id;
    }
    // Leaves the scope unset and stamps the hold "Q"; a test that needs another product, scope or
    // kind of duration changes the result before adding it.
    CHold CountHold(int total, int left, bool active) {
        CHold hold;
        hold.SetParticipantID(m_lParticipant);
        hold.SetActive(active);
        hold.SetDuration(VK_HOLD_COUNT);
        hold.SetTotalCount(total);
        hold.SetCountLeft(left);
        hold.SetAddedBy("Q");
        return hold;
    }

    CHold m_sample;
    long m_lParticipant = -1;
};

TEST_P(HoldPagesTest, TheListShowsOnlyTheProductsHoldsWithTheirNames) {
    CHold other = CountHold(4, 4, true);
    other.SetAddedBy("T");
    other.SetOption1(m_sample.GetOption1());
    other.SetOption2("999999");  // a sport that does not exist reads "All"
    const long otherID = AddHold(other);

    CVkUHoldList list(&Db());
    const auto q = list.Load("Q", m_lParticipant);
    // The expected number comes from a count in SQL, so the list is not measured against itself
    // and the test does not depend on how many holds the sample gives the participant.
    ASSERT_EQ(long(q.size()), Count(CString::Sprintf("|s|participant_id|e| = %ld AND |s|added_by|e| = 'Q'",
                                                     m_lParticipant)));
    bool found = false;
    for (const VkUHoldListRow& row : q) {
        EXPECT_NE(row.id, otherID);
        EXPECT_EQ(row.productCode, "Q");
        // The names are checked only for the sample's own hold, whose term, sport and team are
        // known to exist. The flag found makes sure that this row really came up; otherwise the
        // checks below could be skipped unnoticed.
        if (row.id != m_sample.GetID()) continue;
        found = true;
        EXPECT_TRUE(row.active);
        EXPECT_NE(row.term, "All");
        EXPECT_NE(row.sport, "All");
        EXPECT_NE(row.team, "All");
        EXPECT_EQ(row.length, CVkUHoldList::DurationText(m_sample));
    }
    EXPECT_TRUE(found);

    const auto t = list.Load("T", m_lParticipant);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].id, otherID);
    EXPECT_NE(t[0].term, "All");
    EXPECT_EQ(t[0].sport, "All");
    EXPECT_EQ(t[0].team, "All");
    EXPECT_EQ(t[0].length, "4 Game(s) of 4 Remaining");

    // Another product's codes get no names.
    other.SetAddedBy("L");
    AddHold(other);
    const auto l = list.Load("L", m_lParticipant);
    ASSERT_EQ(l.size(), 1u);
    // Empty and not "All", although the hold carries the same term id as before: "L" is a code for
    // which HasScopeColumns is false.
    EXPECT_EQ(l[0].term, "");
}

TEST_P(HoldPagesTest, ToggleAndRemove) {
    CVkUHoldList list(&Db());
    // Toggle works on the stored flag, so two calls bring it back to where it was. The row is read
    // again after each call, because m_sample is a copy and does not change.
    ASSERT_TRUE(list.Toggle(m_sample.GetID())) << list.GetLastError();
    EXPECT_FALSE(Stored(m_sample.GetID()).GetActive());
    ASSERT_TRUE(list.Toggle(m_sample.GetID()));
    EXPECT_TRUE(Stored(m_sample.GetID()).GetActive());
    EXPECT_FALSE(list.Toggle(987654));
    EXPECT_FALSE(list.GetLastError().IsEmpty());

    // The database refuses: the hold stays, the reason is told.
    RefuseInDatabase("holds", "DELETE");
    EXPECT_FALSE(list.Remove(m_sample.GetID()));
    EXPECT_NE(list.GetLastError().Find("refused by test"), -1) << list.GetLastError();
    // Counted in the table itself, since a false result alone would not show that the row is still
    // there.
    EXPECT_EQ(Count(CString::Sprintf("|s|id|e| = %ld", m_sample.GetID())), 1);
    DropRefusals();
    EXPECT_TRUE(list.Remove(m_sample.GetID())) << list.GetLastError();
    EXPECT_EQ(Count(CString::Sprintf("|s|id|e| = %ld", m_sample.GetID())), 0);
}

TEST_P(HoldPagesTest, TheDialogReadsTheMaskTheHoldAndTheParticipantsTeams) {
    CVkUHoldEditor editor("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, m_sample.GetID(), &Db());
    EXPECT_TRUE(editor.Load()) << editor.GetLoadError();
    // These are the values used before the three option rows further down are inserted.
    EXPECT_EQ(editor.GetMask(), "###-##-####");
    EXPECT_EQ(editor.GetDisplayStyle(), 1);
    EXPECT_FALSE(editor.IsSaveMask());
    EXPECT_EQ(editor.GetCountCaption(), "Number of Games:");
    EXPECT_EQ(editor.GetInitialValues().duration, VK_HOLD_COUNT);
    EXPECT_EQ(editor.GetInitialValues().count, m_sample.GetTotalCount());
    EXPECT_EQ(editor.GetInitialValues().description, m_sample.GetDescription());

    // The term, its sport and the team of the hold are in the tree; the
    // team is checked and nothing else.
    const VkUScopeNode& tree = editor.GetScopeTree();
    EXPECT_EQ(tree.label, "All");
    EXPECT_FALSE(tree.checked);
    // Counts the checked teams and sports over the whole tree, so a second checked item under
    // another term would be noticed as well.
    int checked = 0;
    bool teamFound = false;
    for (const auto& term : tree.children)
        for (const auto& sport : term.children) {
            for (const auto& team : sport.children) {
                EXPECT_FALSE(team.label.IsEmpty());
                if (team.checked) ++checked;
                // The tree holds ids as numbers and the hold keeps them as text, so the number is
                // printed for the comparison.
                if (CString::Sprintf("%ld", team.id) == m_sample.GetOption3()) {
                    teamFound = true;
                    EXPECT_TRUE(team.checked);
                    EXPECT_EQ(CString::Sprintf("%ld", sport.id), m_sample.GetOption2());
                    EXPECT_EQ(CString::Sprintf("%ld", term.id), m_sample.GetOption1());
                }
            }
            if (sport.checked) ++checked;
        }
    EXPECT_TRUE(teamFound);
    EXPECT_EQ(checked, 1);
    // The way back: reading the scope from the tree just loaded must give the stored team, so
    // saving without touching the tree keeps the hold's scope.
    EXPECT_EQ(CVkUHoldEditor::FindScope(tree).teamID, atol(m_sample.GetOption3().GetString()));

    // The installation's own mask and style.
    Exec("INSERT INTO " + Q("options") + " (" + Q("option") + ", flag) VALUES ('Mask', '@@@-####')");
    Exec("INSERT INTO " + Q("options") + " (" + Q("option") + ", flag) VALUES ('Display_Style', '0')");
    Exec("INSERT INTO " + Q("options") + " (" + Q("option") + ", flag) VALUES ('Save_Mask', '1')");
    // Needs a new editor, because the options are read by Load. The code "L" also changes the
    // caption from games to classes and leaves the tree without terms.
    CVkUHoldEditor other("L", m_lParticipant, "ABC-1234", "Pat Doe", VK_MODE_NEW, -1, &Db());
    other.Load();
    EXPECT_EQ(other.GetMask(), "@@@-####");
    EXPECT_EQ(other.GetDisplayStyle(), 0);
    EXPECT_TRUE(other.IsSaveMask());
    EXPECT_EQ(other.GetCountCaption(), "Number of Classes:");
    EXPECT_TRUE(other.GetScopeTree().children.empty());
    EXPECT_EQ(other.GetInitialValues().duration, VK_HOLD_DATE_RANGE);
}

TEST_P(HoldPagesTest, AddingAHold) {
    CVkUHoldEditor editor("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_NEW, -1, &Db());
    editor.Load();
    VkUHoldValues values;
    // The comma and the apostrophe must come back exactly as typed, which the check of the stored
    // description shows.
    values.description = "Fighting, O'Neil's report";
    values.duration = VK_HOLD_COUNT;
    values.count = 3;
    const long before = Count("1 = 1");

    // Nothing checked: the reason says so, nothing is added.
    EXPECT_FALSE(editor.Save(values, VkUHoldScope{}));
    EXPECT_EQ(editor.GetLastError(), "Select a scope.\r\n");
    EXPECT_FALSE(editor.IsLastErrorFromDatabase());  // the user's to mend
    EXPECT_EQ(Count("1 = 1"), before);
    // A count hold needs a count (both reasons at once).
    values.count = 0;
    EXPECT_FALSE(editor.Save(values, VkUHoldScope{}));
    EXPECT_EQ(editor.GetLastError(), "Select a scope.\r\nCount must be greater than zero (0).\r\n");

    values.count = 3;
    // The hold keeps its scope ids as text, while VkUHoldScope takes numbers.
    const long term = atol(m_sample.GetOption1().GetString()), sport = atol(m_sample.GetOption2().GetString());
    // The editor that refused twice is used again, so a failed save must leave it fit for another
    // try. Team 0 means the whole sport and is stored as an empty option_3.
    ASSERT_TRUE(editor.Save(values, VkUHoldScope{true, term, sport, 0})) << editor.GetLastError();
    ASSERT_GT(editor.GetHoldID(), 0);
    const CHold added = Stored(editor.GetHoldID());
    EXPECT_TRUE(added.GetActive());
    EXPECT_EQ(added.GetParticipantID(), m_lParticipant);
    EXPECT_EQ(added.GetOption1(), m_sample.GetOption1());
    EXPECT_EQ(added.GetOption2(), m_sample.GetOption2());
    EXPECT_EQ(added.GetOption3(), "");
    EXPECT_EQ(added.GetTotalCount(), 3);
    EXPECT_EQ(added.GetCountLeft(), 3);
    EXPECT_EQ(added.GetDescription(), "Fighting, O'Neil's report");
    EXPECT_EQ(added.GetAddedBy(), "Q");

    // Everything.
    CVkUHoldEditor all("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_NEW, -1, &Db());
    all.Load();
    // The count in values is still 3. It belongs to count holds only, so an indefinite hold must
    // store 0 and ignore it.
    values.duration = VK_HOLD_INDEFINITE;
    ASSERT_TRUE(all.Save(values, VkUHoldScope{true, 0, 0, 0}));
    const CHold everything = Stored(all.GetHoldID());
    EXPECT_TRUE(everything.IsScopeAll());
    EXPECT_EQ(everything.GetTotalCount(), 0);
}

TEST_P(HoldPagesTest, EditingAHold) {
    // An inactive count hold of 3 games with 1 left.
    const long id = AddHold(CountHold(3, 1, false));
    // One full round of the dialog: load the stored hold, change nothing but the count, save, and
    // read the row again. Each call starts from what the one before it stored.
    auto edit = [&](long count) {
        CVkUHoldEditor editor("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, id, &Db());
        editor.Load();
        VkUHoldValues values = editor.GetInitialValues();
        EXPECT_EQ(values.count, Stored(id).GetTotalCount());
        values.count = count;
        EXPECT_TRUE(editor.Save(values, VkUHoldScope{true, 0, 0, 0})) << editor.GetLastError();
        return Stored(id);
    };
    CHold h = edit(5);
    EXPECT_EQ(h.GetTotalCount(), 5);
    // The stored hold had 1 left of 3; two more games make it 1 + (5 - 3) = 3.
    EXPECT_EQ(h.GetCountLeft(), 3);
    EXPECT_FALSE(h.GetActive());  // the stored flag is kept
    h = edit(1);
    // The row now says 3 left of 5, so a total of 1 gives 3 + (1 - 5) = -1, which is cut off at 0.
    EXPECT_EQ(h.GetCountLeft(), 0);

    // A date range edited without touching the dates keeps them.
    CHold range = CountHold(0, 0, true);
    range.SetDuration(VK_HOLD_DATE_RANGE);
    // A leap day with a time of day: both must pass through the dialog's values and back without
    // being cut to a plain date or moved.
    range.SetStartDate(Day(2028, 2, 29, 9, 30));
    range.SetEndDate(Day(2028, 3, 31, 18, 0));
    const long rangeID = AddHold(range);
    CVkUHoldEditor editor("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, rangeID, &Db());
    editor.Load();
    ASSERT_TRUE(editor.Save(editor.GetInitialValues(), VkUHoldScope{true, 0, 0, 0})) << editor.GetLastError();
    EXPECT_EQ(Stamp(Stored(rangeID).GetStartDate()), "2028-02-29 09:30:00");
    EXPECT_EQ(Stamp(Stored(rangeID).GetEndDate()), "2028-03-31 18:00:00");

    // The database refuses the change: the hold stays as it was.
    CVkUHoldEditor refused("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, id, &Db());
    refused.Load();
    VkUHoldValues values = refused.GetInitialValues();
    values.count = 9;
    RefuseInDatabase("holds", "UPDATE");
    EXPECT_FALSE(refused.Save(values, VkUHoldScope{true, 0, 0, 0}));
    EXPECT_NE(refused.GetLastError().Find("refused by test"), -1) << refused.GetLastError();
    EXPECT_TRUE(refused.IsLastErrorFromDatabase());
    // The total of 1 is what the last edit above stored; the 9 must not have reached the row.
    EXPECT_EQ(Stored(id).GetTotalCount(), 1);
    DropRefusals();

    // A hold removed meanwhile is not reported as saved.
    CVkUHoldEditor gone("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, 987654, &Db());
    gone.Load();
    // Save has to notice that no row with this id is left. An update that matches no row is not an
    // error for SQL, so success of the statement alone would not be enough.
    EXPECT_FALSE(gone.Save(gone.GetInitialValues(), VkUHoldScope{true, 0, 0, 0}));
    EXPECT_EQ(gone.GetLastError(), "The hold no longer exists.\r\n");
}

TEST_P(HoldPagesTest, AReadThatFailsIsReportedAndAnUnreadHoldIsNeverSaved) {
    // Each table the dialog reads, gone: the load says so with the
    // database's text; only without the hold itself is the save refused.
    const struct {
        const char* table;
        bool holdRead;
    } cases[] = {{"options", true}, {"qb_rosters", true}, {"holds", false}};
    // The table is renamed away and back within each pass. The checks between are EXPECT, not
    // ASSERT, because an early return would leave the table under its other name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string away = std::string(c.table) + "_away";
        Exec("ALTER TABLE " + Q(c.table) + " RENAME TO " + Q(away));
        CVkUHoldEditor editor("Q", m_lParticipant, "123456789", "Pat Doe", VK_MODE_EDIT, m_sample.GetID(), &Db());
        EXPECT_FALSE(editor.Load());
        EXPECT_NE(editor.GetLoadError().Find(c.table), -1) << editor.GetLoadError();
        // Without the hold the values keep their defaults, so the description differs from the
        // sample's. Saving those would overwrite the stored hold with blanks, which is why Save
        // must refuse then.
        EXPECT_EQ(editor.GetInitialValues().description == m_sample.GetDescription(), c.holdRead);
        const bool saved = editor.Save(editor.GetInitialValues(), VkUHoldScope{true, 0, 0, 0});
        // A failed read of the options or rosters costs only the mask or the names in the tree;
        // the hold itself is complete and may be saved.
        EXPECT_EQ(saved, c.holdRead) << editor.GetLastError();
        if (!saved) {
            EXPECT_TRUE(editor.IsLastErrorFromDatabase());
            EXPECT_NE(editor.GetLastError().Find("could not be read"), -1) << editor.GetLastError();
        }
        Exec("ALTER TABLE " + Q(away) + " RENAME TO " + Q(c.table));
    }
}

// Runs each HoldPagesTest body on the engines; the plain TEST cases at the top need no database
// and are not part of it.
VK_INSTANTIATE_DB_TEST(HoldPagesTest);

}  // namespace
