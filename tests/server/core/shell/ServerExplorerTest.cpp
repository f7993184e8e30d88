// The administration program's explorer: the nodes a user's rights build,
// the lists on the sample campus, and what activation, Edit, Delete and
// "Run Template" do, with their rights.
#include <gtest/gtest.h>

#include "part/data/DataTemplates.h"
#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBExcelControls.h"
#include "server/core/shell/ServerExplorerCommands.h"
#include "server/core/shell/ServerExplorerModel.h"
#include "server/core/shell/ServerState.h"
#include "platform/Shell.h"
#include "data/Terms.h"
#include "tests/common/TinyCampusFixture.h"
#include "tests/common/QuestionActs.h"

namespace {

namespace N = ServerNode;
using K = ExplorerEntryKind;
using A = CServerAction;
using C = CServerExplorerCommands;

// Starts from a default user, which the tests here use as one with no rights, and calls each
// listed setter with true through its member pointer. A right whose setter is not in the list
// keeps its default, so a new right must be added here, or the tests that mean "every right" run
// without it.
CQBDesktopUserOption AllRights() {
    CQBDesktopUserOption r;
    for (auto set : {&CQBDesktopUserOption::SetWebSettings, &CQBDesktopUserOption::SetSecurity,
                     &CQBDesktopUserOption::SetColorScheme, &CQBDesktopUserOption::SetFramesSetup,
                     &CQBDesktopUserOption::SetDatabase, &CQBDesktopUserOption::SetMaintenance,
                     &CQBDesktopUserOption::SetOptions, &CQBDesktopUserOption::SetAddTerm,
                     &CQBDesktopUserOption::SetEditTerm, &CQBDesktopUserOption::SetDeleteTerm,
                     &CQBDesktopUserOption::SetAddSport, &CQBDesktopUserOption::SetEditSport,
                     &CQBDesktopUserOption::SetDeleteSport, &CQBDesktopUserOption::SetAddFacility,
                     &CQBDesktopUserOption::SetEditFacility, &CQBDesktopUserOption::SetDeleteFacility,
                     &CQBDesktopUserOption::SetAddArea, &CQBDesktopUserOption::SetEditArea,
                     &CQBDesktopUserOption::SetDeleteArea, &CQBDesktopUserOption::SetAddUser,
                     &CQBDesktopUserOption::SetEditUser, &CQBDesktopUserOption::SetDeleteUser,
                     &CQBDesktopUserOption::SetAdmin})
        (r.*set)(true);
    return r;
}

// Keeps the order in which the model returns the nodes, so the tests can compare the whole tree as
// one flat list and index into it.
std::vector<CString> NodeTexts(const CQBDesktopUserOption& r) {
    std::vector<CString> texts;
    for (const auto& n : CServerExplorerModel::Nodes(r)) texts.push_back(n.text);
    return texts;
}

// A plain row without a mark of who added it. The extra columns default to none; the template
// tests pass them because the first one, "Member Import" or "Member Export", decides whether the
// template can be run.
CListEntry Row(const char* text, long id, std::vector<CString> columns = {}) {
    return {K::Row, text, std::move(columns), id, ""};
}

// A row of a facility or playing area, another product's or ours.
CListEntry Theirs(const char* text, long id) { return {K::Row, text, {}, id, "T"}; }
// The explorer deletes a facility or playing area row marked "Q" and refuses one marked "T" before
// it asks anything, so the tests of those two lists use these helpers instead of Row.
CListEntry Ours(const char* text, long id) { return {K::Row, text, {}, id, "Q"}; }

// Builds a selection as if the user had clicked a row. nodeID is the record behind the open node,
// a term or a facility, and stays -1 for a node without one; the row's own id is in the entry.
// Row("Soccer", 7) under node "2026" with nodeID 4 is sport 7 of term 4. folder is true for a row
// that is itself a node of the tree, such as a term in the terms list.
CServerSelection Sel(const char* node, const char* parent, const CListEntry& entry, long nodeID = -1,
                     bool folder = false) {
    CServerSelection s;
    s.node = node;
    s.parentNode = parent;
    s.nodeID = nodeID;
    s.entry = entry;
    s.folderRow = folder;
    return s;
}

// ---- without a database

TEST(ServerExplorerModelTest, RightsDecideTheNodesAndTheOutlookGroups) {
    // A user without any right still gets the user list and the three printing nodes, so these
    // seven nodes are the base to which each right adds.
    CQBDesktopUserOption none;
    EXPECT_EQ(NodeTexts(none), (std::vector<CString>{N::Root, N::Users, N::UserList, N::Printing, N::Controls,
                                                     N::CaptainList, N::GameSummary}));
    // Only the headings below the root become groups, here Users and Printing, and the nodes under
    // a heading become its items. The root itself gives no group.
    auto groups = CServerExplorerModel::OutlookGroups(none);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].caption, N::Users);
    EXPECT_EQ(groups[0].items, std::vector<CString>{N::UserList});
    EXPECT_EQ(groups[1].items, (std::vector<CString>{N::Controls, N::CaptainList, N::GameSummary}));

    // The web settings right alone: its node and group, both empty.
    CQBDesktopUserOption web;
    web.SetWebSettings(true);
    // Root, Users and the user list take places 0 to 2, so the new heading lands at 3 and moves
    // Printing from 3 to 4. The group list shows the same order: Web Settings stands at 1, between
    // Users and Printing.
    EXPECT_EQ(NodeTexts(web)[3], N::WebSettings);
    EXPECT_EQ(NodeTexts(web)[4], N::Printing);
    groups = CServerExplorerModel::OutlookGroups(web);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].caption, N::WebSettings);
    EXPECT_TRUE(groups[1].items.empty());

    const CQBDesktopUserOption all = AllRights();
    EXPECT_EQ(NodeTexts(all),
              (std::vector<CString>{N::Root, N::Users, N::UserList, N::WebSettings, N::Security, N::ColorScheme,
                                    N::FrameSetup, N::Databases, N::Templates, N::Printing, N::Controls,
                                    N::CaptainList, N::GameSummary, N::Maintenance, N::Terms, N::Facilities,
                                    N::Options, N::Categories}));
    // The two groups each user has, plus one each for the web settings, the databases and the
    // maintenance heading.
    EXPECT_EQ(CServerExplorerModel::OutlookGroups(all).size(), 5u);
    for (const auto& n : CServerExplorerModel::Nodes(all)) {
        // Panes carry no list; the two web panes have their page.
        const bool pane = n.text == N::Security || n.text == N::ColorScheme || n.text == N::FrameSetup ||
                          n.text == N::Options || n.text == N::Categories || n.text == N::CaptainList ||
                          n.text == N::GameSummary;
        // The pane flag and an empty list layout must go together. A node added to the model as a
        // pane has to be added to the condition above as well, or both checks fail for it.
        EXPECT_EQ(n.pane, pane) << n.text.str();
        EXPECT_EQ(n.layout.IsEmpty(), pane) << n.text.str();
    }
    // Places 5 and 6 are the color scheme and the frame setup in the full order checked above.
    // Only a user with all the rights has them at these places, and a node put in before them
    // moves both indexes.
    EXPECT_EQ(CServerExplorerModel::Nodes(all)[5].previewFile, "preview.html");
    EXPECT_EQ(CServerExplorerModel::Nodes(all)[6].previewFile, "leagues.html");

    // Maintenance without the options right: no options pane.
    CQBDesktopUserOption maintenance;
    maintenance.SetMaintenance(true);
    // Kept in a variable because both iterators below must come from the same vector; two calls of
    // NodeTexts would give iterators of two different ones.
    const auto texts = NodeTexts(maintenance);
    // The maintenance nodes come last, so the final four are enough to check. With the options
    // right, Options would stand between Facilities and Categories; without it, Categories follows
    // Facilities directly.
    EXPECT_EQ(std::vector<CString>(texts.end() - 4, texts.end()),
              (std::vector<CString>{N::Maintenance, N::Terms, N::Facilities, N::Categories}));
}

