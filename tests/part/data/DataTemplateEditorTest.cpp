// The template editor's logic: the grid rules, validation, the save of a
// template with its layout in one transaction (refused over another user's
// change since the editor read it), and imports run with what it saved.
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "part/data/DataTemplateEditor.h"
#include "tests/impexp/ImportFixture.h"

namespace {

using Editor = CDataTemplateEditor;

// The VK_FIELD_ constants serve as row indexes here. The reference goes straight to the editor's
// row, so a write through it runs none of the grid rules; a test that wants them calls
// OnFormatChanged or OnAllChanged itself afterwards.
Editor::CFieldRow& Row(Editor& editor, int field) { return editor.Rows()[static_cast<size_t>(field)]; }

// Writes the four text cells and leaves bAll and the locks as they are. A format or default left
// out of the call is blanked, so a second call on the same row does not keep the earlier ones.
void SetField(Editor& editor, int field, const char* start, const char* length, const char* format = "",
              const char* def = "") {
    Editor::CFieldRow& row = Row(editor, field);
    row.strStart = start;
    row.strLength = length;
    row.strFormat = format;
    row.strDefault = def;
}

// The locks of Start, Length, Format, Default and All of a row: "11100".
std::string Locks(Editor& editor, int field) {
    std::string text;
    // Starts at ColStart, so the lock of the field name column is not part of the text; the grid
    // test checks that one by itself.
    for (int c = Editor::ColStart; c < Editor::ColCount; ++c) text += Row(editor, field).locked[static_cast<size_t>(c)] ? '1' : '0';
    return text;
}

// Joins the four cells and the All box into one text, so a single comparison covers the row: Start
// 7, Length 1, no format, default Y and All ticked give "7|1||Y|X". The stored form of a field has
// four parts and no place for All, so the two texts differ in length.
std::string Cells(Editor& editor, int field) {
    const Editor::CFieldRow& row = Row(editor, field);
    return (row.strStart + "|" + row.strLength + "|" + row.strFormat + "|" + row.strDefault + (row.bAll ? "|X" : "|"))
        .str();
}

// The row a case checks need not be the row it changes: a combined format on LastName is judged by
// what happens to FirstName. That is how the effect of one row's format on its neighbours is
// covered.
TEST(DataTemplateEditorTest, FormatAndAllChangesClearAndLockTheRightCells) {
    struct Case {
        const char* what;
        std::function<void(Editor&)> act;
        int field;
        std::string cells, locks;
    };
    const Case cases[] = {
        {"combined name greys the first name",
         [](Editor& e) {
             // Filled in first so that the clearing can be seen: Start 3 and Length 5 must become
             // 0, and the default Ann must go as well, before the row counts as replaced by the
             // combined name.
             SetField(e, VK_FIELD_FirstName, "3", "5", "", "Ann");
             Row(e, VK_FIELD_LastName).strFormat = "Last, First M.";
             e.OnFormatChanged(VK_FIELD_LastName);
         },
         VK_FIELD_FirstName, "0|0|||", "11111"},
        {"separate fields again frees it",
         [](Editor& e) {
             // Goes to the combined format first, so that the change back has locks on the Zip row
             // to lift. The freed row reads 0 for Start and Length, with a blank format and
             // default.
             Row(e, VK_FIELD_City).strFormat = "City, St Zip";
             e.OnFormatChanged(VK_FIELD_City);
             Row(e, VK_FIELD_City).strFormat = "Seperate Fields";
             e.OnFormatChanged(VK_FIELD_City);
         },
         VK_FIELD_Zip, "0|0|||", "00000"},
        {"a format on another row changes nothing",
         [](Editor& e) {
             SetField(e, VK_FIELD_Title, "4", "2");
             Row(e, VK_FIELD_Gender).strFormat = "m/f";
             e.OnFormatChanged(VK_FIELD_Gender);
         },
         VK_FIELD_Title, "4|2|||", "00000"},
        {"All on an import field clears and greys where it stood",
         [](Editor& e) {
             // Start, Length and Format are cleared and locked, while the default Y stays, since
             // it is the value given to the records. Default and All remain open ("11100"), so the
             // user can still change the value or untick the box.
             SetField(e, VK_FIELD_Quorbell, "7", "1", "Yes/No", "Y");
             Row(e, VK_FIELD_Quorbell).bAll = true;
             e.OnAllChanged(VK_FIELD_Quorbell);
         },
         VK_FIELD_Quorbell, "0|0||Y|X", "11100"},
        {"clearing All frees the cells and keeps their values",
         [](Editor& e) {
             Row(e, VK_FIELD_Quorbell).bAll = true;
             e.OnAllChanged(VK_FIELD_Quorbell);
             Row(e, VK_FIELD_Quorbell).strStart = "0";
             Row(e, VK_FIELD_Quorbell).bAll = false;
             e.OnAllChanged(VK_FIELD_Quorbell);
         },
         VK_FIELD_Quorbell, "0|0|||", "00000"},
        {"All on an export field changes nothing",
         [](Editor& e) {
             // Set before All is ticked, because the rule looks at the direction of the template:
             // with export on, the same steps as in the import case leave 7, 1 and Yes/No in place
             // and lock nothing.
             e.m_bExport = true;
             SetField(e, VK_FIELD_Quorbell, "7", "1", "Yes/No", "Y");
             Row(e, VK_FIELD_Quorbell).bAll = true;
             e.OnAllChanged(VK_FIELD_Quorbell);
         },
         VK_FIELD_Quorbell, "7|1|Yes/No|Y|X", "00000"},
        {"All on the name frees the rows it had replaced",
         [](Editor& e) {
             // The combined format takes over the MI row first. Ticking All on the last name then
             // drops that format, so the rows it stood for have to be released too, or they would
             // stay locked with nothing replacing them.
             Row(e, VK_FIELD_LastName).strFormat = "Last, First M";
             e.OnFormatChanged(VK_FIELD_LastName);
             Row(e, VK_FIELD_LastName).bAll = true;
             e.OnAllChanged(VK_FIELD_LastName);
         },
         VK_FIELD_MI, "0|0|||", "00000"},
    };
    // A new editor for each case keeps the locks and values of one case out of the next.
    for (const Case& c : cases) {
        Editor editor;
        c.act(editor);
        EXPECT_EQ(Cells(editor, c.field), c.cells) << c.what;
        EXPECT_EQ(Locks(editor, c.field), c.locks) << c.what;
        EXPECT_TRUE(Row(editor, c.field).locked[Editor::ColFieldName]) << c.what;
    }
}

// Validate gathers the failures into one text, a line each ending in CRLF, and a blank text means
// the template may be saved. The order is fixed: lines about the template come first, then the
// fields in grid order with Start before Length, whatever order they were filled in.
TEST(DataTemplateEditorTest, ValidationLinesInOrder) {
    struct Case {
        const char* what;
        std::function<void(Editor&)> set;
        CString lines;
    };
    const Case cases[] = {
        {"a new template as it opens", [](Editor&) {},
         "Enter a template name.\r\nRecord Length must be greater than zero.\r\n"
         "ID_Number field incomplete. Enter a Start Column and a Length.\r\n"},
        {"delimited without a delimiter",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_bDelimited = true;
             // One blank delimiter gives two lines. The first has the wording
             // CDataTemplate::Validate uses for its own check, so the template's rules and the
             // editor's both speak up.
             e.m_strDelimiter = "";
             SetField(e, VK_FIELD_MemberID, "1", "");
         },
         "No delimiter specified.\r\nDelimiter can't be blank.\r\n"},
        {"delimited without the id's field number",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_bDelimited = true;
             // The id's Start fails twice: "x" does not count as a field number, which makes the
             // id incomplete, and it is no whole number either. No delimiter is set here and none
             // is complained about, so a new editor comes with one.
             SetField(e, VK_FIELD_MemberID, "x", "");
         },
         "ID_Number field incomplete. Enter Field Number.\r\n"
         "Start Column of MEMBER_ID must be a whole number, 0 or more.\r\n"},
        {"delimited: a field number, no length checks",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_bDelimited = true;
             SetField(e, VK_FIELD_MemberID, "1", "");
             // Start is a field number in a delimited file, so Length has no meaning: 40 with a
             // length of 0 passes, as does the blank length of the city. The city's -1 is still
             // refused, because Start is checked in both kinds of file.
             SetField(e, VK_FIELD_FirstName, "40", "0");
             SetField(e, VK_FIELD_City, "-1", "");
         },
         "Start Column of CITY must be a whole number, 0 or more.\r\n"},
        {"a negative start, a length that is no number, a fraction",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             SetField(e, VK_FIELD_MemberID, "1", "9");
             // Both cells of one field are bad and both are reported. FIRST_NAME is filled in
             // after CITY yet its line comes first, which shows the grid order at work; its 2.5 is
             // refused, not cut to 2.
             SetField(e, VK_FIELD_City, "-2", "abc");
             SetField(e, VK_FIELD_FirstName, "10", "2.5");
         },
         "Length of FIRST_NAME must be a whole number, 0 or more.\r\n"
         "Start Column of CITY must be a whole number, 0 or more.\r\n"
         "Length of CITY must be a whole number, 0 or more.\r\n"},
        {"a read field without a length, one past the record's end",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             SetField(e, VK_FIELD_MemberID, "1", "9");
             // A Start above 0 means the field is read, so its Length must be at least 1. The city
             // covers columns 15 to 21 (15 + 7 - 1), one past the record length of 20.
             SetField(e, VK_FIELD_FirstName, "10", "0");
             SetField(e, VK_FIELD_City, "15", "7");
         },
         "Length of FIRST_NAME must be at least 1 for a field that is read.\r\n"
         "CITY ends past the record length (20).\r\n"},
        {"a field up to the record's end, one not read with a length",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             SetField(e, VK_FIELD_MemberID, "1", "9");
             // The last column is 15 + 6 - 1 = 20, exactly the record's end, which is allowed. The
             // first name has Start 0 and so is not read; its length of 50 is then not held
             // against the record length.
             SetField(e, VK_FIELD_City, "15", "6");
             SetField(e, VK_FIELD_FirstName, "0", "50");
         },
         ""},
        {"a category check without a category",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             e.m_bCategoryCheck = true;
             SetField(e, VK_FIELD_MemberID, "1", "9");
         },
         "Select a category.\r\n"},
        {"a default holding the separator",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             SetField(e, VK_FIELD_MemberID, "1", "9");
             // The stored form puts "|" between its parts and has no escape for it, so this
             // default would come back as "Here". Validation refuses it before anything is lost.
             SetField(e, VK_FIELD_City, "0", "0", "", "Here|There");
         },
         "Default Value of CITY can't contain \"|\".\r\n"},
        {"a fixed-width template that is complete",
         [](Editor& e) {
             e.m_strName = "Members";
             e.m_lRecordLength = 20;
             // The least a fixed-width template needs: a name, a record length and both Start and
             // Length of the id.
             SetField(e, VK_FIELD_MemberID, "1", "9");
         },
         ""},
    };
    for (const Case& c : cases) {
        Editor editor;
        c.set(editor);
        EXPECT_EQ(editor.Validate(), c.lines) << c.what;
    }
}

