#include <gtest/gtest.h>

#include <string>

#include "util/WebPageNames.h"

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
    EXPECT_EQ(names.Claim("team 1", "T_S", "Leagues", ".html"), "T_SLeagues-2.html");
    EXPECT_EQ(names.Claim("team 2", "T_S", "", ".html"), "T_S-2.html");  // a team without a name
    EXPECT_EQ(names.Claim("division 1", "T_S", "Red", ".html"), "T_SRed.html");
    EXPECT_EQ(names.Claim("team 3", "T_S", "Red", ".html"), "T_SRed-2.html");
    EXPECT_EQ(names.Claim("team 4", "T_S", "red", ".html"), "T_Sred-3.html");  // the case of letters aside
    EXPECT_EQ(names.Claim("team 5", "T_S", "Red-2", ".html"), "T_SRed-2-2.html");
    // The same row keeps its name.
    EXPECT_EQ(names.Claim("team 3", "T_S", "Red", ".html"), "T_SRed-2.html");
    EXPECT_EQ(names.Claim("division 1", "T_S", "Red", ".html"), "T_SRed.html");
    // Rows whose long names differ only past the cut: apart, and short.
    const std::string row = Repeat("\xE2\x82\xAC", 60);
    const CString first = names.Claim("team 6", "T_S", row.c_str(), ".html");
    const CString second = names.Claim("team 7", "T_S", row.c_str(), ".html");
    EXPECT_NE(first, second);
    for (const CString& name : {first, second}) {
        EXPECT_LE(name.GetLength(), CWebPageNames::kMaxFileNameBytes);
        EXPECT_TRUE(WholeUtf8(name.str()));
    }
    names.Clear();
    EXPECT_EQ(names.Claim("team 1", "T_S", "Leagues", ".html"), "T_SLeagues.html");
}

// What a listing of the page folder in a terminal shows is the name:
// control characters, DEL and direction marks never reach a file name,
// letters of every script do.
TEST(WebPageNames, FileNamesKeepLettersDigitsAndAFewSigns) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Red\x1b[2JHawks", "Red_[2JHawks"},           // ESC
        {"Bell\x07", "Bell_"},                          // BEL
        {"Back\x08space", "Back_space"},                // BS
        {"Del\x7f", "Del_"},                            // DEL
        {"\xE2\x80\xAEstoH", "_stoH"},                  // U+202E, one character, one "_"
        {"a\xE2\x80\x8B" "b\xE2\x81\xA6" "c", "a_b_c"},  // zero width space, isolate
        {"\xC2\x85x\xC2\xA0y", "_x_y"},                 // a C1 control, a no-break space
        {"\xC3\x87" "elik \xC3\x98" "berg", "\xC3\x87" "elik_\xC3\x98" "berg"},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},  // Cyrillic
        {"\xE5\xBC\xA0\xE4\xBC\x9F", "\xE5\xBC\xA0\xE4\xBC\x9F"},                  // ideographs
        {"C\xCC\xA7" "elik", "C\xCC\xA7" "elik"},       // written decomposed
        {"x\xE2\x80\x93y\xE2\x82\xAC", "x_y_"},          // dash and euro sign
        {"\xC3" "xa\xFF", "_xa_"},                     // no UTF-8: each such byte one "_"
        {"A&B", "A_B"},
        {"Co-Rec, [1]={2}_3", "Co-Rec,_[1]={2}_3"},
    };
    for (const auto& c : cases) EXPECT_EQ(CWebPageNames::SafeName(c.name).str(), c.safe) << c.name;
}

