// The import: field rules without a database, then whole files through
// templates into the registry on each engine, in process and through the
// built program (exit codes, a kill in the middle).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/impexp/ImpExpProgram.h"
#include "tests/impexp/ImportFixture.h"
#include "impexp/MemberText.h"
#include "data/Participants.h"
#include "platform/Odbc.h"

namespace {

TEST(ExtractTemplateField, Table) {
    struct Case {
        const char *record, *start, *length, *format, *useDefault, *def;
        int conversion;
        bool produced;
        const char* out;
    } cases[] = {
        {"  abc  xyz", "1", "6", "", "0", "", VK_CONVERT_NONE, true, "abc"},
        {"abc", "2", "10", "", "0", "", VK_CONVERT_NONE, true, "bc"},
        {"abc", "5", "2", "", "0", "", VK_CONVERT_NONE, true, ""},
        {"\tabc\t", "1", "5", "", "0", "", VK_CONVERT_NONE, true, "\tabc\t"},
        {"abc", "0", "3", "", "0", "", VK_CONVERT_NONE, false, "unchanged"},
        {"abc", "1", "0", "", "0", "", VK_CONVERT_NONE, false, "unchanged"},
        {"abc", "0", "0", "", "1", "  N  ", VK_CONVERT_FLAG, true, "N"},
        {"YES", "1", "3", "Yes/No", "0", "", VK_CONVERT_FLAG, true, "1"},
        {"Y", "1", "1", "Yes/No", "0", "", VK_CONVERT_FLAG, true, "0"},
        {"2", "1", "1", "2/1", "0", "", VK_CONVERT_FLAG, true, "1"},
        {"M", "1", "1", "m/f", "0", "", VK_CONVERT_GENDER, true, "0"},
        {"f", "1", "1", "m/f", "0", "", VK_CONVERT_GENDER, true, "1"},
        {"Male", "1", "4", "male/female", "0", "", VK_CONVERT_GENDER, true, "0"},
        {"1", "1", "1", "1/2", "0", "", VK_CONVERT_GENDER, true, "0"},
        {"7", "1", "1", "", "0", "", VK_CONVERT_GENDER, true, "7"},
        {"\xC3\xA9t\xC3\xA9!", "2", "2", "", "0", "", VK_CONVERT_NONE, true, "t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.start + "/" + c.length + " " + c.format);
        CString out = "unchanged";
        EXPECT_EQ(ExtractTemplateField(out, c.record, c.start, c.length, c.format, c.useDefault, c.def, c.conversion),
                  c.produced);
        EXPECT_EQ(out, c.out);
    }
}

TEST(ImportSplits, NamesAndCities) {
    struct N { const char* value; bool dotted; const char *last, *first, *mi; } names[] = {
        {"Smith, John Q", false, "Smith", "John", "Q"},
        {"Smith, John", false, "Smith", "John", ""},
        {"Smith, John Q.", true, "Smith", "John", "Q"},
        {"Smith, Mary Ann", false, "Smith", "Mary Ann", ""},
        {"Smith, J", false, "Smith", "J", ""},
        {"M\xC3\xBCller, Zo\xC3\xAB \xC3\x89", false, "M\xC3\xBCller", "Zo\xC3\xAB", "\xC3\x89"},
        {"Cher", false, "Cher", "", ""},
        // The export's forms of a name without a middle initial.
        {"Smith, John .", true, "Smith", "John", ""},
        {"Smith, Mary Ann ", false, "Smith", "Mary Ann", ""},
    };
    for (const N& n : names) {
        CString last, first, mi;
        SplitLastFirstMI(n.value, n.dotted, last, first, mi);
        EXPECT_EQ(last, n.last) << n.value;
        EXPECT_EQ(first, n.first) << n.value;
        EXPECT_EQ(mi, n.mi) << n.value;
        if (CString(n.value).Find(',') < 0) continue;
        // Written as the export writes it and read back: the same parts.
        for (const bool dotted : {false, true}) {
            const CString written = CString::Sprintf(dotted ? "%s, %s %s." : "%s, %s %s", n.last, n.first, n.mi);
            SplitLastFirstMI(written, dotted, last, first, mi);
            EXPECT_EQ(last + "|" + first + "|" + mi, CString(n.last) + "|" + n.first + "|" + n.mi) << written;
        }
    }
    struct C { const char *value, *city, *state, *zip; } cities[] = {
        {"Akron, OH 44301-1234", "Akron", "OH", "443011234"},
        {"Saint Paul, MN 55101", "Saint Paul", "MN", "55101"},
        {"Akron", "Akron", "", ""},
        {"Akron, O", "Akron", "O", ""},
        {"Akron, OH", "Akron", "OH", ""},
        {"Toronto, ON L1A 3V5 ", "Toronto", "ON", "L1A 3V5"},
        {"Qu\xC3\xA9" "bec, QC G1A 0A1", "Qu\xC3\xA9" "bec", "QC", "G1A 0A1"},
        // The export's forms of an empty state, a longer one, an empty zip.
        {"Akron,  44301", "Akron", "", "44301"},
        {"London,  SW1A 1AA", "London", "", "SW1A 1AA"},
        {"Sydney, NSW 2000", "Sydney", "NSW", "2000"},
        {"Z\xC3\xBCrich, Z\xC3\x9CH 8001", "Z\xC3\xBCrich", "Z\xC3\x9CH", "8001"},
        {"Akron, OH ", "Akron", "OH", ""},
        {"Akron,  ", "Akron", "", ""},
    };
    for (const C& c : cities) {
        CString city, state, zip;
        SplitCityStateZip(c.value, city, state, zip);
        EXPECT_EQ(city, c.city) << c.value;
        EXPECT_EQ(state, c.state) << c.value;
        EXPECT_EQ(zip, c.zip) << c.value;
        // Written as the export writes it and read back: the same parts.
        const CString written = CString::Sprintf("%s, %s %s", c.city, c.state, c.zip);
        SplitCityStateZip(written, city, state, zip);
        EXPECT_EQ(city + "|" + state + "|" + zip, CString(c.city) + "|" + c.state + "|" + c.zip) << written;
    }
}

class ImportFiles : public vktest::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        if (!Ready()) return;
        m_students = AddCategory("Students", -1, "UGRD");
        m_staff = AddCategory("Staff");
        m_faculty = AddCategory("Faculty", m_staff, "FAC");
    }

