// The statistics maintenance and the statistic editor as a user drives them,
// on the tiny sample campus (SQLite): a statistic added with a formula built
// from the list and the buttons (its column made), edited, deleted (its
// column dropped); a bad formula refused with its balloon; the defaults of
// the sport model given to a sport without statistics and restored on
// request; a screenshot of each dialog.
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "dbcore/DynamicRecordset.h"
#include "platform/Notice.h"
#include "data/PasswordHash.h"
#include "data/QBStatistics.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QuestionActs.h"
#include "tests/common/QtWindowTest.h"
#include "tools/SampleCampus.h"
#include "server/core/shell/ServerState.h"
#include "server/ui/sports/StatisticDlg.h"
#include "server/ui/sports/StatisticsDlg.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"

using vktest::WhenShown;

// Works the list dialog and the editor it opens with simulated clicks and key presses, then checks
// three places that must agree: the grid, the rows of qb_statistics and the columns of the sport's
// own statistics table. The sample data is filled in again before each test, and the two sports
// used are looked up in it. The editor runs inside the click that opens it, so its steps are
// handed to WhenShown before that click, and the test goes on once the editor has closed. Answers
// to questions are likewise queued before the click that asks.
class CStatisticsDlgTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    long m_lKeeping = -1;  // Flag Football: statistics and their table
    // init() looks both ids up again for each test; the -1 can't pass its check that they are
    // above zero.
    long m_lPlain = -1;    // Volleyball: neither

    long Long(const std::string& sql) { return vktest::QueryLong(m_db, sql); }
    // The statistics table's columns, lower case.
    QStringList Columns(const std::string& table) {
        // The names come in table order; when Open returns anything but 0 the list stays empty.
        QStringList names;
        CDynamicRecordset rs(&m_db);
        if (rs.Open(("PRAGMA table_info([" + table + "])").c_str()) != 0) return names;
        for (; !rs.IsEOF(); rs.MoveNext()) names << ToQ(rs.GetField(1)->AsText()).toLower();
        return names;
    }
    QString Formula(const std::string& title) {
        CDynamicRecordset rs(&m_db);
        rs.Open(("SELECT formula FROM qb_statistics WHERE stat_name = '" + title + "'").c_str());
        return rs.IsEOF() ? QString("<none>") : ToQ(rs.GetField(0)->AsText());
    }
    // Reads the titles in the order shown. Grid column 0 holds the title, 1 the formula and 2 the
    // name of the column in the statistics table.
    QStringList GridTitles(CStatisticsDlg& dlg) {
        QStringList titles;
        for (int r = 0; r < dlg.Grid()->RowCount(); ++r) titles << dlg.Grid()->CellText(r, 0);
        return titles;
    }
    // Gives the first row with exactly this title, or -1 when the grid has none.
    int GridRow(CStatisticsDlg& dlg, const QString& title) { return GridTitles(dlg).indexOf(title); }
    // A user's click on the row's first cell.
    void ClickRow(CStatisticsDlg& dlg, int row) {
        // The cell's rectangle is in the grid's coordinates, but the click has to go to the
        // viewport of the table inside it. Without the mapping an offset between the two, such as
        // a header, would move the click to another place.
        QWidget* viewport = dlg.Grid()->findChild<QTableWidget*>()->viewport();
        const QPoint centre = viewport->mapFrom(dlg.Grid(), dlg.Grid()->CellRect(row, 0).center());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
    }
    // Chooses a statistic from the editor's list as a user does.
    void ChooseStat(CStatisticDlg* editor, const QString& title) {
        QComboBox* list = editor->StatList();
        const int index = list->findText(title);
        // A title that isn't in the list fails here and leaves this function before index -1 would
        // clear the choice.
        QVERIFY2(index >= 0, qPrintable(title));
        list->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. It also goes out when the title chosen is already the current one, where
        // no index change would be signalled.
        emit list->activated(index);
    }
    void WriteDefaults(const std::string& text) {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement and is complete when a dialog reads it. Earlier content is replaced.
        std::ofstream(m_folder->Path() / "vkqbserv.ini") << text;
    }

