#include <gtest/gtest.h>

#include <string>

#include "WebPageNames.h"

namespace {

// True when the text is whole UTF-8: no character cut short.
bool WholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string Repeat(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(WebPageNames, FixedPagesOfASport) {
    EXPECT_EQ(CWebPageNames::SportPage("Fall 2026", "Flag Football", ".html"), "Fall_2026_Flag_Football.html");
    EXPECT_EQ(CWebPageNames::SportPage("../etc", "a/b\\c:d", "Leagues.html"), "___etc_a_b_c_dLeagues.html");
    EXPECT_EQ(CWebPageNames::SportPage("Fall", "Co-Rec: 3v3", "Daily.html"), "Fall_Co-Rec__3v3Daily.html");
}

// Names longer than the limit, in one-, two-, three- and four-byte
// characters: cut to the limit in bytes without splitting a character, the
// ending kept, names that share their start kept apart.
TEST(WebPageNames, LongNamesAreCutToTheLimitAndStayApart) {
    for (const std::string piece : {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8F\x90"}) {
        const std::string sport = Repeat(piece, 100);
        for (const char* ending : {".html", "Daily.html", "ParticipantStatQ.html"}) {
            const std::string a = CWebPageNames::SportPage(Repeat("T", 100).c_str(), sport.c_str(), ending).str();
            const std::string b = CWebPageNames::SportPage(Repeat("T", 100).c_str(), (sport + "b").c_str(), ending).str();
            SCOPED_TRACE(a);
            EXPECT_LE(a.size(), static_cast<size_t>(CWebPageNames::kMaxFileNameBytes));
            EXPECT_LE(b.size(), static_cast<size_t>(CWebPageNames::kMaxFileNameBytes));
            EXPECT_TRUE(WholeUtf8(a));
            EXPECT_TRUE(EndsWith(a, ending));
            EXPECT_EQ(a.rfind(Repeat("T", 80), 0), 0u);  // the start kept
            EXPECT_NE(a, b);
            // The same name every time: the generator and the desktop
            // programs find the page under it.
            EXPECT_EQ(CWebPageNames::SportPage(Repeat("T", 100).c_str(), sport.c_str(), ending).str(), a);
        }
    }
    const std::string limit(CWebPageNames::kMaxFileNameBytes - 5, 'n');
    EXPECT_EQ(CWebPageNames::FileName(limit.c_str(), ".html").str(), limit + ".html");
}

TEST(WebPageNames, PagesOfRowsGetNamesOfTheirOwnWithinARun) {
    CWebPageNames names;
    names.Reserve("T_SLeagues.html");
    names.Reserve("T_S.html");
    EXPECT_EQ(names.Claim("team 1", "T_SLeagues", ".html"), "T_SLeagues-2.html");
    EXPECT_EQ(names.Claim("team 2", "T_S", ".html"), "T_S-2.html");  // a team without a name
    EXPECT_EQ(names.Claim("division 1", "T_SRed", ".html"), "T_SRed.html");
    EXPECT_EQ(names.Claim("team 3", "T_SRed", ".html"), "T_SRed-2.html");
    EXPECT_EQ(names.Claim("team 4", "T_Sred", ".html"), "T_Sred-3.html");  // the case of letters aside
    EXPECT_EQ(names.Claim("team 5", "T_SRed-2", ".html"), "T_SRed-2-2.html");
    // The same row keeps its name.
    EXPECT_EQ(names.Claim("team 3", "T_SRed", ".html"), "T_SRed-2.html");
    EXPECT_EQ(names.Claim("division 1", "T_SRed", ".html"), "T_SRed.html");
    // Rows whose long names differ only past the cut: apart, and short.
    const std::string stem = "T_S" + Repeat("\xE2\x82\xAC", 60);
    const CString first = names.Claim("team 6", stem.c_str(), ".html");
    const CString second = names.Claim("team 7", stem.c_str(), ".html");
    EXPECT_NE(first, second);
    for (const CString& name : {first, second}) {
        EXPECT_LE(name.GetLength(), CWebPageNames::kMaxFileNameBytes);
        EXPECT_TRUE(WholeUtf8(name.str()));
    }
    names.Clear();
    EXPECT_EQ(names.Claim("team 1", "T_SLeagues", ".html"), "T_SLeagues.html");
}

}  // namespace