// Runs each selection twice, with every right and with none. The two buttons are expected both on
// or both off: on for a row that stands for a record, off for an add row or a failure row. The
// spreadsheet controls are the one list here whose rows keep their buttons without any right.
TEST(ServerExplorerCommandsTest, ButtonsFollowTheRowAndTheRights) {
    const CQBDesktopUserOption all = AllRights();
    const CQBDesktopUserOption none;
    struct Case {
        CServerSelection sel;
        CServerButtons withAll, withNone;
    } cases[] = {
        {Sel(N::Terms, N::Maintenance, CListEntry::Of(K::AddTerm)), {}, {}},
        {Sel(N::Terms, N::Maintenance, Row("2026", 4), -1, true), {true, true}, {}},
        {Sel("2026", N::Terms, CListEntry::Of(K::AddSport), 4), {}, {}},
        {Sel("2026", N::Terms, Row("Soccer", 7), 4), {true, true}, {}},
        {Sel(N::Facilities, N::Maintenance, Row("Park", 2), -1, true), {true, true}, {}},
        {Sel("Park", N::Facilities, Row("Field 1", 3), 2), {true, true}, {}},
        {Sel(N::UserList, N::Users, Row("admin", 1)), {true, true}, {}},
        {Sel(N::UserList, N::Users, CListEntry::Of(K::AddUser)), {}, {}},
        {Sel(N::Templates, N::Databases, Row("Members", 5)), {true, true}, {}},
        {Sel(N::Controls, N::Printing, Row("Sheet", 6)), {true, true}, {true, true}},
        {Sel(N::Controls, N::Printing, CListEntry::Of(K::Failure)), {}, {}},
        // A folder row of another node (the root's list) enables nothing.
        {Sel(N::Root, "", Row(N::Users, -1), -1, true), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(C::EnabledButtons(c.sel, all), c.withAll) << c.sel.node.str() << " " << c.sel.entry.text.str();
        EXPECT_EQ(C::EnabledButtons(c.sel, none), c.withNone) << c.sel.node.str() << " " << c.sel.entry.text.str();
    }
}

// Activation and Edit are separate questions. On an add row activation opens the dialog for a new
// record while Edit does nothing. On a folder row activation gives only DisableDelete, and Edit
// opens the rename or the dialog. On other record rows both give the same action.
TEST(ServerExplorerCommandsTest, ActivationAndEditOpenTheRightDialogWithItsIds) {
    const CQBDesktopUserOption all = AllRights();
    const CQBDesktopUserOption none;
    // An expected action holds its kind, then 0 for a new record or 1 for an existing one, then
    // the id of the parent record, then the id of the row, with -1 where there is none.
    // {SportDialog, 1, 4, 7} edits sport 7 of term 4, and {SportDialog, 0, 4, -1} adds a sport to
    // term 4.
    struct Case {
        CServerSelection sel;
        CServerAction opened, edited;  // with every right
        bool needsRight;               // none open with no right
    } cases[] = {
        {Sel(N::Terms, N::Maintenance, CListEntry::Of(K::AddTerm)), {A::AddTerm, 0, -1, -1}, {}, true},
        {Sel(N::Terms, N::Maintenance, Row("2026", 4), -1, true), {A::DisableDelete, 0, -1, -1},
         {A::RenameTerm, 1, -1, 4}, true},
        {Sel("2026", N::Terms, CListEntry::Of(K::AddSport), 4), {A::SportDialog, 0, 4, -1}, {}, true},
        {Sel("2026", N::Terms, Row("Soccer", 7), 4), {A::SportDialog, 1, 4, 7}, {A::SportDialog, 1, 4, 7}, true},
        {Sel(N::Facilities, N::Maintenance, CListEntry::Of(K::AddFacility)), {A::FacilityDialog, 0, -1, -1}, {}, true},
        {Sel(N::Facilities, N::Maintenance, Row("Park", 2), -1, true), {A::DisableDelete, 0, -1, -1},
         {A::FacilityDialog, 1, -1, 2}, true},
        {Sel("Park", N::Facilities, CListEntry::Of(K::AddPlayingArea), 2), {A::PlayingAreaDialog, 0, 2, -1}, {}, true},
        {Sel("Park", N::Facilities, Row("Field 1", 3), 2), {A::PlayingAreaDialog, 1, 2, 3},
         {A::PlayingAreaDialog, 1, 2, 3}, true},
        {Sel(N::UserList, N::Users, CListEntry::Of(K::AddUser)), {A::UserDialog, 0, -1, -1}, {}, true},
        {Sel(N::UserList, N::Users, Row("admin", 1)), {A::UserDialog, 1, -1, 1}, {A::UserDialog, 1, -1, 1}, true},
        {Sel(N::Templates, N::Databases, CListEntry::Of(K::AddTemplate)), {A::TemplateDialog, 0, -1, -1}, {}, true},
        {Sel(N::Templates, N::Databases, Row("Members", 5)), {A::TemplateDialog, 1, -1, 5},
         {A::TemplateDialog, 1, -1, 5}, true},
        {Sel(N::Controls, N::Printing, CListEntry::Of(K::AddControl)), {A::ControlDialog, 0, -1, -1}, {}, false},
        {Sel(N::Controls, N::Printing, Row("Sheet", 6)), {A::ControlDialog, 1, -1, 6}, {A::ControlDialog, 1, -1, 6},
         false},
        {Sel(N::Controls, N::Printing, CListEntry::Of(K::Failure)), {}, {}, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.sel.node.str() + " " + c.sel.entry.text.str();
        EXPECT_EQ(C::OnActivated(c.sel, all), c.opened) << what;
        EXPECT_EQ(C::OnEdit(c.sel, all), c.edited) << what;
        if (c.needsRight) {
            const A::Kind opened = C::OnActivated(c.sel, none).kind;
            // DisableDelete is accepted beside None because it opens no dialog: it is what a
            // folder row gives on activation even with every right. Edit has no such case and must
            // give None.
            EXPECT_TRUE(opened == A::None || opened == A::DisableDelete) << what;
            EXPECT_EQ(C::OnEdit(c.sel, none).kind, A::None) << what;
        } else {
            // The controls need no right, so a user without any must get the very same actions and
            // ids. The failure row is in this group too, as it gives no action for either user.
            EXPECT_EQ(C::OnActivated(c.sel, none), c.opened) << what;
            EXPECT_EQ(C::OnEdit(c.sel, none), c.edited) << what;
        }
    }
}

// Each argument is an entry of its own, so the quotes in the template name and the blank in the
// file path must arrive unchanged, with no quoting or escaping added. The count is asserted first
// because the lines after it index the array.
TEST(ServerExplorerCommandsTest, TheImportGetsTheTemplateAndThePathAsSeparateArguments) {
    ResetServerState();
    g_strProgramFolder = "/opt/qb";
    EXPECT_EQ(C::ImportProgram(), "/opt/qb/VkImpExp");
    const CStringArray args = C::ImportArguments("Fall \"A\" list", "/home/me/new members.txt");
    ASSERT_EQ(args.GetSize(), 4);
    EXPECT_EQ(args[0], "-i");
    EXPECT_EQ(args[1], "Fall \"A\" list");
    EXPECT_EQ(args[2], "-f");
    EXPECT_EQ(args[3], "/home/me/new members.txt");
    EXPECT_TRUE(C::CanRunTemplate(Row("T", 1, {"Member Import", ""})));
    EXPECT_FALSE(C::CanRunTemplate(Row("T", 1, {"Member Export", ""})));
    EXPECT_EQ(C::ImportQuestion("/a b.txt", "T"), "Importing members from '/a b.txt' using the import template 'T'");

    // The menu needs the database right; the start checks it again.
    CServerSelection sel = Sel(N::Templates, N::Databases, Row("T", 1, {"Member Import", ""}));
    EXPECT_FALSE(C::HasTemplateMenu(sel, CQBDesktopUserOption()));
    EXPECT_TRUE(C::HasTemplateMenu(sel, AllRights()));
    // The right is checked before the template's type matters: a proper import template is refused
    // for a user without the database right. With every right the type decides, and an export
    // template gets a text of its own.
    EXPECT_EQ(C::ImportRefusal(sel.entry, CQBDesktopUserOption()), "You do not have the right to do this.");
    EXPECT_EQ(C::ImportRefusal(sel.entry, AllRights()), "");
    EXPECT_EQ(C::ImportRefusal(Row("T", 1, {"Member Export", ""}), AllRights()), "Only an import template can be run.");
    ResetServerState();
}

// An exit code of 0 without a crash gives no text, whatever the program printed. Otherwise a first
// line tells how the import ended and the output follows it. In the second case the leading blank
// line, the progress line of dots and the final line break are dropped. A crash takes precedence
// over the exit code, which is 0 in the last case.
TEST(ServerExplorerCommandsTest, AFailedImportIsToldWithItsExitAndItsOwnAccount) {
    CString many;
    // Forty numbered lines are more than the account keeps, and the numbers show below exactly
    // where it was cut.
    for (int i = 1; i <= 40; ++i) many += CString::Sprintf("Error saving RecordNumber %d\r\n", i);
    const struct {
        int exitCode;
        bool crashed;
        CString output;
        CString shown;
    } cases[] = {
        {0, false, "Import Completed:\r\n", ""},
        {1, false, "\r\nImporting from file a.txt...\r\n....\r\nSelect a Category.\r\nnothing was imported.\r\n",
         "The import ended with exit code 1.\r\nImporting from file a.txt...\r\nSelect a Category.\r\n"
         "nothing was imported."},
        {1, false, "", "The import ended with exit code 1."},
        {0, true, "Reading", "The import stopped before it ended: nothing was imported.\r\nReading"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C::ImportFailure(c.exitCode, c.crashed, c.output), c.shown) << c.output.str();
    // A long account is cut to its last lines.
    const CString cut = C::ImportFailure(1, false, many);
    // Of the 40 lines the last 30 are kept, so 10 is the last number dropped and 11 the first one
    // shown. The line of dots marks the cut and stands after the line with the exit code, which is
    // never cut away here.
    EXPECT_EQ(cut.Find("RecordNumber 10\r"), -1) << cut.str();
    EXPECT_NE(cut.Find("\r\n...\r\nError saving RecordNumber 11\r\n"), -1) << cut.str();
    EXPECT_NE(cut.Find("RecordNumber 40"), -1) << cut.str();
}

// Blanks around a name and the case of ASCII letters do not count. The last check writes an
// accented capital and its small letter as UTF-8 bytes: they differ in the second byte, 0x89
// against 0xC3's other partner 0xA9, and neither is an ASCII letter, so the names stay different.
TEST(ServerExplorerCommandsTest, UserNamesCompareAsTheDatabaseDoes) {
    EXPECT_TRUE(C::SameUserName("Admin", "admin"));
    EXPECT_TRUE(C::SameUserName(" admin ", "ADMIN"));
    EXPECT_FALSE(C::SameUserName("admin", "admin2"));
    // Only ASCII letters fold.
    EXPECT_FALSE(C::SameUserName("\xC3\x89mile", "\xC3\xA9mile"));
}

// ---- on the campus

class ServerExplorerCampusTest : public vktest::TinyCampusTest {
protected:
    // The globals are reset before the campus is set up and, in TearDown, after it is gone, so
    // that no test starts with the state an earlier one left.
    void SetUp() override {
        ResetServerState();
        TinyCampusTest::SetUp();
    }
    void TearDown() override {
        TinyCampusTest::TearDown();
        ResetServerState();
    }
    // Stores a member template and returns its id. bExport decides the type the list shows,
    // "Member Export" or "Member Import". A failed add is reported here but does not stop the
    // test, as the check is an EXPECT.
    long AddTemplate(const char* name, bool bExport) {
        CDataTemplate t;
        t.SetDataTemplateName(name);
        t.SetDataTemplateType("Member");
        t.SetExport(bExport);
        t.SetCreatedBy("Q");
        CDataTemplates templates;
        const long id = templates.Add(&t);
        EXPECT_GT(id, 0) << templates.GetLastError().str();
        return id;
    }
    static std::vector<CString> Texts(const CExplorerList& list) {
        std::vector<CString> texts;
        for (const auto& e : list.entries) texts.push_back(e.text);
        return texts;
    }
};

TEST_P(ServerExplorerCampusTest, EachListHoldsItsRowsInOrderWithTheAddRowFirst) {
    const CQBDesktopUserOption all = AllRights();
    const CTermNodes terms = CServerExplorerModel::Terms(all);
    ASSERT_FALSE(terms.list.Failed()) << terms.list.error;
    ASSERT_FALSE(terms.terms.empty());
    // The terms list has its add row at the end, while the lists of sports, users, controls and
    // templates begin with theirs. The order check after this runs over the term nodes, which hold
    // no add row, and not over the list's entries.
    EXPECT_EQ(terms.list.entries.back().kind, K::AddTerm);
    for (size_t i = 1; i < terms.terms.size(); ++i)
        EXPECT_LE(terms.terms[i - 1].term.text.CompareNoCase(terms.terms[i].term.text), 0);
    for (const CTermNode& t : terms.terms) {
        const auto& sports = t.sports.entries;
        ASSERT_FALSE(sports.empty());
        EXPECT_EQ(sports[0].kind, K::AddSport);
        // Starts at 2 because entry 0 is the add row and entry 1 the first sport; comparing from 1
        // would test the add row's text against a sport's name.
        for (size_t i = 2; i < sports.size(); ++i) EXPECT_LE(sports[i - 1].text.CompareNoCase(sports[i].text), 0);
        CQBSports check;
        // The list must hold every sport of the term and nothing more: without the add row its
        // length is the count the table itself returns. A term with no sports has the add row
        // alone, and 1 - 1 gives 0.
        EXPECT_EQ(long(sports.size()) - 1, check.GetQBSportsByTermID(t.term.id, "id", ""));
    }

    const CExplorerList users = CServerExplorerModel::Users(all);
    ASSERT_GE(users.entries.size(), 3u);
    EXPECT_EQ(users.entries[0].kind, K::AddUser);
    EXPECT_EQ(users.entries[0].text, " <Add User>");
    EXPECT_EQ(users.entries[1].text, "admin");
    EXPECT_EQ(users.entries[1].Column(1), "Administrator, Campus");
    EXPECT_EQ(users.entries[1].id, vktest::QueryLong(Db(), "SELECT id FROM " + Q("desktop_users") + " WHERE " + Q("user_name") +
                                                         " = 'admin'"));
    // Without rights the list is still filled, but there is no add row, so the first entry is
    // already a user.
    EXPECT_EQ(CServerExplorerModel::Users(CQBDesktopUserOption()).entries[0].kind, K::Row);

    const CExplorerList controls = CServerExplorerModel::Controls();
    ASSERT_GE(controls.entries.size(), 3u);
    EXPECT_EQ(controls.entries[0].text, " <Add Control>");
    for (size_t i = 1; i < controls.entries.size(); ++i) {
        const CString type = controls.entries[i].Column(1);
        EXPECT_TRUE(type == "Game Sheet" || type == "Score Card") << type.str();
        EXPECT_GT(controls.entries[i].id, 0);
        // The pair at 0 and 1 is left out, as entry 0 is the add row and takes no part in the
        // sorting.
        if (i > 1) {
            EXPECT_LE(controls.entries[i - 1].text.CompareNoCase(controls.entries[i].text), 0);
        }
    }

    // Added against the alphabet, so that the expected order can only come from the list's sorting
    // and not from the order of the ids.
    AddTemplate("Zeta", true);
    const long alpha = AddTemplate("Alpha", false);
    const CExplorerList templates = CServerExplorerModel::Templates();
    EXPECT_EQ(Texts(templates), (std::vector<CString>{" <Add Template>", "Alpha", "Zeta"}));
    EXPECT_EQ(templates.entries[1].id, alpha);
    EXPECT_EQ(templates.entries[1].Column(1), "Member Import");
    EXPECT_EQ(templates.entries[2].Column(1), "Member Export");
    // The time is that of the test run, so only the length of its text is checked. A template just
    // added already has a time, which is why the next step has to set the column to NULL to get
    // one without.
    EXPECT_EQ(templates.entries[1].Column(2).GetLength(), 19) << templates.entries[1].Column(2).str();
    // One that never ran shows no time.
    Exec("UPDATE " + Q("data_templates") + " SET " + Q("last_run") + " = NULL WHERE " + Q("data_template_name") +
         " = 'Zeta'");
    // The list is read again here. The variable templates is a copy from before the update and
    // still holds the old time, which does not matter to the type checks below.
    EXPECT_EQ(CServerExplorerModel::Templates().entries[2].Column(2), "");
    EXPECT_TRUE(C::CanRunTemplate(templates.entries[1]));
    EXPECT_FALSE(C::CanRunTemplate(templates.entries[2]));
}

TEST_P(ServerExplorerCampusTest, DeleteAsksRunsWithItsRightAndShowsFailures) {
    const CQBDesktopUserOption all = AllRights();
    // Any control will do, so the lowest id is taken. The count of the whole table is kept to show
    // that a No leaves it as it was and a Yes removes exactly one row.
    const long control = vktest::QueryLong(Db(), "SELECT MIN(id) FROM " + Q("qb_excel_controls"));
    const long controls = Count("qb_excel_controls");
    CQBExcelControls stored;
    ASSERT_EQ(stored.SelectByID(control, "id, control_name"), 1);
    // The control as its list names it: the delete checks the name.
    const CString name = stored.GetAt(0)->GetControlName();
    const CServerSelection sel = Sel(N::Controls, N::Printing, Row(name.GetString(), control));

    // No: nothing deleted.
    m_notices.QueueAnswer(IDNO);
    // The last argument is the id of the user at work, which matters for deleting users only; -1
    // matches no account. The answer for the question has to be queued before Delete is called,
    // since Delete asks it during the call.
    EXPECT_EQ(C::Delete(sel, all, -1), C::Outcome::Declined);
    EXPECT_EQ(m_notices.LastText(), "Are you sure you want to delete '" + name + "'");
    EXPECT_EQ(Count("qb_excel_controls"), controls);
    // Yes: the row goes, with no right needed for the controls.
    m_notices.QueueAnswer(IDYES);
    EXPECT_EQ(C::Delete(sel, CQBDesktopUserOption(), -1), C::Outcome::Deleted);
    EXPECT_EQ(Count("qb_excel_controls"), controls - 1);

    // A template needs the database right where the delete runs.
    const long tmpl = AddTemplate("Members", false);
    // Calls RunDelete directly, without the selection, the buttons or the question of Delete, to
    // show that the right is checked again at the point where the row would be removed.
    CServerDeletePlan plan{CServerDeletePlan::Template, "", "", tmpl, ""};
    CString error;
    EXPECT_FALSE(C::RunDelete(plan, CQBDesktopUserOption(), error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(Count("data_templates", CString::Sprintf("|s|id|e| = %ld", tmpl)), 1);
    EXPECT_TRUE(C::RunDelete(plan, all, error)) << error.str();
    EXPECT_EQ(Count("data_templates", CString::Sprintf("|s|id|e| = %ld", tmpl)), 0);

    // Yourself: refused before any question, by your id whatever your row
    // is named now (an administrator who renamed their own account).
    const long admin = vktest::QueryLong(Db(), "SELECT id FROM " + Q("desktop_users") + " WHERE " + Q("user_name") + " = 'admin'");
    const long scorekeeper =
        vktest::QueryLong(Db(), "SELECT id FROM " + Q("desktop_users") + " WHERE " + Q("user_name") + " = 'scorekeeper'");
    // Earlier notices are cleared so that the count of two below covers just the two refusals. No
    // answer is queued, because neither call may get as far as a question.
    m_notices.Clear();
    EXPECT_EQ(C::Delete(Sel(N::UserList, N::Users, Row("admin", admin)), all, admin), C::Outcome::Refused);
    EXPECT_EQ(C::Delete(Sel(N::UserList, N::Users, Row("renamed admin", admin)), all, admin), C::Outcome::Refused);
    ASSERT_EQ(m_notices.Count(), 2u);
    EXPECT_EQ(m_notices.LastText(), "Can not delete yourself.");
    EXPECT_EQ(Count("desktop_users", CString::Sprintf("|s|id|e| = %ld", admin)), 1);
    // The last administrator is kept: the failure text is shown.
    m_notices.QueueAnswer(IDYES);
    // The scorekeeper is given as the user at work, so the check against deleting yourself does
    // not apply and the delete gets past the question to the rule about the last administrator.
    // That is the difference between the outcomes: Refused comes before the question, Failed after
    // a Yes.
    EXPECT_EQ(C::Delete(Sel(N::UserList, N::Users, Row("admin", admin)), all, scorekeeper), C::Outcome::Failed);
    EXPECT_NE(m_notices.LastText().Find("At least one admin must exist"), -1) << m_notices.LastText().str();
    EXPECT_EQ(Count("desktop_users", CString::Sprintf("|s|id|e| = %ld", admin)), 1);
}

TEST_P(ServerExplorerCampusTest, AnotherProductsFacilityAndPlayingAreaAreNeverDeleted) {
    CFacility f;
    f.SetFacilityName("Their Park");
    f.SetFacilityAbbreviation("TP");
    f.SetAddedBy("T");
    CFacilities facilities;
    const long fid = facilities.Add(&f);
    ASSERT_GT(fid, 0) << facilities.GetLastError().str();
    CPlayingArea a;
    a.SetFacilityID(fid);
    a.SetPlayingAreaName("Court");
    a.SetAreaAbbreviation("C");
    a.SetAddedBy("T");
    CPlayingAreas areas;
    const long aid = areas.Add(&a);
    ASSERT_GT(aid, 0) << areas.GetLastError().str();

    // Their facility gets no add row.
    const CExplorerList list = CServerExplorerModel::PlayingAreas(fid, "T", AllRights());
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].id, aid);

    // Refused before any question.
    m_notices.Clear();
    EXPECT_EQ(C::Delete(Sel("Their Park", N::Facilities, Theirs("Court", aid), fid), AllRights(), -1),
              C::Outcome::Refused);
    EXPECT_EQ(m_notices.Count(), 1u);
    EXPECT_EQ(m_notices.LastText(), "Can not delete a playing area not added by Quorbell.");
    EXPECT_EQ(Count("playing_areas", CString::Sprintf("|s|id|e| = %ld", aid)), 1);
    // The table refuses it all the same when asked.
    CString error;
    // Skips the check Delete makes on the selected row and goes straight to the plan, which
    // carries only the kind and the id. The refusal must then come from the stored row, with the
    // same text.
    const CServerDeletePlan area{CServerDeletePlan::PlayingArea, "", "", aid, ""};
    EXPECT_FALSE(C::RunDelete(area, AllRights(), error));
    EXPECT_EQ(error, "Can not delete a playing area not added by Quorbell.");

    // Nor the facility, from its folder: it stays with its area.
    m_notices.Clear();
    EXPECT_EQ(C::Delete(Sel(N::Facilities, N::Maintenance, Theirs("Their Park", fid), -1, true), AllRights(), -1),
              C::Outcome::Refused);
    EXPECT_EQ(m_notices.Count(), 1u);
    EXPECT_EQ(m_notices.LastText(), "Can not delete a facility not added by Quorbell.");
    EXPECT_EQ(Count("facilities", CString::Sprintf("|s|id|e| = %ld", fid)), 1);
    EXPECT_EQ(Count("playing_areas", CString::Sprintf("|s|id|e| = %ld", aid)), 1);
    // One of ours goes with its areas.
    f.SetFacilityName("Our Park");
    f.SetFacilityAbbreviation("OP");
    f.SetAddedBy("Q");
    const long ours = facilities.Add(&f);
    ASSERT_GT(ours, 0) << facilities.GetLastError().str();
    // The same two objects are used again with new values, and Add stores them as further rows.
    // The area has to be moved to the new facility and marked "Q" first, or it would go in as
    // another area of the first facility.
    a.SetFacilityID(ours);
    a.SetAddedBy("Q");
    ASSERT_GT(areas.Add(&a), 0) << areas.GetLastError().str();
    m_notices.QueueAnswer(IDYES);
    EXPECT_EQ(C::Delete(Sel(N::Facilities, N::Maintenance, Ours("Our Park", ours), -1, true), AllRights(), -1),
              C::Outcome::Deleted);
    EXPECT_EQ(Count("facilities", CString::Sprintf("|s|id|e| = %ld", ours)), 0);
    // Counted by facility, as the id of the second area was not kept. Together with the count
    // above it shows that the facility and its area went in one delete.
    EXPECT_EQ(Count("playing_areas", CString::Sprintf("|s|facility_id|e| = %ld", ours)), 0);
}

TEST_P(ServerExplorerCampusTest, ATermGoesWithItsSportsOrNotAtAll) {
    const CQBDesktopUserOption all = AllRights();
    const CString term = CString::Sprintf("|s|term_id|e| = %ld", m_lTermID);
    const long sports = Count("qb_sports", term);
    ASSERT_GT(sports, 0);
    // Counts the divisions of all terms, not only of this one. The checks below therefore ask for
    // the same number after the failure and for a smaller one after the delete, not for 0.
    const long divisions = Count("qb_divisions");
    CTerms stored;
    ASSERT_EQ(stored.SelectByID(m_lTermID, "id, term_name"), 1);
    const CString name = stored.GetAt(0)->GetTermName();
    const CServerSelection sel = Sel(N::Terms, N::Maintenance, Row(name.GetString(), m_lTermID), -1, true);

    // The last step fails: every sport and everything below it stays.
    RefuseInDatabase("terms", "DELETE");
    // The database refuses only the delete of the term itself, so the sports and divisions still
    // being there afterwards shows that the work done before it was undone as well.
    m_notices.QueueAnswer(IDYES);
    EXPECT_EQ(C::Delete(sel, all, -1), C::Outcome::Failed);
    EXPECT_NE(m_notices.LastText().Find("refused by test"), -1) << m_notices.LastText().str();
    EXPECT_EQ(Count("qb_sports", term), sports);
    EXPECT_EQ(Count("qb_divisions"), divisions);
    EXPECT_EQ(Count("terms", CString::Sprintf("|s|id|e| = %ld", m_lTermID)), 1);

    // The same selection is used again. Its listed name still matches the stored one, since the
    // failed attempt changed nothing, and so one Yes is enough.
    DropRefusals();
    m_notices.QueueAnswer(IDYES);
    EXPECT_EQ(C::Delete(sel, all, -1), C::Outcome::Deleted) << m_notices.LastText().str();
    EXPECT_EQ(Count("qb_sports", term), 0);
    EXPECT_EQ(Count("terms", CString::Sprintf("|s|id|e| = %ld", m_lTermID)), 0);
    EXPECT_LT(Count("qb_divisions"), divisions);
}

// Delete reads its row's name again under lock once the question is
// answered: a row another session renamed while the question was shown is
// not deleted, the list is read again and the question asked with the
// stored name (its Yes deletes it); one that session deleted is told with
// the list's noun and the list is read again. The other session's write
// while the question is shown finds no row locked.
TEST_P(ServerExplorerCampusTest, DeleteAsksAgainWhenAnotherUserRenamedTheRow) {
    // Each row is found when its case runs: the first pass deletes one of
    // each, the second the next.
    auto first = [&](const char* table, const std::string& where) {
        return vktest::QueryLong(Db(), "SELECT MIN(id) FROM " + Q(table) + " WHERE " + where);
    };
    // Limited to rows marked "Q", because one added by another product is refused before any
    // question and the test would never reach the rename.
    auto ours = [&](const char* table) { return first(table, Q("added_by") + " = 'Q'"); };
    // Captured by reference and set at the start of each pass. The lambda that picks the desktop
    // user reads it when called: any user but admin when the row is to be deleted by this test,
    // any user when the other session removes it.
    bool renamed = true;
    auto facilityOf = [&](long area) {
        return vktest::QueryLong(Db(), "SELECT " + Q("facility_id") + " FROM " + Q("playing_areas") + " WHERE id = " +
                                           std::to_string(area));
    };
    const struct {
        const char* table;
        const char* column;
        const char* noun;
        // These are std::function because some lambdas capture the helpers above, and such lambdas
        // do not convert to plain function pointers.
        std::function<long()> id;  // a row of the table (made anew for each pass)
        std::function<CServerSelection(const char* name, long id)> sel;
        const char* question;
    } rows[] = {
        {"terms", "term_name", "term",
         [&] {
             // A new term is made for each pass. The name is free again the second time, as the
             // first pass renamed the term and then deleted it.
             CString error;
             return C::AddTerm("Fall 2031", AllRights(), error);
         },
         [](const char* name, long id) { return Sel(N::Terms, N::Maintenance, Row(name, id), -1, true); },
         "Are you sure you want to delete '%s'."},
        {"qb_sports", "sport_name", "sport", [&] { return first("qb_sports", "id > 0"); },
         [&](const char* name, long id) { return Sel("Term", N::Terms, Row(name, id), 1); },
         "Are you sure you want to delete '%s'"},
        {"playing_areas", "playing_area_name", "playing area", [&] { return ours("playing_areas"); },
         [&](const char* name, long id) { return Sel("Park", N::Facilities, Ours(name, id), facilityOf(id)); },
         "Are you sure you want to delete '%s'"},
        {"facilities", "facility_name", "facility", [&] { return ours("facilities"); },
         [](const char* name, long id) { return Sel(N::Facilities, N::Maintenance, Ours(name, id), -1, true); },
         "Are you sure you want to delete '%s'"},
        // The renamed one is deleted with its checks: not the last
        // administrator.
        {"desktop_users", "user_name", "desktop user",
         [&] { return first("desktop_users", renamed ? Q("user_name") + " <> 'admin'" : std::string("id > 0")); },
         [](const char* name, long id) { return Sel(N::UserList, N::Users, Row(name, id)); },
         "Are you sure you want to delete the user '%s'"},
        {"data_templates", "data_template_name", "template", [&] { return AddTemplate("Members", false); },
         [](const char* name, long id) { return Sel(N::Templates, N::Databases, Row(name, id)); },
         "Are you sure you want to delete '%s'"},
        {"qb_excel_controls", "control_name", "spreadsheet control", [&] { return first("qb_excel_controls", "id > 0"); },
         [](const char* name, long id) { return Sel(N::Controls, N::Printing, Row(name, id)); },
         "Are you sure you want to delete '%s'"},
    };
    for (const bool pass : {true, false}) {
        renamed = pass;
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.table) + (renamed ? " renamed" : " deleted"));
            // Looked up here and not when the table is built, since the first pass has already
            // deleted the rows it picked.
            const long id = r.id();
            ASSERT_GT(id, 0);
            const std::string where = " WHERE id = " + std::to_string(id);
            // The name the list showed.
            Exec("UPDATE " + Q(r.table) + " SET " + Q(r.column) + " = 'Listed Name'" + where);
            // This sink takes the notices for one row of the table only: it records their texts
            // and, at the first question, runs the other session's write. The write thus falls
            // between the reading of the list and the answer, the moment in which a stale name
            // matters.
            vktest::QuestionActs acts;
            CScopedNoticeSink sink(acts);
            acts.AtFirstQuestion([&] {
                Exec(renamed ? "UPDATE " + Q(r.table) + " SET " + Q(r.column) + " = 'Their Name'" + where
                             : "DELETE FROM " + Q(r.table) + where);
            });
            int reads = 0;
            const C::Outcome outcome = C::Delete(r.sel("Listed Name", id), AllRights(), -1, nullptr, [&] { ++reads; });
            // Both passes give two texts, and the first is always the question with the listed
            // name. For a facility the second is "Are you sure you want to delete 'Their Name'"
            // after the rename, or "The facility was deleted by another user." after the delete.
            const std::vector<CString> expected{
                CString::Sprintf(r.question, "Listed Name"),
                renamed ? CString::Sprintf(r.question, "Their Name")
                        : CString::Sprintf("The %s was deleted by another user.", r.noun)};
            EXPECT_EQ(acts.Texts(), expected);
            EXPECT_EQ(outcome, renamed ? C::Outcome::Deleted : C::Outcome::Gone);
            // The callback that reads the list again runs once in both passes, when the change is
            // noticed. The delete that follows the second question does not call it another time.
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(Count(r.table, CString::Sprintf("|s|id|e| = %ld", id)), 0);
        }
    }
}