    // The delimited layout most tests use.
    vktest::TemplateSetup Delimited() {
        vktest::TemplateSetup t;
        t.fields = {{"member_id", "1|0||"},         {"last_name", "2|0|Last, First M.|"},
                    {"gender", "3|0|m/f|"},         {"date_of_birth", "4|0|mm/dd/yyyy|"},
                    {"city", "5|0|City, St Zip|"},  {"category", "6|0|Category|"},
                    {"sub_category", "7|0||"},      {"title", "8|0||"},
                    {"comments", "9|0|Append|"},    {"quorbell", "10|0|Yes/No|"},
                    {"email_address", "11|0||"}};
        return t;
    }

    static std::string StudentsFile() {
        return "1001,\"M\xC3\xBCller, Zo\xC3\xAB Q.\",f,02/03/2001,\"Saint-\xC3\x89tienne, MO 65101-1234\",Students,,Dr.,"
               "\"said \"\"hi\"\", twice\",Yes,zoe@example.org\r\n"
               "1002,\"O'Brien, Se\xC3\xA1n\",M,12/31/1999,\"Springfield, IL 62701\",Staff,Faculty,,,no,\r\n"
               "\r\n"
               "1003,\"Smith, John\",m,,\"Akron, OH 44301\",Students,,Dr.,\"two\r\nlines\",YES,\r\n";
    }

    std::string Expected() {
        const std::string title = Texts("SELECT " + Q("id") + " FROM " + Q("participant_titles") + " WHERE " +
                                        Q("title") + " = 'Dr.'");
        return "1001|Zo\xC3\xAB|Q|M\xC3\xBCller|1|Saint-\xC3\x89tienne|MO|651011234|" + std::to_string(m_students) +
               "|" + title + "| said \"hi\", twice|1|zoe@example.org\n" +
               "1002|Se\xC3\xA1n||O'Brien|0|Springfield|IL|62701|" + std::to_string(m_faculty) + "|-1||0|\n" +
               "1003|John||Smith|0|Akron|OH|44301|" + std::to_string(m_students) + "|" + title + "| two\r\nlines|1|";
    }
    static constexpr const char* kColumns =
        "member_id_last_four, first_name, mi, last_name, gender, city, state, zip, category_id, "
        "participant_title_id, comments, qb_active, email";

    long m_students = 0, m_staff = 0, m_faculty = 0;
};

TEST_P(ImportFiles, DelimitedUtf8WithQuotesAccentsAndCrLf) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string out;
    ASSERT_TRUE(Import(WriteFile(StudentsFile()), out)) << out;
    EXPECT_EQ(out,
              ".\r\n\r\nImport Completed:\r\n    Records Read: 3\r\n     New Records: 3\r\n Updated Records: 0\r\n"
              "     Bad Records: 0\r\n");
    EXPECT_EQ(Participants(kColumns), Expected());
    EXPECT_EQ(Texts("SELECT COUNT(*) FROM " + Q("participant_titles")), "1");
    // Member ids are kept only as digests.
    EXPECT_EQ(Participants("member_id"), (HashMemberID("1001") + "\n" + HashMemberID("1002") + "\n" +
                                          HashMemberID("1003")).str());
    EXPECT_EQ(Texts("SELECT " + Q("date_of_birth") + " FROM " + Q("participants") + " ORDER BY " + Q("id")).substr(0, 10),
              "2001-02-03");
    EXPECT_EQ(Participants("head_of_household"), "1\n1\n1");
}

TEST_P(ImportFiles, Windows1252FileGivesTheSameRows) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string out;
    ASSERT_TRUE(Import(WriteFile(Utf8ToWindows1252(StudentsFile())), out)) << out;
    EXPECT_EQ(Participants(kColumns), Expected());
}

TEST_P(ImportFiles, SameFileTwiceUpdates) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(StudentsFile());
    std::string out;
    ASSERT_TRUE(Import(file, out)) << out;
    // A field the template maps and a record leaves empty is not written:
    // the stored value stays as stored (here with trailing blanks, which a
    // loaded row does not keep); the record that gives it writes it.
    Exec("UPDATE " + Q("participants") + " SET " + Q("email") + " = 'kept@example.org  '");
    ASSERT_TRUE(Import(file, out)) << out;
    EXPECT_NE(out.find("     New Records: 0\r\n Updated Records: 3\r\n     Bad Records: 0\r\n"), std::string::npos) << out;
    EXPECT_EQ(Participants("email"), "zoe@example.org\nkept@example.org  \nkept@example.org  ");
    EXPECT_EQ(Texts("SELECT LENGTH(" + Q("email") + ") FROM " + Q("participants") + " ORDER BY " + Q("id")),
              "15\n18\n18");
    EXPECT_EQ(Texts("SELECT COUNT(*) FROM " + Q("participants")), "3");
    EXPECT_EQ(Texts("SELECT COUNT(*) FROM " + Q("participant_titles")), "1");
    // "Append" adds the value to the stored comments again.
    EXPECT_EQ(Texts("SELECT " + Q("comments") + " FROM " + Q("participants") + " WHERE " + Q("member_id_last_four") +
                    " = '1003'"),
              " two\r\nlines two\r\nlines");
}

