// The page settings of a run (master and sport colours, main and transfer
// settings) and the generator's queries on the settings, sport and term
// tables, on each engine.
#include <gtest/gtest.h>

#include <string>

#include "data/QBSports.h"
#include "data/QBWebSettings.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"
#include "web/WebPageSettings.h"
#include "web/WebRun.h"

namespace {

// Fills the colour, main, transfer, sport and term tables through the shared test database, then
// checks what a CWebRun makes of them. SetUp opens the run's web database once the base fixture is
// ready, and the tests add rows before they load settings. The loads write into run.settings,
// which lives as long as the test, so a later check can depend on what an earlier load left there.
// The last test works on the sport and term tables through the run's own database.
class CoreSettingsTest : public vktest::TableTest {
protected:
    void SetUp() override {
        vktest::TableTest::SetUp();
        if (!Ready()) return;
        CString error;
        // A fatal failure in SetUp keeps the test body from running, so no test works with a run
        // whose database did not open.
        ASSERT_TRUE(run.OpenWebDatabase(&error)) << error;
    }
    void TearDown() override {
        // The run lets go of its database before the base fixture tears the test's tables down,
        // the reverse of the order in SetUp.
        run.CloseWebDatabase();
        vktest::TableTest::TearDown();
    }

    CWebRun run;  // the test's run