TEST_P(ServerExplorerCampusTest, TermsAreAddedAndRenamedWithTheirRights) {
    CString error;
    EXPECT_EQ(C::AddTerm("Winter 2030", CQBDesktopUserOption(), error), -1);
    EXPECT_FALSE(error.IsEmpty());
    const long id = C::AddTerm("Winter 2030", AllRights(), error);
    ASSERT_GT(id, 0) << error.str();
    // Differs from the stored name only in case and still counts as taken, so the add returns -1
    // with a text, just as it does for a missing right.
    EXPECT_EQ(C::AddTerm("winter 2030", AllRights(), error), -1);
    EXPECT_FALSE(error.IsEmpty());
    // The second argument is the new name and the third the name the caller last saw, which
    // RenameTerm compares with the stored one before it writes.
    EXPECT_FALSE(C::RenameTerm(id, "Spring 2031", "Winter 2030", CQBDesktopUserOption(), error));
    EXPECT_TRUE(C::RenameTerm(id, "Spring 2031", "Winter 2030", AllRights(), error)) << error.str();
    EXPECT_EQ(Count("terms", "|s|term_name|e| = 'Spring 2031'"), 1);

    // Over another user's rename or delete: refused, and the list is to be
    // read again; a name already taken is refused without that.
    bool stale = true;
    // The term is now "Spring 2031", so the name given as last seen is out of date and the rename
    // is refused, although the new name is free.
    EXPECT_FALSE(C::RenameTerm(id, "Summer 2031", "Winter 2030", AllRights(), error, &stale));
    EXPECT_EQ(error, CTerms::kChangedByAnotherUserText);
    EXPECT_TRUE(stale);
    ASSERT_GT(C::AddTerm("Fall 2031", AllRights(), error), 0) << error.str();
    // The last seen name is right this time and only the new name is taken. The flag is still true
    // from the call before, so this also shows that RenameTerm clears it when the list need not be
    // read again.
    EXPECT_FALSE(C::RenameTerm(id, "Fall 2031", "Spring 2031", AllRights(), error, &stale));
    EXPECT_FALSE(stale);
    // Deleted by a direct statement, as another session would do it. A missing row gets a text of
    // its own, different from that for a renamed one, but asks for the list to be read again all
    // the same.
    Exec("DELETE FROM " + Q("terms") + " WHERE " + Q("id") + " = " + std::to_string(id));
    EXPECT_FALSE(C::RenameTerm(id, "Summer 2031", "Spring 2031", AllRights(), error, &stale));
    EXPECT_EQ(error, "The term was deleted by another user.");
    EXPECT_TRUE(stale);
}

// The TEST_P cases of this class run only through this instantiation. The plain TEST cases further
// up need no database and do not depend on it.
VK_INSTANTIATE_DB_TEST(ServerExplorerCampusTest);

}  // namespace