// The tests fill an editor with Describe, store it with SaveNew, and then read the tables through
// SQL instead of through the editor, so an error shared by its save and load cannot hide itself.
class DataTemplateEditorDbTest : public vktest::ImportTest {
protected:
    // A template of first and last names keyed by the member id, with the
    // city and the category given for every record; delimited by ";" or
    // fixed-width.
    static void Describe(Editor& editor, bool bDelimited) {
        editor.m_strName = bDelimited ? "Semicolons" : "Columns";
        editor.m_bDelimited = bDelimited;
        editor.m_strDelimiter = ";";
        // The fixed-width fields fill the record without gaps: the id in columns 1 to 4, the first
        // name in 5 to 10 and the last name in 11 to 20, which makes 20. In the delimited form the
        // Starts 1, 2 and 3 are field numbers and the lengths stay blank.
        editor.m_lRecordLength = bDelimited ? 0 : 20;
        SetField(editor, VK_FIELD_MemberID, "1", bDelimited ? "" : "4");
        SetField(editor, VK_FIELD_FirstName, bDelimited ? "2" : "5", bDelimited ? "" : "6");
        // The format keeps the last name from taking over the first name, which has a field of its
        // own in both files.
        SetField(editor, VK_FIELD_LastName, bDelimited ? "3" : "11", bDelimited ? "" : "10", "Seperate Fields");
        SetField(editor, VK_FIELD_City, "", "", "", "Springfield");
        Row(editor, VK_FIELD_City).bAll = true;
        // The call is needed after ticking the box: it turns the blank Start and Length into 0,
        // which is what the tests later find stored.
        editor.OnAllChanged(VK_FIELD_City);
        SetField(editor, VK_FIELD_Category, "0", "0", "", "Students");
    }

