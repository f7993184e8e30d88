// The export: members of a member database of each engine through an
// export template, appended to a file as fixed-width windows-1252 records.
#include <dlfcn.h>
#include <stdlib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "impexp/ExportEngine.h"
#include "tests/impexp/ImpExpProgram.h"
#include "impexp/MemberText.h"
#include "platform/SqliteGuard.h"
#include "tests/common/TableTest.h"

namespace {

// Sets up a member database with three members and one export template for the engine under test,
// plus the ini that points the export at it. The tests call ExportMembers in process or start the
// built program with the same ini, then compare the file byte for byte with Member1 to Member3.
class ExportMembersTest : public vktest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Returning here does not skip the test body, so the tests repeat the Ready() check
        // themselves.
        if (!Ready()) return;
        // The member database: a file of its own on SQLite (its table names
        // would meet the main database's), the test database on MariaDB.
        std::string memberDsn = Engine().dsn;
        if (IsSQLite()) {
            m_memberFile = vktest::TestFolder() / "members.db";
            // Drops a file left by an earlier run, so the schema meets an empty database.
            std::filesystem::remove(m_memberFile);
            memberDsn = "ODBC;Driver=SQLite3;Database=" + m_memberFile.string();
            m_member.Open(memberDsn.c_str());
        } else {
            m_member.Open(Engine().dsn.c_str());
        }
        // Kept as a member because the tests that start the built program give it the same text.
        m_ini = "[database]\ndsn=" + Engine().dsn + "\ndriver=" + Engine().driverSetting + "\nmember_dsn=" + memberDsn +
                "\nmember_driver=" + Engine().driverSetting + "\n";
        m_folder = std::make_unique<vktest::ProgramFolderWithIni>(m_ini.c_str());
        m_sink = std::make_unique<CScopedNoticeSink>(m_notices);
        // The member schema of the engine, its tables emptied.
        for (const std::string& statement :
             vktest::ReadSqlStatements(vktest::SchemaFolder() / ("member-" + Engine().name + ".sql")))
            M(statement);
        // On MariaDB the tables live in the shared test database and may still hold the rows of an
        // earlier test.
        for (const char* t : {"Templates", "Member Templates", "Members", "Categories", "Sub Categories"})
            M("DELETE FROM " + Q(t));
        // The codes cover three cases: Students has a category code, Staff with Faculty has a
        // subcategory code, and Visitors, used by the third member, has none.
        M("INSERT INTO " + Q("Categories") + " (" + Q("Category") + ", " + Q("Code") + ") VALUES ('Students', 'UGRD')");
        M("INSERT INTO " + Q("Sub Categories") + " (" + Q("Category") + ", " + Q("Sub_Category") + ", " + Q("Code") +
          ") VALUES ('Staff', 'Faculty', 'FAC')");
        // The members differ in what the tests select on: end dates 30 November, 31 December and
        // 30 November, modified on 1, 8 and 10 March. The first has letters outside ASCII and no
        // middle initial. The literal is split before "bec" because b, e and c are hex digits and
        // would otherwise extend the \xA9 escape.
        AddMember("000001", "Zo\xC3\xAB", "", "M\xC3\xBCller", "Students", "", 1, "Qu\xC3\xA9" "bec", "QC", "G1A 0A1",
                  "1990-01-02", 1, "2010-11-30", "2010-03-01");
        AddMember("000002", "John", "Q", "Smith", "Staff", "Faculty", 0, "Akron", "OH", "44301", "", 0, "2010-12-31",
                  "2010-03-08");
        AddMember("000003", "Ann", "B", "Lee", "Visitors", "", 0, "Akron", "OH", "44301", "1985-05-06", 0, "2010-11-30",
                  "2010-03-10 14:00:00");
        // A field reads start, length, format and a text for an empty value. Starts count from 1
        // and the fields adjoin: 1+6 = 7, 7+20 = 27, 27+8 = 35, and the city at 41 with length 20
        // ends at 60, the record length.
        AddTemplate("Roster", 1, "Member", 60,
                    {"1|6||", "7|20|Last, First M.|", "27|8|yyyymmdd|00000000", "35|1|M/F|", "36|1|Y/N|",
                     "37|4|Block Code|", "41|20|City, St Zip|"});
    }
    void TearDown() override {
        m_sink.reset();
        m_folder.reset();
        // Closed before its file is removed.
        m_member.Close();
        if (!m_memberFile.empty()) std::filesystem::remove(m_memberFile);
        DbTest::TearDown();
    }

    // Runs one statement on the member database. FAIL() leaves just this function, so the failure
    // is recorded and the calling test goes on.
    void M(const std::string& sql) {
        try {
            m_member.ExecuteSQL(sql.c_str());
        } catch (CException* e) {
            FAIL() << vktest::TakeMessage(e) << "\nin " << sql;
        }
    }
    // An empty text becomes NULL, a bare date of ten characters gets midnight added, and a text
    // with a time is passed as it is.
    std::string Date(const std::string& d) { return d.empty() ? "NULL" : "'" + d + (d.size() == 10 ? " 00:00:00'" : "'"); }
    void AddMember(const std::string& id, const std::string& first, const std::string& mi, const std::string& last,
                   const std::string& cat, const std::string& sub, int gender, const std::string& city,
                   const std::string& state, const std::string& zip, const std::string& dob, int qb,
                   const std::string& end, const std::string& modified) {
        std::string columns;
        // These names must stay in the order of the VALUES list below, which is written out
        // separately.
        for (const char* c : {"ID_Number", "First_Name", "MI", "Last_Name", "Category", "Sub_Category", "Gender", "City",
                              "State", "Zip", "DOB", "Quorbell", "End_Date", "Modified_Date"})
            columns += (columns.empty() ? "" : ", ") + Q(c);
        M("INSERT INTO " + Q("Members") + " (" + columns + ") VALUES ('" + id + "', '" + first + "', '" + mi + "', '" + last + "', '" + cat +
          "', '" + sub + "', " + std::to_string(gender) + ", '" + city + "', '" + state + "', '" + zip + "', " +
          Date(dob) + ", " + std::to_string(qb) + ", " + Date(end) + ", " + Date(modified) + ")");
    }
    // Writes the two rows a template consists of: its export flag and type in Templates, its
    // record length and field texts in Member Templates. The fields go by position into the seven
    // columns of names, so a caller may pass no more than seven.
    void AddTemplate(const std::string& name, int exportFlag, const std::string& type, int length,
                     const std::vector<std::string>& fields) {
        M("INSERT INTO " + Q("Templates") + " (" + Q("Template") + ", " + Q("Export") + ", " + Q("Type") + ") VALUES ('" +
          name + "', " + std::to_string(exportFlag) + ", '" + type + "')");
        std::string columns = Q("Template_Name") + ", " + Q("Record_Length");
        std::string values = "'" + name + "', " + std::to_string(length);
        const char* names[] = {"ID_Number", "Last_Name", "DOB", "Gender", "Quorbell", "Category", "City"};
        for (size_t i = 0; i < fields.size(); ++i) {
            columns += ", " + Q(names[i]);
            values += ", '" + fields[i] + "'";
        }
        M("INSERT INTO " + Q("Member Templates") + " (" + columns + ") VALUES (" + values + ")");
    }

    // Runs the export in process. The result is its success and out receives its messages,
    // replacing those of an earlier call; d, x and q are the modified date, the expiration date
    // and the query, empty when not given.
    bool Export(const std::string& file, std::string& out, const std::string& name = "Roster", const std::string& d = "",
                const std::string& x = "", const std::string& q = "") {
        std::ostringstream text;
        const bool ok = ExportMembers(name.c_str(), file.c_str(), d.c_str(), x.c_str(), q.c_str(), text);
        out = text.str();
        return ok;
    }
    std::string File() const { return (m_folder->Path() / "export.txt").string(); }

    // A text padded with blanks to n characters.
    static std::string Pad(const std::string& utf8, int n) { return utf8 + std::string(n - Utf8Length(utf8), ' '); }
    // In windows-1252 a character takes one byte, so 60 characters plus CRLF make 62 bytes. That
    // is why Pad counts characters and not UTF-8 bytes: the first member's name has 13 characters
    // but 15 bytes.
    static std::string Record(const std::string& utf8) { return Utf8ToWindows1252(utf8) + "\r\n"; }
    // Gender 1 is written as F and Quorbell 1 as Y. With no middle initial the blank and the full
    // stop of the format remain, hence the " ." after the first name.
    static std::string Member1() {
        return Record("000001" + Pad("M\xC3\xBCller, Zo\xC3\xAB .", 20) + "19900102FYUGRD" +
                      Pad("Qu\xC3\xA9" "bec, QC G1A 0A1", 20));
    }
    // No date of birth, so the template's 00000000 stands in its place; the three-letter code FAC
    // is filled up to its four characters.
    static std::string Member2() {
        return Record("000002" + Pad("Smith, John Q.", 20) + "00000000MNFAC " + Pad("Akron, OH 44301", 20));
    }
    // Visitors has no code, so the category name itself is cut to the four characters of the
    // field.
    static std::string Member3() {
        return Record("000003" + Pad("Lee, Ann B.", 20) + "19850506MNVisi" + Pad("Akron, OH 44301", 20));
    }

    CDatabase m_member;
    // Set on SQLite and empty on MariaDB, where TearDown has no file to remove.
    std::filesystem::path m_memberFile;
    std::string m_ini;
    // Declared before m_sink, which refers to it, so it is destroyed after it.
    CRecordingNoticeSink m_notices;
    std::unique_ptr<vktest::ProgramFolderWithIni> m_folder;
    std::unique_ptr<CScopedNoticeSink> m_sink;
};

