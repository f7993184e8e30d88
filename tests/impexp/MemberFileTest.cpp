// Member files: the two encodings, and records of delimited and
// fixed-width files.
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "impexp/ExportLayout.h"
#include "impexp/MemberFile.h"
#include "impexp/MemberText.h"

namespace {

std::vector<std::string> Fields(const CMemberRecord& r) {
    std::vector<std::string> v;
    for (const CString& f : r.fields) v.push_back(f.str());
    return v;
}

TEST(MemberText, DecodesUtf8AndWindows1252) {
    // "Müller, Zoë – €5" in each encoding.
    const std::string utf8 = "M\xC3\xBCller, Zo\xC3\xAB \xE2\x80\x93 \xE2\x82\xAC" "5";
    const std::string cp1252 = "M\xFCller, Zo\xEB \x96 \x80" "5";
    EXPECT_EQ(DecodeMemberFileText(utf8).str(), utf8);
    EXPECT_EQ(DecodeMemberFileText(cp1252).str(), utf8);
    EXPECT_EQ(DecodeMemberFileText("\xEF\xBB\xBF" "abc").str(), "abc");
    EXPECT_EQ(Utf8ToWindows1252(utf8), cp1252);
    // No windows-1252 form: one '?' per character.
    EXPECT_EQ(Utf8ToWindows1252("a\xE4\xB8\xAD" "b"), "a?b");
    // The undefined bytes of the code page still round-trip.
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

TEST(MemberText, RefusesMalformedUtf8) {
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3", "a\xE2\x82", "\xFF"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80 plain \xC3\xA9"));
}

// The test of a text given in pieces of every size agrees with the test of
// the whole, wherever a character is cut.
TEST(MemberText, Utf8CheckOfPiecesAgreesWithTheWhole) {
    for (const std::string text : {"\xF0\x9F\x98\x80 plain \xC3\xA9", "ab\xE2\x82", "\xED\xA0\x80x", "x\xC3\xA9\xFF",
                                   "\xE0\x80\xAF", "\xF4\x8F\xBF\xBF"})
        for (size_t piece = 1; piece <= 3; ++piece) {
            CUtf8Check check;
            for (size_t i = 0; i < text.size(); i += piece) check.Feed(std::string_view(text).substr(i, piece));
            EXPECT_EQ(check.Finish(), IsValidUtf8(text)) << text << " in pieces of " << piece;
        }
}

TEST(MemberText, CountsCharacters) {
    const std::string s = "\xC3\xA9t\xC3\xA9";  // "été"
    EXPECT_EQ(Utf8Length(s), 3);
    EXPECT_EQ(Utf8Mid(s, 1, 2).str(), "t\xC3\xA9");
    EXPECT_EQ(Utf8Mid(s, 2, 10).str(), "\xC3\xA9");
    EXPECT_EQ(Utf8Mid(s, 5, 1).str(), "");
}

TEST(DelimitedRecords, QuotesDelimitersAndLineEnds) {
    const CString text =
        "1,\"Smith, John Q\",x\r\n"
        "\r\n"
        "2,\"He said \"\"hi\"\"\",\"two\r\nlines\"\n"
        "3,a\"b,,\n"
        "4";
    CDelimitedRecordReader reader(text, ",");
    CMemberRecord r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.nLine, 1);
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"1", "Smith, John Q", "x"}));
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.nLine, 3);
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"2", "He said \"hi\"", "two\r\nlines"}));
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.nLine, 5);
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"3", "a\"b", "", ""}));
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.nLine, 6);
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"4"}));
    EXPECT_TRUE(r.strError.IsEmpty());
    EXPECT_FALSE(reader.Next(r));
}

TEST(DelimitedRecords, LongDelimiterAndUnclosedQuote) {
    CDelimitedRecordReader reader("a||b|c\n\"open||x\ny", "||");
    CMemberRecord r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(Fields(r), (std::vector<std::string>{"a", "b|c"}));
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.nLine, 2);
    EXPECT_FALSE(r.strError.IsEmpty());
    EXPECT_FALSE(reader.Next(r));
}