// A participant's new name shows on the roster pages of his sports: an
// import that updates him marks those sports changed (and no other), in
// its own transaction.
TEST_P(ImportFiles, UpdatedParticipantsMarkTheirSportsChanged) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(StudentsFile());
    std::string out;
    ASSERT_TRUE(Import(file, out)) << out;
    const std::string old = "'2020-01-01 00:00:00'";
    for (const char* sport : {"Rugby", "Chess"})
        Exec("INSERT INTO " + Q("qb_sports") + " (" + Q("term_id") + ", " + Q("sport_name") + ", " + Q("last_accessed") +
             ", " + Q("last_web_creation") + ") VALUES (1, '" + sport + "', " + old + ", " + old + ")");
    const long rugby = Number("SELECT MIN(" + Q("id") + ") FROM " + Q("qb_sports"));
    Exec("INSERT INTO " + Q("qb_leagues") + " (" + Q("qb_sport_id") + ", " + Q("league_name") + ") VALUES (" +
         std::to_string(rugby) + ", 'Open')");
    // A team straight under its league, with the first member on its roster.
    Exec("INSERT INTO " + Q("qb_teams") + " (" + Q("qb_league_id") + ", " + Q("team_name") + ") VALUES (" +
         std::to_string(Number("SELECT MAX(" + Q("id") + ") FROM " + Q("qb_leagues"))) + ", 'Scrum')");
    Exec("INSERT INTO " + Q("qb_rosters") + " (" + Q("qb_team_id") + ", " + Q("participant_id") + ") VALUES (" +
         std::to_string(Number("SELECT MAX(" + Q("id") + ") FROM " + Q("qb_teams"))) + ", " +
         std::to_string(Number("SELECT MIN(" + Q("id") + ") FROM " + Q("participants"))) + ")");
    auto stamp = [&](const char* column, const char* sport) {
        return Texts("SELECT " + Q(column) + " FROM " + Q("qb_sports") + " WHERE " + Q("sport_name") + " = '" + sport +
                     "'");
    };
    const std::string written = stamp("last_web_creation", "Rugby");
    ASSERT_EQ(written.substr(0, 4), "2020");

    ASSERT_TRUE(Import(file, out)) << out;
    EXPECT_NE(stamp("last_accessed", "Rugby").substr(0, 4), "2020");
    EXPECT_EQ(stamp("last_web_creation", "Rugby"), written);
    EXPECT_EQ(stamp("last_accessed", "Chess"), written);  // no one of its rosters
}

// Another program writes a stored member while an import runs: the
// import reads the member locked (behind the other's write) and writes back
// only what its template maps, so the other's job title stays and the
// comments the template appends to are the other's, with the record's text
// added.
TEST_P(ImportFiles, AnUpdateKeepsWhatAnotherProgramWroteMeanwhile) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(StudentsFile());
    std::string out;
    ASSERT_TRUE(Import(file, out)) << out;
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.BeginTrans());
    other.ExecuteSQL(("UPDATE " + Q("participants") + " SET " + Q("job_title") + " = 'Coach', " + Q("comments") +
                      " = 'Seen' WHERE " + Q("member_id_last_four") + " = '1003'")
                         .c_str());
    bool ok = false;
    std::thread import([&] { ok = Import(file, out); });
    // On MariaDB the other's row lock holds the import up; on SQLite its
    // write lock holds up the import's transaction.
    while (IsMariaDB() && !vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    ASSERT_TRUE(other.CommitTrans());
    import.join();
    other.Close();
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(Participants("member_id_last_four, job_title, comments, last_name"),
              "1001|| said \"hi\", twice said \"hi\", twice|M\xC3\xBCller\n1002|||O'Brien\n"
              "1003|Coach|Seen two\r\nlines|Smith");
}

// Two imports of the same new members at once on MariaDB (on SQLite the
// second waits to begin: ALockedDatabaseStopsTheImportAfterOneTimeout).
class TwoImports : public ImportFiles {
protected:
    static std::string Record(int member) {
        return std::to_string(member) + ",\"Name" + std::to_string(member) + ", Ann\",f,,\"Akron, OH 44301\",Students,,,,Yes,\r\n";
    }
    // Members 7001 to 7230, one a record.
    static std::string File() {
        std::string file;
        for (int i = 1; i <= 230; ++i) file += Record(7000 + i);
        return file;
    }
    // Inserts a participant with that member id (or none) over the other
    // connection, in its transaction.
    void Store(CDatabase& other, const std::string& memberID, const std::string& last) {
        other.ExecuteSQL(("INSERT INTO " + Q("participants") + " (" + Q("member_id") + ", " + Q("member_id_last_four") +
                          ", " + Q("last_name") + ") VALUES (" +
                          (memberID.empty() ? "NULL" : "'" + HashMemberID(memberID.c_str()).str() + "'") + ", '" +
                          memberID + "', '" + last + "')")
                             .c_str());
    }
    void WaitForALockWait() {
        while (!vktest::WaitsForRowLock(Db(), -1)) std::this_thread::yield();
    }
    // Until n other connections to this database wait for a row lock or
    // for a named lock.
    void WaitForLockWaits(long n) {
        for (;;) {
            long waiting = 0;
            std::istringstream ids(Texts("SELECT " + Q("ID") + " FROM information_schema.PROCESSLIST WHERE " + Q("DB") +
                                         " = DATABASE() AND " + Q("ID") + " <> CONNECTION_ID()"));
            for (std::string id; std::getline(ids, id);)
                if (Number("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE " + Q("ID") + " = " + id + " AND " +
                           Q("STATE") + " = 'User lock'") > 0 ||
                    vktest::WaitsForRowLock(Db(), std::atol(id.c_str())))
                    ++waiting;
            if (waiting >= n) return;
            std::this_thread::yield();
        }
    }
};