TEST_P(ExportMembersTest, AppendsByteExactRecords) {
    if (!Ready()) return;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the export starts.
    std::ofstream(File(), std::ios::binary) << "EARLIER\r\n";
    std::string out;
    ASSERT_TRUE(Export(File(), out)) << out;
    EXPECT_EQ(out, "");
    const std::string text = vktest::ImpExpProgram::ReadFile(File());
    EXPECT_EQ(text, "EARLIER\r\n" + Member1() + Member2() + Member3());
    for (const std::string& r : {Member1(), Member2(), Member3()}) EXPECT_EQ(r.size(), 62u);
}

TEST_P(ExportMembersTest, DatesAndQuerySelectTheMembers) {
    if (!Ready()) return;
    std::string out;
    // The expiration date leaves out the second member, whose end date is 31 December.
    ASSERT_TRUE(Export(File(), out, "Roster", "", "11302010")) << out;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), Member1() + Member3());
    // The export appends, so the file has to go before the next selection is compared.
    std::filesystem::remove(File());
    // Both dates apply together: the first member was modified too early and the second ends on
    // another day, which leaves the third.
    ASSERT_TRUE(Export(File(), out, "Roster", "03082010", "11302010")) << out;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), Member3());
    std::filesystem::remove(File());
    // The modified date includes its own day: the second member was changed on 8 March at midnight
    // and is exported.
    ASSERT_TRUE(Export(File(), out, "Roster", "03082010", "")) << out;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), Member2() + Member3());
    std::filesystem::remove(File());
    // No member was modified as late as 2050, so a record appears just because the query replaces
    // the date conditions.
    ASSERT_TRUE(Export(File(), out, "Roster", "01012050", "12312050",
                       "SELECT * FROM " + Q("Members") + " WHERE " + Q("ID_Number") + " = '000002'"))
        << out;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), Member2());
}

