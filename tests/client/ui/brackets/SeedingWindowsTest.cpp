// The seeding dialog and the bracket game information panel as a user
// drives them, on the tiny sample campus (SQLite): seeding by an option with
// the enabling of the controls, the refusals in balloons, the seeds handed
// on through the launcher on OK; the panel's setters that stay quiet and
// the user's changes that each send one callback; and a screenshot of each.
#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTimeEdit>

#include <string>
#include <vector>

#include "uikit/BalloonTip.h"
#include "client/ui/brackets/BracketGameInfoDlg.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "uikit/NumericEditCtrl.h"
#include "tests/common/QtTestRegistry.h"
#include "client/ui/brackets/SeedingDlg.h"

using vktest::Screenshot;
using vktest::TypeInto;
using vktest::WhenShown;

namespace {

// The launcher as the main window will be: it records the new bracket.
struct RecordingLaunchers : CDialogLaunchers {
    // Entry i here and entry i of seeds come from the same call, so the tests read brackets[0]
    // together with seeds[0].
    std::vector<CQBBracket> brackets;
    std::vector<std::vector<CSeed>> seeds;
    void NewBracketDialog(const CQBBracket& bracket, const std::vector<CSeed>& list) override {
        // Both arguments are copied, so a test can read them after the dialog that supplied them
        // has closed.
        brackets.push_back(bracket);
        seeds.push_back(list);
    }
};

// The bracket window as the panel sees it: every callback, in order.
struct RecordingOwner : CBracketGameInfoOwner {
    // One string per callback with its kind first, so comparing the whole list checks the number,
    // the order and the arguments of the calls at once.
    QStringList calls;
    void SetTopTeam(const CString& name, long id) override {
        // The id is recorded beside the name because a name that matches no team arrives with -1,
        // as in "top oWLs! -1".
        calls << QString("top %1 %2").arg(ToQ(name)).arg(id);
    }
    void SetBottomTeam(const CString& name, long id) override {
        calls << QString("bottom %1 %2").arg(ToQ(name)).arg(id);
    }
    void SetGameInformation(const CString& text) override { calls << "info " + ToQ(text); }
};

// Qt Test runs initTestCase once, init before each test slot and cleanupTestCase at the end. The
// database, the recorded notices and helpers such as Count and Exec are inherited from the campus
// fixture. Within a slot the blocks build on each other: one dialog or panel is carried from step
// to step, so moving a block changes what the next one starts from.
class CSeedingWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }

    // The balloon at the centre of the Bracket Name box; closed after.
    void ExpectBalloon(CSeedingDlg& dlg, const QString& title, const QString& text) {
        // A failed check in here returns from this helper only; the test is marked as failed and
        // the caller goes on with its next line.
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY2(tip, qPrintable(title));
        QCOMPARE(tip->Title(), title);
        QCOMPARE(tip->Text(), text);
        QCOMPARE(tip->GetIcon(), CBalloonTip::Error);
        QCOMPARE(tip->Timeout(), 3000);
        // The anchor is in screen coordinates, so the dialog must not move between the refusal and
        // this check. The balloon points at the name box even when the complaint is about the
        // league or the number of teams.
        QCOMPARE(tip->Anchor(), dlg.NameEdit()->mapToGlobal(dlg.NameEdit()->rect().center()));
        // Closing it keeps a later call from matching this balloon when no new one was raised.
        tip->close();
    }
    QStringList GridNames(CSeedingDlg& dlg) {
        // Reads the names the grid displays and not dlg.Seeds(), so a grid that was not refreshed
        // after a change is noticed.
        QStringList names;
        for (int r = 0; r < dlg.TeamsGrid()->RowCount(); ++r)
            names << dlg.TeamsGrid()->CellText(r, CSeedingDlg::kTeamName);
        return names;
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() {
        // Done before each test, so every slot starts with a filled campus and with g_lSportID
        // set; the team queries and the check of the bracket's sport depend on both.
        FillCampus();
        CurrentSportOfTheCampus();
    }
    void cleanupTestCase() { StopCampus(); }

    void optionsEnableTheirBoxesAndSeedTheGrid() {
        CSeedingDlg dlg;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Seeding Dialog"));
        QVERIFY(dlg.OptionButton(CSeedingOption::AllEligible)->isChecked());
        // The options 1 to 5 have an edit box each, and while all eligible teams are chosen none
        // of these takes input.
        for (int o = 1; o < 6; ++o) QVERIFY(!dlg.OptionEdit(CSeedingOption(o))->isEnabled());
        const QWidget* disabled[] = {dlg.WildCardsBox(),      dlg.DivisionSizeBox(), dlg.WildCardsEdit(),
                                     dlg.DivisionSizeEdit(),  dlg.SportsmanshipEdit(), dlg.NoShowsEdit(),
                                     dlg.LeagueCombo()};
        for (const QWidget* w : disabled)
            QVERIFY(!w->isEnabled());
        QVERIFY(!dlg.TeamsShown());
        QCOMPARE(dlg.Total(), 0);
        // The sport's minimum and no-show count (2.5 and the sample's count).
        QCOMPARE(dlg.SportsmanshipEdit()->Value(), 2.5);
        QCOMPARE(dlg.LeagueCombo()->itemText(0), QString("<All>"));
        // The combo is already filled, but nothing is chosen: -1 means no league, while index 0 is
        // the real choice "<All>".
        QCOMPARE(dlg.LeagueCombo()->currentIndex(), -1);

        // A league is needed before teams can load.
        dlg.LeagueBox()->click();
        QVERIFY(dlg.LeagueCombo()->isEnabled());
        ExpectBalloon(dlg, "No league selected.", "Select a league to have the teams loaded automatically.");
        QCOMPARE(dlg.Total(), 0);

        // Choosing the league is enough to load the teams. The query counts the teams of every
        // league of the sport, while the dialog is asked for "Men's" only, so the two agree only
        // as long as the sample keeps this sport's teams in that one league.
        dlg.LeagueCombo()->setCurrentIndex(dlg.LeagueCombo()->findText("Men's"));
        const int all = dlg.Total();
        QCOMPARE(long(all), Long("SELECT COUNT(*) FROM qb_teams t JOIN qb_divisions d ON t.qb_division_id = d.id "
                                 "JOIN qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                                 std::to_string(g_lSportID)));
        QCOMPARE(dlg.TotalEdit()->IntValue(), long(all));

        // Top 3: the three best rated, the grid's ids the teams' own.
        dlg.OptionButton(CSeedingOption::TopRanked)->click();
        // The chosen option's box opens and the boxes of the others stay shut.
        QVERIFY(dlg.OptionEdit(CSeedingOption::TopRanked)->isEnabled());
        QVERIFY(!dlg.OptionEdit(CSeedingOption::Wins)->isEnabled());
        // Typing the number seeds at once, with no button pressed: total and grid are both at 3 on
        // the next lines.
        TypeInto(dlg.OptionEdit(CSeedingOption::TopRanked), "3");
        QCOMPARE(dlg.Total(), 3);
        QCOMPARE(dlg.TeamsGrid()->RowCount(), 3);
        QCOMPARE(dlg.TeamsGrid()->SelectedRow(), 0);
        const CSeed& best = dlg.Seeds()[0];
        // The row key carries the team's id, since the id has no column of its own.
        QCOMPARE(dlg.TeamsGrid()->RowKey(0), qint64(best.id));
        QCOMPARE(dlg.TeamsGrid()->ColumnCount(), 3);  // name, rating and ranking: no id shown
        // Counts the sport's teams rated higher than the first seed, which must be none. The
        // comparison is strict, so a team with an equal rating does not fail it.
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_teams WHERE rating_average > (SELECT rating_average FROM qb_teams "
                      "WHERE id = " + std::to_string(best.id) + ") AND qb_division_id IN (SELECT d.id FROM "
                      "qb_divisions d JOIN qb_leagues l ON d.qb_league_id = l.id WHERE l.qb_sport_id = " +
                      std::to_string(g_lSportID) + ")"),
                 0L);

        // The extras go with the options 3 to 5 only.
        dlg.OptionButton(CSeedingOption::Wins)->click();
        // The enabling has two levels: the option opens the check box, and the check box opens its
        // edit. Going back to the top ranked option must shut both, although the box was ticked
        // just before.
        QVERIFY(dlg.WildCardsBox()->isEnabled());
        QVERIFY(!dlg.WildCardsEdit()->isEnabled());
        dlg.WildCardsBox()->click();
        QVERIFY(dlg.WildCardsEdit()->isEnabled());
        dlg.OptionButton(CSeedingOption::TopRanked)->click();
        QVERIFY(!dlg.WildCardsBox()->isEnabled());
        QVERIFY(!dlg.WildCardsEdit()->isEnabled());

        // One call shows the teams and the next hides them, so the screenshot has to be taken
        // between the two.
        dlg.OnShowTeams();
        QVERIFY(dlg.TeamsShown());
        QCOMPARE(dlg.ShowTeamsButton()->text(), QString("Hide Teams"));
        Screenshot(&dlg, "QbClient-seeding-dialog");
        dlg.OnShowTeams();
        QCOMPARE(dlg.ShowTeamsButton()->text(), QString("Show Teams"));

        // A blank bracket needs no league.
        dlg.LeagueBox()->click();
        // The click before this one unticks the league box that was ticked near the start, so from
        // here on no league is in force.
        dlg.OptionButton(CSeedingOption::BlankBracket)->click();
        TypeInto(dlg.OptionEdit(CSeedingOption::BlankBracket), "8");
        QCOMPARE(GridNames(dlg), (QStringList{"Seed 1", "Seed 2", "Seed 3", "Seed 4", "Seed 5", "Seed 6", "Seed 7",
                                              "Seed 8"}));
        // Row 7 is "Seed 8". A placeholder has no team behind it, so its key is -1 instead of a
        // team's id.
        QCOMPARE(dlg.TeamsGrid()->RowKey(7), qint64(-1));

        // Typed into "Top" without a league: each change says a league is
        // needed, and the keys stay in "Top" (they went on into the
        // bracket's name, "Sixteen Cup6").
        TypeInto(dlg.NameEdit(), "Sixteen Cup");
        dlg.OptionButton(CSeedingOption::TopRanked)->click();
        // Without an active window focusWidget() can be null, and the key events below would have
        // no target.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        CNumericEditCtrl* top = dlg.OptionEdit(CSeedingOption::TopRanked);
        QTest::mouseClick(top, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(top));
        // The keys go to whatever widget has the focus at each call, not to the "Top" box by name.
        // If a balloon or a reload moved the focus, "16" would land elsewhere and the two text
        // checks would fail. Ctrl+A and Backspace first remove the "3" typed earlier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "16");
        QCOMPARE(top->text(), QString("16"));
        QCOMPARE(dlg.NameEdit()->text(), QString("Sixteen Cup"));
        ExpectBalloon(dlg, "No league selected.", "Select a league to have the teams loaded automatically.");
    }

    void okRefusesWithEveryReasonAndHandsOnTheSeeds() {
        // Counted before anything is pressed and compared at the end: an accepted dialog hands the
        // bracket on but adds no row itself.
        const long brackets = Count("qb_brackets");
        RecordingLaunchers launchers;
        CSeedingDlg dlg;
        // The callback holds launchers by reference, so launchers is declared before the dialog
        // and outlives it.
        dlg.m_onSeeded = [&](const CQBBracket& b, const std::vector<CSeed>& s) { launchers.NewBracketDialog(b, s); };
        dlg.OnInitDialog();
        dlg.show();
        // Nothing has been typed yet, so all three rules fail together; the balloon lists them in
        // a fixed order, one to a line.
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        ExpectBalloon(dlg, "Could not save bracket:",
                      "Bracket name can't be blank.\nBracket abbreviation can't be blank.\n"
                      "Must have at least 2 teams.");
        QVERIFY(launchers.brackets.empty());

        dlg.OptionButton(CSeedingOption::BlankBracket)->click();
        // Three teams pass the general minimum of 2 but not the double elimination minimum of 4.
        // With name and abbreviation filled in, that is the one reason left.
        TypeInto(dlg.OptionEdit(CSeedingOption::BlankBracket), "3");
        TypeInto(dlg.NameEdit(), "Spring Cup");
        TypeInto(dlg.AbbreviationEdit(), "SPC");
        dlg.DoubleEliminationBox()->click();
        dlg.accept();
        ExpectBalloon(dlg, "Could not save bracket:", "A double elimination bracket needs at least 4 teams.");
        QVERIFY(dlg.isVisible());
        QVERIFY(launchers.brackets.empty());

        TypeInto(dlg.OptionEdit(CSeedingOption::BlankBracket), "4");

        // The database fails the checks of the name and the abbreviation
        // (their table is not there): after the boxes of the two failed
        // reads, the dialog's own message box with the database's text, no
        // balloon, the dialog open with what was typed.
        Exec("ALTER TABLE qb_brackets RENAME TO vk_brackets_away");
        // Earlier notices are dropped, so the count of 3 below covers this click alone: two failed
        // reads and the dialog's own box.
        m_notices.Clear();
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        // The table gets its name back before the checks, because a failed check leaves the test
        // at once, and because the second OK and the final count need the table.
        Exec("ALTER TABLE vk_brackets_away RENAME TO qb_brackets");
        ExpectFailureBox("no such table: qb_brackets", 3);
        // Position 0 means the last box begins with the dialog's heading; the database's text
        // comes after it.
        QVERIFY(m_notices.LastText().Find("Could not save bracket:") == 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.NameEdit()->text(), QString("Spring Cup"));
        QVERIFY(launchers.brackets.empty());

        // Nothing is retyped: the input the failed attempt left in place is now accepted.
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(int(launchers.brackets.size()), 1);
        const CQBBracket& b = launchers.brackets[0];
        QCOMPARE(ToQ(b.GetBracketName()), QString("Spring Cup"));
        QCOMPARE(ToQ(b.GetBracketAbbreviation()), QString("SPC"));
        QCOMPARE(b.GetNumberOfTeams(), 4);
        QVERIFY(b.GetDoubleElimination());
        QCOMPARE(b.GetQBSportID(), g_lSportID);
        // With no league chosen the bracket carries -1; the next test shows that "<All>" gives 0.
        QCOMPARE(b.GetQBLeagueID(), -1L);
        QCOMPARE(int(launchers.seeds[0].size()), 4);
        QCOMPARE(ToQ(launchers.seeds[0][3].name), QString("Seed 4"));
        QCOMPARE(Count("qb_brackets"), brackets);
    }

    void theLauncherOpensTheDialogAndPassesTheBracketOn() {
        RecordingLaunchers launchers;
        // The action is set up before the launcher is called, because it has to fill in and close
        // the dialog that SeedingDialog() opens.
        WhenShown<CSeedingDlg>([](CSeedingDlg* dlg) {
            dlg->LeagueBox()->click();
            dlg->LeagueCombo()->setCurrentIndex(dlg->LeagueCombo()->findText("<All>"));
            dlg->OptionButton(CSeedingOption::TopRanked)->click();
            TypeInto(dlg->OptionEdit(CSeedingOption::TopRanked), "4");
            TypeInto(dlg->NameEdit(), "Top Four");
            TypeInto(dlg->AbbreviationEdit(), "TF");
            QTest::mouseClick(dlg->OKButton(), Qt::LeftButton);
        });
        launchers.SeedingDialog();
        QCOMPARE(int(launchers.brackets.size()), 1);
        QCOMPARE(launchers.brackets[0].GetQBLeagueID(), 0L);
        QCOMPARE(launchers.brackets[0].GetNumberOfTeams(), 4);
        QCOMPARE(int(launchers.seeds[0].size()), 4);
        // Seeds taken from ranked teams carry real ids, unlike the -1 of the placeholders in a
        // blank bracket.
        for (const CSeed& s : launchers.seeds[0]) QVERIFY(s.id > 0);
    }

    void thePanelsSettersAreQuietAndUserChangesCallBackOnce() {
        // A day-first locale changes nothing: dates read and write month first.
        const QLocale saved;
        // With this default a short date would read 7.3.2003, so a panel that followed the locale
        // would fail the month first texts below.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A destructor puts the locale back because a failed check returns early; otherwise the
        // German default would stay for the tests that follow.
        struct Restore {
            QLocale locale;
            ~Restore() { QLocale::setDefault(locale); }
        } restore{saved};
        RecordingOwner owner;
        CBracketGameInfoDlg panel(&owner);
        panel.Create();
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.windowTitle(), QString("Bracket Game Information"));
        QCOMPARE(long(panel.AreaCombo()->count()), Count("playing_areas"));
        // Area 1 is taken so that switching to index 0 later is a real change; Qt sends no index
        // change signal when the index stays the same.
        const QString area = panel.AreaCombo()->itemText(1);
        const long areaID = long(panel.AreaCombo()->itemData(1).toLongLong());
        QVERIFY(area.contains(" :: "));
        // Added second, "Hawks" still comes first, so the list is ordered by name and not by the
        // order of adding.
        panel.AddTeam(12, "Owls");
        panel.AddTeam(11, "Hawks");
        QCOMPARE(panel.Team1Combo()->itemText(0), QString("Hawks"));
        panel.show();

        // The owner loads a game: no callback.
        panel.SetTeam1Text("Hawks");
        // A text that is no team in the list is accepted, as a slot may name the winner of another
        // game.
        panel.SetTeam2Text("Winner G3");
        panel.LockTeam2(true);
        QVERIFY(panel.SetDate("3/7/2003"));
        QVERIFY(panel.SetTime("6:30 PM"));
        // The area is given in capitals, and the combo must still find it and show its own
        // spelling.
        panel.SelectArea(ToC(area.toUpper()));
        QCOMPARE(owner.calls, QStringList());
        QCOMPARE(panel.DateEdit()->date(), QDate(2003, 3, 7));
        QCOMPARE(panel.TimeEdit()->time(), QTime(18, 30));
        QCOMPARE(panel.AreaCombo()->currentText(), area);
        QVERIFY(!panel.Team2Combo()->isEnabled());
        Screenshot(&panel, "QbClient-bracket-game-information");

        // Texts that are no date or time are refused and change nothing.
        for (const char* text : {"31/12/2003", "6:30 PM", "", "March 7"}) QVERIFY2(!panel.SetDate(text), text);
        for (const char* text : {"3/7/2003", "25:00", ""}) QVERIFY2(!panel.SetTime(text), text);
        QCOMPARE(panel.DateEdit()->date(), QDate(2003, 3, 7));
        QCOMPARE(panel.TimeEdit()->time(), QTime(18, 30));
        QCOMPARE(owner.calls, QStringList());

        // The user's changes: one text each.
        const QString sep = "   ";
        // The widgets are set directly here, past the panel's own setters, so their change signals
        // reach the panel as a user's change would. Each callback carries date, time and area
        // together, whichever of them changed.
        panel.DateEdit()->setDate(QDate(2003, 3, 8));
        panel.TimeEdit()->setTime(QTime(9, 5));
        panel.AreaCombo()->setCurrentIndex(0);
        QCOMPARE(owner.calls, (QStringList{"info 3/8/2003" + sep + "6:30 PM" + sep + area,
                                           "info 3/8/2003" + sep + "9:05 AM" + sep + area,
                                           "info 3/8/2003" + sep + "9:05 AM" + sep + panel.AreaCombo()->itemText(0)}));
        owner.calls.clear();
        // An unknown area clears the choice without a callback. The next date change then sends a
        // text that ends in the separator, with no area after it.
        panel.SelectArea("no such area");
        QCOMPARE(panel.AreaCombo()->currentIndex(), -1);
        panel.DateEdit()->setDate(QDate(2003, 12, 24));
        QCOMPARE(owner.calls, QStringList{"info 12/24/2003" + sep + "9:05 AM" + sep});

        // Teams: typed names match the list whatever their case.
        owner.calls.clear();
        // Selecting everything first makes the typed text replace "Hawks". The last call is the
        // one compared, as the text passes through other states while it is typed; it keeps the
        // typed case but has the id 12 of "Owls".
        panel.Team1Combo()->lineEdit()->selectAll();
        QTest::keyClicks(panel.Team1Combo()->lineEdit(), "oWLs");
        QCOMPARE(owner.calls.last(), QString("top oWLs 12"));
        QTest::keyClicks(panel.Team1Combo()->lineEdit(), "!");
        QCOMPARE(owner.calls.last(), QString("top oWLs! -1"));
        panel.LockTeam2(false);
        owner.calls.clear();
        // Setting this index from code calls nothing back, which is why the list below has one
        // entry. The Down key moves from "Hawks" to "Owls" as a user would, and it works only
        // because the combo was unlocked first.
        panel.Team2Combo()->setCurrentIndex(0);
        QTest::keyClick(panel.Team2Combo(), Qt::Key_Down);
        QCOMPARE(owner.calls, QStringList{"bottom Owls 12"});

        // The area lookups of the save.
        QCOMPARE(panel.GetAreaID(ToC(area.toLower())), areaID);
        QCOMPARE(panel.GetAreaID("no such area"), -1L);
        QCOMPARE(ToQ(panel.GetAreaText(areaID)), area);
        QCOMPARE(ToQ(panel.GetAreaText(-5)), QString());

        // Escape hides the panel and calls nothing.
        owner.calls.clear();
        QTest::keyClick(&panel, Qt::Key_Escape);
        QVERIFY(!panel.isVisible());
        QCOMPARE(owner.calls, QStringList());
    }
};

VK_QTEST_REGISTER(CSeedingWindowsTest);

}  // namespace

#include "SeedingWindowsTest.moc"
