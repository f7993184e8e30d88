// The bracket window as a user drives it, on the tiny sample campus
// (SQLite): seeded by the seeding dialog, it outlives that dialog; a click
// on a game shows the panel beside it, the panel's team and time go into
// the game, Save stores the bracket and closes the window, and the stored
// bracket opens again as it was saved. Cancel asks first; minimising hides
// the panel. Screenshots of an 8-team single- and a 16-team double-
// elimination bracket (and a 6-team double) are kept. A losers side saved
// after winners-side games were scored holds their losers and plays, in
// the score window, to the champion.
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTimeEdit>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/ui/brackets/BracketDlg.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "uikit/NumericEditCtrl.h"
#include "data/QBGames.h"
#include "dbcore/DynamicRecordset.h"
#include "tests/common/QtTestRegistry.h"
#include "client/ui/brackets/SeedingDlg.h"
#include "client/core/brackets/SeedingLogic.h"
#include "client/ui/scores/LeagueScoresDlg.h"
#include "tests/client/ui/scores/ScoreWindowSteps.h"
#include "tests/data/StandingsFixture.h"
#include "uikit/BalloonTip.h"

using vktest::ChooseGame;
using vktest::ChooseResult;
using vktest::Screenshot;
using vktest::TypeRows;
using vktest::TypeInto;

class CBracketWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    // The main window the bracket windows belong to.
    std::unique_ptr<QWidget> m_main;
    CDialogLaunchers m_launchers;

    CBracketDlg* OnlyWindow() {
        const QList<CBracketDlg*> windows = m_main->findChildren<CBracketDlg*>();
        return windows.size() == 1 ? windows[0] : nullptr;
    }
    // A new bracket of blank seeds, opened as the seeding dialog hands it on.
    CBracketDlg* OpenBlank(const char* name, const char* abbreviation, int teams, bool dbl = false, long league = -1) {
        CQBBracket bracket;
        bracket.SetQBSportID(g_lSportID);
        bracket.SetQBLeagueID(league);
        bracket.SetBracketName(name);
        bracket.SetBracketAbbreviation(abbreviation);
        bracket.SetNumberOfTeams(teams);
        bracket.SetDoubleElimination(dbl);
        std::vector<CSeed> seeds;
        for (int s = 1; s <= teams; ++s) seeds.push_back({-1, CString::Sprintf("Seed %d", s)});
        m_launchers.NewBracketDialog(bracket, seeds);
        return OnlyWindow();
    }
    // A click on the information cell of the game with that label.
    CBracketFrame ClickGame(CBracketDlg* dlg, const CString& label) {
        for (const CBracketFrame& f : BracketGameFrames(dlg->Drawing()))
            if (dlg->Drawing().grid.GetText(f.infoRow, f.WorkColumn() + 2) == label) {
                dlg->Grid()->ClickCell(f.infoRow, f.WorkColumn() + 3);
                return f;
            }
        return CBracketFrame();
    }
    // The main window's size would cut the bracket: the shot shows it whole.
    void Shoot(CBracketDlg* dlg, const char* name) {
        QTableWidget* table = dlg->Grid()->Table();
        int width = table->verticalHeader()->width() + 40, height = table->horizontalHeader()->height() + 120;
        for (int c = 0; c < table->columnCount(); ++c) width += table->isColumnHidden(c) ? 0 : table->columnWidth(c);
        for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
        dlg->resize(width, height);
        QCoreApplication::processEvents();
        Screenshot(dlg, name);
    }
    // A new bracket of the sport's eight best-ranked teams, opened as the
    // seeding dialog hands it on; the sport scores with the scoring model
    // given, and the user may enter bracket scores.
    CBracketDlg* OpenTopEight(const char* name, const char* abbreviation, bool dbl, int scoringModel) {
        for (auto set : {&CQBDesktopUserOption::SetAddBracketScore, &CQBDesktopUserOption::SetEditBracketScore,
                         &CQBDesktopUserOption::SetDeleteBracketScore})
            (g_CurrentRights.*set)(true);
        CLeagueScoresDlg::s_nPauseMs = 0;
        Exec("UPDATE qb_sports SET scoring_model = " + std::to_string(scoringModel) +
             ", sportsmanship = 1 WHERE id = " + std::to_string(g_lSportID));
        CSeedingChoices choices;
        choices.option = CSeedingOption::TopRanked;
        choices.topRanked = 8;
        choices.leagueID = 0;
        std::vector<CSeed> seeds;
        CString title, text;
        if (CSeedingLogic::LoadSeeds(g_lSportID, choices, seeds, title, text) != CSeedingLogic::Result::Done ||
            seeds.size() != 8)
            return nullptr;
        m_launchers.NewBracketDialog(CSeedingLogic::MakeBracket(g_lSportID, name, abbreviation, 8, dbl, 0), seeds);
        return OnlyWindow();
    }
    // The score window for new bracket scores, without statistics sheets.
    static void OpenBracketScores(CLeagueScoresDlg& dlg) {
        dlg.m_nMode = 0;
        dlg.m_nScoreMode = 0;
        dlg.m_openStatisticsSheet = [](const CScoreSheetTeam&, long, bool, const CString&, const CString&) {
            return false;
        };
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    // Every game row of the bracket by id, each column's value after a "|".
    QStringList GameRows(long lBracketID) {
        QStringList rows;
        CDynamicRecordset rs(&m_db);
        if (rs.Open(("SELECT * FROM qb_games WHERE qb_bracket_id = " + std::to_string(lBracketID) + " ORDER BY id")
                        .c_str()) != 0)
            return rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString row;
            for (int i = 0; i < rs.GetODBCFieldCount(); ++i) row += "|" + ToQ(rs.GetField(i)->AsText());
            rows << row;
        }
        return rows;
    }
    long StoredBracket(const char* abbreviation) {
        return vktest::QueryLong(m_db, std::string("SELECT id FROM qb_brackets WHERE bracket_abbreviation = '") +
                                           abbreviation + "'");
    }
    // Saves the window (which closes) and opens the stored bracket of that
    // abbreviation again (its id in `id`); nullptr when a step fails.
    CBracketDlg* SaveAndReopen(QPointer<CBracketDlg>& window, const char* abbreviation, long& id) {
        if (!window->OnSave() || !QTest::qWaitFor([&window] { return window.isNull(); })) return nullptr;
        id = StoredBracket(abbreviation);
        if (id <= 0) return nullptr;
        m_launchers.BracketDialog(id, true);
        return OnlyWindow();
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() {
        FillCampus();
        CurrentSportOfTheCampus();
        // The seed templates shipped beside the programs.
        std::filesystem::copy_file(std::filesystem::path(VK_TEST_BIN_DIR) / "vkseed.ini",
                                   m_folder->Path() / "vkseed.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        m_main = std::make_unique<QWidget>();
        m_main->resize(400, 300);
        m_main->show();
        m_launchers.SetParent(m_main.get());
    }
    void cleanup() { m_main.reset(); }
    void cleanupTestCase() { StopCampus(); }

    void seedSetATeamAndTimeSaveAndReopen() {
        const long games = Count("qb_games");
        QPointer<CBracketDlg> window;
        {
            CSeedingDlg seeding(m_main.get());
            seeding.m_onSeeded = [this](const CQBBracket& b, const std::vector<CSeed>& s) {
                m_launchers.NewBracketDialog(b, s);
            };
            seeding.OnInitDialog();
            seeding.show();
            seeding.LeagueBox()->click();
            seeding.LeagueCombo()->setCurrentIndex(seeding.LeagueCombo()->findText("<All>"));
            seeding.OptionButton(CSeedingOption::TopRanked)->click();
            TypeInto(seeding.OptionEdit(CSeedingOption::TopRanked), "6");
            TypeInto(seeding.NameEdit(), "Winter Cup");
            TypeInto(seeding.AbbreviationEdit(), "WC");
            seeding.accept();
            QCOMPARE(seeding.result(), int(QDialog::Accepted));
            window = OnlyWindow();
            QVERIFY(window);
        }
        // The seeding dialog is gone; the window lives on over the main window.
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Winter Cup Bracket"));
        QVERIFY(window->NameEdit()->isEnabled());

        // 6 teams: the first round's byes put seeds 1 and 2 into round 2;
        // G2 (4 v 5) is a game of two seeded teams.
        const CBracketFrame g2 = ClickGame(window, "G2");
        QVERIFY(g2.IsValid());
        CBracketGameInfoDlg* panel = window->GameInfo();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->pos(), window->Grid()->mapToGlobal(
                                   window->Grid()->CellRect(g2.infoRow, g2.WorkColumn() + 3).bottomRight()));
        QCOMPARE(window->Drawing().grid.GetBack(g2.TopRow(), g2.WorkColumn() + 2), kBracketSelectedColor);
        QVERIFY(panel->Team1Combo()->isEnabled());
        const QString top = panel->Team1Combo()->currentText();
        QVERIFY(!top.isEmpty());
        // The new information: today at 12:00 PM until the user sets it.
        QCOMPARE(panel->TimeEdit()->time(), QTime(12, 0));

        // The user swaps the top team for another team of the list.
        QString other;
        for (int i = 0; i < panel->Team1Combo()->count() && other.isEmpty(); ++i)
            if (panel->Team1Combo()->itemText(i) != top) other = panel->Team1Combo()->itemText(i);
        TypeInto(panel->Team1Combo()->lineEdit(), other);
        QCOMPARE(ToQ(window->Drawing().grid.GetText(g2.TopRow(), g2.WorkColumn() + 3)), other);
        panel->DateEdit()->setDate(QDate(2040, 3, 7));
        panel->TimeEdit()->setTime(QTime(19, 30));
        panel->AreaCombo()->setCurrentIndex(0);
        const QString area = panel->AreaCombo()->itemText(0);
        QCOMPARE(ToQ(window->Drawing().grid.GetText(g2.infoRow, g2.WorkColumn() + 3)),
                 "3/7/2040   7:30 PM   " + area);
        // A click beside the game deselects it and hides the panel.
        window->Grid()->ClickCell(0, g2.WorkColumn() + 3);
        QVERIFY(!panel->isVisible());
        QCOMPARE(window->Drawing().grid.GetBack(g2.TopRow(), g2.WorkColumn() + 2), kBracketGameColor);

        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_notices.Count(), size_t(0));
        const long id = StoredBracket("WC");
        QVERIFY(id > 0);
        QCOMPARE(Count("qb_games", "qb_bracket_id = " + std::to_string(id)), 5L);
        QCOMPARE(Count("qb_games"), games + 5);

        // Opened from the explorer, it shows what was saved.
        m_launchers.BracketDialog(id, true);
        window = OnlyWindow();
        QVERIFY(window);
        QVERIFY(!window->NameEdit()->isEnabled());
        const CBracketGrid& grid = window->Drawing().grid;
        QCOMPARE(ToQ(grid.GetText(g2.TopRow(), g2.WorkColumn() + 3)), other);
        QCOMPARE(ToQ(grid.GetText(g2.infoRow, g2.WorkColumn() + 3)), "03/07/2040   07:30 PM   " + area);
        ClickGame(window, "G2");
        panel = window->GameInfo();
        QCOMPARE(panel->TimeEdit()->time(), QTime(19, 30));
        QCOMPARE(panel->DateEdit()->date(), QDate(2040, 3, 7));
        QCOMPARE(panel->AreaCombo()->currentText(), area);
        m_notices.QueueAnswer(IDYES);
        window->reject();
        QTRY_VERIFY(window.isNull());
    }

    void cancelAsksAndThePanelFollowsTheWindow() {
        const long brackets = Count("qb_brackets");
        QPointer<CBracketDlg> window = OpenBlank("Spare Cup", "SP", 4);
        QVERIFY(window);
        ClickGame(window, "G1");
        QVERIFY(window->GameInfo()->isVisible());
        window->showMinimized();
        QVERIFY(!window->GameInfo()->isVisible());
        window->showNormal();
        QVERIFY(window->GameInfo()->isVisible());

        m_notices.QueueAnswer(IDNO);
        QTest::mouseClick(window->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        QCOMPARE(ToQ(m_notices.LastText()), QString("Are you sure you want to cancel without saving?"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->GameInfo()->isVisible());
        m_notices.QueueAnswer(IDYES);
        window->close();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(Count("qb_brackets"), brackets);
    }

    // Yes to an area clash keeps the saved window open on the clashing game.
    void yesToAClashGoesBackToTheGame() {
        QPointer<CBracketDlg> window = OpenBlank("Clash Cup", "CL", 4);
        QVERIFY(window);
        const QDate day = QDate::currentDate().addDays(5);
        for (const char* label : {"G1", "G2"}) {
            ClickGame(window, label);
            window->GameInfo()->DateEdit()->setDate(day);
            window->GameInfo()->TimeEdit()->setTime(QTime(20, 0));
            window->GameInfo()->AreaCombo()->setCurrentIndex(0);
        }
        m_notices.QueueAnswer(IDYES);
        QVERIFY(window->OnSave());
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(ToQ(m_notices.Notices()[0].caption), QString("Information"));
        QCoreApplication::processEvents();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->IsExisting());
        QVERIFY(window->Bracket().GetID() > 0);
        QVERIFY(!window->NameEdit()->isEnabled());
        // The first game clashes with the second: it is selected again.
        const CBracketFrame& selected = window->Selection();
        QVERIFY(selected.IsValid());
        QCOMPARE(ToQ(window->Drawing().grid.GetText(selected.infoRow, selected.WorkColumn() + 2)), QString("G1"));
        QVERIFY(window->GameInfo()->isVisible());
        QCOMPARE(Count("qb_games", "qb_bracket_id = " + std::to_string(window->Bracket().GetID())), 3L);
    }

    // The window's grid shows no id: every hidden cell is empty. A mouse
    // click on a stored game's information cell acts on that game's id: the
    // team chosen in the panel is saved into that game row.
    void aMouseClickActsOnTheClickedGame() {
        // A bracket of a league: the panel lists its teams.
        const long league =
            vktest::QueryLong(m_db, "SELECT MIN(id) FROM qb_leagues WHERE qb_sport_id = " + std::to_string(g_lSportID));
        QPointer<CBracketDlg> window = OpenBlank("Key Cup", "KY", 4, false, league);
        QVERIFY(window);
        long bracket = -1;
        window = SaveAndReopen(window, "KY", bracket);
        QVERIFY(window);
        QTableWidget* table = window->Grid()->Table();
        int hidden = 0;
        for (int c = 0; c < table->columnCount(); ++c) {
            if (!table->isColumnHidden(c)) continue;
            ++hidden;
            for (int r = 0; r < table->rowCount(); ++r)
                QVERIFY2(window->Grid()->CellValue(r, c).toString().isEmpty(),
                         qPrintable(QString("cell %1, %2").arg(r).arg(c)));
        }
        QCOMPARE(hidden, 2 * 2);

        CBracketFrame g2;
        for (const CBracketFrame& f : BracketGameFrames(window->Drawing()))
            if (window->Drawing().grid.GetText(f.infoRow, f.WorkColumn() + 2) == "G2") g2 = f;
        QVERIFY(g2.IsValid());
        const long game = vktest::QueryLong(
            m_db, "SELECT id FROM qb_games WHERE match_up = 'G2' AND qb_bracket_id = " + std::to_string(bracket));
        QVERIFY(game > 0);
        // The bracket grid is never sorted: its rows are the drawing's rows.
        const QModelIndex cell = table->model()->index(g2.infoRow, g2.WorkColumn() + 3);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QCOMPARE(window->Selection().infoRow, g2.infoRow);
        QCOMPARE(window->Selection().WorkColumn(), g2.WorkColumn());
        CBracketGameInfoDlg* panel = window->GameInfo();
        QVERIFY(panel->isVisible());
        QVERIFY(panel->Team1Combo()->count() > 0);
        const QString team = panel->Team1Combo()->itemText(0);
        const long teamID = long(panel->Team1Combo()->itemData(0).toLongLong());
        TypeInto(panel->Team1Combo()->lineEdit(), team);
        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(Count("qb_games", "id = " + std::to_string(game) + " AND match_up = 'G2' AND (home_team_id = " +
                                       std::to_string(teamID) + " OR away_team_id = " + std::to_string(teamID) + ")"),
                 1L);
    }

    // A team set in the panel for a game that another user scores before
    // Save is not stored: the message box that stays says so and that the
    // rest was stored, and the window stays open showing the game as
    // scored, with nothing left unsaved for Cancel to ask about.
    void aTeamSetInAGameScoredMeanwhileIsToldAndTheWindowStays() {
        QPointer<CBracketDlg> window = OpenTopEight("Late Score Cup", "LS", false, 0);
        QVERIFY(window);
        long bracket = -1;
        window = SaveAndReopen(window, "LS", bracket);
        QVERIFY(window);
        CBracketFrame g1;
        for (const CBracketFrame& f : BracketGameFrames(window->Drawing()))
            if (window->Drawing().grid.GetText(f.infoRow, f.WorkColumn() + 2) == "G1") g1 = f;
        QVERIFY(g1.IsValid());
        const int c = g1.WorkColumn();
        const long game = window->Drawing().grid.GetGameID(g1.infoRow, c);
        QVERIFY(game > 0);
        QTableWidget* table = window->Grid()->Table();
        const QModelIndex cell = table->model()->index(g1.infoRow, c + 3);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        CBracketGameInfoDlg* panel = window->GameInfo();
        QVERIFY(panel->isVisible());
        const QString top = panel->Team1Combo()->currentText();
        QString other;
        for (int i = 0; i < panel->Team1Combo()->count() && other.isEmpty(); ++i)
            if (panel->Team1Combo()->itemText(i) != top) other = panel->Team1Combo()->itemText(i);
        QVERIFY(!other.isEmpty());
        TypeInto(panel->Team1Combo()->lineEdit(), other);
        QCOMPARE(ToQ(window->Drawing().grid.GetText(g1.TopRow(), c + 3)), other);

        // Another user scores G1 on a connection of his own.
        const CString refused = vktest::SaveNewScore(m_db, game, 6, 2);
        QVERIFY2(refused.IsEmpty(), refused.GetString());
        const QStringList scored = GameRows(bracket);

        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        ExpectFailureBox("The team set in the game panel for game G1 was not stored: another user scored the game "
                         "meanwhile.\r\n\r\nThe save's other changes were stored. The window now shows the games as "
                         "they are stored.");
        QVERIFY(m_notices.LastText().Find("Close") < 0);
        QCoreApplication::processEvents();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(GameRows(bracket), scored);
        // The game as stored: its top team and its score, no longer open
        // for the panel.
        CQBGames games(&m_db);
        QCOMPARE(games.GetQBGameByID(game, "", ""), 1);
        const CQBGame& stored = *games.GetAt(0);
        QCOMPARE(ToQ(window->Drawing().grid.GetText(g1.TopRow(), c + 3)), ToQ(stored.GetTopTeamName(&m_db)));
        QVERIFY(window->Grid()->CellValue(g1.TopRow(), c + 3).toString() != other);
        QCOMPARE(ToQ(window->Drawing().grid.GetText(g1.TopRow(), c + 4)), ToQ(stored.GetTopScoreText()));
        QVERIFY(window->Drawing().grid.GetBack(g1.infoRow, c + 3) != kBracketInfoColor);
        Shoot(window, "QbClient-bracket-scored-meanwhile");
        QTest::mouseClick(window->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_notices.Count(), size_t(1));
    }

    // A played game is not edited: its click only deselects.
    void aPlayedGameOpensNoPanel() {
        m_launchers.BracketDialog(StoredBracket("CC"), true);
        CBracketDlg* window = OnlyWindow();
        QVERIFY(window);
        const CBracketFrame f = ClickGame(window, "G1");
        QVERIFY(f.IsValid());
        QVERIFY(!window->GameInfo()->isVisible());
        QVERIFY(!window->Selection().IsValid());
        Shoot(window, "QbClient-bracket-single-8");
    }

    // A double-elimination bracket of 8 whose first four winners-side games
    // are scored in the score window before its losers side is saved: the
    // saved losers side holds their losers, a game still waiting for a team
    // is refused, and every other game is scored in the window, each with
    // the mouse, to the champion. After each score the standings are those
    // the games count.
    void aLosersSideSavedAfterTheFirstRoundPlaysToTheChampion() {
        QPointer<CBracketDlg> window = OpenTopEight("Late Cup", "LT", true, 0);
        QVERIFY(window);
        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        const long w = StoredBracket("LTW"), l = w + 1;
        QVERIFY(w > 0);
        auto game = [&](long bracket, const char* label) {
            return vktest::QueryLong(m_db, "SELECT id FROM qb_games WHERE match_up = '" + std::string(label) +
                                               "' AND qb_bracket_id = " + std::to_string(bracket));
        };
        auto balloon = [] { return CBalloonTip::Current() ? CBalloonTip::Current()->Text() : QString(); };
        auto score = [&](CLeagueScoresDlg& dlg, long id) {
            // (The game selected before may have been one still waiting.)
            if (CBalloonTip* b = CBalloonTip::Current()) b->close();
            ChooseGame(dlg, id);
            // Taken: a refused game leaves no game selected.
            QCOMPARE(dlg.m_nSelGameID, id);
            QVERIFY(TypeRows(dlg.EntryGrid(), {{"5", "2"}, {"4", "4"}}));
            ChooseResult(dlg, "<none>");
            QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
            QVERIFY2(Count("qb_games", "played = 1 AND id = " + std::to_string(id)) == 1, qPrintable(balloon()));
            const std::vector<std::string> mismatches = vktest::StandingsRecountMismatches(m_db);
            QVERIFY2(mismatches.empty(), mismatches.empty() ? "" : mismatches[0].c_str());
        };
        {
            CLeagueScoresDlg dlg;
            OpenBracketScores(dlg);
            for (const char* label : {"G1", "G2", "G3", "G4"}) {
                score(dlg, game(w, label));
                if (QTest::currentTestFailed()) return;
            }
        }

        // The losers side opens new and is saved.
        m_launchers.BracketDialog(l, true);
        window = OnlyWindow();
        QVERIFY(window);
        QVERIFY(!window->IsExisting());
        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_notices.Count(), size_t(0));
        // Its first round: the four losers.
        const std::string first = "qb_bracket_id = " + std::to_string(l) + " AND match_up IN ('G1', 'G2')";
        const std::string lost =
            "SELECT CASE WHEN home_score >= away_score THEN away_team_id ELSE home_team_id END FROM qb_games WHERE "
            "qb_bracket_id = " + std::to_string(w) + " AND match_up IN ('G1', 'G2', 'G3', 'G4')";
        QCOMPARE(Count("qb_games", first + " AND home_team_id IN (" + lost + ") AND away_team_id IN (" + lost + ")"),
                 2L);

        CLeagueScoresDlg dlg;
        OpenBracketScores(dlg);
        // A game whose other team is still to be decided is refused.
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
        ChooseGame(dlg, game(l, "G3"));
        QCOMPARE(dlg.m_nSelGameID, -999999L);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(balloon(), QString("Score can not be entered until all previous games in bracket are played."));
        CBalloonTip::Current()->close();
        // Each game whose two teams are known, until none is left.
        const std::string both = "qb_bracket_id IN (" + std::to_string(w) + ", " + std::to_string(l) + ")";
        for (int n = 0; n < 20; ++n) {
            const long next = vktest::QueryLong(m_db, "SELECT MIN(id) FROM qb_games WHERE " + both +
                                                          " AND played = 0 AND home_team_id > 0 AND away_team_id > 0");
            if (next <= 0) break;
            score(dlg, next);
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(Count("qb_games", both + " AND played = 0"), 0L);
        QCOMPARE(Count("qb_games", "played = 1 AND home_team_id > 0 AND away_team_id > 0 AND id = " +
                                       std::to_string(game(w, "G8"))),
                 1L);
        m_launchers.BracketDialog(l, true);
        window = OnlyWindow();
        QVERIFY(window);
        Shoot(window, "QbClient-bracket-double-8-losers-played");
    }

    // A single elimination of 8 whose G1 ends "0-0 DF" and whose G2 is
    // played, both in the score window: G5 is a played bye with the BYE on
    // its top line. Opened again and saved, every game's row is as it was
    // (the save placed the bye's sides by their seeds, swapping them but
    // not their scores).
    void aPlayedByeSavedAgainKeepsEveryRow() {
        QPointer<CBracketDlg> window = OpenTopEight("Bye Cup", "BY", false, 1);
        QVERIFY(window);
        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        const long id = StoredBracket("BY");
        QVERIFY(id > 0);
        auto game = [&](const char* label) {
            return vktest::QueryLong(m_db, "SELECT id FROM qb_games WHERE match_up = '" + std::string(label) +
                                               "' AND qb_bracket_id = " + std::to_string(id));
        };
        {
            CLeagueScoresDlg dlg;
            OpenBracketScores(dlg);
            if (QTest::currentTestFailed()) return;
            CDataGridCtrl* entry = dlg.EntryGrid();
            if (CBalloonTip* b = CBalloonTip::Current()) b->close();
            ChooseGame(dlg, game("G1"));
            ChooseResult(dlg, "0-0 DF");
            QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
            QCOMPARE(Count("qb_games", "played = 1 AND id = " + std::to_string(game("G1"))), 1L);
            ChooseGame(dlg, game("G2"));
            ChooseResult(dlg, "2-0");
            for (const auto& [row, winner, loser] : {std::tuple{2, "25", "20"}, {3, "25", "18"}, {5, "4", "4"}}) {
                QVERIFY(vktest::TypeIntoCell(entry, row, 0, winner));
                QVERIFY(vktest::TypeIntoCell(entry, row, 1, loser));
            }
            QTest::mouseClick(dlg.Button("buttonUpdate"), Qt::LeftButton);
            QCOMPARE(Count("qb_games", "played = 1 AND id = " + std::to_string(game("G2"))), 1L);
        }
        const std::string g5 = "id = " + std::to_string(game("G5"));
        QCOMPARE(Count("qb_games", g5 + " AND played = 1 AND home_high = 1 AND playoff_home_team_name LIKE 'BYE%' AND "
                                        "home_score = 0 AND away_score = 1 AND away_team_id > 0"),
                 1L);
        const QStringList before = GameRows(id);

        m_launchers.BracketDialog(id, true);
        window = OnlyWindow();
        QVERIFY(window);
        QTest::mouseClick(window->findChild<QPushButton*>("buttonSave"), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(GameRows(id), before);
    }

    void screenshotOfADoubleEliminationBracketOf16() {
        QPointer<CBracketDlg> window = OpenBlank("Grand Cup", "GC", 16, true);
        QVERIFY(window);
        ClickGame(window, "G3");
        window->GameInfo()->DateEdit()->setDate(QDate(2040, 4, 2));
        window->GameInfo()->TimeEdit()->setTime(QTime(18, 0));
        window->GameInfo()->AreaCombo()->setCurrentIndex(0);
        long id = -1;
        window = SaveAndReopen(window, "GCW", id);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Grand Cup Winners Bracket"));
        Shoot(window, "QbClient-bracket-double-16-winners");
        m_notices.QueueAnswer(IDYES);
        window->reject();
        QTRY_VERIFY(window.isNull());
        // Its losers side opens new, as it has no games yet.
        m_launchers.BracketDialog(id + 1, true);
        window = OnlyWindow();
        QVERIFY(window);
        QVERIFY(!window->IsExisting());
        Shoot(window, "QbClient-bracket-double-16-losers");
    }

    // A double-elimination bracket of 6: byes in the first round of both
    // sides.
    void screenshotOfADoubleEliminationBracketOf6() {
        QPointer<CBracketDlg> window = OpenBlank("Six Cup", "SX", 6, true);
        QVERIFY(window);
        Shoot(window, "QbClient-bracket-double-6-winners");
        QVERIFY(window->OnSave());
        QTRY_VERIFY(window.isNull());
        const long id = StoredBracket("SXW");
        QVERIFY(id > 0);
        m_launchers.BracketDialog(id + 1, true);
        window = OnlyWindow();
        QVERIFY(window);
        Shoot(window, "QbClient-bracket-double-6-losers");
    }
};

VK_QTEST_REGISTER(CBracketWindowsTest);

#include "BracketWindowsTest.moc"