    long AddTerm(const char* name) {
        CTerms terms(&Db());
        const long id = terms.Add(name);
        // ASSERT_GT can't be used in a function that returns a value, so a failed add is recorded
        // here and the test goes on with the bad ID.
        EXPECT_GT(id, 0) << terms.GetLastError();
        return id;
    }
    // The link flag decides whether GetWebSportsByTermID finds the sport. The top ten link is
    // switched off so that a loaded false can be told from a value nobody set.
    long AddSport(long termID, const char* name, bool link = true) {
        CQBSport sport;
        sport.SetTermID(termID);
        sport.SetSportName(name);
        sport.SetSportModel("Standard");
        sport.SetDefaultHour(1);
        sport.SetSportLink(link);
        sport.SetTopTenLink(false);
        CQBSports sports(&Db());
        const long id = sports.Add(&sport);
        EXPECT_GT(id, 0) << sports.GetLastError();
        return id;
    }
    // A colour row whose standings font and background tell it apart.
    void AddColours(long sportID, bool master, const char* font, const char* background) {
        // The master row is passed as sport ID -1 with master true; a sport's own row has its ID
        // and master false.
        CQBWebSettingColor c;
        c.SetQBSportID(sportID);
        c.SetMaster(master);
        c.SetStandingsFont(font);
        c.SetStandingsBackground(background);
        CQBWebSettingColors colours(&Db());
        EXPECT_GT(colours.Add(&c), 0) << colours.GetLastError();
    }
};

// Missing rows are not a failure: the load returns true and counts nothing.
TEST_P(CoreSettingsTest, WithoutSettingsRowsTheColoursStayEmptyAndPagesGoBesideTheProgram) {
    ASSERT_TRUE(run.LoadWebSettings());
    EXPECT_EQ(run.settings.standings_font, "");
    EXPECT_EQ(run.settings.company_name, "");
    EXPECT_EQ(run.settings.ftp_option, 0);
    EXPECT_EQ(run.settings.page_directory, WebProgramFolder() + "/pages");
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(CoreSettingsTest, MasterAndSportColoursMainAndTransferSettings) {
    const long term = AddTerm("Fall");
    const long own = AddSport(term, "Soccer");
    const long plain = AddSport(term, "Hockey");
    AddColours(-1, true, "#000000", "#FFFFFF");
    AddColours(own, false, "#111111", "#EEEEEE");
    // A colour that is no colour value never reaches a page.
    Exec("UPDATE " + Q("qb_web_setting_colors") + " SET " + Q("hyperlink") + " = 'red\" onclick=\"x' WHERE " +
         Q("master") + " = 1");

    CQBWebSettingMain main;
    main.SetCompanyName("Campus <Rec>");
    main.SetSort(3);
    CQBWebSettingMains mains(&Db());
    const long mainID = mains.Add(&main);
    ASSERT_GT(mainID, 0) << mains.GetLastError();
    // The text is stored as typed, angle brackets included. Neither storing nor loading escapes
    // it, so that is left to whoever writes it into a page.
    ASSERT_EQ(mains.GetQBWebSettingMainByID(mainID, "company_name", ""), 1);
    EXPECT_EQ(mains.GetAt(0)->GetCompanyName(), "Campus <Rec>");

    CQBWebSettingSecurity transfer;
    transfer.SetFtpOption(2);
    transfer.SetPageDirectory("/srv/site/pages/");
    CQBWebSettingSecurities securities(&Db());
    const long transferID = securities.Add(&transfer);
    ASSERT_GT(transferID, 0) << securities.GetLastError();

    ASSERT_TRUE(run.LoadWebSettings());
    // A reference, not a copy, so the checks below see the result of each later load.
    const CWebPageSettings& s = run.settings;
    EXPECT_EQ(s.standings_font, "#000000");
    EXPECT_EQ(s.hyperlink, "");
    EXPECT_EQ(s.company_name, "Campus <Rec>");
    EXPECT_EQ(s.message, " ");  // an empty message shows as one blank
    EXPECT_EQ(s.sort, 3);
    EXPECT_EQ(s.ftp_option, 2);
    // The closing slash of the stored folder is dropped on loading.
    EXPECT_EQ(s.page_directory, "/srv/site/pages");

    // A relative page folder lies in the program folder.
    ASSERT_EQ(securities.GetQBWebSettingSecurityByID(transferID, "", ""), 1);
    // Update gets a copy of the whole row, so the transfer option keeps its value while the folder
    // changes.
    CQBWebSettingSecurity saved = *securities.GetAt(0);
    saved.SetPageDirectory("site/pages");
    ASSERT_TRUE(securities.Update(&saved)) << securities.GetLastError();
    ASSERT_TRUE(run.LoadWebSettings());
    EXPECT_EQ(s.page_directory, WebProgramFolder() + "/site/pages");

    // The sport's own colours replace the master ones in the same settings object, and its link
    // flags are loaded with them.
    ASSERT_TRUE(run.LoadSportWebSettings(own));
    EXPECT_EQ(s.standings_font, "#111111");
    EXPECT_EQ(s.standings_background, "#EEEEEE");
    EXPECT_TRUE(s.bracket_link);
    EXPECT_FALSE(s.top_ten_link);
    // The next sport without colours of its own gets the master colours,
    // not the previous sport's.
    ASSERT_TRUE(run.LoadSportWebSettings(plain));
    EXPECT_EQ(s.standings_font, "#000000");
    // Loading the sport with its own colours first gives RestoreMasterColours something to undo;
    // straight after the plain sport the check would pass without it.
    ASSERT_TRUE(run.LoadSportWebSettings(own));
    run.RestoreMasterColours();
    EXPECT_EQ(s.standings_font, "#000000");
    EXPECT_EQ(s.standings_background, "#FFFFFF");
    EXPECT_EQ(run.WebFailureCount(), 0);
}

TEST_P(CoreSettingsTest, ASettingsTableThatCannotBeReadIsAFailureAndTheOthersAreRead) {
    AddColours(-1, true, "#000000", "#FFFFFF");
    CQBWebSettingSecurity transfer;
    transfer.SetFtpOption(2);
    transfer.SetPageDirectory("/srv/site/");
    CQBWebSettingSecurities securities(&Db());
    ASSERT_GT(securities.Add(&transfer), 0) << securities.GetLastError();
    // A marker that must survive: a failed read leaves the old value instead of clearing it.
    run.settings.company_name = "Before";

    // Renaming makes the read fail while keeping the table's structure, so it can be put back
    // afterwards.
    Exec("ALTER TABLE " + Q("qb_web_setting_mains") + " RENAME TO " + Q("qb_web_setting_mains_away"));
    ::testing::internal::CaptureStderr();
    // The result is kept and judged later, so that the table has its name back before the first
    // check.
    const bool loaded = run.LoadWebSettings();
    const std::string notes = ::testing::internal::GetCapturedStderr();
    Exec("ALTER TABLE " + Q("qb_web_setting_mains_away") + " RENAME TO " + Q("qb_web_setting_mains"));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(run.WebFailureCount(), 1);
    // rfind with position 0 can match at the very start alone, so this tests how the message
    // begins and leaves the database's own wording open.
    EXPECT_EQ(notes.rfind("Could not read the main web settings: ", 0), 0u) << notes;
    EXPECT_EQ(run.settings.company_name, "Before");
    EXPECT_EQ(run.settings.standings_font, "#000000");
    EXPECT_EQ(run.settings.ftp_option, 2);
    EXPECT_EQ(run.settings.page_directory, "/srv/site");
    run.ResetWebFailures();
}

// Three sports separate the two conditions: Chess shares the term but is not linked, Hockey is
// linked but in another term, so one row, Soccer, is left.
TEST_P(CoreSettingsTest, LinkedSportsOfATermAndTheCreationStamp) {
    const long fall = AddTerm("Fall");
    const long shown = AddSport(fall, "Soccer");
    const long hidden = AddSport(fall, "Chess", false);
    const long other = AddSport(AddTerm("Spring"), "Hockey");

    CQBSports sports(run.WebDatabase());
    ASSERT_EQ(sports.GetWebSportsByTermID(fall, "", "|s|sport_name|e|"), 1);
    EXPECT_EQ(sports.GetAt(0)->GetID(), shown);

    const COleDateTime past(2001, 2, 3, 4, 5, 6);
    // The old stamp on each sport is the baseline that shows whether the next update touches one
    // row or more.
    ASSERT_TRUE(sports.UpdateLastWebCreation(0, past)) << sports.GetLastError();  // every sport
    // Taken before the update, so the stamp may be a little later; the check allows five seconds
    // either way.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    ASSERT_TRUE(sports.UpdateLastWebCreation(shown)) << sports.GetLastError();
    for (long id : {shown, hidden, other}) {
        ASSERT_EQ(sports.GetQBSportByID(id, "last_web_creation", ""), 1);
        const COleDateTime stamp = sports.GetAt(0)->GetLastWebCreation();
        if (id == shown)
            EXPECT_LE(std::abs((stamp - now).GetTotalSeconds()), 5.0);
        else
            EXPECT_EQ(stamp.Format("%Y-%m-%d %H:%M:%S"), "2001-02-03 04:05:06");
    }

    CTerms terms(run.WebDatabase());
    ASSERT_EQ(terms.GetTermByID(fall, "term_name", ""), 1);
    EXPECT_EQ(terms.GetAt(0)->GetTermName(), "Fall");
    // An ID without a row gives a count of 0, not an error.
    EXPECT_EQ(terms.GetTermByID(fall + 1000, "", ""), 0);

    // Rows are copied whole, for the page functions that take them by value.
    ASSERT_EQ(sports.GetQBSportByID(shown, "", ""), 1);
    const CQBSport copy = *sports.GetAt(0);
    // Emptying the collection destroys the row the copy came from, so a copy that merely pointed
    // into it would show here.
    sports.RemoveAll();
    EXPECT_EQ(copy.GetSportName(), "Soccer");
    EXPECT_EQ(copy.GetTermID(), fall);
}

VK_INSTANTIATE_DB_TEST(CoreSettingsTest);

}  // namespace
