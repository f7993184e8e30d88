// The generic recordset on every engine of the run, and the conversions of
// its fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dbcore/DynamicRecordset.h"
#include "platform/Notice.h"
#include "tests/common/TestDb.h"
#include "tests/common/TestLocale.h"

namespace {

// Fixture for the per-engine tests. Every test here fills the same table "kinds", so SetUp builds
// it anew and a test can count on finding only the rows it inserted itself. Notices raised while a
// test runs are recorded rather than shown, which lets a test check how often the user was told
// and with what text.
class DynamicRecordsetTest : public vktest::DbTest {
protected:
    // The base set-up comes first because Ready() is asked right after it; when it says no, the
    // table is not created.
    void SetUp() override {
        vktest::DbTest::SetUp();
        if (!Ready()) return;
        // Texts, numbers, dates and long text as the schema declares them
        // on each engine.
        Recreate("kinds",
                 "id INTEGER, qty SMALLINT, price DECIMAL(8,2), big BIGINT, ratio DOUBLE, code CHAR(10), "
                 "notes VARCHAR(400), comments VARCHAR(10000), description TEXT, Comment_text TEXT, "
                 "played DATETIME, start_time " +
                     std::string(IsSQLite() ? "DATETIME" : "TIME"));
    }

    // Must stay declared before m_scope, which is constructed from it: members are destroyed in
    // reverse order, so the scope ends while the sink still exists.
    CRecordingNoticeSink m_notices;
    CScopedNoticeSink m_scope{m_notices};
};

// The table is joined with itself on a single row, so the result is one row whose first three
// columns are all called id: two by origin and the third by its alias.
TEST_P(DynamicRecordsetTest, RepeatedColumnNamesAreNumbered) {
    Exec("INSERT INTO kinds (id, qty) VALUES (7, 1)");
    CDynamicRecordset rs(&Db());
    ASSERT_EQ(rs.Open("SELECT a.id, b.id, a.qty AS id, a.qty FROM kinds a, kinds b"), 0);
    ASSERT_FALSE(rs.IsEOF());
    // Lookup ignores case and uses the numbered names. The third column took the name id through
    // its alias, so the real qty is the only one of that name: "qty" finds index 3 and "QTY2"
    // finds nothing. Unknown and empty names both give -1.
    struct {
        const char* name;
        int index;
    } lookups[] = {{"ID", 0}, {"id", 0}, {"Id2", 1}, {"ID3", 2}, {"qty", 3}, {"QTY2", -1}, {"nope", -1}, {"", -1}};
    for (const auto& l : lookups) EXPECT_EQ(rs.GetFieldIndex(l.name), l.index) << l.name;
    // Names are kept in capitals and numbering starts at 2 for the second use. The fifth entry
    // asks for index 4, one past the last field, which like -1 gives the empty text.
    const char* names[] = {"ID", "ID2", "ID3", "QTY", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rs.GetFieldName(i), names[i]) << i;
    EXPECT_EQ(rs.GetFieldName(-1), "");
    EXPECT_EQ(rs.GetValueAsString("id2"), "7");
    EXPECT_EQ(rs.GetValueAsString("unknown"), "");
}

TEST_P(DynamicRecordsetTest, KindsFollowTheColumnTypes) {
    // The big value does not fit in 32 bits. On SQLite start_time is a DATETIME column, so its
    // literal spells out the zero date that the other engines' TIME value is expected to get when
    // read.
    Exec("INSERT INTO kinds (id, qty, price, big, ratio, code, notes, comments, description, Comment_text, played, "
         "start_time) VALUES (1, 2, 12.50, 9000000000, 2.75, 'abc', 'n', 'c', 'd', 'e', '2005-01-31 14:05:00', " +
         std::string(IsSQLite() ? "'1899-12-30 10:30:00'" : "'10:30:00'") + ")");
    CDynamicRecordset rs(&Db());
    ASSERT_EQ(rs.Open("SELECT id, qty, price, big, ratio, code, notes, comments, description, Comment_text, played, "
                      "start_time FROM kinds"),
              0);
    ASSERT_FALSE(rs.IsEOF());
    struct {
        const char* column;
        DWORD kind;
    } cases[] = {
        {"id", DBVT_LONG},
        {"qty", DBVT_LONG},  // a short column is read as long
        {"price", DBVT_STRING},
        {"big", DBVT_STRING},
        {"ratio", DBVT_DOUBLE},
        {"code", DBVT_STRING},
        {"notes", DBVT_STRING},  // reported as long text by the SQLite driver
        {"comments", DBVT_STRING},
        {"description", DBVT_STRING},  // long text is text, whatever the column's name
        {"Comment_text", DBVT_STRING},
        {"played", DBVT_DATE},
        {"start_time", DBVT_DATE},
    };
    for (const auto& c : cases) {
        // An unknown column makes GetFieldIndex return -1, so the pointer is checked with ASSERT
        // before the lines below use it.
        const CDynamicField* f = rs.GetField(rs.GetFieldIndex(c.column));
        ASSERT_NE(f, nullptr) << c.column;
        EXPECT_EQ(f->m_dwType, c.kind) << c.column;
        EXPECT_FALSE(f->m_bNull) << c.column;
    }
    EXPECT_EQ(rs.m_pFields[rs.GetFieldIndex("played")].AsDate(), COleDateTime(2005, 1, 31, 14, 5, 0));
    // A time of day reads on the zero date.
    EXPECT_EQ(rs.m_pFields[rs.GetFieldIndex("start_time")].AsDate(), COleDateTime(1899, 12, 30, 10, 30, 0));
    // Conversions start from the kind as read: the BIGINT arrived as text and is parsed without
    // losing digits, while the double 2.75 is cut to 2, not rounded to 3.
    EXPECT_EQ(rs.m_pFields[rs.GetFieldIndex("big")].AsLong(), 9000000000L);
    EXPECT_EQ(rs.m_pFields[rs.GetFieldIndex("ratio")].AsLong(), 2);
}

// Long text that looks like a blob literal is text: the SQLite driver
// decodes "x'..'" when a text column is read as binary.
TEST_P(DynamicRecordsetTest, LongTextThatLooksLikeABlobReadsAsStored) {
    // One well-formed literal, one whose digits are not hexadecimal, one with a capital X, and one
    // ordinary text for comparison.
    const char* texts[] = {"x'414243'", "x'zz'", "X'00'", "plain"};
    int id = 0;
    for (const char* t : texts) {
        std::string literal = "'";
        // Quotes inside the text are doubled for SQL, so x'zz' is sent as 'x''zz'''.
        for (const char* p = t; *p; ++p) literal += *p == '\'' ? std::string("''") : std::string(1, *p);
        literal += "'";
        // The ids rise from 1 in the order of the array, so ORDER BY id returns the rows in the
        // order the second loop expects.
        Exec("INSERT INTO kinds (id, description, notes) VALUES (" + std::to_string(++id) + ", " + literal + ", " +
             literal + ")");
    }
    CDynamicRecordset rs(&Db());
    ASSERT_EQ(rs.Open("SELECT description, notes FROM kinds ORDER BY id"), 0);
    for (const char* t : texts) {
        ASSERT_FALSE(rs.IsEOF()) << t;
        EXPECT_EQ(rs.GetValueAsString("description"), t);
        EXPECT_EQ(rs.GetValueAsString("notes"), t);
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.IsEOF());
}

TEST_P(DynamicRecordsetTest, ValuesConvertAsTheirKindsSay) {
    const std::string text300(300, 'w');
    // 5004 bytes: 5000 letters, one two-byte UTF-8 character and "nd". The hex escape ends at the
    // n because that is not a hex digit; a letter from a to f there would be taken into the
    // escape.
    const std::string memo = std::string(5000, 'm') + "\xc3\xa9nd";
    Exec("INSERT INTO kinds (id, price, code, notes, comments, description) VALUES (1, 12.50, 'abc', '" + text300 +
         "', '" + text300 + "', '" + memo + "')");
    // Every column but id is left out, so this row supplies the NULLs checked at the end.
    Exec("INSERT INTO kinds (id) VALUES (2)");
    CDynamicRecordset rs(&Db());
    ASSERT_EQ(rs.Open("SELECT id, price, code, notes, comments, description, qty, played FROM kinds ORDER BY id"), 0);
    ASSERT_FALSE(rs.IsEOF());
    const auto& price = rs.m_pFields[rs.GetFieldIndex("price")];
    EXPECT_EQ(price.AsLong(), 12);
    EXPECT_DOUBLE_EQ(price.AsDouble(), 12.5);
    // SQLite keeps a DECIMAL column's value as a number and gives it back
    // without the trailing zero.
    EXPECT_EQ(price.AsText(), IsSQLite() ? "12.5" : "12.50");
    // Blanks after a char(10) value are trimmed.
    EXPECT_EQ(rs.GetValueAsString("code"), "abc");
    // Long values are read whole, whatever the column's name.
    EXPECT_EQ(rs.GetValueAsString("notes").str(), text300);
    EXPECT_EQ(rs.GetValueAsString("comments").str(), text300);
    const auto& description = rs.m_pFields[rs.GetFieldIndex("description")];
    EXPECT_EQ(description.m_dwType, DBVT_STRING);
    EXPECT_EQ(description.AsText().str(), memo);
    // The text begins with a letter, so no number can be read from it and the result is 0. As a
    // date it is invalid rather than null, because the field does hold a value.
    EXPECT_EQ(description.AsLong(), 0);
    EXPECT_EQ(description.AsDate().GetStatus(), COleDateTime::invalid);

    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    // NULLs: 0, a null date and the empty text.
    for (const char* column : {"qty", "price", "played", "description", "code"}) {
        const auto& f = rs.m_pFields[rs.GetFieldIndex(column)];
        EXPECT_TRUE(f.m_bNull) << column;
        EXPECT_EQ(f.AsLong(), 0) << column;
        EXPECT_EQ(f.AsDouble(), 0.0) << column;
        // The status tells the two failures apart: null for a field without a value, invalid for a
        // value that is no date.
        EXPECT_EQ(f.AsDate().GetStatus(), COleDateTime::null) << column;
        EXPECT_EQ(f.AsText(), "") << column;
    }
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

// A failed Open reports through its return value and the state left on the recordset; no exception
// reaches the caller.
TEST_P(DynamicRecordsetTest, RejectedStatementIsReportedAsFailure) {
    CDynamicRecordset rs(&Db());
    EXPECT_EQ(rs.Open("SELECT id FROM no_such_table"), -1);
    EXPECT_TRUE(rs.HasOpenFailed());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.IsOpen());
    // No fields remain after the failure, so even the column named in the statement is not found.
    EXPECT_EQ(rs.GetFieldIndex("id"), -1);
    EXPECT_NE(rs.GetLastOpenError().Find("no_such_table"), -1) << rs.GetLastOpenError().str();
    ASSERT_NE(rs.GetOpenException(), nullptr);
    EXPECT_EQ(rs.GetOpenException()->m_nRetCode, SQL_ERROR);
    EXPECT_FALSE(rs.GetOpenException()->m_strStateNativeOrigin.IsEmpty());
    // The user was told once, with the database's message.
    ASSERT_EQ(m_notices.Count(), 1u);
    EXPECT_EQ(m_notices.LastText(), rs.GetLastOpenError());

    // The same object runs the next statement normally.
    Exec("INSERT INTO kinds (id) VALUES (5)");
    // Open is called again with no clean-up between. A success clears the failure flag, the
    // message and the stored exception, so a pointer taken from GetOpenException earlier must not
    // be used after this.
    EXPECT_EQ(rs.Open("SELECT id FROM kinds"), 0);
    EXPECT_FALSE(rs.HasOpenFailed());
    EXPECT_EQ(rs.GetLastOpenError(), "");
    EXPECT_EQ(rs.GetOpenException(), nullptr);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_pFields[0].AsLong(), 5);
    // Still the one notice from the failed statement: a successful Open adds none.
    EXPECT_EQ(m_notices.Count(), 1u);
}

