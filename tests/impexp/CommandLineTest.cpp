// The command line: which job runs with which values, the usage text and
// the exit codes; in process with recording jobs, and through the built
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "impexp/CommandLine.h"
#include "tests/impexp/ImpExpProgram.h"

namespace {

// One row serves two tests. The in-process test uses all of it; the test of the built program uses
// just the name, the arguments and the job, since without databases its runs end with 1 whatever
// the row says.
struct Case {
    const char* name;
    std::vector<std::string> args;  // after the program
    int exitCode;
    const char* job;                // "import", "export" or "" (usage text)
    std::vector<std::string> values;  // the job's arguments
};

// Stands in for the real jobs and notes which one ran with what. The lambdas capture this, so the
// recorder must outlive the CImpExpJobs it hands out. They read result when they are called, so it
// can be set after construction.
struct Recorder {
    std::string job;
    std::vector<std::string> values;
    bool result = true;
    CImpExpJobs Jobs() {
        CImpExpJobs jobs;
        jobs.importParticipants = [this](CString t, CString f) {
            job = "import";
            values = {t.str(), f.str()};
            return result;
        };
        // The order is template, file, modified date, expiration date and query; the expected
        // values in the table follow it, with "" for an option not given.
        jobs.exportMembers = [this](CString t, CString f, CString d, CString x, CString q) {
            job = "export";
            values = {t.str(), f.str(), d.str(), x.str(), q.str()};
            return result;
        };
        return jobs;
    }
};

// "CURRENT" becomes 03072010 because the test passes 7 March 2010 as the present time. With a
// query the date check is skipped, so "xyz" reaches the job unchanged. A value that begins with a
// dash is not taken as a value, which leaves -f empty in that row.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"no arguments", {}, 1, "", {}},
        {"import without file", {"-i", "T"}, 1, "", {}},
        {"file alone", {"-f", "F"}, 1, "", {}},
        {"key without dash", {"i", "T", "-f", "F"}, 1, "", {}},
        {"template with a blank", {"-i", "Members 2010", "-f", "/in/members.txt"}, 0, "import", {"Members 2010", "/in/members.txt"}},
        {"export before import", {"-e", "T", "-i", "U", "-f", "F"}, 0, "export", {"T", "F", "", "", ""}},
        {"export without dates", {"-e", "T", "-f", "F"}, 0, "export", {"T", "F", "", "", ""}},
        {"export without file", {"-e", "T"}, 1, "", {}},
        {"expiration of seven digits", {"-e", "T", "-f", "F", "-x", "1234567"}, 1, "", {}},
        {"expiration of month 13", {"-e", "T", "-f", "F", "-x", "13012010"}, 1, "", {}},
        {"expiration valid", {"-e", "T", "-f", "F", "-x", "11302010"}, 0, "export", {"T", "F", "", "11302010", ""}},
        {"29 February 2011", {"-e", "T", "-f", "F", "-d", "02292011"}, 1, "", {}},
        {"29 February 2000", {"-e", "T", "-f", "F", "-d", "02292000"}, 0, "export", {"T", "F", "02292000", "", ""}},
        {"29 February 1900", {"-e", "T", "-f", "F", "-d", "02291900"}, 1, "", {}},
        {"month 13", {"-e", "T", "-f", "F", "-d", "13012010"}, 1, "", {}},
        {"31 April", {"-e", "T", "-f", "F", "-d", "04312010"}, 1, "", {}},
        {"modified date too short", {"-e", "T", "-f", "F", "-d", "3072010"}, 1, "", {}},
        {"current", {"-e", "T", "-f", "F", "-d", "CURRENT"}, 0, "export", {"T", "F", "03072010", "", ""}},
        {"query skips the dates",
         {"-e", "T", "-f", "F", "-q", "SELECT * FROM [Members]", "-d", "xyz"}, 0, "export",
         {"T", "F", "xyz", "", "SELECT * FROM [Members]"}},
        {"trailing key without value", {"-i", "T", "-f", "F", "-x"}, 0, "import", {"T", "F"}},
        {"value beginning with a dash", {"-i", "T", "-f", "-F"}, 1, "", {}},
        {"keys are case-sensitive", {"-I", "T", "-F", "F"}, 1, "", {}},
        {"empty value is absent", {"-i", "", "-f", "F"}, 1, "", {}},
        {"later value wins", {"-i", "A", "-f", "F", "-i", "B"}, 0, "import", {"B", "F"}},
    };
    return cases;
}

