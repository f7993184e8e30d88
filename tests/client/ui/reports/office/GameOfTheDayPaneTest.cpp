// The game of the day pane as a user drives it on the tiny sample campus:
// a date lists its games, a game proposes its header and comments, Create
// stores the choice, starts the built generator (installed in the program
// folder as an installation has it) after a pause in which the window
// keeps answering, and the generator writes the preview page; with Print
// the game goes onto sheet 5 of the report workbook, read back through the
// office suite.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "uikit/BalloonTip.h"
#include "tests/common/ChildProgram.h"
#include "client/core/shell/ClientCommands.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/reports/GameOfTheDayDlg.h"
#include "client/ui/shell/PublishRun.h"
#include "tests/common/GridCellTyping.h"
#include "data/QBGameOfTheDays.h"
#include "data/QBGames.h"
#include "data/QBTeams.h"
#include "data/QBWebSettings.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/client/ui/reports/office/ReportFixture.h"
#include "tests/common/TestFiles.h"
#include "web/WebRun.h"

namespace fs = std::filesystem;
using vktest::Screenshot;
using vktest::TypeInto;

class CGameOfTheDayPaneTest : public QObject, public vktest::ReportFixture {
    Q_OBJECT

    std::unique_ptr<CGameOfTheDayDlg> m_pane;
    CQBGame m_game;  // an unplayed game of the current sport with both teams

    template <class T>
    T* Child(const char* name) {
        T* child = m_pane->findChild<T*>(name);
        if (!child) qFatal("no %s", name);
        return child;
    }
    CDataGridCtrl* Grid() { return Child<CDataGridCtrl>("gridGames"); }
    QDate GameDate() const {
        const COleDateTime t = m_game.GetGameTime();
        return QDate(t.GetYear(), t.GetMonth(), t.GetDay());
    }
    CString TeamName(long id) {
        CQBTeams teams(&m_db);
        return teams.GetTeamNameByID(id);
    }
    // The generator is installed beside the program; its pages go to a
    // folder of the test and nothing is uploaded.
    void InstallGenerator() {
        const fs::path pages = m_folder->Path() / "pages";
        CQBWebSettingSecurities securities(&m_db);
        if (securities.GetQBWebSettingSecurity("") == 1) {
            CQBWebSettingSecurity row = *securities.GetAt(0);
            row.SetPageDirectory(pages.string().c_str());
            row.SetFtpOption(0);
            QVERIFY2(securities.Update(&row), securities.GetLastError().GetString());
        }
        vktest::InstallProgramCopy(VK_WEB_PROGRAM, m_folder->Path(), "VkQbWeb");
        std::ofstream(m_folder->Path() / "VkFTP") << "#!/bin/sh\nexit 0\n";
        fs::permissions(m_folder->Path() / "VkFTP", fs::perms::owner_all);
    }

private slots:
    void initTestCase() { StartReports(); }
    void init() {
        FillReports();
        InstallGenerator();
        CQBGames games(&m_db);
        games.Select("", "|s|played|e| = 0 AND |s|playoff|e| = 0 AND |s|home_team_id|e| > 0 AND "
                         "|s|away_team_id|e| > 0",
                     "|s|game_time|e|, |s|start_time|e|, |s|id|e|");
        // The sport of the first game still to play is the current one.
        QVERIFY(games.GetSize() > 0);
        m_game = *games.GetAt(0);
        const CQBGameDescription d = games.DescribeQBGame(&m_game);
        g_lSportID = m_game.GetQBSportID(&m_db);
        g_strSportName = d.sport;
        g_strTermName = d.term;
        m_pane = std::make_unique<CGameOfTheDayDlg>();
        m_pane->resize(760, 330);
        m_pane->show();
        m_pane->FillLists();
    }
    void cleanup() {
        m_pane.reset();
        // The runs Create started (held by the application without a form
        // view) end with their test.
        VkFinishPublishRuns(qApp);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CheckLeftovers();
    }
    void cleanupTestCase() { StopReports(); }

