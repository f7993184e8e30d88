// The captain list and game report panes on the sample campus: the
// cascading lists and their balloons, Clear, and one printout of each
// through the real office suite (written as PDF, read back as text; the
// game report's first page also as a picture).
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "server/ui/reports/CaptainListDlg.h"
#include "data/Facilities.h"
#include "server/ui/reports/GameReportDlg.h"
#include "tests/server/ui/reports/PrintPaneFixture.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "tests/common/Printouts.h"
#include "util/VkUFunctions.h"
#include "uikit/RangeCalendarCtrl.h"

namespace {

// Drives the captain list and game report panes through their own widgets and checks the result
// three ways: the state of the lists, the notices and balloons, and the text of the PDF. Database
// IDs are the thread between them: SQL picks a row of the sample campus, this lookup turns its ID
// into a list position, and setting that position starts the pane's own cascade. Rows are renamed
// or moved before the pane prints, so that the PDF can be searched for the new names. An ID that a
// list does not hold gives -1, which leaves the list without a selection, and the checks after it
// then fail.
int IndexOfID(const QComboBox* combo, long id) { return combo->findData(QVariant::fromValue<qlonglong>(id)); }

}  // namespace

// The folder for printouts is made once for the class and FillPanes does not empty it, so the
// check for exactly one PDF holds only while a single test of the class prints. A second printing
// test would have to compare the files before and after.
class CaptainListDlgTest : public QObject, public vktest::PrintPaneFixture {
    Q_OBJECT
private slots:
    void initTestCase() { StartPanes(true); }
    // Runs before each test function: it fills the campus again and clears the recorded notices,
    // so LastText speaks of the running test alone.
    void init() { FillPanes(); }
    void cleanupTestCase() { StopPanes(); }

    // Walks down the lists from term to division, then back up, checking at each step that a
    // choice above enables the list below it and that taking the choice away disables it again.
    void listsCascadeAndClearEmptiesThem() {
        CCaptainListDlg pane;
        pane.resize(420, 260);
        pane.show();
        QComboBox* term = pane.TermCombo();
        QVERIFY(term->count() > 0);
        QVERIFY(!pane.SportCombo()->isEnabled());
        QCOMPARE(pane.SortByCombo()->currentText(), QString("Sport"));
        // The sport is picked first and its term looked up from it, so the chosen term is sure to
        // have a sport to offer.
        const long sport = Long("SELECT MIN(id) FROM qb_sports");
        const long termID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(sport));
        term->setCurrentIndex(IndexOfID(term, termID));
        QCOMPARE(pane.SportCombo()->currentText(), QString(" <All>"));
        QVERIFY(!pane.LeagueCombo()->isEnabled());
        pane.SportCombo()->setCurrentIndex(IndexOfID(pane.SportCombo(), sport));
        QVERIFY(pane.LeagueCombo()->isEnabled());
        QCOMPARE(pane.LeagueCombo()->currentText(), QString(" <All>"));
        // Only a top league (parent_id 0) that owns a division will do: the join drops leagues
        // without one, for which the division list would have nothing to show.
        const long league = Long("SELECT MIN(l.id) FROM qb_leagues l JOIN qb_divisions d ON d.qb_league_id = l.id "
                                 "WHERE l.parent_id = 0 AND l.qb_sport_id = " + std::to_string(sport));
        pane.LeagueCombo()->setCurrentIndex(IndexOfID(pane.LeagueCombo(), league));
        QVERIFY(pane.SubLeagueCombo()->isEnabled());
        QVERIFY(pane.DivisionCombo()->isEnabled());
        QCOMPARE(pane.DivisionCombo()->currentText(), QString(" <All>"));
        vktest::ShotOf(&pane, "CaptainListDlg");
        // " <All>" sports: the lower lists empty and disabled.
        pane.SportCombo()->setCurrentIndex(0);
        QVERIFY(!pane.LeagueCombo()->isEnabled());
        QCOMPARE(pane.DivisionCombo()->count(), 0);