// Two or three imports of the same new members at once, the first held up
// by another program's lock on its first member: the others wait for the
// first to end, told so, then find its members stored and update them,
// however short the retry budget. One that waits longer than its bound
// imports nothing and says why.
TEST_P(TwoImports, ImportsAtOnceRunOneAfterAnother) {
    if (!Ready() || !IsMariaDB()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(File());
    struct Case { int imports; bool bounded; } cases[] = {{2, false}, {3, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.imports) + (c.bounded ? " imports, the wait bounded" : " imports"));
        Exec("DELETE FROM " + Q("participants"));
        Store(Db(), "7001", "Stored");
        CDatabase other;
        other.Open(Engine().dsn.c_str());
        ASSERT_TRUE(other.BeginTrans());
        other.ExecuteSQL(("UPDATE " + Q("participants") + " SET " + Q("job_title") + " = 'Coach' WHERE " +
                          Q("member_id_last_four") + " = '7001'")
                             .c_str());
        VkSetImportRetryBudgetForTesting(std::chrono::milliseconds(0));
        if (c.bounded) VkSetImportWaitForTesting(std::chrono::seconds(1));
        std::vector<std::string> outs(static_cast<size_t>(c.imports));
        std::vector<char> oks(outs.size(), 0);
        std::vector<std::thread> imports;
        const auto start = [&](size_t i) { imports.emplace_back([&, i] { oks[i] = Import(file, outs[i]); }); };
        start(0);
        WaitForALockWait();
        for (size_t i = 1; i < outs.size(); ++i) start(i);
        if (c.bounded) {
            for (size_t i = 1; i < imports.size(); ++i) imports[i].join();
        } else {
            WaitForLockWaits(c.imports);
        }
        ASSERT_TRUE(other.CommitTrans());
        for (std::thread& import : imports)
            if (import.joinable()) import.join();
        VkSetImportRetryBudgetForTesting(CDBTransaction::kRetryBudget);
        VkSetImportWaitForTesting(kImportWait);
        other.Close();
        EXPECT_TRUE(oks[0]) << outs[0];
        EXPECT_EQ(outs[0].find("Waiting for another import"), std::string::npos) << outs[0];
        EXPECT_NE(outs[0].find("New Records: 229\r\n Updated Records: 1\r\n"), std::string::npos) << outs[0];
        for (size_t i = 1; i < outs.size(); ++i) {
            EXPECT_EQ(outs[i].find("Waiting for another import\xE2\x80\xA6\r\n"), 0u) << outs[i];
            if (c.bounded) {
                EXPECT_FALSE(oks[i]);
                EXPECT_EQ(outs[i], "Waiting for another import\xE2\x80\xA6\r\nAnother import did not end within 1 "
                                   "second. Nothing was imported: import the file again once it has ended.\r\n");
            } else {
                EXPECT_TRUE(oks[i]) << outs[i];
                EXPECT_NE(outs[i].find("New Records: 0\r\n Updated Records: 230\r\n"), std::string::npos) << outs[i];
            }
        }
        EXPECT_EQ(Number("SELECT COUNT(*) FROM " + Q("participants")), 230);
        EXPECT_EQ(Participants("member_id_last_four, last_name, job_title").substr(0, 20), "7001|Name7001|Coach\n");
    }
}