TEST(CommandLine, ChoosesTheJobAndItsExitCode) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        std::ostringstream out;
        // The first argument is the program's own name, as in argv, and is not read as a key.
        std::vector<std::string> args = {"VkImpExp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const int code = RunImpExpCommandLine(args, recorder.Jobs(), out, COleDateTime(2010, 3, 7, 15, 4, 5));
        EXPECT_EQ(code, c.exitCode);
        EXPECT_EQ(recorder.job, c.job);
        if (*c.job) {
            EXPECT_EQ(recorder.values, c.values);
        }
        // A run either starts a job and prints nothing itself, or prints the usage text.
        EXPECT_EQ(out.str(), *c.job ? "" : kImpExpUsageText);
    }
}

// A job that returns false gives the same exit code as a wrong command line, but no usage text:
// the empty output tells the two apart.
TEST(CommandLine, AFailedJobEndsWithExitCodeOne) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"x", "-i", "T", "-f", "F"}, {"x", "-e", "T", "-f", "F"}}) {
        Recorder recorder;
        recorder.result = false;
        std::ostringstream out;
        EXPECT_EQ(RunImpExpCommandLine(args, recorder.Jobs(), out, COleDateTime()), 1);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CommandLine, UsageTextBytes) {
    // Other tests compare output with the constant itself, so a changed wording, tab or CRLF would
    // be noticed just here.
    EXPECT_STREQ(kImpExpUsageText,
                 "Invalid Command Prompt --\r\n   Import:\r\n\t-i <template> -f <filename>\r\n   Export:\r\n"
                 "\t-e <template> -f <filename> -d <modified date> -x <expiration date>\r\n"
                 "\t\tMod Date Format: mmddyyyy\r\n\t\tExp Date Format: mmddyyyy\r\n");
}

TEST(CommandLine, DateCheck) {
    struct D { const char* text; bool valid; };
    // The accepted years run from 1990 to 2050, both ends included. 29 February 2400 would be a
    // real day, as 2400 is divisible by 400, but it lies past that range.
    for (const D& d : {D{"01011990", true}, D{"12312050", true}, D{"12311989", false}, D{"01012051", false},
                       D{"06312010", false}, D{"06302010", true}, D{"02282011", true}, D{"02292400", false},
                       D{"00102010", false}, D{"01002010", false}, D{"ab012010", false}, D{"0101201", false}}) {
        SCOPED_TRACE(d.text);
        EXPECT_EQ(IsValidCommandDate(d.text), d.valid);
    }
    EXPECT_EQ(FormatCommandDate(COleDateTime(2010, 11, 30, 0, 0, 0)), "11302010");
}

// The built program, without databases: every case of the table ends with
// its exit code, and the job it chose shows in the first message (the
// import cannot open its file, the export cannot open the member database).
TEST(CommandLineProgram, EveryCaseThroughTheBuiltProgram) {
    // An empty ini gives the program no database, so a chosen job stops at its first open and its
    // message shows which job it was.
    vktest::ImpExpProgram program("");
    const std::string file = (program.Folder() / "F").string();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // Replaces just whole arguments, so the value "-F" stays as the table has it.
        for (auto& a : args)
            if (a == "F" || a == "/in/members.txt") a = file;
        const vktest::ProgramRun run = program.Run(args);
        const std::string job = c.job;
        // Holds for valid rows too: their job starts and then fails.
        EXPECT_EQ(run.exitCode, 1);
        if (job.empty()) {
            EXPECT_EQ(run.out, kImpExpUsageText);
        } else if (job == "import") {
            EXPECT_EQ(run.out, "Could not open import file '" + file + "'");
        } else {
            EXPECT_EQ(run.out, "Failed to open VkMain Database.  Please check ODBC Admin configuration.\r\n");
        }
        // Removes whatever a run left under this name, because the next import row expects that
        // the file cannot be opened.
        std::filesystem::remove(file);
    }
}

}  // namespace
