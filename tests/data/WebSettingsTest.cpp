/*
 * Checks the stored settings of the web pages: colours per sport with a master row as fallback,
 * the main settings, the transfer settings, and the helpers for page folders and colour values.
 * Rows are saved through the collections or by direct statements, then read back, often through a
 * second collection so that the values must come from the database. Many tests also watch
 * last_accessed in the sports table. Sports start with a stamp in 2001, and a save that changes
 * what a sport shows must move that stamp, while other saves must leave it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/QBSports.h"
#include "data/QBWebSettings.h"
#include "tests/common/LeagueRows.h"
#include "tests/common/TableTest.h"

namespace {

// A column of a row as text, to compare whole rows column by column.
template <class Row>
std::string ValueOf(const Row& row, const CVkColumn<Row>& column) {
    // The column holds one of several member pointer types. Visiting it picks the field with its
    // real type, and the lambda's fixed std::string result gives the branches the one return type
    // std::visit needs.
    return std::visit(
        [&](auto member) -> std::string {
            const auto& v = row.*member;
            using T = std::decay_t<decltype(v)>;
            // The choice is made at compile time, since v.str() or v.m_dt would not compile for
            // the other field types. Numbers and booleans end in the last branch.
            if constexpr (std::is_same_v<T, CString>) return v.str();
            else if constexpr (std::is_same_v<T, COleDateTime>) return std::to_string(v.m_dt);
            else return std::to_string(v);
        },
        column.member);
}

// Builds colour rows, adds them with checks, and makes sports whose old stamp shows later whether
// a save touched them.
class WebSettingsTest : public vktest::TableTest {
protected:
    // A row whose thirteen colours all start with the given text, followed
    // by the colour's place ("01" to "13").
    static CQBWebSettingColor Colours(long sportID, bool master, const char* shade) {
        CQBWebSettingColor c;
        c.SetQBSportID(sportID);
        c.SetMaster(master);
        int place = 0;
        // Walks the colours in column order. A shade of "#" and four hex digits becomes a full
        // colour value: "#aaaa" gives "#aaaa01" for the first and "#aaaa13" for the last, so two
        // swapped columns would be noticed.
        for (const auto& colour : CQBWebSettingColor::Colours())
            c.*colour.member = CString::Sprintf("%s%02d", shade, ++place);
        return c;
    }
    // Joins the colours alone; id, sport and master flag are left out, so rows of different sports
    // can be compared.
    static std::string AllColours(const CQBWebSettingColor& c) {
        std::string all;
        for (const auto& colour : CQBWebSettingColor::Colours()) all += std::string(c.*colour.member) + ";";
        return all;
    }
    long AddOrFail(CQBWebSettingColors& t, CQBWebSettingColor row) {
        // The tests that count sports after adding a master row rely on sport id -1 creating no
        // sport here.
        vktest::EnsureRows(Db(), Engine().kind, "qb_sports", {row.GetQBSportID()});
        const long id = t.Add(&row);
        // EXPECT rather than ASSERT, because gtest's fatal checks can only be used in functions
        // returning void.
        EXPECT_GT(id, 0) << t.GetLastError();
        EXPECT_EQ(row.GetID(), -1);
        return id;
    }
    long AddSport(const std::string& name) {
        // The 2001 stamp means "not touched since the start"; AccessedInYear(2001) counts the
        // sports that still have it.
        Exec("INSERT INTO " + Q("qb_sports") + " (" + Q("term_id") + ", " + Q("sport_name") + ", " + Q("last_accessed") +
             ") VALUES (1, '" + name + "', '2001-01-01 00:00:00')");
        CQBSports s(&Db());
        // The id is read back by name, so each sport in a test needs a name of its own.
        EXPECT_EQ(s.Select("id", CString("|s|sport_name|e| = '") + name.c_str() + "'", ""), 1);
        return s.GetSize() ? s.GetAt(0)->GetID() : -1;
    }
    int AccessedInYear(int year) {
        CQBSports s(&Db());
        s.Select("last_accessed", "", "");
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (int i = 0; i < s.GetSize(); ++i) n += s.GetAt(i)->GetLastAccessed().GetYear() == year;
        return n;
    }
};

TEST_P(WebSettingsTest, SportRowElseMasterRowElseNothing) {
    CQBWebSettingColors t;
    // With neither a sport row nor a master row the result is 0, an empty answer; -1 is kept for a
    // failed read.
    EXPECT_EQ(t.GetQBWebSettingColorByQBSportID(3), 0);
    EXPECT_EQ(t.GetSize(), 0);

    const long master = AddOrFail(t, Colours(-1, true, "#aaaa"));
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(3), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), master);
    EXPECT_TRUE(t.GetAt(0)->GetMaster());
    EXPECT_EQ(t.GetAt(0)->GetQBSportID(), -1);  // stored as given
    EXPECT_EQ(AllColours(*t.GetAt(0)), AllColours(Colours(-1, true, "#aaaa")));
    // The colours are the row's text columns, in the order of its columns.
    ASSERT_EQ(CQBWebSettingColor::Colours().size(), 13u);
    EXPECT_STREQ(CQBWebSettingColor::Colours().front().name, "active_link");
    EXPECT_STREQ(CQBWebSettingColor::Colours().back().name, "visited_link");

    const long own = AddOrFail(t, Colours(3, false, "#bbbb"));
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(3), 1);
    // Once the sport has its own row, that row wins over the master, which was stored earlier.
    EXPECT_EQ(t.GetAt(0)->GetID(), own);
    EXPECT_FALSE(t.GetAt(0)->GetMaster());
    // The light standings font is the twelfth colour, hence the ending 12.
    EXPECT_EQ(t.GetAt(0)->GetStandingsLightFont(), "#bbbb12");
    // Sport 4 has no row and still gets the master's.
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(4), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), master);
}

TEST_P(WebSettingsTest, SecondRowForASportOrSecondMasterIsRefused) {
    CQBWebSettingColors t;
    AddOrFail(t, Colours(-1, true, "#0000"));
    AddOrFail(t, Colours(3, false, "#1111"));
    AddOrFail(t, Colours(4, false, "#2222"));

    // The row has no id yet, so the stored row of sport 3 is the conflict. A second master gets a
    // different message.
    CQBWebSettingColor again = Colours(3, false, "#3333");
    EXPECT_EQ(t.Add(&again), -1);
    EXPECT_EQ(t.GetLastError(), "Web setting colors for this sport already exist.\r\n");
    CQBWebSettingColor master = Colours(-1, true, "#4444");
    EXPECT_EQ(t.Add(&master), -1);
    EXPECT_EQ(t.GetLastError(), "The master web setting colors already exist.\r\n");
    EXPECT_EQ(t.Select("", "", ""), 3);

    // Update of one row runs the same test: a sport's row may become
    // neither a second master row nor a second row of another sport.
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(4), 1);
    CQBWebSettingColor four = *t.GetAt(0);
    four.SetMaster(true);
    EXPECT_FALSE(t.Update(&four, false));
    EXPECT_EQ(t.GetLastError(), "The master web setting colors already exist.\r\n");
    // The flag is taken back first, so that the next refusal can come only from the sport id.
    four.SetMaster(false);
    four.SetQBSportID(3);
    EXPECT_FALSE(t.Update(&four, false));
    EXPECT_EQ(t.GetLastError(), "Web setting colors for this sport already exist.\r\n");
    four.SetQBSportID(4);
    EXPECT_TRUE(t.Update(&four, false)) << t.GetLastError();  // its own sport is no conflict
    // The refused updates left a single master row.
    EXPECT_EQ(t.Select("", "|s|master|e| = 1", ""), 1);

    // A master row that names a sport does not hide that sport's own row.
    Exec("DELETE FROM " + Q("qb_web_setting_colors"));
    AddOrFail(t, Colours(5, true, "#5555"));
    // The first row for sport 5 is flagged as master, so it does not count as the sport's own and
    // this second one is accepted.
    const long fives = AddOrFail(t, Colours(5, false, "#6666"));
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(5), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), fives);
}

TEST_P(WebSettingsTest, UpdateOneSportRow) {
    const long sport = AddSport("Rugby");
    CQBWebSettingColors t;
    const long id = AddOrFail(t, Colours(sport, false, "#cccc"));
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(sport), 1);
    CQBWebSettingColor row = *t.GetAt(0);
    row.SetHyperlink("#12'456");  // not a colour: refused, nothing written
    EXPECT_FALSE(t.Update(&row, false));
    EXPECT_EQ(t.GetLastError(), "hyperlink is not a colour (#rrggbb, #rgb or empty).\r\n");
    row.SetHyperlink("#12A456");
    row.SetVisitedLink("#abcdef");
    ASSERT_TRUE(t.Update(&row, false)) << t.GetLastError();
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(sport), 1);
    EXPECT_EQ(t.GetAt(0)->GetID(), id);
    // Stored as typed: the capital A is not turned into a small letter.
    EXPECT_EQ(t.GetAt(0)->GetHyperlink(), "#12A456");
    EXPECT_EQ(t.GetAt(0)->GetVisitedLink(), "#abcdef");
    // A colour that was not edited keeps its value through the update.
    EXPECT_EQ(t.GetAt(0)->GetActiveLink(), "#cccc01");
    EXPECT_EQ(AccessedInYear(2001), 0);  // the sport's own colours mark it

    CQBWebSettingColor unsaved = Colours(sport, false, "#dddd");
    // An object that was never stored has id -1 and is refused with the flag on or off. Applying
    // to all sports is no way round the id check.
    for (bool allSports : {false, true}) {
        EXPECT_FALSE(t.Update(&unsaved, allSports));
        EXPECT_EQ(t.GetLastError(), "Invalid web setting colors id.\r\n");
    }
    // Neither refusal added a row or changed the stored one.
    ASSERT_EQ(t.Select("", "", ""), 1);
    EXPECT_EQ(t.GetAt(0)->GetHyperlink(), "#12A456");
}

TEST_P(WebSettingsTest, UpdateAllSportsSetsEveryRowAndStampsEverySport) {
    const long a = AddSport("Lacrosse");
    const long b = AddSport("Cricket");
    // Handball gets no colours row, yet its stamp has to move like the others'.
    AddSport("Handball");
    CQBWebSettingColors t;
    AddOrFail(t, Colours(-1, true, "#1010"));
    AddOrFail(t, Colours(a, false, "#2020"));
    const long bRow = AddOrFail(t, Colours(b, false, "#3030"));

    // The pane's save with "Apply changes to all sports": the sport's row
    // with the new colours.
    CQBWebSettingColor row = Colours(b, false, "#9999");
    // Colours() builds a row with id -1, which Update would refuse.
    row.SetID(bRow);
    // Taken before the save, as the lower bound for the new stamps.
    const double before = COleDateTime::GetCurrentTime().m_dt;
    ASSERT_TRUE(t.Update(&row, true)) << t.GetLastError();

    // Sorting by id gives the order of insertion: master, Lacrosse, Cricket, the same as in
    // sports[].
    ASSERT_EQ(t.Select("", "", "|s|id|e|"), 3);
    const long sports[] = {-1, a, b};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AllColours(*t.GetAt(i)), AllColours(row)) << i;
        // Only the colours are copied to the other rows. Their sport and master flag must stay, or
        // the master row would turn into a second row for Cricket.
        EXPECT_EQ(t.GetAt(i)->GetQBSportID(), sports[i]);
        EXPECT_EQ(t.GetAt(i)->GetMaster(), i == 0);
    }
    CQBSports check(&Db());
    ASSERT_EQ(check.Select("last_accessed", "", ""), 3);
    // m_dt counts days, so 2.0 / 86400 is two seconds. The slack lets a stored time that lost its
    // fraction of a second still pass.
    for (int i = 0; i < 3; ++i) EXPECT_GE(check.GetAt(i)->GetLastAccessed().m_dt, before - 2.0 / 86400);
}

// The master colours are the colours of every sport without a row of its
// own, a sport's own colours those of its pages alone: each save (the
// first time and changed, without "Apply to all sports") marks the sports
// that show the row changed and no other.
TEST_P(WebSettingsTest, ColoursMarkTheSportsThatShowThem) {
    const long own = AddSport("Lacrosse");
    const long cricket = AddSport("Cricket");
    const long handball = AddSport("Handball");
    CQBWebSettingColors t;
    // Returns the sports whose stamp has left 2001, sorted by id so that the list can be compared
    // directly with the expected one.
    auto marked = [&] {
        CQBSports sports(&Db());
        EXPECT_EQ(sports.Select("id, last_accessed", "", "|s|id|e|"), 3);
        std::vector<long> ids;
        for (int i = 0; i < sports.GetSize(); ++i)
            if (sports.GetAt(i)->GetLastAccessed().GetYear() != 2001) ids.push_back(sports.GetAt(i)->GetID());
        return ids;
    };
    // Filled by the first two cases and used by the last two. The lambdas hold them by reference,
    // so the cases have to run in the order given.
    long ownRow = -1, master = -1;
    auto update = [&](long id, CQBWebSettingColor row) {
        row.SetID(id);
        EXPECT_TRUE(t.Update(&row, false)) << t.GetLastError();
    };
    // The two sports without colours of their own, which therefore show the master's.
    const std::vector<long> others = {cricket, handball};
    struct Case {
        const char* what;
        std::function<void()> save;
        std::vector<long> marked;
    };
    const Case cases[] = {
        {"the sport's first own row", [&] { ownRow = AddOrFail(t, Colours(own, false, "#2020")); }, {own}},
        {"the master row", [&] { master = AddOrFail(t, Colours(-1, true, "#1010")); }, others},
        {"the master row changed", [&] { update(master, Colours(-1, true, "#3030")); }, others},
        {"the sport's own row changed", [&] { update(ownRow, Colours(own, false, "#4040")); }, {own}},
    };
    for (const Case& c : cases) {
        // Puts the stamps back before each case, so that marks from an earlier save are not
        // counted again.
        Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = '2001-01-01 00:00:00'");
        c.save();
        EXPECT_EQ(marked(), c.marked) << c.what;
    }
    // The two master saves left the sport's own colours alone.
    ASSERT_EQ(t.GetQBWebSettingColorByQBSportID(own), 1);
    EXPECT_EQ(AllColours(*t.GetAt(0)), AllColours(Colours(own, false, "#4040")));
}

// "Apply to all sports" saves the colours only together with the mark of
// every sport: when the sports cannot be marked, no row changes.
TEST_P(WebSettingsTest, ApplyToAllThatCannotMarkTheSportsSavesNothing) {
    const long a = AddSport("Lacrosse");
    CQBWebSettingColors t;
    const long master = AddOrFail(t, Colours(-1, true, "#1010"));
    AddOrFail(t, Colours(a, false, "#2020"));
    // With the table out of the way the stamps cannot be written, while the colours table itself
    // still can. That separates the two halves of the save.
    Exec("ALTER TABLE " + Q("qb_sports") + " RENAME TO " + Q("qb_sports_away"));
    CQBWebSettingColor row = Colours(-1, true, "#9999");
    row.SetID(master);
    // A check that does not end the test, so the rename back below still runs when it fails.
    EXPECT_FALSE(t.Update(&row, true));
    EXPECT_FALSE(t.GetLastError().IsEmpty());
    Exec("ALTER TABLE " + Q("qb_sports_away") + " RENAME TO " + Q("qb_sports"));
    ASSERT_EQ(t.Select("", "", "|s|id|e|"), 2);
    // Both rows, the edited one included, have the colours they had before the call.
    EXPECT_EQ(AllColours(*t.GetAt(0)), AllColours(Colours(-1, true, "#1010")));
    EXPECT_EQ(AllColours(*t.GetAt(1)), AllColours(Colours(a, false, "#2020")));
}

TEST_P(WebSettingsTest, DatabaseFailuresAreReported) {
    // Never opened, so each statement on it fails.
    CDatabase closed;
    CQBWebSettingColors t(&closed);
    CQBWebSettingColor row = Colours(1, false, "#0000");
    EXPECT_EQ(t.Add(&row), -1);  // the uniqueness test cannot run: refused
    EXPECT_FALSE(t.GetLastError().IsEmpty());
    // With a valid id the update gets past the id check, and the error text comes from the
    // database.
    row.SetID(1);
    for (bool allSports : {false, true}) {
        EXPECT_FALSE(t.Update(&row, allSports));
        EXPECT_NE(t.GetLastError().Find("not open"), -1);
    }
    // A failed read gives -1, which a caller can tell from the 0 for no rows.
    EXPECT_EQ(t.GetQBWebSettingColorByQBSportID(1), -1);
}

TEST_P(WebSettingsTest, PublishingSettings) {
    Exec("INSERT INTO " + Q("qb_web_setting_securities") + " (" + Q("ftp_option") + ", " + Q("host_name") + ", " + Q("ssl") +
         ", " + Q("login_name") + ", " + Q("login_password") + ", " + Q("upload_directory") + ", " + Q("page_directory") +
         ", " + Q("external_program") + ", " + Q("command_line_argument") +
         ") VALUES (1, 'host.example', 1, 'league', 'p@ss word ', '/www/league', '/srv/pages', '/opt/push', '-q --all')");
    CQBWebSettingSecurities t;
    // The id is read from the table, since the row was inserted by a direct statement.
    ASSERT_EQ(t.Select("id", "", ""), 1);
    const long id = t.GetAt(0)->GetID();

    ASSERT_EQ(t.GetQBWebSettingSecurityByID(id, "", ""), 1) << t.GetLastError();
    const CQBWebSettingSecurity* s = t.GetAt(0);
    EXPECT_EQ(s->GetFtpOption(), 1);
    EXPECT_EQ(s->GetHostName(), "host.example");
    EXPECT_TRUE(s->GetSSL());
    EXPECT_EQ(s->GetLoginName(), "league");
    EXPECT_EQ(s->GetLoginPassword(), "p@ss word");  // trailing blanks are trimmed like every text
    EXPECT_EQ(s->GetUploadDirectory(), "/www/league");
    EXPECT_EQ(s->GetExternalProgram(), "/opt/push");
    EXPECT_EQ(s->GetCommandLineArgument(), "-q --all");

    ASSERT_EQ(t.GetQBWebSettingSecurityByID(id, "page_directory", ""), 1);
    // Fetched again because the read above refilled the collection s pointed into.
    s = t.GetAt(0);
    EXPECT_EQ(s->GetPageDirectory(), "/srv/pages");
    // A column that was not asked for keeps its starting value, even the id: -1, 0, false or empty
    // text. Such a partly filled row must not be taken for the stored one.
    EXPECT_EQ(s->GetID(), -1);
    EXPECT_EQ(s->GetFtpOption(), 0);
    EXPECT_FALSE(s->GetSSL());
    EXPECT_EQ(s->GetLoginPassword(), "");
    // An id without a row is an empty result, not an error.
    EXPECT_EQ(t.GetQBWebSettingSecurityByID(id + 1, "page_directory", ""), 0);
}


// The one rule from the stored pages folder to the folder of the pages.
TEST(WebPageFolder, FromTheStoredFolderAndTheProgramFolder) {
    const struct {
        const char* stored;
        const char* folder;
    } cases[] = {
        {"", "/opt/qb/pages"},
        {"/srv/site", "/srv/site"},
        {"/srv/site//", "/srv/site"},
        {"site", "/opt/qb/site"},
        {"site/pages/", "/opt/qb/site/pages"},
        {"\\srv\\site\\", "/srv/site"},
        {"web\\pages", "/opt/qb/web/pages"},
        {"/", "/"},
    };
    // An empty folder means "pages" under the program folder, and a relative one is joined to it.
    // Backslashes count as slashes, so "\srv\site\" is absolute and becomes "/srv/site". Slashes
    // at the end are cut, except that "/" alone stays.
    for (const auto& c : cases) EXPECT_EQ(WebPageFolder(c.stored, "/opt/qb"), c.folder) << c.stored;
}

TEST(WebColour, OnlyColourValues) {
    // Empty, or "#" with exactly three or six hex digits in either case.
    for (const char* good : {"", "#abc", "#A1b2C3", "#000000"}) EXPECT_TRUE(VkIsColourValue(good)) << good;
    // The refused values cover a colour name, wrong lengths (four, two and no digits), a missing
    // "#", the letter g, text after a valid start and a leading blank.
    for (const char* bad : {"red", "#abcd", "#ab", "abcdef", "#abcdeg", "#abc\" onload=\"x", " #abc", "#"})
        EXPECT_FALSE(VkIsColourValue(bad)) << bad;
    CQBWebSettingMain main;
    main.SetBannerFont("navy");
    // Five digits, so neither of the two lengths.
    main.SetContentHyperlink("#12345");
    main.SetCompanyName("navy");  // not a colour column
    // Each bad colour column adds a line under its column name; the company name is not tested as
    // a colour.
    EXPECT_EQ(main.Validate(), "banner_font is not a colour (#rrggbb, #rgb or empty).\r\n"
                               "content_hyperlink is not a colour (#rrggbb, #rgb or empty).\r\n");
}

// The administration program saves the single rows; the generator's reads
// (the lowest id of each table) give back what was saved.
TEST_P(WebSettingsTest, MainSettingsSavedReadBackTheSame) {
    // Gives the check at the end a stamp that could have moved.
    AddSport("Polo");
    CQBWebSettingMains t;
    EXPECT_EQ(t.GetQBWebSettingMain(""), 0);
    CQBWebSettingMain row;
    // Accents, apostrophe, ampersand and backslash test that text passes through the statement
    // unchanged.
    row.SetContactName("Zoë O'Neil");
    row.SetEmailAddress("rec@campus.example");
    row.SetHomePage("https://campus.example/rec");
    row.SetCompanyName("Rec & Sports \\ Intramurals");
    row.SetSort(3);
    row.SetFirstLogo("logo1.png");
    row.SetHyperlinkTwo("https://two.example");
    row.SetBannerBackground("#003366");
    row.SetContentFont("#fff");
    const long id = t.Add(&row);
    ASSERT_GT(id, 0) << t.GetLastError();
    EXPECT_EQ(row.GetID(), -1);

    // A second collection, so the values compared below are read from the database and not left
    // over in t.
    CQBWebSettingMains generator;
    ASSERT_EQ(generator.GetQBWebSettingMain(""), 1) << generator.GetLastError();
    CQBWebSettingMain saved = *generator.GetAt(0);
    EXPECT_EQ(saved.GetID(), id);
    // An empty message is stored as one blank (which reads back trimmed).
    EXPECT_EQ(saved.GetMessage(), " ");
    {
        // The length is asked of the database itself, so it does not depend on how the collections
        // read text.
        CDynamicRecordset rs(&Db());
        ASSERT_EQ(rs.Open(("SELECT LENGTH(" + Q("message") + ") AS v FROM " + Q("qb_web_setting_mains")).c_str()), 0);
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetField(rs.GetFieldIndex("v"))->AsLong(), 1);
    }
    // Add left the id at -1; without this the id column would differ in the comparison of whole
    // rows.
    row.SetID(id);
    for (const auto& c : CQBWebSettingMain::Columns())
        EXPECT_EQ(ValueOf(saved, c), ValueOf(row, c)) << c.name;

    // The table takes a single row through Add. The message names the existing settings, although
    // this row is blank.
    CQBWebSettingMain second;
    EXPECT_EQ(t.Add(&second), -1);
    EXPECT_EQ(t.GetLastError(), "Web settings already exist.\r\n");

    saved.SetMessage("Welcome!\r\nSeason's games start Monday.");
    // Update tests colours as well, and the refusal holds back the new message too, until the
    // colour is corrected.
    saved.SetContentFont("teal");
    EXPECT_FALSE(t.Update(&saved));
    EXPECT_EQ(t.GetLastError(), "content_font is not a colour (#rrggbb, #rgb or empty).\r\n");
    saved.SetContentFont("");
    ASSERT_TRUE(t.Update(&saved)) << t.GetLastError();
    ASSERT_EQ(generator.GetQBWebSettingMain("message, content_font"), 1);
    // The line break and the apostrophe come back exactly as saved.
    EXPECT_EQ(generator.GetAt(0)->GetMessage(), "Welcome!\r\nSeason's games start Monday.");
    EXPECT_EQ(generator.GetAt(0)->GetContentFont(), "");
    // Both a zero id and the id of an unsaved object are refused.
    for (long bad : {0L, -1L}) {
        saved.SetID(bad);
        EXPECT_FALSE(t.Update(&saved));
        EXPECT_EQ(t.GetLastError(), "Invalid web settings id.\r\n");
    }
    EXPECT_EQ(AccessedInYear(2001), 1);  // main settings leave the sports' stamps alone
}

TEST_P(WebSettingsTest, TransferSettingsSavedReadBackTheSameAndStampTheSports) {
    AddSport("Polo");
    AddSport("Curling");
    CQBWebSettingSecurities t;
    EXPECT_EQ(t.GetQBWebSettingSecurity(""), 0);
    CQBWebSettingSecurity row;
    row.SetHostName("ftp.campus.example");
    row.SetSSL(true);
    row.SetLoginName("rec");
    // Apostrophe, backslash, double quote and a blank inside test the quoting of the password.
    row.SetLoginPassword("p'a\\ss \"word");
    row.SetUploadDirectory("/www/rec");
    row.SetPageDirectory("/srv/pages");
    const long id = t.Add(&row);
    ASSERT_GT(id, 0) << t.GetLastError();
    EXPECT_EQ(AccessedInYear(2001), 2);  // the first save stamps nothing

    CQBWebSettingSecurities generator;
    ASSERT_EQ(generator.GetQBWebSettingSecurity(""), 1) << generator.GetLastError();
    CQBWebSettingSecurity saved = *generator.GetAt(0);
    row.SetID(id);
    // An empty column list reads the whole row, so each column can be compared.
    for (const auto& c : CQBWebSettingSecurity::Columns())
        EXPECT_EQ(ValueOf(saved, c), ValueOf(row, c)) << c.name;
    CQBWebSettingSecurity second;
    EXPECT_EQ(t.Add(&second), -1);
    EXPECT_EQ(t.GetLastError(), "Web securities already exist.\r\n");

    // A later save stamps every sport, in the same transaction: when the
    // stamp fails the settings stay as they were.
    saved.SetFtpOption(1);
    saved.SetExternalProgram("/opt/push");
    saved.SetLoginPassword("n3w'secret");
    // Makes the database refuse updates of the sports with the text "refused by test", so the
    // stamping fails and not the settings' own write.
    RefuseInDatabase("qb_sports", "UPDATE");
    EXPECT_FALSE(t.Update(&saved));
    EXPECT_NE(t.GetLastError().Find("refused by test"), -1) << t.GetLastError();
    // Option and password still have the values of the first save, so the settings were undone
    // together with the stamps.
    ASSERT_EQ(generator.GetQBWebSettingSecurity("ftp_option, login_password"), 1);
    EXPECT_EQ(generator.GetAt(0)->GetFtpOption(), 0);
    EXPECT_EQ(generator.GetAt(0)->GetLoginPassword(), "p'a\\ss \"word");
    // Without this the later updates would still be refused.
    DropRefusals();

    // A refused write names no password in its text.
    RefuseInDatabase("qb_web_setting_securities", "UPDATE");
    EXPECT_FALSE(t.Update(&saved));
    // Looks for "secret", the part of the new password after its apostrophe, so the search does
    // not depend on how the apostrophe is written in a statement.
    EXPECT_EQ(t.GetLastError().Find("secret"), -1) << t.GetLastError();
    DropRefusals();

    // The same object as in the two refused calls goes through now; the failures left it usable.
    ASSERT_TRUE(t.Update(&saved)) << t.GetLastError();
    // Both sports have left 2001.
    EXPECT_EQ(AccessedInYear(2001), 0);
    ASSERT_EQ(generator.GetQBWebSettingSecurity(""), 1);
    EXPECT_EQ(generator.GetAt(0)->GetFtpOption(), 1);
    EXPECT_EQ(generator.GetAt(0)->GetExternalProgram(), "/opt/push");
    EXPECT_EQ(generator.GetAt(0)->GetLoginPassword(), "n3w'secret");
    saved.SetID(0);
    EXPECT_FALSE(t.Update(&saved));
    EXPECT_EQ(t.GetLastError(), "Invalid web securities id.\r\n");
}

// Rows that another program left behind: every reader takes the lowest id.
TEST_P(WebSettingsTest, EveryReaderTakesTheLowestID) {
    // The lowest id is inserted second, so neither the first nor the last row inserted would pass
    // for it. Direct statements are needed because Add refuses a second row.
    for (int id : {7, 4, 9}) {
        Exec("INSERT INTO " + Q("qb_web_setting_mains") + " (" + Q("id") + ", " + Q("company_name") + ") VALUES (" +
             std::to_string(id) + ", 'c" + std::to_string(id) + "')");
        Exec("INSERT INTO " + Q("qb_web_setting_securities") + " (" + Q("id") + ", " + Q("host_name") + ") VALUES (" +
             std::to_string(id) + ", 'h" + std::to_string(id) + "')");
        Exec("INSERT INTO " + Q("qb_web_setting_colors") + " (" + Q("id") + ", " + Q("master") + ", " + Q("hyperlink") +
             ") VALUES (" + std::to_string(id) + ", 1, '#00000" + std::to_string(id) + "')");
    }
    CQBWebSettingMains mains;
    ASSERT_EQ(mains.GetQBWebSettingMain("id, company_name"), 1);
    EXPECT_EQ(mains.GetAt(0)->GetCompanyName(), "c4");
    CQBWebSettingSecurities securities;
    ASSERT_EQ(securities.GetQBWebSettingSecurity(""), 1);
    EXPECT_EQ(securities.GetAt(0)->GetHostName(), "h4");
    CQBWebSettingColors colours;
    // This reader returns the three master rows with the lowest id in front.
    ASSERT_EQ(colours.GetMasterQBWebSettingColor("", ""), 3);
    EXPECT_EQ(colours.GetAt(0)->GetHyperlink(), "#000004");
    // Sport 12 has no row of its own and falls back to the master rows; the test fixes only which
    // one comes first.
    ASSERT_GE(colours.GetQBWebSettingColorByQBSportID(12), 1);
    EXPECT_EQ(colours.GetAt(0)->GetID(), 4);
    Exec("DELETE FROM " + Q("qb_web_setting_colors"));
    EXPECT_EQ(colours.GetMasterQBWebSettingColor("", ""), 0);
}

// Needed for the TEST_P bodies alone; the folder and colour value tests are plain TESTs and run
// without a database.
VK_INSTANTIATE_DB_TEST(WebSettingsTest);

}  // namespace