// IsEOF() is true after a failure as well as for an empty result, so callers need the return value
// or HasOpenFailed() to tell them apart. The columns are known even when no row came back.
TEST_P(DynamicRecordsetTest, EmptyResultIsNotAFailure) {
    CDynamicRecordset rs(&Db());
    EXPECT_EQ(rs.Open("SELECT id, notes FROM kinds WHERE id < 0"), 0);
    EXPECT_FALSE(rs.HasOpenFailed());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldIndex("notes"), 1);
    EXPECT_EQ(m_notices.Count(), 0u);
}

TEST_P(DynamicRecordsetTest, FieldsAreRebuiltForEachStatement) {
    Exec("INSERT INTO kinds (id, qty, code) VALUES (1, 2, 'x')");
    CDynamicRecordset rs(&Db());
    ASSERT_EQ(rs.Open("SELECT id, qty, code FROM kinds"), 0);
    EXPECT_EQ(rs.m_nAllocatedFields, 3);
    // The alias reuses a name from the first statement at another position and with another kind:
    // qty was index 1 and a long, now it is index 0 and text. An index or kind left from before
    // would show up in the checks below.
    ASSERT_EQ(rs.Open("SELECT code AS qty FROM kinds"), 0);
    EXPECT_EQ(rs.m_nAllocatedFields, 3);  // the larger array is reused
    // m_nFields counts the fields in use, m_nAllocatedFields the size of the array. Index 1 still
    // lies inside the array but is past the fields in use, so its name reads as empty.
    EXPECT_EQ(rs.m_nFields, 1);
    EXPECT_EQ(rs.GetFieldIndex("qty"), 0);
    EXPECT_EQ(rs.GetFieldIndex("id"), -1);
    EXPECT_EQ(rs.GetFieldName(1), "");
    EXPECT_EQ(rs.GetValueAsString("qty"), "x");
    EXPECT_EQ(rs.m_pFields[0].m_dwType, DBVT_STRING);
}