    // Mode 0 adds a template and mode 1 edits one. Save hands the new id back through the
    // reference; -7 stands for "not set", so a caller that checks for an id above 0 notices a
    // failed save.
    long SaveNew(Editor& editor) {
        long id = -7;
        EXPECT_EQ(editor.Save(0, id), Editor::Saved) << editor.GetLastError().str();
        return id;
    }

    // Gives the column as it stands in the table, unsplit. With no layout row the text is blank,
    // and with two rows it has two lines, so a layout row too many shows up in a comparison.
    std::string Stored(const char* column, long templateID) {
        return Texts("SELECT " + Q(column) + " FROM " + Q("data_participant_templates") + " WHERE " +
                     Q("data_template_id") + " = " + std::to_string(templateID));
    }

    // Cuts the time off and leaves the date, as in "2001-02-03". A template that has not run gives
    // "NULL", which is shorter than the cut and passes through whole.
    std::string LastRun(long id) {
        return Texts("SELECT " + Q("last_run") + " FROM " + Q("data_templates") + " WHERE " + Q("id") + " = " +
                     std::to_string(id))
            .substr(0, 10);
    }

    // The template's name and creator, then its layout's gender field and
    // record length (a line per layout row): "name/creator/gender/length".
    std::string State(long id) {
        // Name and creator are read without a condition on the id, so the result is clear only
        // while the table holds a single template. With the template and its layout gone it is
        // "///".
        return Texts("SELECT " + Q("data_template_name") + " FROM " + Q("data_templates")) + "/" +
               Texts("SELECT " + Q("created_by") + " FROM " + Q("data_templates")) + "/" + Stored("gender", id) +
               "/" + Stored("record_length", id);
    }