    void createStoresTheGameAndTheGeneratorWritesItsPage() {
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        CDataGridCtrl* grid = Grid();
        int row = -1;
        for (int i = 0; i < static_cast<int>(m_pane->Games().size()); ++i)
            if (m_pane->Games()[i].gameID == m_game.GetID()) row = i;
        QVERIFY(row >= 0);
        QVERIFY(grid->IsColumnHidden(1));  // one sport: no Sport column
        grid->SelectRow(row);
        const QString home = ToQ(TeamName(m_game.GetHomeTeamID()));
        QCOMPARE(grid->CellText(row, 4), home);
        QCOMPARE(Child<QLineEdit>("editHeader")->text(),
                 QString("Game of the Day for %1").arg(GameDate().toString("M/d/yyyy")));
        QVERIFY(Child<QPlainTextEdit>("editComments")->toPlainText().contains(home));
        TypeInto(Child<QLineEdit>("editHeader"), "Match of the Week");
        Screenshot(m_pane.get(), "GameOfTheDayPane");

        QSignalSpy written(m_pane.get(), &CReportPane::previewWritten);
        QPushButton* create = Child<QPushButton>("buttonCreate");
        QTest::mouseClick(create, Qt::LeftButton);
        // The choice is stored at once; during the pause before the start
        // the window answers (Create waits for the start).
        QVERIFY(!create->isEnabled());
        QCOMPARE(written.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 5000);
        QVERIFY(create->isEnabled());
        CQBGameOfTheDays days(&m_db);
        // The choice stored is the one the pages show.
        QVERIFY(days.GetQBGameOfTheDayOfScope(g_lSportID) == 1);
        QCOMPARE(days.GetAt(0)->GetQBGameID(), m_game.GetID());
        QCOMPARE(days.GetAt(0)->GetHeader(), CString("Match of the Week"));
        QVERIFY(Child<QLabel>("labelAlreadySet")->isVisible());
        Screenshot(m_pane.get(), "GameOfTheDayPaneCreated");

        // The generator, started for the sport, writes the page the form view shows.
        const fs::path page = CClientCommands::GameOfDayPath(true, g_strTermName, g_strSportName).str();
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(page) && vktest::ReadWholeFile(page).find("Match of the Week") !=
                                                         std::string::npos,
                                 30000);

