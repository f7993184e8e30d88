// What the tests of the sport menu, leagues and division pages share: the
// run's connection and page settings over a fresh test database with a page
// folder of its own, builders of a small league made through the table
// classes, and the page checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/web/CoreHtmlCheck.h"
#include "tests/web/PageFolderTest.h"
#include "data/Facilities.h"
#include "data/PlayingAreas.h"
#include "data/QBColumnHeaders.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBLeagues.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "tests/common/TableTest.h"
#include "data/Terms.h"
#include "web/WebPageSettings.h"
#include "web/WebPages.h"

namespace vktest {

// The problems of one page as HTML (CoreHtmlCheck.h): empty when it is
// well-formed and declares UTF-8. Links are checked by CheckHtmlFolder.
inline std::vector<std::string> HtmlProblems(const std::string& html) {
    // The parser's own problems come first and the missing declaration is added after them, so a
    // page with both faults reports both in one failed comparison with an empty vector.
    HtmlPage page = ParseHtmlPage(html);
    if (!page.utf8) page.problems.push_back("no UTF-8 declaration");
    return page.problems;
}

inline std::string ReadFile(const std::filesystem::path& path) { return ReadWholeFile(path); }

// A test database with the run's connection open, page settings of the
// test's choosing and an empty page folder.
class LeaguesWebTest : public PageFolderTest {
protected:
    void SetUp() override {
        PageFolderTest::SetUp();
        // The base SetUp can end without a usable database; the settings are then left alone, and
        // a derived SetUp has to repeat this check before it calls a builder.
        if (!Ready()) return;
        // Fields are set one by one on the run's settings rather than replacing the whole object,
        // because the base SetUp has already stored the page folder in page_directory.
        CWebPageSettings& s = run.settings;
        // The angle brackets make a page that writes this name unescaped show up as markup in the
        // HTML checks.
        s.company_name = "Campus <Rec>";
        s.standings_background = "#FFFFFF";
        s.standings_font = "#000080";
        s.standings_dark = "#000080";
        s.standings_dark_font = "#FFFFFF";
        s.standings_light = "#C0C0C0";
        s.standings_light_font = "#000000";
        s.hyperlink = "#0000FF";
        s.visited_link = "#800080";
        s.active_link = "#FF0000";
        s.contact_name = "Pat Lee";
        s.email_address = "rec@example.edu";
    }

    std::string Page(const std::string& name) const { return ReadFile(m_pages / name); }
    bool PageExists(const std::string& name) const { return std::filesystem::exists(m_pages / name); }
    // The names of the files in the page folder.
    std::set<std::string> PageFiles() const {
        std::set<std::string> names;
        // Only the top level of the folder is listed, subfolders by name included. The set sorts
        // the names, so a comparison doesn't depend on the order in which the file system returns
        // them.
        for (const auto& entry : std::filesystem::directory_iterator(m_pages)) names.insert(entry.path().filename());
        return names;
    }