// The other stores a member of the file and commits while the import waits
// for it: the import reads that member again, locked, and updates it, the
// rest of the file stored. Once the retry budget is spent (none here) the
// import stops at that member's own record instead and says why in words,
// importing nothing.
TEST_P(TwoImports, AMemberTheOtherStoredIsUpdatedWithinTheRetryBudget) {
    if (!Ready() || !IsMariaDB()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(File());
    for (const bool budget : {true, false}) {
        SCOPED_TRACE(budget ? "within the budget" : "budget spent");
        Exec("DELETE FROM " + Q("participants"));
        CDatabase other;
        other.Open(Engine().dsn.c_str());
        ASSERT_TRUE(other.BeginTrans());
        Store(other, "7150", "Other");
        bool ok = !budget;
        std::string out;
        if (!budget) VkSetImportRetryBudgetForTesting(std::chrono::milliseconds(0));
        std::thread import([&] { ok = Import(file, out); });
        WaitForALockWait();
        ASSERT_TRUE(other.CommitTrans());
        import.join();
        VkSetImportRetryBudgetForTesting(CDBTransaction::kRetryBudget);
        other.Close();
        if (budget) {
            EXPECT_TRUE(ok) << out;
            EXPECT_NE(out.find("Another import or program is changing the same members: the import starts again.\r\n"),
                      std::string::npos)
                << out;
            EXPECT_NE(out.find("Records Read: 230\r\n     New Records: 229\r\n Updated Records: 1\r\n"),
                      std::string::npos)
                << out;
            EXPECT_EQ(Number("SELECT COUNT(*) FROM " + Q("participants")), 230);
            EXPECT_EQ(Texts("SELECT " + Q("last_name") + " FROM " + Q("participants") + " WHERE " +
                            Q("member_id_last_four") + " = '7150'"),
                      "Name7150");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(out.find("Fatal error on RecordNumber 150\r\n\tError: Another import or program is changing the "
                               "same members. Nothing was imported"),
                      std::string::npos)
                << out;
            EXPECT_EQ(out.find("Records Read"), std::string::npos) << out;
            EXPECT_EQ(Participants("member_id_last_four, last_name"), "7150|Other");
        }
    }
}

// The two deadlock (the import has read its first member locked and waits
// for the other's new member; the other waits for the first member): the
// database ends the import, the smaller, which runs again from the file's
// start and, once the other has finished, stores the file, the other's
// change of the first member kept.
TEST_P(TwoImports, ADeadlockImportsTheFileAgain) {
    if (!Ready() || !IsMariaDB()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(File());
    Store(Db(), "7001", "Stored");
    CDatabase other;
    other.Open(Engine().dsn.c_str());
    ASSERT_TRUE(other.BeginTrans());
    // More rows than the import's: the database keeps the other.
    std::string filler = "INSERT INTO " + Q("participants") + " (" + Q("last_name") + ") VALUES ('Filler')";
    for (int i = 1; i < 400; ++i) filler += ", ('Filler')";
    other.ExecuteSQL(filler.c_str());
    Store(other, "7150", "Other");
    bool ok = false;
    std::string out;
    std::thread import([&] { ok = Import(file, out); });
    WaitForALockWait();
    try {
        other.ExecuteSQL(("UPDATE " + Q("participants") + " SET " + Q("job_title") + " = 'Coach' WHERE " +
                          Q("member_id_last_four") + " = '7001'")
                             .c_str());
    } catch (CException* e) {
        ADD_FAILURE() << vktest::TakeMessage(e);
    }
    ASSERT_TRUE(other.CommitTrans());
    import.join();
    other.Close();
    EXPECT_TRUE(ok) << out;
    EXPECT_NE(out.find("Another import or program is changing the same members: the import starts again.\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Records Read: 230\r\n     New Records: 228\r\n Updated Records: 2\r\n"), std::string::npos)
        << out;
    EXPECT_EQ(Participants("member_id_last_four, last_name, job_title").substr(0, 38),
              "7001|Name7001|Coach\n|Filler|\n|Filler|\n");
    EXPECT_EQ(Texts("SELECT " + Q("last_name") + " FROM " + Q("participants") + " WHERE " + Q("member_id_last_four") +
                    " = '7150'"),
              "Name7150");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM " + Q("participants")), 1 + 400 + 229);
}

// Every attempt is ended as a deadlock would end it (a trigger fails the
// update of the stored member 7150 with the deadlock's SQLSTATE): once the
// retries are spent (their time shortened here) the import stops at that
// member's record, says why in words, and imports nothing.
TEST_P(TwoImports, RetriesSpentStopTheImportAtTheRecordItStoppedAt) {
    if (!Ready() || !IsMariaDB()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(File());
    Store(Db(), "7150", "Stored");
    Exec("CREATE TRIGGER " + Q("vk_deadlock") + " BEFORE UPDATE ON " + Q("participants") +
         " FOR EACH ROW SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'Deadlock found when trying to get lock'");
    std::string out;
    VkSetImportRetryBudgetForTesting(std::chrono::milliseconds(200));
    const bool ok = Import(file, out);
    VkSetImportRetryBudgetForTesting(CDBTransaction::kRetryBudget);
    Exec("DROP TRIGGER " + Q("vk_deadlock"));
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("Another import or program is changing the same members: the import starts again.\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Fatal error on RecordNumber 150\r\n\tError: Another import or program is changing the same "
                       "members. Nothing was imported: import the file again once the other has finished.\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Fatal error on RecordNumber", out.find("Fatal error on RecordNumber") + 1), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Deadlock found"), std::string::npos) << out;
    EXPECT_EQ(Participants("member_id_last_four, last_name"), "7150|Stored");
}

TEST_P(ImportFiles, FixedWidthLinesInWindows1252) {
    if (!Ready()) return;
    vktest::TemplateSetup t;
    t.delimited = false;
    t.recordLength = 40;
    t.fields = {{"member_id", "1|6||"},       {"last_name", "7|10||"},      {"first_name", "17|8||"},
                {"gender", "25|1|M/F|"},      {"category", "26|4|Block Code|"},
                {"home_area_code", "30|3||"}, {"home_phone", "33|7||"},     {"bexmora", "40|1|1/0|"}};
    AddTemplate(t);
    // Widths in characters: the accented names take one byte each here.
    const std::string first = "1001  M\xC3\xBCller    Zo\xC3\xAB     FUGRD61555512121\r\n"
                              "42    Smith     John    MFAC 21255512340\r\n";
    std::string out;
    ASSERT_TRUE(Import(WriteFile(Utf8ToWindows1252(first)), out)) << out;
    EXPECT_EQ(out.substr(0, 2), "\r\n");
    EXPECT_NE(out.find("File Size 84 bytes\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    Est. Records: 2\r\n    Records Read: 2\r\n     New Records: 2\r\n"), std::string::npos) << out;
    EXPECT_EQ(Participants("member_id_last_four, last_name, first_name, gender, category_id, phone, bx_active"),
              "1001|M\xC3\xBCller|Zo\xC3\xAB|1|" + std::to_string(m_students) + "|6155551212|1\n42|Smith|John|0|" +
                  std::to_string(m_faculty) + "|2125551234|0");
    // A blank field of a fixed-width record clears the stored value.
    std::string again;
    ASSERT_TRUE(Import(WriteFile("42    Smith             MFAC 21255512340\n", "second.txt"), again)) << again;
    EXPECT_EQ(Participants("member_id_last_four, first_name"), "1001|Zo\xC3\xAB\n42|");
}

TEST_P(ImportFiles, FixedWidthRecordsNeedNoLineEndsAndTheirFullLength) {
    if (!Ready()) return;
    vktest::TemplateSetup t;
    t.delimited = false;
    t.recordLength = 24;
    t.fields = {{"member_id", "1|4||"},         {"last_name", "5|8||"},
                {"gender", "13|1|M/F|"},        {"email_address", "14|11||"},
                {"category", "0|0|Category|Students"}};
    AddTemplate(t);
    const std::string records[] = {"0001Able    Ma@x.org    ", "0002Baker   Fb@x.org    ", "0003Cole    Mc@x.org    "};
    // Back to back with a last line end; then by lone CRs.
    std::string out;
    ASSERT_TRUE(Import(WriteFile(records[0] + records[1] + records[2] + "\n"), out)) << out;
    EXPECT_NE(out.find("    Est. Records: 3\r\n    Records Read: 3\r\n     New Records: 3\r\n"), std::string::npos) << out;
    ASSERT_TRUE(Import(WriteFile(records[0] + "\r" + records[1] + "\r" + records[2] + "\r"), out)) << out;
    EXPECT_NE(out.find("    Records Read: 3\r\n     New Records: 0\r\n Updated Records: 3\r\n"), std::string::npos) << out;
    const std::string before = Registry();
    EXPECT_EQ(Participants("last_name, email"), "Able|a@x.org\nBaker|b@x.org\nCole|c@x.org");

    // A record cut short would empty the fields it no longer covers: it is
    // a bad record, and the file changes nothing.
    const std::string cut = records[1].substr(0, 13);
    ASSERT_FALSE(Import(WriteFile(records[0] + "\n" + cut + "\n" + records[2] + "\n", "cut.txt"), out));
    EXPECT_NE(out.find("RecordNumber 2 can't be read: The record has 13 characters; the template's record length is 24.\r\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("     Bad Records: 1\r\nThe file has bad records: nothing was imported.\r\n"), std::string::npos) << out;
    EXPECT_EQ(Registry(), before);
    ASSERT_FALSE(Import(WriteFile(records[0] + records[1] + cut, "packed.txt"), out));
    EXPECT_NE(out.find("RecordNumber 3 can't be read: The line ends in 13 characters after 2 records"), std::string::npos) << out;
    EXPECT_EQ(Registry(), before);
}

TEST_P(ImportFiles, ANulOrALoneCrIsNeverStored) {
    if (!Ready()) return;
    vktest::TemplateSetup t;
    t.fields = {{"member_id", "1|0||"}, {"last_name", "2|0||"}, {"comments", "3|0||"},
                {"gender", "0|0||0"},   {"category", "0|0|Category|Students"}};
    AddTemplate(t);
    std::string out;
    // Lone CR line ends: three members, the comments of the second kept
    // apart from the third.
    ASSERT_TRUE(Import(WriteFile("1,Able,x\r2,Baker,y\r3,Cole,z\r"), out)) << out;
    EXPECT_EQ(Participants("last_name, comments"), "Able|x\nBaker|y\nCole|z");
    const std::string before = Registry();
    static const char kInName[] = "4,Dee,w\n5,E\0d,v\n";
    static const char kInID[] = "4,Dee,w\n5\0,Ed,v\n";
    for (const std::string& file : {std::string(kInName, sizeof kInName - 1), std::string(kInID, sizeof kInID - 1)}) {
        ASSERT_FALSE(Import(WriteFile(file, "nul.txt"), out));
        EXPECT_NE(out.find("RecordNumber 2 can't be read: The record holds a NUL character.\r\n"), std::string::npos) << out;
        EXPECT_EQ(Registry(), before);
    }
}

TEST_P(ImportFiles, ABadRecordLeavesTheRegistryAsItWas) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string out;
    ASSERT_TRUE(Import(WriteFile(StudentsFile()), out)) << out;
    const std::string before = Registry();
    const std::string good1 = "2001,\"Doe, Jane\",f,01/02/1990,\"Akron, OH 44301\",Students,,,,Yes,\r\n";
    const std::string good3 = "1002,\"O'Brien, Sean\",m,12/31/1999,\"Akron, OH 44301\",Staff,,,,Yes,\r\n";
    struct Case { std::string line2; std::string message; } cases[] = {
        {"2002,\"Roe, Rick\",m,13/45/1990,\"Akron, OH 44301\",Students,,,,Yes,\r\n",
         "Invalid DateOfBirth for RecordNumber 2\r\n"},
        {"2002,\"Roe, Rick\",m,1/2/90,\"Akron, OH 44301\",Students,,,,Yes,\r\n",
         "Invalid DateOfBirth for RecordNumber 2\r\n"},
        {"2002,\"Roe, Rick\"\r\n", "RecordNumber 2 has 2 fields; the template reads 11.\r\n"},
        {"2002,\"Roe, Rick\",,01/02/1990,\"Akron, OH 44301\",Students,,,,Yes,\r\n",
         "Missing Gender for RecordNumber 2\r\n"},
        {"2002,\"Roe, Rick\",m,01/02/1990,\"Akron, OH 44301\",Nobody,,,,Yes,\r\n",
         "Error saving RecordNumber 2\r\nSelect a Category.\r\n\r\n"},
        {",\"Roe, Rick\",m,01/02/1990,\"Akron, OH 44301\",Students,,,,Yes,\r\n",
         "No ID_Number found in record number 2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_FALSE(Import(WriteFile(good1 + c.line2 + good3, "bad.txt"), out));
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("     Bad Records: 1\r\nThe file has bad records: nothing was imported.\r\n"), std::string::npos)
            << out;
        EXPECT_EQ(Registry(), before);
    }
    // A quote left open swallows the rest of the file: that record is bad.
    ASSERT_FALSE(Import(WriteFile(good1 + "2002,\"Roe, Rick,m\r\n2003,Plain,m,,Akron,Students,,,,Yes,\r\n", "bad.txt"), out));
    EXPECT_NE(out.find("RecordNumber 2 can't be read: A quoted field has no closing quote.\r\n"), std::string::npos) << out;
    EXPECT_EQ(Registry(), before);
}

// The database's own error stops the run at once: the rest of the file
// would meet it again (a lock held elsewhere made every record wait the
// busy timeout).
// New members go in many to a statement: a file longer than one statement
// and its remainder stores every row as the records give it, and a member
// id that comes again while its first record waits to be written updates
// that member rather than adding a second one.
TEST_P(ImportFiles, ManyNewMembersGoInTogetherAndAreFoundAgain) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    const auto record = [](int member, const std::string& name) {
        return std::to_string(member) + ",\"" + name + ", Ann\",f,,\"Akron, OH 44301\",Students,,,,Yes,\r\n";
    };
    // 230 new members; record 150 gives member 5120 (record 120, queued
    // behind the first hundred) a new name.
    std::string file, expected;
    for (int i = 1; i <= 230; ++i) {
        file += record(5000 + i, "Name" + std::to_string(i));
        if (i == 149) file += record(5120, "Again");
        expected += std::to_string(5000 + i) + "|" + (i == 120 ? "Again" : "Name" + std::to_string(i)) + "\n";
    }
    expected.pop_back();
    std::string out;
    ASSERT_TRUE(Import(WriteFile(file), out)) << out;
    EXPECT_NE(out.find("Records Read: 231\r\n     New Records: 230\r\n Updated Records: 1\r\n"), std::string::npos)
        << out;
    EXPECT_EQ(Participants("member_id_last_four, last_name"), expected);
}

// A new member the database refuses is named by its own record, also when
// it went in with many others in one statement.
TEST_P(ImportFiles, ARefusedNewMemberIsNamedByItsOwnRecord) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string file;
    for (int i = 1; i <= 210; ++i)
        file += std::to_string(7000 + i) + ",\"" + (i == 150 ? std::string("Refused") : "Name" + std::to_string(i)) +
                ", Ann\",f,,\"Akron, OH 44301\",Students,,,,Yes,\r\n";
    RefuseInDatabase("participants", "INSERT", "NEW." + Q("last_name") + " = 'Refused'");
    std::string out;
    ASSERT_FALSE(Import(WriteFile(file), out));
    EXPECT_NE(out.find("Fatal error on RecordNumber 150\r\n\tError: "), std::string::npos) << out;
    EXPECT_NE(out.find("refused by test"), std::string::npos) << out;
    EXPECT_EQ(Registry(), "");
}

TEST_P(ImportFiles, TheFirstDatabaseErrorStopsTheImport) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(StudentsFile());
    std::string out;
    RefuseInDatabase("participants", "INSERT");
    ASSERT_FALSE(Import(file, out));
    // The new members go in together after the file is read: the progress
    // mark of the reading comes first.
    EXPECT_EQ(out.find("Fatal error on RecordNumber 1\r\n\tError: "), out.find_first_not_of('.')) << out;
    EXPECT_NE(out.find("refused by test"), std::string::npos) << out;
    EXPECT_EQ(out.find("RecordNumber 2"), std::string::npos) << out;
    EXPECT_EQ(out.find("Records Read"), std::string::npos) << out;
    EXPECT_EQ(Registry(), "");
    DropRefusals();
    ASSERT_TRUE(Import(file, out)) << out;
    const std::string before = Registry();
    RefuseInDatabase("participants", "UPDATE");
    ASSERT_FALSE(Import(file, out));
    EXPECT_EQ(out.find("RecordNumber 2"), std::string::npos) << out;
    EXPECT_NE(out.find("Fatal error on RecordNumber 1\r\n\tError: "), std::string::npos) << out;
    EXPECT_EQ(Registry(), before);
}

// Another program holds the SQLite database's write lock: the import waits
// the data source's timeout once, for the lock its transaction begins with,
// and stops with the database's text.
TEST_P(ImportFiles, ALockedDatabaseStopsTheImportAfterOneTimeout) {
    if (!Ready() || !IsSQLite()) return;
    AddTemplate(Delimited());
    const std::string file = WriteFile(StudentsFile());
    const std::string before = Registry();
    CDatabase holder;
    holder.Open(Engine().dsn.c_str());
    ASSERT_TRUE(holder.BeginTrans());
    holder.ExecuteSQL(("UPDATE " + Q("categories") + " SET " + Q("block_code") + " = 'X'").c_str());
    {
        vktest::ProgramFolderWithIni shortWait("ODBC;Driver=SQLite3;Database=" + (vktest::TestFolder() / "test.db").string() +
                                                   ";Timeout=200",
                                               "SQLite");
        std::string out;
        EXPECT_FALSE(Import(file, out));
        EXPECT_EQ(out.substr(0, 56), "Could not begin a transaction on the database.\r\n\tError: ") << out;
        EXPECT_NE(out.find("database is locked"), std::string::npos) << out;
        EXPECT_EQ(out.find("Records Read"), std::string::npos) << out;
    }
    holder.Rollback();
    holder.Close();
    EXPECT_EQ(Registry(), before);
}

TEST_P(ImportFiles, TemplateProblemsChangeNothing) {
    if (!Ready()) return;
    const std::string file = WriteFile(StudentsFile());
    struct Case { const char* name; vktest::TemplateSetup layout; std::string message; };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change, std::string message) {
        vktest::TemplateSetup t = Delimited();
        t.name = name;
        change(t);
        cases.push_back({name, t, message});
    };
    add("Export", [](auto& t) { t.exportTemplate = true; }, "Template must be an Import template when using the -i option.\r\n");
    add("Other", [](auto& t) { t.type = "Organization"; }, "Template type 'Organization' can't be imported: only Member templates are.\r\n");
    add("NoLayout", [](auto& t) { t.withLayout = false; }, "Template Error. Please contact Vellkamp Technical Support for assistance.\r\n");
    add("NoDelimiter", [](auto& t) { t.delimiter = ""; }, "Template Error. Invalid delimiter.\r\n");
    add("NoLength", [](auto& t) { t.delimited = false; }, "Template Error. Invalid Record Length. Must be greater than 0.\r\n");
    add("NoID", [](auto& t) { t.fields["member_id"] = "0|0||"; }, "Template Error. Must have ID_Number column defined.\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.layout.delimiter.empty()) {
            // The template class refuses a delimited template without a
            // delimiter; one stored by other means is refused here too.
            AddTemplate([&] { auto t = c.layout; t.delimiter = ";"; return t; }());
            Exec("UPDATE " + Q("data_templates") + " SET " + Q("delimiter") + " = '' WHERE " + Q("data_template_name") +
                 " = 'NoDelimiter'");
        } else {
            AddTemplate(c.layout);
        }
        std::string out;
        EXPECT_FALSE(Import(file, out, c.name));
        EXPECT_EQ(out, c.message);
    }
    std::string out;
    EXPECT_FALSE(Import(file, out, "Nobody's"));
    EXPECT_EQ(out, "Template 'Nobody's' not found.\r\n");
    EXPECT_EQ(Registry(), "");
}