// A text handed out a few bytes at a time.
class CPieceSource : public CMemberTextSource {
public:
    CPieceSource(std::string text, size_t piece) : m_text(std::move(text)), m_piece(piece) {}
    bool ReadMore(std::string& out) override {
        if (m_pos >= m_text.size()) return false;
        out.append(m_text, m_pos, m_piece);
        m_pos += m_piece;
        return true;
    }

private:
    std::string m_text;
    size_t m_piece;
    size_t m_pos = 0;
};

// Every record of a reader as "line:text", with "!" and the error for a bad
// one.
template <class Reader>
std::vector<std::string> Records(Reader& reader) {
    std::vector<std::string> got;
    CMemberRecord r;
    while (reader.Next(r)) {
        std::string text = r.strText.str();
        for (const CString& f : r.fields) text += "[" + f.str() + "]";
        got.push_back(std::to_string(r.nLine) + ":" + text + (r.strError.IsEmpty() ? "" : "!" + r.strError.str()));
    }
    return got;
}

TEST(DelimitedRecords, LoneCrEndsALine) {
    CDelimitedRecordReader reader("1,a\r2,\"x\ry\"\r\r3,b\r\n4,c\n", ",");
    EXPECT_EQ(Records(reader), (std::vector<std::string>{"1:[1][a]", "2:[2][x\ry]", "5:[3][b]", "6:[4][c]"}));
}

// A text read a piece at a time gives the records of the whole text,
// wherever a piece ends: inside a CRLF, a doubled quote, a delimiter of two
// characters or a character of several bytes.
TEST(DelimitedRecords, PiecesOfASourceGiveTheRecordsOfTheWhole) {
    const struct {
        std::string text, delimiter;
    } cases[] = {
        {"1,\"Smith, John Q\",x\r\n\r\n2,\"He said \"\"hi\"\"\",\"two\r\nlines\"\n3,a\"b,,\n4", ","},
        {"a||b|c\r\nM\xC3\xBCller||\"q||\"\"\"\r\r\n\"open||x\ny", "||"},
        {"1,a\r2,\"x\ry\"\r\r3,b\r\n4,c\n", ","},
    };
    for (const auto& c : cases) {
        CDelimitedRecordReader whole(c.text, c.delimiter.c_str());
        const std::vector<std::string> expected = Records(whole);
        for (size_t piece = 1; piece <= 4; ++piece) {
            CPieceSource source(c.text, piece);
            CDelimitedRecordReader reader(source, c.delimiter.c_str());
            EXPECT_EQ(Records(reader), expected) << c.text << " in pieces of " << piece;
        }
    }
}