// TEST_P bodies run only through an instantiation. The plain TEST cases further down work on
// single fields and need no database.
VK_INSTANTIATE_DB_TEST(DynamicRecordsetTest);

// A field of a kind holding a value, as a fetch leaves it.
CDynamicField MakeField(DWORD kind, auto set) {
    // SetType comes before set, because the callbacks write through the member that belongs to the
    // kind, such as m_pstring or m_pdate. The NULL flag is cleared last: a new field starts as
    // NULL and would otherwise convert as one.
    CDynamicField f;
    f.SetType(kind);
    set(f);
    f.m_bNull = FALSE;
    return f;
}

TEST(DynamicField, ConversionsByKind) {
    // Expected results for one field; a null asText means the text is checked separately after the
    // loop.
    struct Case {
        const char* label;
        CDynamicField field;
        long asLong;
        double asDouble;
        const char* asText;
    };
    TIMESTAMP_STRUCT ts{2005, 1, 31, 14, 5, 0, 0};
    // Text is read as a number from its start as far as it makes sense, with leading blanks
    // skipped. The long reading stops at the decimal point, so "-3.5e2x" gives -3 as a long but
    // -350 as a double. A byte is its code as a number and its character as text, and a date has
    // no numeric value.
    Case cases[] = {
        {"bool", MakeField(DBVT_BOOL, [](auto& f) { f.m_boolVal = TRUE; }), 1, 1.0, "T"},
        {"bool false", MakeField(DBVT_BOOL, [](auto& f) { f.m_boolVal = FALSE; }), 0, 0.0, "F"},
        {"byte", MakeField(DBVT_UCHAR, [](auto& f) { f.m_chVal = 'A'; }), 65, 65.0, "A"},
        {"short", MakeField(DBVT_SHORT, [](auto& f) { f.m_iVal = -7; }), -7, -7.0, "-7"},
        {"long", MakeField(DBVT_LONG, [](auto& f) { f.m_lVal = 1234567890; }), 1234567890, 1234567890.0, "1234567890"},
        {"single", MakeField(DBVT_SINGLE, [](auto& f) { f.m_fltVal = -2.75f; }), -2, -2.75, "-2.750000"},
        {"double", MakeField(DBVT_DOUBLE, [](auto& f) { f.m_dblVal = 2.75; }), 2, 2.75, "2.750000"},
        {"date", MakeField(DBVT_DATE, [&](auto& f) { *f.m_pdate = ts; }), 0, 0.0, "1/31/2005 2:05:00 PM"},
        {"text number", MakeField(DBVT_STRING, [](auto& f) { *f.m_pstring = "  42.9abc  "; }), 42, 42.9, "  42.9abc  "},
        {"text exponent", MakeField(DBVT_STRING, [](auto& f) { *f.m_pstring = "-3.5e2x"; }), -3, -350.0, "-3.5e2x"},
        {"text word", MakeField(DBVT_STRING, [](auto& f) { *f.m_pstring = "abc"; }), 0, 0.0, "abc"},
        {"binary", MakeField(DBVT_BINARY, [](auto& f) { f.m_pbinary->SetData("a\0b ", 4); }), 0, 0.0,
         nullptr},
        {"none", MakeField(DBVT_NULL, [](auto&) {}), 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.field.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(c.field.AsDouble(), c.asDouble);
        if (c.asText) {
            EXPECT_EQ(c.field.AsText(), c.asText);
        }
    }
    // Long binary: every byte, the zero byte too; AsString trims the end.
    const auto& binary = cases[11].field;
    // The lengths are given because a std::string built from the bare literal would stop at the
    // zero byte.
    EXPECT_EQ(binary.AsText().str(), std::string("a\0b ", 4));
    EXPECT_EQ(binary.AsString().str(), std::string("a\0b", 3));
}

TEST(DynamicField, DatesByKind) {
    const auto text = [](const char* s) { return MakeField(DBVT_STRING, [&](auto& f) { *f.m_pstring = s; }); };
    // Both the month-first and the year-first form are understood, and a date without a time means
    // midnight.
    EXPECT_EQ(text("1/31/2005 14:05").AsDate(), COleDateTime(2005, 1, 31, 14, 5, 0));
    EXPECT_EQ(text("2005-01-31").AsDate(), COleDateTime(2005, 1, 31, 0, 0, 0));
    EXPECT_EQ(text("not a date").AsDate().GetStatus(), COleDateTime::invalid);
    // A long is taken as a time_t, here one day after the epoch. The expected value is built from
    // the same number, so the check does not depend on the time zone.
    const auto seconds = MakeField(DBVT_LONG, [](auto& f) { f.m_lVal = 86400; });
    EXPECT_EQ(seconds.AsDate(), COleDateTime(static_cast<std::time_t>(86400)));
    EXPECT_EQ(MakeField(DBVT_BOOL, [](auto& f) { f.m_boolVal = TRUE; }).AsDate().GetStatus(), COleDateTime::invalid);
    // MakeField has cleared the NULL flag here, so it is the kind itself that yields the null
    // date.
    EXPECT_EQ(MakeField(DBVT_NULL, [](auto&) {}).AsDate().GetStatus(), COleDateTime::null);
    CDynamicField fresh;  // before any fetch: NULL
    EXPECT_TRUE(fresh.m_bNull);
    EXPECT_EQ(fresh.AsDate().GetStatus(), COleDateTime::null);
}

}  // namespace

