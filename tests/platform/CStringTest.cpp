/*
 * Compares CString and the string-to-int map with literal results, one test for each group of
 * operations. The tests share no variables, but the formatting test changes the C locale of the
 * whole process and restores it as its last step. Many cases sit at the edges, such as counts
 * outside the text and separators in a row.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/CString.h"
#include "tests/common/TestLocale.h"
#include "platform/Containers.h"

TEST(CString, FormatIsTypeSafeAndUsesTheCLocale) {
    struct Case { CString got; const char* want; };
    const std::string savedLocale = vktest::UseCommaLocale();
    ASSERT_FALSE(savedLocale.empty()) << "no de_DE locale on this machine";
    // Proves that the comma is in force; without it, "2.500000" below would also come from a
    // formatter that follows the locale.
    ASSERT_EQ(CString::Sprintf("%s", std::localeconv()->decimal_point), ",");
    // The argument's own type decides, not the length in the format: this long goes to %d, and a
    // plain int to %ld.
    long l = 42;
    short h = -7;
    CString name("O'Brien");
    CString s;
    const Case cases[] = {
        {CString(CString::Sprintf("%d", l)), "42"},
        {CString(CString::Sprintf("%ld|%hd", 5, h)), "5|-7"},
        {CString(CString::Sprintf("%f", 2.5)), "2.500000"},
        {CString(CString::Sprintf("%0.2f", 12.345)), "12.35"},
        {CString(CString::Sprintf("'%s' = %d", name, 3)), "'O'Brien' = 3"},
        {CString(CString::Sprintf("%s%d", "ID", 2)), "ID2"},
        {CString(CString::Sprintf("100%%")), "100%"},
        {CString(CString::Sprintf("%s", static_cast<const char*>(nullptr))), "(null)"},
        // "%I64d" is read as "%lld"; "I64" outside a conversion is text.
        {CString(CString::Sprintf("%I64d", 1LL << 40)), "1099511627776"},
        {CString(CString::Sprintf("%-6I64d|%06I64u", -5LL, 7ULL)), "-5    |000007"},
        {CString(CString::Sprintf("Route I64 has %d cars", 5)), "Route I64 has 5 cars"},
        {CString(CString::Sprintf("I64%%I64 %d", 1)), "I64%I64 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.want;
    s.Format("%s|e|, |s|%s", CString("a"), "b");
    EXPECT_EQ(s, "a|e|, |s|b");
    std::setlocale(LC_ALL, savedLocale.c_str());
}

TEST(CString, ExtractionClampsCounts) {
    CString s("abcdef");
    EXPECT_EQ(s.Left(3), "abc");
    EXPECT_EQ(s.Left(10), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 2), "cd");
    EXPECT_EQ(s.Mid(9, 2), "");
    // A negative start counts as 0 and leaves the count at 2, so the result is "ab", not "a".
    EXPECT_EQ(s.Mid(-1, 2), "ab");
}

TEST(CString, SearchReplaceAndTrim) {
    CString s("C:\\dir\\file.mdb");
    EXPECT_EQ(s.ReverseFind('\\'), 6);
    EXPECT_EQ(s.Find(".mdb"), 11);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find('d', 4), 13);
    // The new text contains the old, so the scan has to go on behind what it inserted; each of the
    // 2 backslashes is doubled once.
    EXPECT_EQ(s.Replace("\\", "\\\\"), 2);
    EXPECT_EQ(s, "C:\\\\dir\\\\file.mdb");
    CString q("it's 'x'");
    EXPECT_EQ(q.Replace("'", "''"), 3);
    EXPECT_EQ(q, "it''s ''x''");
    CString marker("|s|a|e| |s|b|e|");
    marker.Replace("|s|", "[");
    marker.Replace("|e|", "]");
    EXPECT_EQ(marker, "[a] [b]");
    CString t("  abc \t\r\n");
    EXPECT_EQ(CString(t).TrimRight(), "  abc");
    EXPECT_EQ(CString(t).Trim(), "abc");
    CString ins("2005");
    ins.Insert(0, "01/31/");
    EXPECT_EQ(ins, "01/31/2005");
    EXPECT_EQ(CString("Fouls").MakeLower(), "fouls");
    EXPECT_EQ(CString("id").MakeUpper(), "ID");
    EXPECT_EQ(CString("Ab").CompareNoCase("aB"), 0);
    EXPECT_NE(CString("Ab"), "aB");
}

TEST(CString, TokenizeAndBuffer) {
    CString s("a, b,,c");
    int pos = 0;
    CStringArray parts;
    // Both characters are separators and a run of them counts as one, so ",," yields no empty
    // part. pos turns -1 when no token is left, hence the test before Add.
    for (CString tok = s.Tokenize(", ", pos); pos != -1; tok = s.Tokenize(", ", pos)) parts.Add(tok);
    ASSERT_EQ(parts.GetSize(), 3);
    EXPECT_EQ(parts[2], "c");
    CString b;
    char* p = b.GetBuffer(260);
    std::snprintf(p, 260, "%s", "hello");
    // Writing through p bypasses the stored length; this call counts it again up to the null, 5
    // here.
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 5);
}

TEST(Containers, MapKeepsInsertionOrderAndLooksUpExactly) {
    CMapStringToInt m;
    m.SetAt("ID", 0);
    m.SetAt("NAME", 1);
    m.SetAt("ID2", 2);
    int v = -1;
    EXPECT_TRUE(m.Lookup("NAME", v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(m.Lookup("name", v));
    EXPECT_TRUE(m.RemoveKey("NAME"));
    EXPECT_EQ(m.GetCount(), 2);
    CString key;
    POSITION pos = m.GetStartPosition();
    std::vector<std::string> order;
    while (pos) {
        m.GetNextAssoc(pos, key, v);
        order.push_back(key.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ID", "ID2"}));
    // ID2 came after the removed key, and its lookup must still reach its own value.
    EXPECT_TRUE(m.Lookup("ID2", v));
    EXPECT_EQ(v, 2);
}