        // Clear takes the choice away but keeps the terms loaded: the index is -1 while the count
        // stays above 0.
        QTest::mouseClick(pane.ClearButton(), Qt::LeftButton);
        QCOMPARE(term->currentIndex(), -1);
        QVERIFY(term->count() > 0);
        QVERIFY(!pane.SportCombo()->isEnabled());

        // A term without sports.
        m_db.ExecuteSQL("INSERT INTO terms (term_name) VALUES ('Empty Term')");
        // The pane filled its term list before the row was inserted, so the list must be loaded
        // again before the new term can be found in it.
        pane.LoadTerms();
        term->setCurrentIndex(term->findText("Empty Term"));
        QCOMPARE(BalloonTitle(), QString("No sports for selected term."));
        QVERIFY(!pane.SportCombo()->isEnabled());
        CloseBalloon();
    }

    void printsTheListThroughTheOfficeSuite() {
        CCaptainListDlg pane;
        pane.show();
        const long sport = Long("SELECT MIN(id) FROM qb_sports");
        // Names the office would read as a mark, a number or run off the
        // page print as typed: a leading apostrophe, "1e5", 100 letters.
        const std::string teamsOfSport = "SELECT t.id FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id "
                                         "JOIN qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                                         std::to_string(sport) + " ORDER BY t.id DESC LIMIT 1";
        // 8 characters and 92 more make the 100.
        const std::string longName = "Longest " + std::string(92, 'n');
        // Offsets 0, 1 and 2 count down from the sport's highest team ID, so three different teams
        // are renamed. Renaming leaves the IDs alone, so the order is the same for each update.
        // The doubled apostrophe is SQL quoting: ''Canes is stored as 'Canes.
        for (const auto& [name, offset] : {std::pair<std::string, int>{"''Canes", 0}, {"1e5", 1}, {longName, 2}})
            m_db.ExecuteSQL(("UPDATE qb_teams SET team_name = '" + name + "' WHERE id = (" + teamsOfSport + " OFFSET " +
                             std::to_string(offset) + ")")
                                .c_str());
        const long termID = Long("SELECT term_id FROM qb_sports WHERE id = " + std::to_string(sport));
        pane.TermCombo()->setCurrentIndex(IndexOfID(pane.TermCombo(), termID));
        pane.SportCombo()->setCurrentIndex(IndexOfID(pane.SportCombo(), sport));
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        const auto pdfs = Printouts();
        // The files are listed straight after the click, so the test relies on the PDF being
        // complete when the click returns.
        QCOMPARE(int(pdfs.size()), 1);
        const std::string text = vktest::PdfFileText(pdfs[0]);
        QVERIFY2(text.find("Captain List") != std::string::npos, text.c_str());
        const long team = Long("SELECT MIN(t.id) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id "
                               "JOIN qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                               std::to_string(sport));
        // The team is read after the renames, so the name looked for is the one stored now, even
        // if this team was among those renamed.
        CQBTeams teams;
        QCOMPARE(teams.GetQBTeamByID(team, "", ""), 1);
        QVERIFY2(text.find(teams.GetAt(0)->GetTeamName().str()) != std::string::npos, text.c_str());
        QVERIFY2(text.find("'Canes") != std::string::npos, text.c_str());
        // Read as a number, 1e5 would be 100000, so the typed form must be there and the number
        // must not.
        QVERIFY2(text.find("1e5") != std::string::npos && text.find("100000") == std::string::npos, text.c_str());
        // Only the first word is looked for, which leaves open how the rest of the long name is
        // broken or cut.
        QVERIFY2(text.find("Longest") != std::string::npos, text.c_str());
        // The closing message tells where the PDF went.
        QVERIFY(m_notices.LastText().Find("PDF") >= 0);
        // Draws page 1 at 60 dpi for a person to look at. The result of the command is not
        // checked, so the test does not depend on it.
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", QString::fromStdString(pdfs[0]),
                                       vktest::ScreenshotFolder() + "/CaptainListPdf"});
    }
};

// Here too one test prints and the other does not, which the count of one PDF relies on.
class GameReportDlgTest : public QObject, public vktest::PrintPaneFixture {
    Q_OBJECT
private slots:
    void initTestCase() { StartPanes(true); }
    void init() { FillPanes(); }
    void cleanupTestCase() { StopPanes(); }