    // ---- builders through the table classes (each fails the test on error)
    CTerm AddTerm(const char* name) {
        CTerms terms(run.WebDatabase());
        CTerm term;
        // Add returns the new row's ID. The check below doesn't stop the test, so after a failed
        // insert the caller still gets a term, with an ID that is not positive.
        term.SetID(terms.Add(name));
        EXPECT_GT(term.GetID(), 0) << terms.GetLastError().str();
        term.SetTermName(name);
        return term;
    }
    CQBSport AddSport(const CTerm& term, const char* name, bool bSportsmanship) {
        CQBSports sports(run.WebDatabase());
        CQBSport row;
        row.SetTermID(term.GetID());
        row.SetSportName(name);
        row.SetSportModel("Soccer");
        row.SetDefaultHour(1);
        row.SetSportsmanship(bSportsmanship);
        row.SetMinimumSportsmanship(3.0);
        const long id = sports.Add(&row);
        EXPECT_GT(id, 0) << sports.GetLastError().str();
        // The sport is read back so the caller gets the row as the table holds it, ID included. If
        // the read finds nothing, the row filled in above is returned, and its ID was never set
        // here.
        EXPECT_EQ(sports.GetQBSportByID(id, "", ""), 1);
        return sports.GetSize() ? *sports.GetAt(0) : row;
    }
    void SetColumns(const CQBSport& sport, const std::vector<const char*>& names) {
        CStringArray headings;
        // The headings are passed on in the order given, as one list for the sport.
        for (const char* name : names) headings.Add(name);
        CQBColumnHeaders headers(run.WebDatabase());
        EXPECT_TRUE(headers.ReplaceQBColumnHeaders(sport.GetID(), headings)) << headers.GetLastError().str();
    }
    CQBLeague AddLeague(const CQBSport& sport, const char* name, long parent = 0) {
        CQBLeagues leagues(run.WebDatabase());
        CQBLeague row;
        row.SetQBSportID(sport.GetID());
        // A parent of 0 makes a top league; a sub-league passes its parent's ID, so the parent has
        // to be added first.
        row.SetParentID(parent);
        row.SetLeagueName(name);
        row.SetID(leagues.Add(&row));
        EXPECT_GT(row.GetID(), 0) << leagues.GetLastError().str();
        return row;
    }
    CQBDayOfPlay AddDay(const CQBSport& sport, const char* name) {
        CQBDayOfPlays days(run.WebDatabase());
        CQBDayOfPlay row;
        row.SetQBSportID(sport.GetID());
        row.SetDOPName(name);
        // Three sets is also the default of AddDivision, so a day and a division made with
        // defaults agree.
        row.SetGameSets(3);
        // The flag is set whatever the name, so days called "Monday" and "Tuesday" differ here in
        // their name alone.
        row.SetMonday(true);
        row.SetID(days.Add(&row));
        EXPECT_GT(row.GetID(), 0) << days.GetLastError().str();
        return row;
    }
    // A division of two teams, scheduled or not, grid (0) or list (1).
    CQBDivision AddDivision(const CQBLeague& league, const CQBDayOfPlay& day, const char* name, bool bScheduled,
                            int nScheduleType = 0, int nGameSets = 3) {
        CQBDivisions divisions(run.WebDatabase());
        CQBDivision row;
        row.SetQBLeagueID(league.GetID());
        row.SetQBDayOfPlayID(day.GetID());
        row.SetDivisionName(name);
        // No team is inserted by this builder itself; tests fetch the division's teams through
        // Teams() once Add has returned, and expect two of them.
        row.SetNumberOfTeams(2);
        row.SetGameSets(nGameSets);
        row.SetScheduleType(nScheduleType);
        const long id = divisions.Add(&row);
        EXPECT_GT(id, 0) << divisions.GetLastError().str();
        // The ID has to be in the row before the update below, which saves this same object, and
        // before the caller uses the returned copy to look up teams.
        row.SetID(id);
        // A scheduled division takes two writes: it is added with the flag untouched, then saved
        // again with it set. An unscheduled one is left as added.
        if (bScheduled) {
            row.SetScheduled(true);
            EXPECT_TRUE(divisions.Update(&row)) << divisions.GetLastError().str();
        }
        return row;
    }
    // The division's teams by team number.
    std::vector<CQBTeam> Teams(const CQBDivision& division) {
        CQBTeams teams(run.WebDatabase());
        // The result is not checked: a failed read and a division without teams both give an empty
        // vector, so callers test the size or use at(0). Sorting by team_number makes index 0 the
        // lowest number.
        teams.GetQBTeamsByQBDivisionID(division.GetID(), "", "|s|team_number|e|", "");
        std::vector<CQBTeam> rows;
        // Rows are copied because the table object that owns them ends with this method.
        for (int i = 0; i < teams.GetSize(); ++i) rows.push_back(*teams.GetAt(i));
        return rows;
    }
    // The team is taken by value because Update wants a pointer it may write through; callers can
    // pass a const row, and theirs stays unchanged.
    void UpdateTeam(CQBTeam team) {
        CQBTeams teams(run.WebDatabase());
        EXPECT_TRUE(teams.Update(&team)) << teams.GetLastError().str();
    }
    long AddArea(const char* facility, const char* area, const char* facilityAbbreviation = "F") {
        CFacilities facilities(run.WebDatabase());
        CFacility f;
        f.SetFacilityName(facility);
        f.SetFacilityAbbreviation(facilityAbbreviation);
        // Each call adds a facility of its own, even for a name used before, and the area needs
        // that facility's ID, so the facility goes in first.
        const long facilityID = facilities.Add(&f);
        EXPECT_GT(facilityID, 0) << facilities.GetLastError().str();
        CPlayingAreas areas(run.WebDatabase());
        CPlayingArea a;
        a.SetFacilityID(facilityID);
        a.SetPlayingAreaName(area);
        a.SetAreaAbbreviation("A1");
        const long id = areas.Add(&a);
        EXPECT_GT(id, 0) << areas.GetLastError().str();
        // This is the playing area's ID; the facility's is not handed back.
        return id;
    }
    long AddGame(CQBGame game) {
        CQBGames games(run.WebDatabase());
        // The game is the method's own copy, so the caller's object doesn't receive the new ID; it
        // is available only as the return value.
        const long id = games.Add(&game);
        EXPECT_GT(id, 0) << games.GetLastError().str();
        return id;
    }
};

}  // namespace vktest