    // Saves the edit on a thread of its own while another connection holds
    // its statements uncommitted, and commits them once the save waits for
    // the other's lock (MariaDB; on SQLite the save's transaction waits to
    // begin, or begins after the commit): the save's result.
    Editor::ESaveResult SaveWhileAnotherCommits(Editor& editor, long id, const std::vector<std::string>& change) {
        CDatabase other;
        other.Open(Engine().dsn.c_str());
        EXPECT_TRUE(other.BeginTrans());
        // Run before the thread starts, so the other connection already holds its locks when the
        // save begins; started later, the save might finish first and there would be no conflict
        // to test.
        for (const std::string& sql : change) other.ExecuteSQL(sql.c_str());
        // Also ends the wait below when the save returns without having waited for a lock;
        // otherwise the loop could spin forever. The result itself needs no atomic, as it is read
        // after the join.
        std::atomic<bool> done{false};
        Editor::ESaveResult result = Editor::Saved;
        std::thread save([&] {
            result = editor.Save(1, id);
            done = true;
        });
        while (IsMariaDB() && !done && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
        // Has to come before the join: the save may be waiting for this transaction's locks, and
        // joining first would leave both sides waiting.
        EXPECT_TRUE(other.CommitTrans());
        save.join();
        other.Close();
        return result;
    }

    // Puts the last run at a date no test run can produce, so a later change to it, or the lack of
    // one, can be told. A failed ASSERT leaves this helper, not the test that called it.
    void AgeLastRun(long id) {
        CDataTemplates templates;
        ASSERT_TRUE(templates.SetLastRunOf(id, COleDateTime(2001, 2, 3, 4, 5, 6))) << templates.GetLastError().str();
    }
};

TEST_P(DataTemplateEditorDbTest, SavedTemplatesDriveAnImport) {
    if (!Ready()) return;
    struct Case {
        bool delimited;
        std::string file;
    };
    // The fixed-width file has no line breaks, so the record length alone separates the members:
    // "1001" + "Ann   " + "Lee       " is 4 + 6 + 10 = 20 characters, and the next id begins at
    // the 21st. The padding must not reach the stored names.
    const Case cases[] = {
        {true, "1001;Ann;Lee\r\n1002;Bo;Kim\r\n"},
        {false, "1001Ann   Lee       1002Bo    Kim       "},
    };
    for (const Case& c : cases) {
        LoadSchema();
        // Describe gives "Students" as the category for the records, so it is set up before the
        // import.
        AddCategory("Students");
        Editor editor;
        Describe(editor, c.delimited);
        const long id = SaveNew(editor);
        ASSERT_GT(id, 0);
        // The field left empty is stored as not in the file; All keeps the
        // default alone.
        EXPECT_EQ(Stored("title", id), "0|0||");
        EXPECT_EQ(Stored("city", id), "0|0||Springfield");

        // Reopened, the editor shows what was saved.
        Editor reopened;
        // Load takes the mode and the id, and rebuilds more than the texts: the stored city has no
        // part for All, yet the box comes back ticked and the cells locked, without a call to
        // OnAllChanged.
        ASSERT_TRUE(reopened.Load(1, id)) << reopened.GetLastError().str();
        EXPECT_EQ(reopened.m_strName, editor.m_strName);
        EXPECT_EQ(reopened.m_bDelimited, c.delimited);
        EXPECT_EQ(reopened.m_lLayoutID, editor.m_lLayoutID);
        EXPECT_EQ(Cells(reopened, VK_FIELD_LastName), Cells(editor, VK_FIELD_LastName));
        EXPECT_EQ(Cells(reopened, VK_FIELD_City), "0|0||Springfield|X");
        EXPECT_EQ(Locks(reopened, VK_FIELD_City), "11100");

        // A new template's last run is NULL, which also differs from the 2001 date. Without this
        // step the check after the import would pass even if the run had stored no date.
        AgeLastRun(id);
        std::string out;
        ASSERT_TRUE(Import(WriteFile(c.file), out, editor.m_strName.str())) << out;
        EXPECT_EQ(Participants("first_name, last_name, city"), "Ann|Lee|Springfield\nBo|Kim|Springfield") << out;
        // The run is the template's last run.
        EXPECT_NE(LastRun(id), "2001-02-03");
    }
}

// An edit must update the two rows in place: the layout row keeps its id, and the last run, which
// the editor does not write, survives.
TEST_P(DataTemplateEditorDbTest, EditKeepsLastRunAndLayoutRow) {
    if (!Ready()) return;
    Editor editor;
    Describe(editor, true);
    long id = SaveNew(editor);
    // A new template has not run.
    EXPECT_EQ(LastRun(id), "NULL");
    AgeLastRun(id);
    const std::string layoutID = Texts("SELECT " + Q("id") + " FROM " + Q("data_participant_templates"));
    // Done before the second editor loads. After the load it would count as another user's change,
    // and the save would be refused.
    Exec("UPDATE " + Q("data_participant_templates") + " SET " + Q("title") + " = ''");

    Editor edit;
    ASSERT_TRUE(edit.Load(1, id));
    edit.m_strName = "Renamed";
    SetField(edit, VK_FIELD_Gender, "4", "", "M/F");
    // A field the window did not change keeps its stored form.
    const auto changed = [](const char* column) { return std::strcmp(column, "title") != 0; };
    ASSERT_EQ(edit.Save(1, id, changed), Editor::Saved) << edit.GetLastError().str();
    EXPECT_EQ(LastRun(id), "2001-02-03");
    EXPECT_EQ(Texts("SELECT " + Q("id") + " FROM " + Q("data_participant_templates")), layoutID);
    EXPECT_EQ(Stored("gender", id), "4||M/F|");
    EXPECT_EQ(Stored("title", id), "");
    EXPECT_EQ(Texts("SELECT " + Q("data_template_name") + " FROM " + Q("data_templates")), "Renamed");
}

TEST_P(DataTemplateEditorDbTest, EditAddsAMissingLayoutRow) {
    if (!Ready()) return;
    vktest::TemplateSetup setup;
    // Gives a template row without a layout row. Load accepts that: the layout id is -1 and the
    // cells are blank, not 0.
    setup.withLayout = false;
    long id = AddTemplate(setup);
    Editor edit;
    ASSERT_TRUE(edit.Load(1, id));
    EXPECT_EQ(edit.m_lLayoutID, -1);
    EXPECT_EQ(Cells(edit, VK_FIELD_MemberID), "||||");
    // Without a field number for the id the save would be refused as incomplete, since the missing
    // layout supplied none.
    SetField(edit, VK_FIELD_MemberID, "1", "");
    ASSERT_EQ(edit.Save(1, id), Editor::Saved) << edit.GetLastError().str();
    EXPECT_EQ(Stored("member_id", id), "1|||");
    EXPECT_GT(edit.m_lLayoutID, 0);
}

TEST_P(DataTemplateEditorDbTest, RefusedLayoutLeavesTheDatabaseAsBefore) {
    if (!Ready()) return;
    struct Case {
        int mode;
        const char* refused;
    };
    // A new template inserts its layout row and an edit updates it, so the matching statement is
    // refused in each mode. The template's own row must then be rolled back too.
    for (const Case& c : {Case{0, "INSERT"}, Case{1, "UPDATE"}}) {
        LoadSchema();
        Editor editor;
        Describe(editor, true);
        long id = c.mode == 1 ? SaveNew(editor) : -7;
        const long before = id;
        // Taken once the template to be edited is stored, and before the refusal is set up, so the
        // comparison at the end covers the failing save alone.
        const auto rows = RowsOf({"data_templates", "data_participant_templates"});
        RefuseInDatabase("data_participant_templates", c.refused);
        editor.m_strName = "Another";
        EXPECT_EQ(editor.Save(c.mode, id), Editor::Failed) << c.refused;
        EXPECT_NE(editor.GetLastError().Find("refused by test"), -1) << editor.GetLastError().str();
        // A failed add must not hand out the id of a row that was rolled back; -7 is still there
        // in mode 0.
        EXPECT_EQ(id, before);
        DropRefusals();
        EXPECT_EQ(RowsOf({"data_templates", "data_participant_templates"}), rows) << c.refused;
    }
}

TEST_P(DataTemplateEditorDbTest, RefusedSavesStoreNothing) {
    if (!Ready()) return;
    Editor first;
    Describe(first, true);
    SaveNew(first);
    const auto rows = RowsOf({"data_templates", "data_participant_templates"});

    Editor same;  // the name is taken: a refusal of a value, not a failure
    Describe(same, true);
    long id = -7;
    // Invalid means the user can correct a value, while Failed is used for database errors and
    // conflicts. The message is the text of the name rule, CRLF included.
    EXPECT_EQ(same.Save(0, id), Editor::Invalid);
    EXPECT_EQ(same.GetLastError(), "Data template name must be unique.\r\n");
    Editor cut;  // a default that would be cut
    Describe(cut, false);
    // A free name, so that the default with the separator is the one thing left to refuse.
    cut.m_strName = "Other";
    Row(cut, VK_FIELD_Comments).strDefault = "a|b";
    EXPECT_EQ(cut.Save(0, id), Editor::Invalid);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(RowsOf({"data_templates", "data_participant_templates"}), rows);
}

// Another user's save of the template or its layout since the editor read
// them, committed while the editor's save waits for it: the save is
// refused, writes nothing, and the other's change stays.
TEST_P(DataTemplateEditorDbTest, ASaveOverAnotherUsersChangeWritesNothing) {
    if (!Ready()) return;
    // The value goes into the SQL as it is, so a text brings its own quotes. There is no condition
    // on the id because each case has just one template.
    const auto templateSet = [&](const std::string& column, const std::string& value) {
        return "UPDATE " + Q("data_templates") + " SET " + Q(column) + " = " + value;
    };
    const auto layoutSet = [&](const std::string& column, const std::string& value) {
        return "UPDATE " + Q("data_participant_templates") + " SET " + Q(column) + " = " + value;
    };
    struct Case {
        const char* what;
        bool withLayout;
        std::function<std::vector<std::string>(long)> change;
        std::string state;
        // The usual answer, which the case of the deleted template replaces with its own text.
        CString error = CDataTemplates::kChangedByAnotherUserText;
    };
    // Untouched, the state would read "Semicolons/Q/0|0||/0". Each expected state differs from
    // that by the other user's change alone; "Mine" or "4||M/F|" in it would mean the refused save
    // had written something.
    const Case cases[] = {
        {"the name", true,
         [&](long) { return std::vector<std::string>{templateSet("data_template_name", "'Theirs'")}; },
         "Theirs/Q/0|0||/0"},
        {"a column the editor writes but does not show", true,
         [&](long) { return std::vector<std::string>{templateSet("created_by", "'L'")}; }, "Semicolons/L/0|0||/0"},
        {"a layout field", true, [&](long) { return std::vector<std::string>{layoutSet("gender", "'9|||'")}; },
         "Semicolons/Q/9|||/0"},
        {"the record length", true, [&](long) { return std::vector<std::string>{layoutSet("record_length", "33")}; },
         "Semicolons/Q/0|0||/33"},
        {"a layout row added where there was none", false,
         [&](long id) {
             // Having found no layout row is part of what the editor read. If the save ignored
             // that, it would add a second row, and the state would show two lines for the gender.
             return std::vector<std::string>{"INSERT INTO " + Q("data_participant_templates") + " (" +
                                             Q("data_template_id") + ", " + Q("record_length") + ", " + Q("gender") +
                                             ") VALUES (" + std::to_string(id) + ", 0, '7|||')"};
         },
         "Semicolons/Q/7|||/0"},
        {"the template deleted", true,
         [&](long) {
             return std::vector<std::string>{"DELETE FROM " + Q("data_participant_templates"),
                                             "DELETE FROM " + Q("data_templates")};
         },
         "///", Editor::kDeletedText},
    };
    // Declared outside the loop because the check after it needs the id of a template that is
    // gone. The deleted template therefore has to stay the last case.
    long id = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSchema();
        Editor first;
        Describe(first, true);
        id = SaveNew(first);
        // Removed before the second editor loads, so that it reads the template as one without a
        // layout.
        if (!c.withLayout) Exec("DELETE FROM " + Q("data_participant_templates"));
        Editor edit;
        ASSERT_TRUE(edit.Load(1, id)) << edit.GetLastError().str();
        edit.m_strName = "Mine";
        // Needed when there is no layout row to load: the blank id would otherwise fail
        // validation, and the save would end as Invalid before it got to the conflict.
        SetField(edit, VK_FIELD_MemberID, "1", "");
        SetField(edit, VK_FIELD_Gender, "4", "", "M/F");
        EXPECT_EQ(SaveWhileAnotherCommits(edit, id, c.change(id)), Editor::Failed);
        EXPECT_EQ(edit.GetLastError(), c.error) << edit.GetLastError().str();
        // What the window shows is to be read again; a deleted template
        // leaves its list.
        EXPECT_TRUE(edit.IsLastErrorStale());
        // Both kinds of conflict make the shown data stale, but the row counts as gone just for
        // the deleted template.
        EXPECT_EQ(edit.IsLastErrorRowGone(), c.error == Editor::kDeletedText);
        EXPECT_EQ(State(id), c.state);
    }
    // A template gone before the editor opens says so.
    Editor late;
    EXPECT_FALSE(late.Load(1, id));
    EXPECT_EQ(late.GetLastError(), Editor::kDeletedText);
}