TEST(WebPageNames, EveryLastNameHasOneLetterPage) {
    const struct {
        const char* last;
        char letter;
    } cases[] = {
        {"Zhang", 'Z'},
        {"adams", 'A'},
        {"\xC3\x87" "elik", 'C'},                         // Ç
        {"\xC3\x93 S\xC3\xBAilleabh\xC3\xA1in", 'O'},     // Ó
        {"\xC3\x98" "berg", 'O'},                         // Ø
        {"\xC5\x81" "ukasz", 'L'},                        // Ł
        {"\xC3\x86" "lfric", 'A'},                        // Æ
        {"\xC3\x9E" "orsson", 'T'},                       // Þ
        {"\xC5\xA0" "imek", 'S'},                         // Š
        {"\xE1\xBB\x84" "n", 'E'},                        // Ễ
        {"\xC3\xBF" "x", 'Y'},                            // ÿ
        {"'t Hooft", 'T'},
        {" van Dijk", 'V'},
        {"3M", 'M'},
        {"3", 'A'},
        {"", 'A'},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2", 'A'},  // no Latin letter: the first page
        {"C\xCC\xA7" "elik", 'C'},
    };
    for (const auto& c : cases) EXPECT_EQ(CWebPageNames::LetterPageOf(c.last), c.letter) << c.last;
}

// Sports that give one name, or whose fixed pages meet: by id, the first
// keeps its name; names that meet no other stay as they are.
TEST(WebPageNames, SportsOfTheSiteGetNamesOfTheirOwn) {
    CWebPageNames names;
    names.AssignSports({{7, "Fall", "Soccer A/B"},
                        {3, "Fall", "Soccer A&B"},
                        {5, "Fall 2026", "Soccer"},
                        {4, "Fall", "2026 Soccer"},
                        {9, "Fall", "Soccer"},
                        {2, "Fall", "SoccerLeagues"},
                        {6, "Fall", "Tennis"}});
    EXPECT_EQ(names.SportPrefixOf(3, "", ""), "Fall_Soccer_A_B");
    EXPECT_EQ(names.SportPrefixOf(7, "", ""), "Fall_Soccer_A_B-2");
    EXPECT_EQ(names.SportPrefixOf(4, "", ""), "Fall_2026_Soccer");
    EXPECT_EQ(names.SportPrefixOf(5, "", ""), "Fall_2026_Soccer-2");
    EXPECT_EQ(names.SportPrefixOf(2, "", ""), "Fall_SoccerLeagues");
    EXPECT_EQ(names.SportPrefixOf(9, "", ""), "Fall_Soccer-2");  // its leagues page is sport 2's menu
    EXPECT_EQ(names.SportPrefixOf(6, "", ""), "Fall_Tennis");
    EXPECT_EQ(names.SportPrefixOf(8, "Spring", "Golf"), "Spring_Golf");  // not named: the plain name
    // A sport named later (not on the site) takes no name of the site's.
    names.AssignSports({{1, "Fall", "Tennis"}});
    EXPECT_EQ(names.SportPrefixOf(1, "", ""), "Fall_Tennis-2");
    // The fixed pages are held: no row takes them.
    EXPECT_EQ(names.Claim("team 1", "Fall_Tennis", "Daily", ".html"), "Fall_TennisDaily-2.html");
}

// A row's name does not depend on which sports claimed names before it:
// it never enters another sport's names, in whatever order sports claim.
TEST(WebPageNames, RowsStayOutOfTheNamesOfOtherSports) {
    for (bool soccerFirst : {true, false}) {
        SCOPED_TRACE(soccerFirst ? "Soccer first" : "SoccerHot first");
        CWebPageNames names;
        names.AssignSports({{1, "Fall", "Soccer"}, {2, "Fall", "SoccerHot"}});
        auto soccer = [&] {
            EXPECT_EQ(names.Claim("team 1", "Fall_Soccer", "Hot Shots", ".html"), "Fall_Soccer~Hot_Shots.html");
            EXPECT_EQ(names.Claim("team 2", "Fall_Soccer", "Hot", ".html"), "Fall_Soccer~Hot.html");
            EXPECT_EQ(names.Claim("team 3", "Fall_Soccer", "Hawks", ".html"), "Fall_SoccerHawks.html");
        };
        auto soccerHot = [&] {
            EXPECT_EQ(names.Claim("team 4", "Fall_SoccerHot", "#Shots", ".html"), "Fall_SoccerHot_Shots.html");
            EXPECT_EQ(names.Claim("team 5", "Fall_SoccerHot", "", ".html"), "Fall_SoccerHot-2.html");
        };
        if (soccerFirst) {
            soccer();
            soccerHot();
        } else {
            soccerHot();
            soccer();
        }
    }
}

}  // namespace