// The template's delimiter is taken as stored: a tab and a blank are
// delimiters, and ", " is not ",".
TEST_P(ImportFiles, BlanksOfTheDelimiterCount) {
    if (!Ready()) return;
    struct Case { const char* name; std::string delimiter; } cases[] = {
        {"Tab", "\t"}, {"Blank", " "}, {"CommaBlank", ", "}, {"Bars", "|| "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vktest::TemplateSetup t;
        t.name = c.name;
        t.delimiter = c.delimiter;
        t.fields = {{"member_id", "1|0||"}, {"last_name", "2|0||"}, {"first_name", "3|0||"},
                    {"gender", "0|0||0"},   {"category", "0|0|Category|Students"}};
        AddTemplate(t);
        const std::string& d = c.delimiter;
        std::string out;
        ASSERT_TRUE(Import(WriteFile("1001" + d + "Smith,Jr" + d + std::string(c.name) + "\n2002" + d + "Lee" + d + "Ann\n"),
                           out, c.name))
            << out;
        EXPECT_EQ(Participants("last_name, first_name"), "Smith,Jr|" + std::string(c.name) + "\nLee|Ann");
    }
}

// Member ids compare exactly as typed: their stored digests are of the id
// as it stands, and folding its case would change every one of them.
TEST_P(ImportFiles, MemberIDsKeepTheirCase) {
    if (!Ready()) return;
    vktest::TemplateSetup t;
    t.fields = {{"member_id", "1|0||"}, {"last_name", "2|0||"}, {"gender", "0|0||0"},
                {"category", "0|0|Category|Students"}};
    AddTemplate(t);
    std::string out;
    ASSERT_TRUE(Import(WriteFile("b1,Lower\nB1,Upper\nb1,Again\n"), out)) << out;
    EXPECT_NE(out.find("     New Records: 2\r\n Updated Records: 1\r\n"), std::string::npos) << out;
    EXPECT_EQ(Participants("member_id, last_name"),
              (HashMemberID("b1") + "|Again\n" + HashMemberID("B1") + "|Upper").str());
}

TEST_P(ImportFiles, ATemplateWithoutCategoryKeepsTheStoredOne) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string out;
    ASSERT_TRUE(Import(WriteFile(StudentsFile()), out)) << out;
    vktest::TemplateSetup names;
    names.name = "Names";
    names.fields = {{"member_id", "1|0||"}, {"last_name", "2|0||"}};
    AddTemplate(names);
    ASSERT_TRUE(Import(WriteFile("1002,Brien\n", "names.txt"), out, "Names")) << out;
    EXPECT_EQ(Participants("last_name, category_id"), "M\xC3\xBCller|" + std::to_string(m_students) + "\nBrien|" +
                                                           std::to_string(m_faculty) + "\nSmith|" +
                                                           std::to_string(m_students));
}