    // Sets up two games in one place at one time, goes through the pane's refusals in the order it
    // makes them (facility, area, games), and only then prints.
    void refusesMissingChoicesAndPrintsToPdf() {
        // An area and a day with a game still to play.
        CQBGames games;
        QVERIFY(games.Select("", "|s|played|e| = 0 AND |s|playing_area_id|e| > 0 AND |s|home_team_id|e| > 0",
                             "|s|game_time|e|") > 0);
        // A copy, so the area, time and team IDs stay at hand whatever later happens to the list.
        const CQBGame game = *games.GetAt(0);
        // Names that the office would read as a mark or a number print as typed.
        m_db.ExecuteSQL(("UPDATE qb_teams SET team_name = '''Canes' WHERE id = " + std::to_string(game.GetHomeTeamID()))
                            .c_str());
        // A game may have no away team yet; the check for 1e5 further down is skipped in the same
        // case.
        if (game.GetAwayTeamID() > 0)
            m_db.ExecuteSQL(
                ("UPDATE qb_teams SET team_name = '1e5' WHERE id = " + std::to_string(game.GetAwayTeamID())).c_str());
        // A second game at the same place and time whose home team has a
        // name of 100 characters: cut to its column, at the row's size.
        CQBGame second;
        // Stops at the first later game whose home team plays no part in the first game. Otherwise
        // the long name would overwrite 'Canes or 1e5, and the checks for those would fail.
        for (int i = 1; i < games.GetSize() && second.GetID() <= 0; ++i)
            if (games.GetAt(i)->GetHomeTeamID() != game.GetHomeTeamID() &&
                games.GetAt(i)->GetHomeTeamID() != game.GetAwayTeamID())
                second = *games.GetAt(i);
        QVERIFY(second.GetID() > 0);
        const std::string longTeam = "Longname " + std::string(91, 'x');
        m_db.ExecuteSQL(("UPDATE qb_teams SET team_name = '" + longTeam + "' WHERE id = " +
                         std::to_string(second.GetHomeTeamID()))
                            .c_str());
        // Moves the second game to the area and time of the first, so both fall within the one
        // area and day that are printed.
        m_db.ExecuteSQL(("UPDATE qb_games SET playing_area_id = " + std::to_string(game.GetPlayingAreaID()) +
                         ", game_time = " +
                         CVkUFunctions::FormatSQLDateTime(game.GetGameTime(), m_engine.databaseType).str() +
                         " WHERE id = " + std::to_string(second.GetID()))
                            .c_str());
        // Asked for after the renames, since the home team it names must be found in the PDF.
        const CQBGameDescription parts = games.DescribeQBGame(&game);
        const long area = game.GetPlayingAreaID();
        const long facility = Long("SELECT facility_id FROM playing_areas WHERE id = " + std::to_string(area));
        const QDate day(game.GetGameTime().GetYear(), game.GetGameTime().GetMonth(), game.GetGameTime().GetDay());

        CGameReportDlg pane;
        pane.resize(420, 420);
        pane.show();
        QVERIFY(!pane.AreaCombo()->isEnabled());
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("No facility selected."));
        CloseBalloon();
        pane.FacilityCombo()->setCurrentIndex(IndexOfID(pane.FacilityCombo(), facility));
        QVERIFY(pane.AreaCombo()->isEnabled());
        QCOMPARE(pane.AreaCombo()->itemText(0), QString(" <All>"));
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        // " <All>" is offered here but not chosen for the user, unlike in the captain list, so
        // picking a facility alone is not enough to print.
        QCOMPARE(BalloonTitle(), QString("No area selected."));
        CloseBalloon();

        pane.AreaCombo()->setCurrentIndex(IndexOfID(pane.AreaCombo(), area));
        // A day far from any game: nothing to print.
        QVERIFY(pane.Calendar()->SetSelectionRange(QDate(2001, 1, 1), QDate(2001, 1, 2)));
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        QCOMPARE(BalloonTitle(), QString("No games scheduled for selected date."));
        CloseBalloon();
        // No refusal has left a file behind, so the one PDF counted below comes from the last
        // click.
        QVERIFY(Printouts().empty());