namespace {

// Unlike MakeField, this sets no value: the caller gets a typed field, not NULL unless asked, and
// fills it or calls SetValue.
CDynamicField FieldOf(DWORD kind, bool null = false) {
    CDynamicField f;
    f.SetType(kind);
    f.m_bNull = null ? TRUE : FALSE;
    return f;
}

TEST(DynamicFieldTest, AsBoolByKind) {
    // Text is true only as exactly "True" or "1", so "true" in small letters is false. Numbers are
    // true when not zero, negative ones included. A byte is compared as a character: 'T' is true,
    // while the byte value 1 is false.
    struct Case {
        DWORD kind;
        const char* text;  // for the text kind
        long number;       // for the others
        bool expected;
    } cases[] = {
        {DBVT_STRING, "True", 0, true},  {DBVT_STRING, "1", 0, true},  {DBVT_STRING, "true", 0, false},
        {DBVT_STRING, "false", 0, false}, {DBVT_STRING, "0", 0, false}, {DBVT_STRING, "", 0, false},
        {DBVT_BOOL, nullptr, 1, true},   {DBVT_BOOL, nullptr, 0, false}, {DBVT_LONG, nullptr, -3, true},
        {DBVT_LONG, nullptr, 0, false},  {DBVT_DOUBLE, nullptr, 2, true}, {DBVT_UCHAR, nullptr, 'T', true},
        {DBVT_UCHAR, nullptr, 'F', false}, {DBVT_UCHAR, nullptr, 1, false},
    };
    for (const auto& c : cases) {
        CDynamicField f = FieldOf(c.kind);
        switch (c.kind) {
        case DBVT_STRING: *f.m_pstring = c.text; break;
        case DBVT_BOOL: f.m_boolVal = c.number ? TRUE : FALSE; break;
        case DBVT_LONG: f.m_lVal = c.number; break;
        case DBVT_DOUBLE: f.m_dblVal = static_cast<double>(c.number); break;
        case DBVT_UCHAR: f.m_chVal = static_cast<unsigned char>(c.number); break;
        }
        EXPECT_EQ(f.AsBool(), c.expected) << c.kind << " " << (c.text ? c.text : "") << c.number;
    }
    // The NULL flag wins over whatever value is still stored in the field.
    CDynamicField null = FieldOf(DBVT_STRING, true);
    *null.m_pstring = "True";
    EXPECT_FALSE(null.AsBool());
    // A date counts as false even when the field is not NULL.
    EXPECT_FALSE(FieldOf(DBVT_DATE).AsBool());
}

TEST(DynamicFieldTest, SetValueConvertsToTheColumnKind) {
    // Each setter on each kind, read back as text ("" for a NULL field).
    const COleDateTime when(2010, 3, 7, 14, 5, 9);
    // A value is converted to the field's kind, and the kind itself stays. A long too big for a
    // short is held at the limit: 100000 becomes 32767, where plain truncation to 16 bits would
    // give -31072. A date given to a long, or a bool given to a date, changes nothing.
    struct Case {
        DWORD kind;
        std::function<void(CDynamicField&)> set;
        const char* expected;
    } cases[] = {
        {DBVT_BOOL, [](CDynamicField& f) { f.SetValue(7); }, "T"},
        {DBVT_BOOL, [](CDynamicField& f) { f.SetValue("1"); }, "T"},
        {DBVT_UCHAR, [](CDynamicField& f) { f.SetValue(true); }, "T"},
        {DBVT_LONG, [](CDynamicField& f) { f.SetValue(true); }, "1"},
        {DBVT_LONG, [](CDynamicField& f) { f.SetValue(CString("42abc")); }, "42"},
        {DBVT_LONG, [&](CDynamicField& f) { f.SetValue(when); }, "0"},  // unchanged
        {DBVT_SHORT, [](CDynamicField& f) { f.SetValue(100000L); }, "32767"},
        {DBVT_DOUBLE, [](CDynamicField& f) { f.SetValue("2.5"); }, "2.500000"},
        {DBVT_DOUBLE, [](CDynamicField& f) { f.SetValue(3); }, "3.000000"},
        {DBVT_STRING, [](CDynamicField& f) { f.SetValue(false); }, "F"},
        {DBVT_STRING, [](CDynamicField& f) { f.SetValue(-12L); }, "-12"},
        {DBVT_STRING, [](CDynamicField& f) { f.SetValue(static_cast<const char*>(nullptr)); }, ""},
        {DBVT_STRING, [](CDynamicField& f) { f.SetValue(COleDateTime::WithStatus(COleDateTime::invalid)); }, ""},
        {DBVT_DATE, [](CDynamicField& f) { f.SetValue(true); }, ""},  // unchanged: still NULL
        {DBVT_DATE, [](CDynamicField& f) { f.SetValue("no date"); }, ""},
    };
    // With a decimal comma in force, C library conversions would read "2.5" as 2 and print a
    // comma. The expected texts keep the point, so the conversions must not follow the locale.
    const std::string saved = vktest::UseCommaLocale();
    for (const auto& c : cases) {
        // Date fields start as NULL, so a setter that leaves them alone shows up as the empty
        // text; the other kinds start as not NULL.
        CDynamicField f = FieldOf(c.kind, c.kind == DBVT_DATE);
        c.set(f);
        EXPECT_EQ(f.AsText(), c.expected) << c.kind << " " << c.expected;
    }
    // The locale is global to the process, so it must be put back for later tests. The loop uses
    // EXPECT, which does not leave the test on a failure, so this line is still reached. An empty
    // name means there is nothing to restore.
    if (!saved.empty()) std::setlocale(LC_ALL, saved.c_str());

    CDynamicField date = FieldOf(DBVT_DATE, true);
    // Storing a valid date clears the NULL flag, and storing one with null status further down
    // sets it again.
    date.SetValue(when);
    EXPECT_FALSE(date.m_bNull);
    EXPECT_EQ(date.AsDate().Format("%Y-%m-%d %H:%M:%S"), "2010-03-07 14:05:09");
    date.SetValue("3/8/2010");
    EXPECT_EQ(date.AsDate().Format("%Y-%m-%d"), "2010-03-08");
    date.SetValue(COleDateTime::WithStatus(COleDateTime::null));
    EXPECT_TRUE(date.m_bNull);
    CDynamicField byte = FieldOf(DBVT_UCHAR);
    byte.SetValue("");  // no first character: the byte 0
    EXPECT_EQ(byte.m_chVal, 0);
    CDynamicField text = FieldOf(DBVT_STRING);
    // SetValue returns the field itself, not a copy, so calls can be chained.
    EXPECT_EQ(&text.SetValue(1), &text);
}

}  // namespace
