// The statements the table mechanism writes for the database kinds that have
// no engine here (0 Access, 2 SQL Server), captured as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/CaptureDb.h"
#include "data/Facilities.h"
#include "util/Holds.h"
#include "platform/Notice.h"
#include "tests/common/TestConfig.h"

namespace {

// One database kind, named by its driver, with the date literals it expects. The rest of the
// statement text is the same for both kinds.
struct KindCase {
    const char* driver;  // vkdb.ini "driver"
    int kind;
    const char* start;   // the literals of the hold's two dates
    const char* end;
};

// Picks values that are easy to write wrongly: a quote and a backslash in the description, a leap
// day with one-digit time parts, and midnight, whose time must still be written out. Fields left
// unset show up as '' or 0 in the expected text.
CHold SampleHold() {
    CHold h;
    h.SetActive(true);
    h.SetParticipantID(42);
    h.SetOption1("3");
    h.SetDuration(1);
    h.SetStartDate(COleDateTime(2024, 2, 29, 8, 5, 9));
    h.SetEndDate(COleDateTime(2024, 3, 1, 0, 0, 0));
    h.SetTotalCount(2);
    h.SetDescription("O'Neil \\ late");
    h.SetAddedBy("Q");
    return h;
}

TEST(StatementTextTest, InsertUpdateAndDeleteOfKindsWithoutAnEngine) {
    CRecordingNoticeSink notices;
    CScopedNoticeSink scope(notices);
    const KindCase cases[] = {
        {"Access", 0, "#02/29/2024 08:05:09#", "#03/01/2024 00:00:00#"},
        {"SQLServer", 2, "'2024/02/29 08:05:09'", "'2024/03/01 00:00:00'"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.driver);
        // Comes before the database objects, as the driver named in the ini file decides which
        // kind they report.
        vktest::ProgramFolderWithIni folder("none", c.driver);
        vktest::CCaptureDatabase db;
        CHolds holds(&db);
        ASSERT_EQ(holds.GetDatabaseType(), c.kind);

        CHold h = SampleHold();
        EXPECT_EQ(holds.Add(&h), -1);  // the new-id query has no engine to run on
        // Add has brought back no id, so one is set by hand for the WHERE of the update.
        h.SetID(17);
        EXPECT_TRUE(holds.Update(&h)) << holds.GetLastError();
        EXPECT_TRUE(holds.Delete(17)) << holds.GetLastError();
        // The quote is doubled, while the backslash stays single in the SQL; it is doubled here
        // just for C++.
        const std::string values = std::string("1, 42, '3', '', '', '', '', '', 1, ") + c.start + ", " + c.end +
                                   ", 2, 0, 'O''Neil \\ late', 'Q'";
        // The INSERT is in the list although Add returned -1: it was sent before the query for the
        // new id failed.
        const std::vector<std::string> expected = {
            "INSERT INTO [holds] ([active], [participant_id], [option_1], [option_2], [option_3], [option_4], "
            "[option_5], [option_6], [duration], [start_date], [end_date], [total_count], [count_left], "
            "[description], [added_by]) VALUES (" + values + ")",
            std::string("UPDATE [holds] SET [active] = 1, [participant_id] = 42, [option_1] = '3', [option_2] = '', "
                        "[option_3] = '', [option_4] = '', [option_5] = '', [option_6] = '', [duration] = 1, "
                        "[start_date] = ") + c.start + ", [end_date] = " + c.end +
                ", [total_count] = 2, [count_left] = 0, [description] = 'O''Neil \\ late', [added_by] = 'Q' "
                "WHERE [id] = 17",
            "DELETE FROM [holds] WHERE [id] = 17",
        };
        EXPECT_EQ(db.Statements(), expected);

        // A delete with its dependents; over-long text never reaches SQL.
        db.Clear();
        CFacilities facilities(&db);
        EXPECT_TRUE(facilities.Delete(5)) << facilities.GetLastError();
        EXPECT_EQ(db.Statements(), (std::vector<std::string>{"DELETE FROM [facilities] WHERE [id] = 5",
                                                             "DELETE FROM [playing_areas] WHERE [facility_id] = 5"}));
        db.Clear();
        // Sixteen characters against a limit of ten. The update must fail on its own check and
        // leave the list of statements empty.
        h.SetAddedBy("QUORBELL-DESKTOP");
        EXPECT_FALSE(holds.Update(&h));
        EXPECT_EQ(holds.GetLastError(), "added_by is too long (at most 10 characters).\r\n");
        EXPECT_TRUE(db.Statements().empty());
    }
}

}  // namespace