        // The same day as start and end selects that single day.
        QVERIFY(pane.Calendar()->SetSelectionRange(day, day));
        vktest::ShotOf(&pane, "GameReportDlg");
        QTest::mouseClick(pane.PrintButton(), Qt::LeftButton);
        const auto pdfs = Printouts();
        QCOMPARE(int(pdfs.size()), 1);
        const std::string text = vktest::PdfFileText(pdfs[0]);
        const std::string title = "Game Report for " + ToC(pane.FacilityCombo()->currentText()).str() + " :: " +
                                  ToC(pane.AreaCombo()->currentText()).str();
        QVERIFY2(text.find(title) != std::string::npos, text.c_str());
        QVERIFY2(text.find("League/Round") != std::string::npos, text.c_str());
        QVERIFY2(text.find(parts.homeTeam.str()) != std::string::npos, text.c_str());
        QVERIFY2(text.find("'Canes") != std::string::npos, text.c_str());
        QVERIFY2(game.GetAwayTeamID() <= 0 || text.find("1e5") != std::string::npos, text.c_str());
        QVERIFY2(text.find("100000") == std::string::npos, text.c_str());
        // The long name starts its cell, cut with "…", as high as the time
        // of its row.
        QVERIFY2(text.find("Longname xxx") != std::string::npos && text.find("x\xE2\x80\xA6") != std::string::npos,
                 text.c_str());
        const double longHeight = vktest::PdfWordHeight(pdfs[0], "Longname");
        const double shortHeight = vktest::PdfWordHeight(pdfs[0], game.GetStartTime().Format("%p").str());
        // A name shrunk to fit its column would be lower than the time beside it. With a time 10
        // high, the name must be at least 9. The test for more than 0 keeps a time that was not
        // measured from letting any height pass.
        QVERIFY2(shortHeight > 0 && longHeight >= 0.9 * shortHeight,
                 (std::to_string(longHeight) + " against " + std::to_string(shortHeight)).c_str());
        QVERIFY(m_notices.LastText().Find("PDF") >= 0);
        // The first page as a picture, to look at.
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", QString::fromStdString(pdfs[0]),
                                       vktest::ScreenshotFolder() + "/GameReportPdf"});
    }

    // The pane lives as long as the program: shown again, it offers the
    // facilities as they are now and keeps the chosen facility and area.
    void aShownPaneOffersTheFacilitiesOfNow() {
        // Starting from an area makes sure that the facility chosen has one to keep.
        const long area = Long("SELECT MIN(id) FROM playing_areas");
        const long facility = Long("SELECT facility_id FROM playing_areas WHERE id = " + std::to_string(area));
        CGameReportDlg pane;
        pane.show();
        pane.FacilityCombo()->setCurrentIndex(IndexOfID(pane.FacilityCombo(), facility));
        pane.AreaCombo()->setCurrentIndex(IndexOfID(pane.AreaCombo(), area));
        const int before = pane.FacilityCombo()->count();
        // Hidden and shown again around the insert, because it is the showing that must bring the
        // new facility in.
        pane.hide();
        CFacilities facilities(&m_db);
        CFacility added;
        added.SetFacilityName("Aquatic Centre");
        added.SetFacilityAbbreviation("AQC");
        QVERIFY(facilities.Add(&added) > 0);
        pane.show();
        QCOMPARE(pane.FacilityCombo()->count(), before + 1);
        QVERIFY(pane.FacilityCombo()->findText("Aquatic Centre") >= 0);
        // Compared by ID and not by position, since a new entry may move the others in the list.
        QCOMPARE(pane.FacilityCombo()->currentData().toLongLong(), qlonglong(facility));
        QCOMPARE(pane.AreaCombo()->currentData().toLongLong(), qlonglong(area));
        vktest::ShotOf(&pane, "GameReportDlg_facilities");
    }
};

VK_QTEST_REGISTER(CaptainListDlgTest);
VK_QTEST_REGISTER(GameReportDlgTest);
#include "PrintPanesTest.moc"