// Letters outside windows-1252 are written as '?', and the run says so and
// fails, naming the records, so that nobody re-imports a lossy file unaware.
TEST_P(ExportMembersTest, LettersWithoutAWindows1252FormFailTheRunAndNameTheirRecords) {
    if (!Ready()) return;
    AddMember("000004", "\xC5\x81ukasz", "", "W\xC3\xB3jcik", "Visitors", "", 0, "\xE6\x9D\xB1\xE4\xBA\xAC", "", "",
              "", 0, "2010-11-30", "2010-03-10");
    std::string out;
    EXPECT_FALSE(Export(File(), out)) << out;
    // The three characters are the L with stroke and the two of the city. The o with acute accent
    // has a windows-1252 form, 0xF3, and is not counted. The 4 is the record's position in this
    // export, the ID is the member's.
    EXPECT_EQ(out, "3 character(s) in 1 record(s) have no windows-1252 form and were written as \"?\" to '" + File() +
                       "': record(s) 4 (ID 000004). Correct those names before importing the file again.\r\n");
    const std::string text = vktest::ImpExpProgram::ReadFile(File());
    EXPECT_EQ(text.substr(0, 3 * 62), Member1() + Member2() + Member3());
    // 22 bytes are the six of the ID and the 16 of the name up to its full stop.
    EXPECT_EQ(text.substr(3 * 62, 22), "000004W\xF3jcik, ?ukasz .");
    EXPECT_EQ(text.size(), 4u * 62u);
}