TEST(FixedWidthRecords, WithAndWithoutLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        int count;
        std::vector<std::string> records;
    } cases[] = {
        {"no line ends", "AAAB\xC3\xA9" "CCCD", 3, {"1:AAA", "1:B\xC3\xA9" "C", "1:CCD"}},
        {"no separators, a last line end", "AAABBBCCC\n", 3, {"1:AAA", "1:BBB", "1:CCC"}},
        {"LF", "AAA\nBBB\n", 3, {"1:AAA", "2:BBB"}},
        {"CRLF and an empty line", "AAA\r\n\r\nBBB", 3, {"1:AAA", "3:BBB"}},
        {"lone CR", "AAA\rBBB\r", 3, {"1:AAA", "2:BBB"}},
        {"two records on a line", "AAA\nBBBCCC\r\nDDD", 3, {"1:AAA", "2:BBB", "2:CCC", "3:DDD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixedWidthRecordReader reader(c.text, c.count);
        EXPECT_EQ(reader.CountRecords(), static_cast<int>(c.records.size()));
        EXPECT_EQ(Records(reader), c.records);
        // The same text from a source, a piece of one or two bytes at a time.
        for (size_t piece = 1; piece <= 2; ++piece) {
            CPieceSource counted(c.text, piece), source(c.text, piece);
            EXPECT_EQ(CFixedWidthRecordReader::CountRecords(counted, c.count), static_cast<int>(c.records.size()));
            CFixedWidthRecordReader pieces(source, c.count);
            EXPECT_EQ(Records(pieces), c.records) << "pieces of " << piece;
        }
    }
}

TEST(FixedWidthRecords, ARecordOfTheWrongLengthIsBad) {
    const std::string shortLine = "2:0002!The record has 4 characters; the template's record length is 6.";
    struct Case {
        std::string text;
        std::vector<std::string> records;
    } cases[] = {
        {"000001\n0002\n000003\n", {"1:000001", shortLine, "3:000003"}},
        {"000001\r0002\r000003", {"1:000001", shortLine, "3:000003"}},
        {"000001\n00000200\n", {"1:000001", "2:000002",
                                  "2:00!The line ends in 2 characters after 1 records; the template's record length is 6."}},
        {"000001000002000", {"1:000001", "1:000002",
                             "1:000!The line ends in 3 characters after 2 records; the template's record length is 6."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFixedWidthRecordReader reader(c.text, 6);
        EXPECT_EQ(Records(reader), c.records);
    }
}

TEST(MemberRecords, ANulCharacterMakesTheRecordBad) {
    const std::string nul = "!The record holds a NUL character.";
    CFixedWidthRecordReader fixed(std::string("AAA\nB\0B\nCCC\n", 12), 3);
    EXPECT_EQ(Records(fixed), (std::vector<std::string>{"1:AAA", "2:B" + std::string(1, '\0') + "B" + nul, "3:CCC"}));
    CDelimitedRecordReader delimited(std::string("1,a\n2,\"b\0\"\n", 11), ",");
    EXPECT_EQ(Records(delimited), (std::vector<std::string>{"1:[1][a]", "2:[2][b" + std::string(1, '\0') + "]" + nul}));
    // A file in UTF-16: every record holds NULs.
    const std::string utf16("\xFF\xFE" "1\0,\0a\0\n\0" "2\0,\0b\0\n\0", 18);
    CDelimitedRecordReader wide(DecodeMemberFileText(utf16), ",");
    CMemberRecord r;
    int n = 0;
    while (wide.Next(r)) {
        ++n;
        EXPECT_EQ(r.strError, "The record holds a NUL character.") << r.nLine;
    }
    // Its last line end is "\n\0": the NUL after it is a last record.
    EXPECT_EQ(n, 3);
}

// Only a regular file of a size the import can hold is read; anything else
// is a message, never a wait, an abort or a heap filled with /dev/zero.
TEST(MemberFiles, OnlyRegularFilesOfAHoldableSizeAreRead) {
    char tmpl[] = "/tmp/vk-memberfile.XXXXXX";
    const std::filesystem::path folder = mkdtemp(tmpl);
    const std::string good = (folder / "good.txt").string();
    std::ofstream(good, std::ios::binary) << "1,a\r\n";
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Larger than the limit, and sparse: it takes no room on the disk.
    const std::string large = (folder / "large.txt").string();
    std::ofstream(large, std::ios::binary).close();
    ASSERT_EQ(truncate(large.c_str(), kMaxMemberFileBytes + 1), 0);
    const std::string missing = (folder / "missing.txt").string();

    std::string bytes;
    CString error;
    ASSERT_TRUE(ReadMemberFile(good.c_str(), bytes, error)) << error.str();
    EXPECT_EQ(bytes, "1,a\r\n");
    struct Case { std::string path, error; } cases[] = {
        {folder.string(), "Import file '" + folder.string() + "' is not a regular file.\r\n"},
        {"/dev/zero", "Import file '/dev/zero' is not a regular file.\r\n"},
        {"/dev/urandom", "Import file '/dev/urandom' is not a regular file.\r\n"},
        {fifo, "Import file '" + fifo + "' is not a regular file.\r\n"},
        {large, "Import file '" + large + "' is too large: at most 268435456 bytes are read.\r\n"},
        {missing, "Could not open import file '" + missing + "'"},
    };
    for (const Case& c : cases) {
        bytes = "left over";
        EXPECT_FALSE(ReadMemberFile(c.path.c_str(), bytes, error)) << c.path;
        EXPECT_EQ(error, c.error.c_str());
        EXPECT_EQ(bytes, "");
    }
    std::filesystem::remove_all(folder);
}

// The text of a file, read a piece at a time: its encoding is the whole
// file's (a byte that is not UTF-8 far into the file makes it all
// windows-1252), a byte-order mark is dropped, and a file changed after it
// was opened ends the text with an error, never with other bytes.
TEST(MemberFiles, FileTextIsDecodedAsAWholeAndReadInPieces) {
    char tmpl[] = "/tmp/vk-memberfile.XXXXXX";
    const std::filesystem::path folder = mkdtemp(tmpl);
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    auto readAll = [](CMemberFileText& text) {
        std::string all;
        while (text.ReadMore(all)) {
        }
        return all;
    };
    // Longer than a piece, with a character of two bytes on every line.
    std::string lines;
    for (int i = 0; i < 20000; ++i) lines += "M\xC3\xBCller," + std::to_string(i) + "\r\n";
    const std::string late = lines + "Zo\xEB\r\n";

    CMemberFileText text;
    CString error;
    ASSERT_TRUE(text.Open(write("utf8.txt", "\xEF\xBB\xBF" + lines).c_str(), error)) << error.str();
    EXPECT_EQ(text.GetSize(), static_cast<long long>(lines.size() + 3));
    EXPECT_EQ(readAll(text), lines);
    text.Rewind();
    EXPECT_EQ(readAll(text), lines);
    EXPECT_TRUE(text.GetError().IsEmpty());

    ASSERT_TRUE(text.Open(write("late.txt", late).c_str(), error)) << error.str();
    const std::string decoded = readAll(text);
    EXPECT_EQ(decoded.substr(decoded.size() - 6), "Zo\xC3\xAB\r\n");
    EXPECT_EQ(decoded.find("M\xC3\x83\xC2\xBCller"), 0u);  // the two bytes of ü each a character
    EXPECT_TRUE(text.GetError().IsEmpty());

    const std::string changed = write("changed.txt", lines);
    ASSERT_TRUE(text.Open(changed.c_str(), error)) << error.str();
    std::string bad = lines;
    bad[bad.size() / 2] = '\xFF';
    write("changed.txt", bad);
    readAll(text);
    EXPECT_EQ(text.GetError(), ("Import file '" + changed + "' changed while it was read.\r\n").c_str());

    EXPECT_FALSE(text.Open((folder / "missing.txt").c_str(), error));
    EXPECT_EQ(error, ("Could not open import file '" + (folder / "missing.txt").string() + "'").c_str());
    std::filesystem::remove_all(folder);
}

TEST(ExportLayout, FieldsAndRecordBytes) {
    const CMemberTemplateField f = ParseMemberTemplateField("LAST_NAME", "1|10|Last, First M|x|y");
    EXPECT_EQ(f.m_nStart, 1);
    EXPECT_EQ(f.m_nLength, 10);
    EXPECT_EQ(f.m_strFormat, "Last, First M");
    EXPECT_EQ(f.m_strDefault, "x|y");
    const CMemberTemplateField off = ParseMemberTemplateField("DOB", "0|8|yyyymmdd|19000101");
    EXPECT_EQ(off.m_nStart, 0);
    EXPECT_EQ(off.m_nLength, 0);
    const CMemberTemplateField bare = ParseMemberTemplateField("CITY", "5|3");
    EXPECT_EQ(bare.m_nStart, 5);
    EXPECT_EQ(bare.m_strFormat, "");

    CFixedWidthRecord record(12);
    record.Place(1, 10, "M\xC3\xBCller");  // "Müller"
    record.Place(11, 2, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(record.Windows1252Line(), "M\xFCller    \x80\x80\r\n");
}

TEST(ExportLayout, FieldsMustLieInsideTheRecord) {
    std::vector<CMemberTemplateField> fields = {{"A", 1, 5, "", ""}, {"B", 0, 0, "", ""}, {"C", 6, 5, "", ""}};
    EXPECT_EQ(CheckExportLayout(10, fields), "");
    EXPECT_EQ(CheckExportLayout(0, fields), "Template Error. Invalid Record Length. Must be greater than 0.\r\n");
    EXPECT_NE(CheckExportLayout(498, fields), "");
    fields.push_back({"D", 10, 2, "", ""});
    EXPECT_EQ(CheckExportLayout(10, fields),
              "Template Error. Field D (start 10, length 2) runs past the record length 10.\r\n");
    EXPECT_NE(CheckExportLayout(10, {{"E", 11, 0, "", ""}}), "");
}

}  // namespace