        // All sports: the Sport column comes back, and the choice is global.
        QTest::mouseClick(Child<QRadioButton>("radioGlobal"), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!grid->IsColumnHidden(1));
        for (int i = 0; i < static_cast<int>(m_pane->Games().size()); ++i)
            if (m_pane->Games()[i].gameID == m_game.GetID()) grid->SelectRow(i);
        TypeInto(Child<QLineEdit>("editHeader"), "Pick of all sports");
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, 5000);
        QVERIFY(days.GetQBGameOfTheDayOfScope(-1) == 1);
        QCOMPARE(days.GetAt(0)->GetQBGameID(), m_game.GetID());
        QVERIFY(days.GetAt(0)->GetGlobal());
        const fs::path globalPage = CClientCommands::GameOfDayPath(false, g_strTermName, g_strSportName).str();
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(globalPage) && vktest::ReadWholeFile(globalPage).find("Pick of all sports") !=
                                                               std::string::npos,
                                 30000);
    }

    // The game clicked is the game proposed and stored, with its own
    // comments, not the game highlighted before the click. The game stored
    // shows what was stored with it when the user returns to it, and
    // Create (to print it again) keeps the user's text.
    void theGameClickedIsTheGameStored_data() {
        QTest::addColumn<bool>("returnToStored");
        QTest::newRow("another game clicked") << false;
        QTest::newRow("stored with typed comments, another game clicked and back") << true;
    }
    void theGameClickedIsTheGameStored() {
        QFETCH(bool, returnToStored);
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        CDataGridCtrl* grid = Grid();
        const std::vector<CGameOfTheDayGame> games = m_pane->Games();
        QVERIFY(games.size() >= 2);
        QCOMPARE(grid->SelectedRow(), 0);
        const int row = static_cast<int>(games.size()) - 1;
        QVERIFY(vktest::ClickGridCell(grid, row, 0));
        QCOMPARE(grid->SelectedRow(), row);
        QString comments = ToQ(CGameOfTheDayLogic::ProposedComments(games[size_t(row)]));
        QPlainTextEdit* commentsEdit = Child<QPlainTextEdit>("editComments");
        QCOMPARE(commentsEdit->toPlainText(), comments);
        QVERIFY(comments != ToQ(CGameOfTheDayLogic::ProposedComments(games[0])));

        QSignalSpy written(m_pane.get(), &CReportPane::previewWritten);
        QPushButton* create = Child<QPushButton>("buttonCreate");
        // Create is enabled again as soon as its run starts: the run ends
        // before the next Create, so that one does not find the page folder
        // held, and it ended without a word.
        const auto clickCreate = [&] {
            const int before = written.count();
            m_notices.Clear();
            QTest::mouseClick(create, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(written.count(), before + 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(create->isEnabled(), 30000);
            VkFinishPublishRuns(qApp);
            QVERIFY2(m_notices.Count() == 0, m_notices.LastText().GetString());
        };
        QString header = Child<QLineEdit>("editHeader")->text();
        QCheckBox* showPrevious = Child<QCheckBox>("checkShowPrevious");
        if (returnToStored) {
            header = "Rematch of the term";
            TypeInto(Child<QLineEdit>("editHeader"), header);
            commentsEdit->selectAll();
            QTest::keyClicks(commentsEdit, "Both teams come in unbeaten.");
            QTest::keyClick(commentsEdit, Qt::Key_Return);
            QTest::keyClicks(commentsEdit, "The winner takes the league's first place.");
            comments = "Both teams come in unbeaten.\nThe winner takes the league's first place.";
            QCOMPARE(commentsEdit->toPlainText(), comments);
            QTest::mouseClick(showPrevious, Qt::LeftButton, {}, QPoint(6, showPrevious->height() / 2));
            QVERIFY(!showPrevious->isChecked());
            clickCreate();
            QVERIFY(vktest::ClickGridCell(grid, 0, 0));
            QCOMPARE(commentsEdit->toPlainText(), ToQ(CGameOfTheDayLogic::ProposedComments(games[0])));
            QVERIFY(vktest::ClickGridCell(grid, row, 0));
            QCOMPARE(Child<QLineEdit>("editHeader")->text(), header);
            QCOMPARE(commentsEdit->toPlainText(), comments);
            QVERIFY(!showPrevious->isChecked());
            Screenshot(m_pane.get(), "GameOfTheDayPaneStoredGame");
        }
        clickCreate();
        CQBGameOfTheDays days(&m_db);
        QVERIFY(days.GetQBGameOfTheDayOfScope(g_lSportID) == 1);
        QCOMPARE(days.GetAt(0)->GetQBGameID(), games[size_t(row)].gameID);
        QCOMPARE(ToQ(days.GetAt(0)->GetHeader()), header);
        QCOMPARE(ToQ(days.GetAt(0)->GetComments()), comments);
        QCOMPARE(days.GetAt(0)->GetShowPrevious(), !returnToStored);
    }

    // A run that finds another run writing the page folder writes nothing
    // there, and the pane says so when the run ends.
    void aRunThatFindsThePageFolderHeldSaysSo() {
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        const fs::path pages = m_folder->Path() / "pages";
        fs::create_directories(pages);
        const int held = ::open((pages / CWebRun::kPageFolderLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(held >= 0);
        struct Release {
            int fd;
            ~Release() { ::close(fd); }
        } release{held};
        QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);
        TypeInto(Child<QLineEdit>("editHeader"), "Held back by another run");
        m_notices.Clear();
        QPushButton* create = Child<QPushButton>("buttonCreate");
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.Count(), size_t(1), 30000);
        QCOMPARE(m_notices.LastText(), CString("Another run is writing this folder."));
        const fs::path page = CClientCommands::GameOfDayPath(true, g_strTermName, g_strSportName).str();
        QVERIFY(!fs::exists(page) ||
                vktest::ReadWholeFile(page).find("Held back by another run") == std::string::npos);
    }

    // A store the database refuses (a trigger that writes to a table that
    // does not exist) is no validation error: one message box with the
    // database's text, no balloon, nothing stored and no generator started.
    void aDatabaseFailureOfTheStoreShowsInAMessageBox() {
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        for (int i = 0; i < static_cast<int>(m_pane->Games().size()); ++i)
            if (m_pane->Games()[i].gameID == m_game.GetID()) Grid()->SelectRow(i);
        for (const char* event : {"INSERT", "UPDATE"})
            m_db.ExecuteSQL(CString::Sprintf("CREATE TRIGGER vk_fail_%s BEFORE %s ON qb_game_of_the_days BEGIN "
                                             "INSERT INTO vk_no_such_table VALUES (1); END",
                                             event, event));
        m_notices.Clear();
        QPushButton* create = Child<QPushButton>("buttonCreate");
        QTest::mouseClick(create, Qt::LeftButton);
        for (const char* event : {"INSERT", "UPDATE"})
            m_db.ExecuteSQL(CString::Sprintf("DROP TRIGGER vk_fail_%s", event));
        if (CBalloonTip* tip = CBalloonTip::Current()) QFAIL(qPrintable(tip->Text()));
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_notices.LastText()).contains("vk_no_such_table"), qPrintable(ToQ(m_notices.LastText())));
        QVERIFY(create->isEnabled());  // no start is waiting
        QCOMPARE(Count("qb_game_of_the_days", "qb_game_id = " + std::to_string(m_game.GetID())), 0L);
    }

    // A game another user deleted is refused and leaves the list.
    void aGameAnotherUserDeletedIsRefusedAndLeavesTheList() {
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        const auto listed = [this] {
            for (const CGameOfTheDayGame& g : m_pane->Games())
                if (g.gameID == m_game.GetID()) return true;
            return false;
        };
        QVERIFY(listed());
        for (int i = 0; i < static_cast<int>(m_pane->Games().size()); ++i)
            if (m_pane->Games()[i].gameID == m_game.GetID()) QVERIFY(vktest::ClickGridCell(Grid(), i, 0));
        m_db.ExecuteSQL(CString::Sprintf("DELETE FROM qb_games WHERE id = %ld", m_game.GetID()));
        QTest::mouseClick(Child<QPushButton>("buttonCreate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Game not found."));
        QVERIFY(!listed());
        QCOMPARE(Count("qb_game_of_the_days", "qb_game_id = " + std::to_string(m_game.GetID())), 0L);
    }

    void aDateWithoutGamesHasNothingToCreate() {
        Child<QDateEdit>("dateGames")->setDate(QDate(2099, 1, 1));
        CDataGridCtrl* grid = Grid();
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->CellText(0, 0), QString("No Games Found...."));
        QVERIFY(!grid->isEnabled());
        for (int c = 1; c < grid->ColumnCount(); ++c) QVERIFY(grid->IsColumnHidden(c));
        QVERIFY(Child<QLineEdit>("editHeader")->text().isEmpty());
        Screenshot(m_pane.get(), "GameOfTheDayPaneNoGames");
        QSignalSpy written(m_pane.get(), &CReportPane::previewWritten);
        QTest::mouseClick(Child<QPushButton>("buttonCreate"), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        const QString title = CBalloonTip::Current()->Title();
        QVERIFY2(title == "No game selected." || title == "Selected row is not a valid Game.", qPrintable(title));
        QTest::qWait(700);
        QCOMPARE(written.count(), 0);
        QCOMPARE(Count("qb_game_of_the_days", "qb_game_id = " + std::to_string(m_game.GetID())), 0L);
    }

    void printedSheetHoldsTheGameAndBothTeams() {
        QVERIFY2(fs::exists(m_folder->Path() / "QBReports.xls"), "the report templates are not built");
        Child<QDateEdit>("dateGames")->setDate(GameDate());
        for (int i = 0; i < static_cast<int>(m_pane->Games().size()); ++i)
            if (m_pane->Games()[i].gameID == m_game.GetID()) Grid()->SelectRow(i);
        Child<QCheckBox>("checkPrint")->setChecked(true);
        // The proposed comments open with a team's name in quotes.
        const std::string comments = Child<QPlainTextEdit>("editComments")->toPlainText().toStdString();
        QVERIFY2(!comments.empty() && comments.front() == '\'', comments.c_str());
        QSignalSpy written(m_pane.get(), &CReportPane::previewWritten);
        QTest::mouseClick(Child<QPushButton>("buttonCreate"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Child<QPushButton>("buttonCreate")->isEnabled(), 120000);
        QCOMPARE(static_cast<int>(Printouts().size()), 1);
        // They print whole, their quote kept, wrapped between words.
        // (Words as they run, whatever the spaces and line ends between.)
        auto words = [](std::string text) {
            std::replace(text.begin(), text.end(), '\n', ' ');
            text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                       text.end());
            return text;
        };
        const std::string printed = words(PdfText(Printouts().front()));
        QVERIFY2(printed.find(words(comments)) != std::string::npos, printed.c_str());

        const std::vector<vktest::WorkbookSheet> sheets = vktest::ReadWorkbookSheets(Scratch());
        QVERIFY(sheets.size() >= 5);
        const vktest::WorkbookSheet& sheet = sheets[4];
        const std::string home = TeamName(m_game.GetHomeTeamID()).str();
        const std::string away = TeamName(m_game.GetAwayTeamID()).str();
        QVERIFY2(sheet.Cell("G2").find(away + " vs. " + home) != std::string::npos, sheet.Cell("G2").c_str());
        // The away team's standings row, then the home team's.
        const int awayRow = sheet.FindRow(away), homeRow = sheet.FindRow(home);
        QVERIFY2(awayRow == 5 && homeRow == 6, sheet.Dump().c_str());
        CQBTeams teams(&m_db);
        QVERIFY(teams.GetQBTeamByID(m_game.GetHomeTeamID(), "", "") > 0);
        const CQBTeam homeTeam = *teams.GetAt(0);
        bool ranking = false;
        for (int c = 1; c <= 20; ++c)
            if (sheet.Cell(GetCellName(c, 4).str()) == "Ranking")
                ranking = sheet.Cell(GetCellName(c, 6).str()) ==
                          (homeTeam.GetGames() > 0 ? std::to_string(homeTeam.GetRanking()) : std::string("-"));
        QVERIFY2(ranking, sheet.Dump().c_str());
        const std::string png = (fs::path(VK_SCREENSHOT_DIR) / "GameOfTheDaySheet").string();
        fs::create_directories(VK_SCREENSHOT_DIR);
        QCOMPARE(std::system(("pdftoppm -png -r 60 -f 1 -l 1 '" + Printouts().front() + "' '" + png + "'").c_str()), 0);

        // Created again for the same game (the only way to print it again)
        // with a comment of a Hebrew and an Arabic line and 60 more: the game
        // keeps the previous game it had; the sheet prints the comment lines
        // that leave every text at 9 points or more, the rest cut with a "…"
        // as readable, and the lines of every script at one size.
        CQBGameOfTheDays days(&m_db);
        QVERIFY(days.GetQBGameOfTheDayOfScope(g_lSportID) == 1);
        const long previous = days.GetAt(0)->GetPreviousQBGameID();
        QString many = QString::fromUtf8("\xD7\xA9\xD7\x95\xD7\xA8\xD7\x94 \xD7\x91\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA\n"
                                         "\xD8\xB3\xD8\xB7\xD8\xB1 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9");
        for (int line = 1; line <= 60; ++line) many += QString("\nLine%1 of the remarks.").arg(line);
        Child<QPlainTextEdit>("editComments")->setPlainText(many);
        ClearPrintouts();
        QTest::mouseClick(Child<QPushButton>("buttonCreate"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Child<QPushButton>("buttonCreate")->isEnabled(), 120000);
        QVERIFY(days.GetQBGameOfTheDayOfScope(g_lSportID) == 1);
        QCOMPARE(days.GetAt(0)->GetQBGameID(), m_game.GetID());
        QCOMPARE(days.GetAt(0)->GetPreviousQBGameID(), previous);
        QCOMPARE(static_cast<int>(Printouts().size()), 1);
        const std::string pdf = Printouts().front();
        QCOMPARE(std::system(("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + png + "-long'").c_str()), 0);
        QCOMPARE(static_cast<int>(vktest::PdfPageTexts(pdf).size()), 1);
        // pdftotext's box of a word is its size times the font's ascent
        // and descent (1.117 ems).
        const double nine = 9 * 1.117;
        const std::string title = Child<QLineEdit>("editHeader")->text().section(' ', 0, 0).toStdString();
        const std::string team = away.substr(0, away.find(' '));
        // The title, the away team's standings row (below the headings),
        // the last comment line printed, and the word that ends in "…".
        double titleHeight = -1, headings = -1, teamHeight = -1, lastHeight = -1, cutHeight = -1;
        // The Hebrew and the Arabic words (their letters begin with these
        // bytes), the smallest of each.
        double hebrewHeight = -1, arabicHeight = -1;
        auto least = [](double& kept, double height) { kept = kept < 0 ? height : std::min(kept, height); };
        int last = 0;
        for (const vktest::PdfWord& w : vktest::PdfWords(pdf)) {
            const double height = w.yMax - w.yMin;
            if (w.text.find('\xD7') != std::string::npos) least(hebrewHeight, height);
            if (w.text.find('\xD8') != std::string::npos) least(arabicHeight, height);
            if (w.text == title && titleHeight < 0) titleHeight = height;
            if (w.text == "Ranking" && headings < 0) headings = w.yMax;
            if (w.text == team && headings > 0 && w.yMin > headings && teamHeight < 0) teamHeight = height;
            if (w.text.rfind("Line", 0) == 0 && std::atoi(w.text.c_str() + 4) > last) {
                last = std::atoi(w.text.c_str() + 4);
                lastHeight = height;
            }
            if (w.text.find("\xE2\x80\xA6") != std::string::npos) cutHeight = height;
        }
        QVERIFY2(titleHeight >= nine, std::to_string(titleHeight).c_str());
        QVERIFY2(teamHeight >= nine, std::to_string(teamHeight).c_str());
        QVERIFY2(lastHeight >= nine, std::to_string(lastHeight).c_str());
        QVERIFY2(cutHeight >= nine, std::to_string(cutHeight).c_str());
        // The Hebrew and the Arabic line at the size of the others.
        for (const double height : {hebrewHeight, arabicHeight})
            QVERIFY2(std::abs(height - lastHeight) < 0.05 * lastHeight,
                     (std::to_string(height) + " beside " + std::to_string(lastHeight)).c_str());
        QVERIFY2(last >= 10 && last < 60, std::to_string(last).c_str());
    }
};

VK_QTEST_REGISTER(CGameOfTheDayPaneTest);

#include "GameOfTheDayPaneTest.moc"