TEST_P(ExportMembersTest, RefusalsLeaveTheFileAsItWas) {
    if (!Ready()) return;
    // Every template here breaks one rule: no export flag, another type, a record length of 0, one
    // of 498 against the limit of 497, and a field from 25 with length 10 that would end at 34 in
    // a record of 30. "0|0||" marks a field that is not used.
    AddTemplate("Import", 0, "Member", 60, {"1|6||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||"});
    AddTemplate("Other", 1, "Organization", 60, {"1|6||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||"});
    AddTemplate("Zero", 1, "Member", 0, {"1|6||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||"});
    AddTemplate("Long", 1, "Member", 498, {"1|6||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||"});
    AddTemplate("Past", 1, "Member", 30, {"1|6||", "25|10||", "0|0||", "0|0||", "0|0||", "0|0||", "0|0||"});
    // Inserted directly, not through AddTemplate, so that it has no row in Member Templates.
    M("INSERT INTO " + Q("Templates") + " (" + Q("Template") + ", " + Q("Export") + ", " + Q("Type") +
      ") VALUES ('Bare', 1, 'Member')");
    // The query rows use the working template, so the refusal comes from the query. The last one
    // starts as a SELECT but carries a second statement.
    struct Case { std::string name, query, message; } cases[] = {
        {"Nobody", "", "Template not found.\r\n"},
        {"Import", "", "Template must be an Export template when using the -e option.\r\n"},
        {"Other", "", "Template type 'Organization' has no member layout: only Member templates are exported.\r\n"},
        {"Bare", "", "Template Error. Please contact Vellkamp Technical Support for assistance.\r\n"},
        {"Zero", "", "Template Error. Invalid Record Length. Must be greater than 0.\r\n"},
        {"Long", "", "Template Error. Invalid Record Length. Must not be greater than 497.\r\n"},
        {"Past", "", "Template Error. Field LAST_NAME (start 25, length 10) runs past the record length 30.\r\n"},
        {"Roster", "DELETE FROM " + Q("Members"), "The query of the -q option must be a single SELECT statement.\r\n"},
        {"Roster", "SELECT * FROM " + Q("Members") + "; DELETE FROM " + Q("Members"),
         "The query of the -q option must be a single SELECT statement.\r\n"},
    };
    std::ofstream(File(), std::ios::binary) << "EARLIER\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.query);
        std::string out;
        EXPECT_FALSE(Export(File(), out, c.name, "", "", c.query));
        EXPECT_EQ(out, c.message);
        // Compared after each refusal, so a run that touched the file is found under its own case.
        EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), "EARLIER\r\n");
    }
    // A query the database refuses is a failure too.
    std::string out;
    EXPECT_FALSE(Export(File(), out, "Roster", "", "", "SELECT * FROM " + Q("Nowhere")));
    // Just the first 41 characters are fixed; what follows the tab is the database's own message
    // and differs between engines.
    EXPECT_EQ(out.substr(0, 41), "The member database refused the query.\r\n\t");
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), "EARLIER\r\n");
    const std::string folder = m_folder->Path().string();
    // A folder cannot be opened as a file for writing, which brings out the open error.
    EXPECT_FALSE(Export(folder, out));
    EXPECT_EQ(out, "Could not open export file '" + folder + "'");
}