TEST_P(ImportFiles, EligibilityIsTakenAwayFirst) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    std::string out;
    ASSERT_TRUE(Import(WriteFile(StudentsFile()), out)) << out;
    Exec("UPDATE " + Q("participants") + " SET " + Q("lq_active") + " = 1");
    vktest::TemplateSetup t;
    t.name = "Lindqor";
    t.createdBy = "L";
    t.categoryCheck = true;
    t.categoryID = 0;
    t.fields = {{"member_id", "1|0||"}, {"lindqor", "2|0|Yes/No|"}};
    AddTemplate(t);
    ASSERT_TRUE(Import(WriteFile("1003,yes\n", "lq.txt"), out, "Lindqor")) << out;
    EXPECT_EQ(out.substr(0, 50), "Marking All Members as Ineligible for Lindqor ...\r");
    EXPECT_EQ(Participants("lq_active"), "0\n0\n1");
}

// The built program: exit codes, and a kill in the middle of a long import.
TEST_P(ImportFiles, ProgramExitCodesAndKillInTheMiddle) {
    if (!Ready()) return;
    AddTemplate(Delimited());
    vktest::ImpExpProgram program("[database]\ndsn=" + Engine().dsn + "\ndriver=" + Engine().driverSetting + "\n");
    const std::string good = WriteFile(StudentsFile());
    vktest::ProgramRun run = program.Run({"-i", "Students", "-f", good});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string before = Registry();
    run = program.Run({"-i", "Nobody", "-f", good});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Template 'Nobody' not found.\r\n");
    // A folder or a device is refused with a message.
    for (const std::string& file : {program.Folder().string(), std::string("/dev/zero"), std::string("/dev/urandom")}) {
        run = program.Run({"-i", "Students", "-f", file});
        EXPECT_EQ(run.exitCode, 1) << file;
        EXPECT_EQ(run.out, "Import file '" + file + "' is not a regular file.\r\n");
    }

    std::string big;
    for (int i = 0; i < 8000; ++i)
        big += std::to_string(500000 + i) + ",\"Member, Number " + std::to_string(i) +
               "\",f,01/02/1990,\"Akron, OH 44301\",Students,,,,Yes,\r\n";
    const std::string file = WriteFile(big, "big.txt");
    run = program.Run({"-i", "Students", "-f", file}, "2000 records read");
    ASSERT_TRUE(run.killed) << run.out;
    EXPECT_EQ(Registry(), before);
    // The file itself is fine: a run to the end takes it whole.
    run = program.Run({"-i", "Students", "-f", file});
    EXPECT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 300 ? run.out.size() - 300 : 0);
    EXPECT_EQ(Texts("SELECT COUNT(*) FROM " + Q("participants")), "8003");
}

VK_INSTANTIATE_DB_TEST(ImportFiles);
VK_INSTANTIATE_DB_TEST(TwoImports);

}  // namespace