private slots:
    void initTestCase() {
        StartDatabase("QbServer");
        // Makes the fixture's folder the program folder, the same one that WriteDefaults puts
        // vkqbserv.ini in.
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
    }
    void init() {
        FillTinyCampus();
        // A NULL table name fails this comparison too, so only sports that name a table are
        // considered.
        m_lKeeping = Long("SELECT MIN(id) FROM qb_sports WHERE statistics_table <> ''");
        // NULL is asked for separately because it never equals ''.
        m_lPlain = Long("SELECT MIN(id) FROM qb_sports WHERE statistics_table = '' OR statistics_table IS NULL");
        QVERIFY(m_lKeeping > 0 && m_lPlain > 0);
        // Keeps the defaults written by one test from reaching the next; removing a file that
        // isn't there is no error.
        std::filesystem::remove(m_folder->Path() / "vkqbserv.ini");
    }
    void cleanupTestCase() { StopDatabase(); }

    // One statistic goes through its whole life on one open dialog, and each stage starts from
    // what the one before left. The sample statistics are rows 0 to 4 and the added one becomes
    // row 5.
    void aStatisticIsAddedEditedAndDeleted() {
        const std::string table = "statistics_" + std::to_string(m_lKeeping);
        CStatisticsDlg dlg;
        dlg.m_lSportID = m_lKeeping;
        dlg.m_strStatisticsTable = table.c_str();
        dlg.m_strSportModel = "Flag Football";
        // Called by hand, after the members above are set, because the dialog is shown with show()
        // and not run with exec(), which would keep control until it closed.
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Statistics Maintenance"));
        // The order is not alphabetical, unlike the editor's list; the fixed row numbers in the
        // checks below rely on it.
        QCOMPARE(GridTitles(dlg), (QStringList{"Points", "Assists", "Steals", "Scoring", "Double Points"}));
        QCOMPARE(dlg.Grid()->CellText(3, 1), QString("[Points]+[Assists]"));
        QCOMPARE(dlg.Grid()->CellText(0, 2), QString("points"));
        // No row is selected yet, so there is nothing to edit or delete.
        QVERIFY(!dlg.EditButton()->isEnabled());
        QVERIFY(!dlg.DeleteButton()->isEnabled());
        QVERIFY(vktest::SaveScreenshot(&dlg, "StatisticsDlg"));

        // Add: the title typed, the formula built from the list and the
        // operator buttons.
        bool shown = false;
        // Has to be set up before the click on Add, which returns only when the editor is closed.
        // A failed check inside leaves just this function, and one that never ran would check
        // nothing, which is why shown is tested after the click.
        WhenShown<CStatisticDlg>([&](CStatisticDlg* editor) {
            shown = true;
            // Closed also when a check fails.
            const auto close = qScopeGuard([editor] {
                // With the editor left open the click that opened it would not return and the test
                // would hang. After OK or Cancel has closed it there is nothing left to reject.
                if (editor->isVisible()) editor->reject();
            });
            QCOMPARE(editor->windowTitle(), QString("Add/Edit Statistic"));
            // A box has the keyboard focus only in the active window, and the focus is checked
            // further down.
            QApplication::setActiveWindow(editor);
            QCOMPARE(editor->StatList()->count(), 5);
            QCOMPARE(editor->StatList()->itemText(0), QString("Assists"));  // sorted
            QTest::keyClicks(editor->TitleEdit(), "Points Share");
            // Each button adds its character and each choice its title in square brackets at the
            // cursor. The text grows from "(" to "([Points]", then "([Points]/(" and so on up to
            // the formula compared below.
            QTest::mouseClick(editor->OperatorButton('('), Qt::LeftButton);
            ChooseStat(editor, "Points");
            QTest::mouseClick(editor->OperatorButton('/'), Qt::LeftButton);
            QTest::mouseClick(editor->OperatorButton('('), Qt::LeftButton);
            ChooseStat(editor, "Points");
            QTest::mouseClick(editor->OperatorButton('+'), Qt::LeftButton);
            ChooseStat(editor, "Assists");
            QTest::mouseClick(editor->OperatorButton(')'), Qt::LeftButton);
            QTest::mouseClick(editor->OperatorButton(')'), Qt::LeftButton);
            QCOMPARE(editor->FormulaEdit()->text(), QString("([Points]/([Points]+[Assists]))"));
            // Focus and cursor go back to the end of the formula after each button, so a user can
            // go on typing there.
            QVERIFY(editor->FormulaEdit()->hasFocus());
            QCOMPARE(editor->FormulaEdit()->cursorPosition(), editor->FormulaEdit()->text().size());
            // A selection is replaced and the new text stays selected.
            editor->FormulaEdit()->setSelection(1, 8);
            // The selection from 1 with length 8 is the first "[Points]", so the click turns the
            // text into "((/([Points]+[Assists]))" with the new "(" at position 1 selected.
            QTest::mouseClick(editor->OperatorButton('('), Qt::LeftButton);
            QCOMPARE(editor->FormulaEdit()->selectedText(), QString("("));
            // Selects that single "(" again, so that choosing Points puts "[Points]" in its place
            // and gives back the formula from before.
            editor->FormulaEdit()->setSelection(1, 1);
            ChooseStat(editor, "Points");
            QCOMPARE(editor->FormulaEdit()->text(), QString("([Points]/([Points]+[Assists]))"));
            QVERIFY(vktest::SaveScreenshot(editor, "StatisticDlg"));
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
        QVERIFY(shown);
        // The new statistic is added at the end, whatever its title.
        QCOMPARE(GridTitles(dlg).last(), QString("Points Share"));
        // The column's name is made from the title with the blank turned into an underscore.
        QCOMPARE(dlg.Grid()->CellText(5, 2), QString("Points_Share"));
        QCOMPARE(Formula("Points Share"), QString("([Points]/([Points]+[Assists]))"));
        QVERIFY(Columns(table).contains("points_share"));

        // A bad formula is refused with its balloon and nothing is written.
        shown = false;
        WhenShown<CStatisticDlg>([&](CStatisticDlg* editor) {
            shown = true;
            // Closed also when a check fails.
            const auto close = qScopeGuard([editor] {
                if (editor->isVisible()) editor->reject();
            });
            QTest::keyClicks(editor->TitleEdit(), "Broken");
            // The multiplication has no right-hand side, which makes the formula incomplete.
            QTest::keyClicks(editor->FormulaEdit(), "[Points]*");
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            CBalloonTip* tip = CBalloonTip::Current();
            QVERIFY(tip);
            QCOMPARE(tip->Title(), QString("Validation Errors"));
            QCOMPARE(tip->Text(), QString("The formula is incomplete or has an operator out of place."));
            QCOMPARE(tip->GetIcon(), CBalloonTip::Error);
            QCOMPARE(tip->Timeout(), 3000);
            // A refusal keeps the editor open with what was typed, so it has to be left with
            // Cancel.
            QVERIFY(editor->isVisible());
            QVERIFY(vktest::SaveScreenshot(editor, "StatisticDlgRefused"));
            tip->close();
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(Formula("Broken"), QString("<none>"));
        QVERIFY(!Columns(table).contains("broken"));
        // The five sample statistics and Points Share; the refused one adds no row.
        QCOMPARE(dlg.Grid()->RowCount(), 6);

        // OK with the boxes as they showed: blanks after the stored title
        // and formula stay, and no sport is marked changed.
        const int row = GridRow(dlg, "Points Share");
        // LIKE with the trailing % finds the row both with and without the blanks added next, so
        // the same condition serves for the change, the comparison and the repair.
        const std::string share = "stat_name LIKE 'Points Share%'";
        Exec("UPDATE qb_statistics SET stat_name = stat_name || '  ', formula = formula || ' ' WHERE " + share);
        // Gives each sport the same old time, so that a save that marks a sport as changed shows
        // up in the count below.
        Exec("UPDATE qb_sports SET last_accessed = '2001-01-01 00:00:00'");
        // Taken after the blanks are in and before the editor opens; comparing bytes shows a lost
        // blank that a comparison of trimmed text would miss.
        const std::string stored = vktest::StoredRowBytes(m_db, "qb_statistics", share);
        ClickRow(dlg, row);
        WhenShown<CStatisticDlg>([](CStatisticDlg* editor) {
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            if (editor->isVisible()) editor->reject();
        });
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QCOMPARE(vktest::StoredRowBytes(m_db, "qb_statistics", share), stored);
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM qb_sports WHERE last_accessed <> '2001-01-01 00:00:00'"),
                 0L);
        // Takes the blanks off again, because the next stage compares the title and formula
        // exactly and looks them up by title.
        Exec("UPDATE qb_statistics SET stat_name = rtrim(stat_name), formula = rtrim(formula) WHERE " + share);

        // Edit: the row's values come in; title and formula change, the
        // column stays.
        ClickRow(dlg, row);
        QVERIFY(dlg.EditButton()->isEnabled());
        shown = false;
        WhenShown<CStatisticDlg>([&](CStatisticDlg* editor) {
            shown = true;
            // Closed also when a check fails.
            const auto close = qScopeGuard([editor] {
                if (editor->isVisible()) editor->reject();
            });
            QCOMPARE(editor->TitleEdit()->text(), QString("Points Share"));
            QCOMPARE(editor->FormulaEdit()->text(), QString("([Points]/([Points]+[Assists]))"));
            // Key clicks add to the text already in the box, so each box is emptied first.
            editor->TitleEdit()->clear();
            QTest::keyClicks(editor->TitleEdit(), "Share");
            editor->FormulaEdit()->clear();
            QTest::keyClicks(editor->FormulaEdit(), "[Points]*3");
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(dlg.Grid()->CellText(row, 0), QString("Share"));
        QCOMPARE(dlg.Grid()->CellText(row, 1), QString("[Points]*3"));
        // The column keeps the name made from the first title, although the title is now Share.
        QCOMPARE(dlg.Grid()->CellText(row, 2), QString("Points_Share"));
        QCOMPARE(Formula("Share"), QString("[Points]*3"));
        QVERIFY(Columns(table).contains("points_share"));

        // A statistic that formulas name is refused before any question.
        m_notices.Clear();
        // Row 0 is Points, which the formula of Scoring, "[Points]+[Assists]", names. No answer is
        // queued, and the single notice is the refusal itself.
        ClickRow(dlg, 0);
        QVERIFY(dlg.DeleteButton()->isEnabled());
        QTest::mouseClick(dlg.DeleteButton(), Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(1));
        // Only the beginning is compared, up to where the message goes on to the formulas
        // concerned.
        QVERIFY2(ToQ(m_notices.LastText()).startsWith("'Points' can't be deleted: the formulas of "),
                 m_notices.LastText().GetString());
        QCOMPARE(dlg.Grid()->CellText(0, 0), QString("Points"));
        QCOMPARE(Formula("Scoring"), QString("[Points]+[Assists]"));
        m_notices.Clear();

        // Delete after the question: the definition and its column go.
        ClickRow(dlg, row);
        QVERIFY(dlg.DeleteButton()->isEnabled());
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.DeleteButton(), Qt::LeftButton);
        QVERIFY(m_notices.Count() > 0);
        // The first notice is the question; the check above keeps front() from being called on an
        // empty list.
        const auto question = m_notices.Notices().front();
        QCOMPARE(ToQ(question.caption), QString("Question"));
        QCOMPARE(ToQ(question.text), QString("Are you sure you want to delete 'Share'\n\nWARNING:  This will remove "
                                             "any numbers entered for this statistic."));
        QCOMPARE(Formula("Share"), QString("<none>"));
        QVERIFY(!Columns(table).contains("points_share"));
        QCOMPARE(dlg.Grid()->RowCount(), 5);
        QVERIFY(!dlg.EditButton()->isEnabled());
        // Deleting one statistic leaves the sport its table, and the dialog still holds its name.
        QCOMPARE(dlg.m_strStatisticsTable, CString(table.c_str()));
    }

    // OK over another user's change shows the refusal and reads the
    // statistic again, so that the next OK saves; over another user's
    // delete it closes and the list drops the statistic.
    void aStatisticAnotherUserChangedIsReadAgainAndOneDeletedLeavesTheList() {
        CStatisticsDlg dlg;
        dlg.m_lSportID = m_lKeeping;
        dlg.m_strStatisticsTable = ("statistics_" + std::to_string(m_lKeeping)).c_str();
        dlg.OnInitDialog();
        dlg.show();
        const int row = GridRow(dlg, "Steals");
        // The row is followed by its id, because its title changes during the test and the grid
        // drops it at the end. The sport is part of the search, since another sport may have a
        // statistic with the same title.
        const std::string where = " WHERE id = " + std::to_string(Long("SELECT id FROM qb_statistics WHERE "
                                                                       "stat_name = 'Steals' AND qb_sport_id = " +
                                                                       std::to_string(m_lKeeping)));
        // Replaces the title and clears the earlier notices, so that the last notice read
        // afterwards comes from this OK.
        const auto save = [this](CStatisticDlg* editor, const char* title) {
            editor->TitleEdit()->setText(title);
            m_notices.Clear();
            QTest::mouseClick(editor->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        };
        bool shown = false;
        ClickRow(dlg, row);
        WhenShown<CStatisticDlg>([&](CStatisticDlg* editor) {
            shown = true;
            const auto close = qScopeGuard([editor] {
                if (editor->isVisible()) editor->reject();
            });
            // Made while the editor is open and has already read the row, so its OK meets values
            // other than those it started from.
            Exec("UPDATE qb_statistics SET stat_name = 'Takeaways', formula = ''" + where);
            save(editor, "Mine");
            QVERIFY(editor->isVisible());
            QCOMPARE(ToQ(m_notices.LastText()), QString(CQBStatistics::kChangedByAnotherUserText));
            // The title typed before the refusal is gone and the stored one stands in its place,
            // so it has to be entered again.
            QCOMPARE(editor->TitleEdit()->text(), QString("Takeaways"));
            save(editor, "Mine");
            QVERIFY(!editor->isVisible());
        });
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_statistics" + where + " AND stat_name = 'Mine'"), 1L);
        // The edited row keeps its place and its selection, so Edit can be used again at once.
        QCOMPARE(dlg.Grid()->CellText(row, 0), QString("Mine"));
        QCOMPARE(dlg.Grid()->SelectedRow(), row);
        QVERIFY(dlg.EditButton()->isEnabled());

        // Starts as true, so the check after the click also fails when the editor never appeared.
        bool stayed = true;
        ClickRow(dlg, row);
        WhenShown<CStatisticDlg>([&](CStatisticDlg* editor) {
            Exec("DELETE FROM qb_statistics" + where);
            save(editor, "Mine Again");
            stayed = editor->isVisible();
            if (stayed) editor->reject();
        });
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QVERIFY(!stayed);
        QCOMPARE(ToQ(m_notices.LastText()), QString("The statistic was deleted by another user."));
        QCOMPARE(GridTitles(dlg), (QStringList{"Points", "Assists", "Scoring", "Double Points"}));
        // No row is selected in its place, and Edit and Delete say so; the
        // row selected next has them.
        QCOMPARE(dlg.Grid()->SelectedRow(), -1);
        QVERIFY(!dlg.EditButton()->isEnabled());
        QVERIFY(!dlg.DeleteButton()->isEnabled());
        // Steals was row 2, and after its removal Scoring has moved up to that number, so this
        // click selects a different statistic.
        ClickRow(dlg, row);
        QVERIFY(dlg.EditButton()->isEnabled());
        QVERIFY(dlg.DeleteButton()->isEnabled());
    }

    // Delete asks with no row locked. A statistic another user renamed
    // while the question was shown is not deleted: the list shows the
    // stored title and the question is asked again with it, and its Yes
    // deletes the statistic; one that user deleted is told and leaves the
    // list. No row is selected afterwards, and Edit and Delete say so.
    void deleteChecksTheTitleItAskedAbout() {
        // The first text is the other user's statement, completed with the WHERE on the id before
        // it runs; the second is the notice that must follow the first question.
        const struct {
            const char* other;
            const char* then;  // the second notice
        } cases[] = {
            {"UPDATE qb_statistics SET stat_name = 'Takeaways'",
             "Are you sure you want to delete 'Takeaways'\n\nWARNING:  This will remove any numbers entered for this "
             "statistic."},
            {"DELETE FROM qb_statistics", "The statistic was deleted by another user."},
        };
        for (const auto& c : cases) {
            // Fills the sample data again for each case, because each one ends with Steals
            // deleted.
            init();
            CStatisticsDlg dlg;
            dlg.m_lSportID = m_lKeeping;
            dlg.m_strStatisticsTable = ("statistics_" + std::to_string(m_lKeeping)).c_str();
            dlg.OnInitDialog();
            dlg.show();
            const std::string where = " WHERE id = " + std::to_string(Long("SELECT id FROM qb_statistics WHERE "
                                                                           "stat_name = 'Steals' AND qb_sport_id = " +
                                                                           std::to_string(m_lKeeping)));
            ClickRow(dlg, GridRow(dlg, "Steals"));
            QVERIFY(dlg.DeleteButton()->isEnabled());
            vktest::QuestionActs acts;
            // From here to the end of this pass the notices go to acts and not to the fixture's
            // list. Being declared after acts, the sink is gone before acts is.
            CScopedNoticeSink sink(acts);
            // The other user's statement runs while the first question is up, after the dialog
            // took the title it asks about and before the answer is acted on.
            acts.AtFirstQuestion([&] { Exec(c.other + where); });
            QTest::mouseClick(dlg.DeleteButton(), Qt::LeftButton);
            const std::vector<CString> told = acts.Texts();
            // Two notices in both cases: after the rename a question for Steals and one for
            // Takeaways, after the delete a question and then the message that the statistic is
            // gone.
            QCOMPARE(int(told.size()), 2);
            QVERIFY(told[0].Find("delete 'Steals'") >= 0);
            QCOMPARE(ToQ(told[1]), QString(c.then));
            // In the first case the dialog's second question led to this, in the second the other
            // user's own statement.
            QCOMPARE(Long("SELECT COUNT(*) FROM qb_statistics" + where), 0L);
            QCOMPARE(GridTitles(dlg), (QStringList{"Points", "Assists", "Scoring", "Double Points"}));
            QCOMPARE(dlg.Grid()->SelectedRow(), -1);
            QVERIFY(!dlg.EditButton()->isEnabled());
            QVERIFY(!dlg.DeleteButton()->isEnabled());
            QVERIFY(vktest::SaveScreenshot(&dlg, "StatisticsDlg_deleted_elsewhere"));
        }
    }

    void theDefaultsComeFromTheIniFile() {
        // The key is the sport model. The first value is not taken as a statistic: the grid shows
        // only the three that follow it.
        WriteDefaults("[Default Stats]\nVolleyball=Volleyball,Kills,Digs,Blocks\n");
        const std::string table = "statistics_" + std::to_string(m_lPlain);
        CStatisticsDlg dlg;
        // The name of the table is left unset here; the dialog has to make the table and fill in
        // the name itself, which is checked below.
        dlg.m_lSportID = m_lPlain;
        dlg.m_strSportModel = "Volleyball";
        // A sport without statistics gets the defaults at once, without a
        // question while it knows no table.
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(GridTitles(dlg), (QStringList{"Kills", "Digs", "Blocks"}));
        QCOMPARE(dlg.m_strStatisticsTable, CString(table.c_str()));
        // Four columns that tie a row to its team, participant, game and sport come first, then
        // one for each default in the order of the ini file.
        QCOMPARE(Columns(table),
                 (QStringList{"qb_team_id", "participant_id", "qb_game_id", "qb_sport_id", "kills", "digs", "blocks"}));
        QVERIFY(vktest::SaveScreenshot(&dlg, "StatisticsDlgDefaults"));

        // Asked again: No changes nothing, Yes puts the defaults back.
        Exec("INSERT INTO [" + table + "] (qb_team_id, participant_id, qb_game_id, qb_sport_id, kills) VALUES "
             "(1, 1, 1, " + std::to_string(m_lPlain) + ", 4)");
        m_notices.QueueAnswer(IDNO);
        QTest::mouseClick(dlg.RestoreButton(), Qt::LeftButton);
        QCOMPARE(ToQ(m_notices.Notices().back().caption), QString("Caution"));
        // The row put in above shows which answer took effect: it is still there after No, and
        // after Yes the table is empty.
        QCOMPARE(Long("SELECT COUNT(*) FROM [" + table + "]"), 1L);
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(dlg.RestoreButton(), Qt::LeftButton);
        QCOMPARE(Long("SELECT COUNT(*) FROM [" + table + "]"), 0L);
        QCOMPARE(GridTitles(dlg), (QStringList{"Kills", "Digs", "Blocks"}));

        // A model without defaults says so and changes nothing.
        dlg.m_strSportModel = "Chess";
        m_notices.Clear();
        QTest::mouseClick(dlg.RestoreButton(), Qt::LeftButton);
        // The one notice is the message itself, so no question was asked before it.
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(ToQ(m_notices.LastText()), QString("There are no default statistics for the sport model \"Chess\"."));
        QCOMPARE(GridTitles(dlg), (QStringList{"Kills", "Digs", "Blocks"}));
    }

private:
    // Kept out of the private slots, because Qt Test runs those as test functions.
    void Exec(const std::string& sql) { m_db.ExecuteSQL(sql.c_str()); }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// below, after the definition it needs.
VK_QTEST_REGISTER(CStatisticsDlgTest);

#include "StatisticsDlgTest.moc"