TEST_P(ExportMembersTest, ProgramExitCodes) {
    if (!Ready()) return;
    // Runs the real program with the databases of this test, so the exit code and the file are
    // checked from outside the process.
    vktest::ImpExpProgram program(m_ini);
    vktest::ProgramRun run = program.Run({"-e", "Roster", "-f", File(), "-x", "11302010"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), Member1() + Member3());
    run = program.Run({"-e", "Nobody", "-f", File()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Template not found.\r\n");
}

// The records go to a copy of the file that is renamed over it once whole:
// a write that fails part way (here a file-size limit of the process, as a
// full disk would), or a run that the limit's signal stops, leaves the file
// of earlier runs byte for byte, or no file where there was none, and the
// next run removes the stopped run's copy. A file that an older run left
// ending in part of a record is cut back to its last whole record (its last
// line end when its lines are not all of the record's length), and the run
// says so.
TEST_P(ExportMembersTest, AWriteThatFailsOrStopsPartWayLeavesTheFileAsItWas) {
    if (!Ready()) return;
    // 33 records of 62 bytes: more than the limit lets through.
    for (int i = 10; i < 40; ++i)
        AddMember("0000" + std::to_string(i), "Ann", "B", "Lee", "Visitors", "", 0, "Akron", "OH", "44301",
                  "1985-05-06", 0, "2010-11-30", "2010-03-10");
    vktest::ImpExpProgram program(m_ini);
    const std::vector<std::string> args = {"-e", "Roster", "-f", File()};
    // 502 bytes, which fit under the limit of 1000, while the 33 new records need 2046 more; the
    // write therefore breaks off part way.
    const std::string earlier = std::string(500, 'E') + "\r\n";
    std::ofstream(File(), std::ios::binary) << earlier;
    vktest::ProgramRun run = program.RunWithFileSizeLimit(args, 1000);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "Could not write export file '" + File() + "': " + std::strerror(EFBIG) +
                           ". Nothing was exported: the file was left as it was before this run.\r\n");
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), earlier);

    run = program.RunWithFileSizeLimit(args, 1000, true);
    // -1 stands for a run that did not end by itself but was stopped by the signal.
    EXPECT_EQ(run.exitCode, -1) << run.out << run.err;
    EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), earlier);
    // Counts the files whose names begin with "export.txt."; the dot at the end leaves out the
    // export file itself. rfind with position 0 looks just at the start of the name.
    const auto copies = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder->Path()))
            n += entry.path().filename().string().rfind("export.txt.", 0) == 0;
        return n;
    };
    // The stopped run could not clean up, so its copy is still there for the next run to remove.
    EXPECT_EQ(copies(), 1);

    std::filesystem::remove(File());
    run = program.RunWithFileSizeLimit(args, 1000);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // Without an earlier file the message differs, as there is nothing that was left as it was.
    EXPECT_NE(run.out.find("Nothing was exported: this run made no file.\r\n"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(File()));

    std::ofstream(File(), std::ios::binary) << earlier;
    run = program.Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    const std::string text = vktest::ImpExpProgram::ReadFile(File());
    EXPECT_EQ(text.size(), earlier.size() + 33u * 62u);
    // The first three records are compared in full; the 30 added ones are covered by the size
    // check above.
    EXPECT_EQ(text.substr(0, earlier.size() + 3 * 62), earlier + Member1() + Member2() + Member3());
    EXPECT_EQ(copies(), 0);

    // The number of bytes reported is found minus kept: 30, 31 and 40. In the second row the line
    // end inside the partial record follows byte 82, which is no multiple of 62, so it does not
    // count as the end of a record. In the third the 9 bytes of "EARLIER" show that not all lines
    // have the record length, so the last line end decides.
    struct Torn { std::string found, kept; } torn[] = {
        {Member1() + Member2() + Member3().substr(0, 30), Member1() + Member2()},
        // A line end inside the part of a record: the record length tells.
        {Member1() + Member2().substr(0, 20) + "\r\n" + Member3().substr(0, 9), Member1()},
        {"EARLIER\r\n" + Member1().substr(0, 40), "EARLIER\r\n"},
    };
    for (const Torn& t : torn) {
        SCOPED_TRACE(t.found);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << t.found;
        std::string out;
        // Selects one known member, so what follows the kept part is exactly one record.
        ASSERT_TRUE(Export(File(), out, "Roster", "", "",
                           "SELECT * FROM " + Q("Members") + " WHERE " + Q("ID_Number") + " = '000002'"))
            << out;
        EXPECT_EQ(out, "Export file '" + File() + "' ended in " + std::to_string(t.found.size() - t.kept.size()) +
                           " byte(s) of a record that an earlier run did not finish: they were cut off before this "
                           "run's records.\r\n");
        EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), t.kept + Member2());
    }
}