// What an edit save compares is the template as the editor read it or as
// its own last save stored it: its saves one after another go through (an
// import's run between them aside), another user's change after one
// refuses the next, and an editor that did not read the template saves
// nothing.
TEST_P(DataTemplateEditorDbTest, TheNextSaveComparesWithWhatTheEditorLastSaved) {
    if (!Ready()) return;
    Editor editor;
    Describe(editor, true);
    long id = SaveNew(editor);
    // The editor that added the template goes on to edit it without a Load, since its own save
    // left it with what it stored to compare against.
    editor.m_strName = "Second";
    ASSERT_EQ(editor.Save(1, id), Editor::Saved) << editor.GetLastError().str();
    // Changes the template's row between two saves of the same editor. The next save still goes
    // through, so the last run is not part of the comparison, and it is not overwritten either.
    AgeLastRun(id);
    SetField(editor, VK_FIELD_Gender, "4", "", "M/F");
    ASSERT_EQ(editor.Save(1, id), Editor::Saved) << editor.GetLastError().str();
    EXPECT_EQ(State(id), "Second/Q/4||M/F|/0");
    EXPECT_EQ(LastRun(id), "2001-02-03");

    Exec("UPDATE " + Q("data_participant_templates") + " SET " + Q("gender") + " = '9|||'");
    editor.m_strName = "Third";
    EXPECT_EQ(editor.Save(1, id), Editor::Failed);
    EXPECT_EQ(editor.GetLastError(), CDataTemplates::kChangedByAnotherUserText);
    EXPECT_EQ(State(id), "Second/Q/9|||/0");
    // Reading again is the way out of a refusal: it takes the other user's gender into the editor
    // and renews what the next save compares with. It also replaces the unsaved name, which is why
    // "Third" is set once more.
    ASSERT_TRUE(editor.Load(1, id));
    editor.m_strName = "Third";
    ASSERT_EQ(editor.Save(1, id), Editor::Saved) << editor.GetLastError().str();
    EXPECT_EQ(State(id), "Third/Q/9|||/0");

    const auto rows = RowsOf({"data_templates", "data_participant_templates"});
    Editor unread;
    // Filled in completely and given a free name, so the save cannot fail for its values; what is
    // missing is a Load.
    Describe(unread, true);
    unread.m_strName = "Unread";
    EXPECT_EQ(unread.Save(1, id), Editor::Failed);
    EXPECT_EQ(unread.GetLastError(), Editor::kNotReadText);
    // Nor is a template other than the one it read.
    long other = id + 1;
    EXPECT_EQ(editor.Save(1, other), Editor::Failed);
    EXPECT_EQ(editor.GetLastError(), Editor::kNotReadText);
    EXPECT_EQ(RowsOf({"data_templates", "data_participant_templates"}), rows);
}

// TEST_P bodies have no parameters of their own; without this line the database tests above would
// not run.
VK_INSTANTIATE_DB_TEST(DataTemplateEditorDbTest);

}  // namespace