// A query of the -q option runs on SQLite, whose driver turns extension
// loading on: the functions that load code or hand out pointers are refused
// on every connection, so a library named in the query is never loaded.
TEST_P(ExportMembersTest, AQueryCannotLoadALibrary) {
    if (!Ready() || !IsSQLite()) return;
    const std::filesystem::path marker = m_folder->Path() / "loaded.txt";
    // Tells the marker library which file to create when it is loaded; the file's existence is the
    // proof of a load.
    setenv("VK_TEST_LOAD_MARKER", marker.c_str(), 1);
    const std::string library = VK_LOAD_MARKER_LIBRARY;
    std::ofstream(File(), std::ios::binary) << "EARLIER\r\n";
    // The second query calls the function in a condition and in capitals, so neither the place nor
    // the case of the name may matter.
    for (const std::string& query : {"SELECT load_extension('" + library + "')",
                                      "SELECT * FROM " + Q("Members") + " WHERE LOAD_EXTENSION('" + library + "') IS NULL"}) {
        SCOPED_TRACE(query);
        std::string out;
        EXPECT_FALSE(Export(File(), out, "Roster", "", "", query));
        EXPECT_NE(out.find("not authorized"), std::string::npos) << out;
        // The same query through the built program, which opens its own connections.
        vktest::ImpExpProgram program(m_ini);
        const vktest::ProgramRun run = program.Run({"-e", "Roster", "-f", File(), "-q", query});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.out.find("not authorized"), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_EQ(vktest::ImpExpProgram::ReadFile(File()), "EARLIER\r\n");
    }
    // Pointers: the tokenizer function is refused as well.
    std::string refusal;
    try {
        m_member.ExecuteSQL("SELECT fts3_tokenizer('simple')");
    } catch (CException* e) {
        refusal = vktest::TakeMessage(e);
    }
    EXPECT_NE(refusal.find("not authorized"), std::string::npos) << refusal;
    EXPECT_TRUE(IsRefusedSqliteFunction("Load_Extension"));
    EXPECT_FALSE(IsRefusedSqliteFunction("length"));

    // The library does leave its mark when it is loaded.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The counter-check: a library that could not create the marker would make the checks above
    // pass for nothing. It has to come last, since it creates the file that the loop expects to be
    // missing.
    ASSERT_NE(handle, nullptr) << dlerror();
    dlclose(handle);
    EXPECT_TRUE(std::filesystem::exists(marker));
    unsetenv("VK_TEST_LOAD_MARKER");
}

// Runs the whole fixture for the engines the database tests are set up for.
VK_INSTANTIATE_DB_TEST(ExportMembersTest);

}  // namespace
