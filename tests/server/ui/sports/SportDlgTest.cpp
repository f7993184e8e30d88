// The sport dialog, the sub-heading list and the game sheet / score card
// chooser as a user drives them, on the tiny sample campus (SQLite): a new
// sport added with its model's headings, sub-headings and sorts and read
// back; an edit that switches statistics off after the question; the
// pick-one list's pieces; the chooser's "<none>"; a screenshot of each.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "uikit/BalloonTip.h"
#include "util/DailySection.h"
#include "server/ui/sports/ListSelectDlg.h"
#include "tests/common/FailedReads.h"
#include "platform/Notice.h"
#include "data/QBColumnHeaders.h"
#include "data/QBExcelControls.h"
#include "data/QBSports.h"
#include "data/QBStatistics.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/TestDb.h"
#include "server/ui/sports/SelectControlsDlg.h"
#include "tests/server/ui/sports/ServerCampusFixture.h"
#include "server/core/sports/ServerIniFile.h"
#include "server/ui/shell/ServerLaunchers.h"
#include "server/ui/shell/ServerDialogLaunchers.h"
#include "server/ui/sports/SportDlg.h"
#include "server/ui/sports/StatisticDlg.h"
#include "server/core/sports/SportEditor.h"
#include "data/SportStatistics.h"
#include "desktop/ui/VkUQtText.h"

namespace {

// The statistics maintenance as the dialog opens it: recorded, and naming
// the table it would have made.
class StatisticsLauncher : public CServerLaunchers {
public:
    // Makes no table: it notes the call and writes the name from StatisticsTableName into the
    // caller's string. The add test later expects the saved row to hold that same name, so the
    // dialog must take the reference back after the call.
    void StatisticsDialog(long sportID, CString& statisticsTable, const CString& sportModel) override {
        ++calls;
        lastSport = sportID;
        lastModel = sportModel;
        statisticsTable = StatisticsTableName(sportID);
    }
    // Tells "not opened yet" from "opened once": 0 after the box is ticked on an unsaved sport, 1
    // after OK.
    int calls = 0;
    // Starts at -1, which no saved sport has, so comparing it with the new ID cannot pass by
    // accident if the call never came.
    long lastSport = -1;
    CString lastModel;
};

// Keeps the row order, so a comparison of two results checks the order of the headings as well as
// their presence.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}
// Brings stored or expected headings to the same type as the list's texts, which QCOMPARE needs on
// both sides.
QStringList Texts(const CStringArray& items) {
    QStringList texts;
    for (const CString& item : items) texts << ToQ(item);
    return texts;
}

// One overload for each type a sport column may have; the visit in SportColumns picks among them
// at compile time. A column type that fits none of them, or fits two equally well, stops the build
// there.
QString ValueText(long v) { return QString::number(v); }
QString ValueText(int v) { return QString::number(v); }
QString ValueText(bool v) { return v ? "1" : "0"; }
// 17 significant digits tell any two different doubles apart, so a value rounded by a save shows:
// 2.123456789 does not pass for 2.12.
QString ValueText(double v) { return QString::number(v, 'g', 17); }
QString ValueText(const CString& v) { return ToQ(v); }
QString ValueText(const COleDateTime& v) { return ToQ(v.Format()); }

// Every column of a sport as "name=value".
QStringList SportColumns(const CQBSport& row) {
    QStringList texts;
    // Walks the class's own column table instead of a list kept here, so a column added to that
    // table joins the comparison without a change to the test.
    for (const auto& column : CQBSport::Columns()) {
        const QString name = column.name;
        // The variant holds a pointer to a member, whose type differs by column; row.*member reads
        // the field. The name in front makes a failed comparison say which column changed.
        std::visit([&](auto member) { texts << name + "=" + ValueText(row.*member); }, column.member);
    }
    return texts;
}

// Reads the headings afresh from the database, so a test can compare what is stored before and
// after a save.
CStringArray Headings(CDatabase& db, long sportID) {
    CQBColumnHeaders headers(&db);
    CStringArray headings;
    // The query runs once, in the loop's initialiser; in the condition it would run again at each
    // pass. A count of zero or less gives an empty array.
    for (int i = 0, n = headers.GetQBColumnHeadersByQBSportID(sportID, "", ""); i < n; ++i)
        headings.Add(headers.GetAt(i)->GetHeaderName());
    return headings;
}

} // namespace

// QObject has to be the first base, as moc requires. Qt runs each private slot as a test, with
// init before it, and the helpers above the slots are not run as tests. The tests share the
// fixture's database, its recorded notices and the IDs of the sample sport and term.
class SportDlgTest : public QObject, public vktest::ServerCampusFixture {
    Q_OBJECT

    template <class T>
    T* Child(QWidget* dlg, const char* name) {
        // The lookup needs both the object name and the type to match, so a control that changed
        // its class is reported as missing too. qFatal ends the whole run; QVERIFY could not be
        // used here, as it returns without a value.
        T* w = dlg->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // A failed QVERIFY2 marks the test as failed but returns from this helper alone; the calling
    // test goes on to its next line.
    static void Shot(QWidget* window, const char* name) { QVERIFY2(vktest::SaveScreenshot(window, name), name); }
    // Picks the sub-heading in the list that the dialog opens.
    static void PickSubHeading(const QString& text) {
        // Must be called before the click that opens the list, because that click does not return
        // until the list is closed. The text is captured by value, since the callback runs after
        // this function has ended.
        vktest::WhenShown<CListSelectDlg>([text](CListSelectDlg* list) {
            const auto found = list->List()->findItems(text, Qt::MatchExactly);
            // An unknown text still ends in accept, so the test goes on to a failing check rather
            // than waiting in an open list.
            if (!found.isEmpty()) list->List()->setCurrentItem(found.first());
            list->accept();
        });
    }
    // The sample sport opened for editing and shown.
    void OpenSampleSport(CSportDlg& dlg) {
        // Mode 1 edits and 0 adds. The mode and both IDs must be set before OnInitDialog, which
        // loads the sport by them.
        dlg.m_nEditMode = 1;
        dlg.m_lTermID = m_lTermID;
        dlg.m_lSportID = m_lSportID;
        // On failure this leaves the helper before show, and the caller continues with a dialog
        // that is not visible.
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
    }
    // Does what a user does to move a heading across: select it, then press the button. For a
    // heading with sub-headings, such as "Offense", PickSubHeading has to come first.
    static void ChooseAvailable(QWidget* dlg, QListWidget* available, const QString& heading) {
        // An exact match, so that a heading is not confused with a longer one that contains it.
        const auto found = available->findItems(heading, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(heading));
        available->setCurrentItem(found.first());
        QTest::mouseClick(dlg->findChild<QPushButton*>("buttonChoose"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { StartCampus(); }
    // Runs before each test, so rows a test edits or deletes are filled in again for the next one,
    // and m_lSportID and m_lTermID are read anew.
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    void aSportIsAddedWithItsHeadingsAndSorts() {
        // Declared before the dialog, which is given its address: locals are destroyed in reverse
        // order, so the launcher outlives the dialog.
        StatisticsLauncher launcher;
        CSportDlg dlg(&launcher);
        dlg.m_nEditMode = 0;
        dlg.m_lTermID = m_lTermID;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Sport Dialog"));
        auto* model = Child<QComboBox>(&dlg, "comboSportModel");
        auto* selected = Child<QListWidget>(&dlg, "listSelected");
        auto* available = Child<QListWidget>(&dlg, "listAvailable");
        // A new sport starts with no model, and the heading list stays disabled until one is
        // chosen.
        QCOMPARE(model->currentIndex(), -1);
        QVERIFY(model->findText("Basketball") >= 0);
        QVERIFY(!selected->isEnabled());
        QVERIFY(!Child<QCheckBox>(&dlg, "checkParticipants")->isEnabled());
        QVERIFY(Child<QCheckBox>(&dlg, "checkStatTopLink")->isChecked());
        Shot(&dlg, "SportDlg_new");

        // The statistics cannot be kept before the sport exists.
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonStatistics"), Qt::LeftButton);  // disabled: nothing
        QCOMPARE(m_notices.Count(), size_t(0));

        QTest::keyClicks(Child<QLineEdit>(&dlg, "editSportName"), "Hoops");
        // Setting the index from code is enough to make the dialog load the model's headings; the
        // checks below rely on it.
        model->setCurrentIndex(model->findText("Basketball"));
        // The expected headings come from the same ini file, so reordering its defaults does not
        // break the comparison. Some names, such as "Wins", are still assumed to be among them.
        const CServerIniFile ini;
        QCOMPARE(Texts(selected), Texts(ini.GetDefaultHeadings("Basketball")));
        QVERIFY(Child<QRadioButton>(&dlg, "radioHeadToHead")->isChecked());
        // A chosen heading leaves the available list, as "Wins" has; "Blank" stays on offer
        // because it may be chosen more than once.
        QVERIFY(available->findItems("Blank", Qt::MatchExactly).size() == 1);
        QVERIFY(available->findItems("Wins", Qt::MatchExactly).isEmpty());
        // "Ranking" is among the defaults: the web switch is on.
        QVERIFY(Child<QCheckBox>(&dlg, "checkPrintRankings")->isChecked());
        QVERIFY(!Child<QCheckBox>(&dlg, "checkShowRankings")->isChecked());
        QCOMPARE(Child<QComboBox>(&dlg, "comboSort1")->currentIndex(), -1);
        // No sort heading is chosen, so no direction can be.
        QVERIFY(!Child<QRadioButton>(&dlg, "radioDescending1")->isEnabled());
        // Restore Default Headers also chooses the model's default sorts.
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonRestoreDefaults"), Qt::LeftButton);
        QCOMPARE(Texts(selected), Texts(ini.GetDefaultHeadings("Basketball")));
        // The two name arrays and kDefaultSorts are read with the same index, so their order has
        // to agree: entry 0 is the first sort in all three.
        const char* sortBoxes[] = {"comboSort1", "comboSort2", "comboSort3"};
        const char* descending[] = {"radioDescending1", "radioDescending2", "radioDescending3"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Child<QComboBox>(&dlg, sortBoxes[i])->currentText(),
                     QString(CSportHeadingLists::kDefaultSorts[i]));
            QVERIFY(Child<QRadioButton>(&dlg, descending[i])->isChecked());
        }

        // A heading with sub-headings, twice: the second is refused.
        PickSubHeading("Goals For");
        ChooseAvailable(&dlg, available, "Offense");
        // The entry is appended at the end and joins heading and sub-heading with a colon. The
        // duplicate check works on this joined text.
        QCOMPARE(selected->item(selected->count() - 1)->text(), QString("Offense:Goals For"));
        PickSubHeading("Goals For");
        ChooseAvailable(&dlg, available, "Offense");
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), QString("Heading already seleceted."));
        // Closed so that a later call of Current does not find this old balloon.
        tip->close();
        QCOMPARE(selected->findItems("Offense:Goals For", Qt::MatchExactly).size(), 1);
        // "Blank" twice; removing one leaves "Blank" available once.
        ChooseAvailable(&dlg, available, "Blank");
        ChooseAvailable(&dlg, available, "Blank");
        QCOMPARE(selected->findItems("Blank", Qt::MatchExactly).size(), 2);
        // The list now ends "Offense:Goals For", "Blank", "Blank", so its last row is the second
        // "Blank".
        selected->setCurrentRow(selected->count() - 1);
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonRemove"), Qt::LeftButton);
        QCOMPARE(selected->findItems("Blank", Qt::MatchExactly).size(), 1);
        QCOMPARE(available->findItems("Blank", Qt::MatchExactly).size(), 1);
        // The new heading one place up.
        selected->setCurrentRow(selected->count() - 2);
        // With ten default headings the list has twelve rows here and "Offense:Goals For" is row
        // 10, which is count - 2. Up moves it to row 9, count - 3, and the selection moves with
        // it, so pressing again would move the same heading.
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonUp"), Qt::LeftButton);
        QCOMPARE(selected->currentRow(), selected->count() - 3);

        // Sorts: the box offers the chosen headings and keeps its heading
        // while the list changes around it.
        auto* sort1 = Child<QComboBox>(&dlg, "comboSort1");
        // One entry for each selected heading and no extra empty one; an unset sort is shown by
        // index -1 instead.
        QCOMPARE(sort1->count(), selected->count());
        QCOMPARE(sort1->currentText(), QString(CSportHeadingLists::kDefaultSorts[0]));
        auto* descending1 = Child<QRadioButton>(&dlg, "radioDescending1");
        // Replaces the default first sort with a heading of the test's own choice, so that the
        // saved row can tell a user's choice from a default.
        sort1->setCurrentIndex(sort1->findText("Wins"));
        QVERIFY(descending1->isEnabled());
        descending1->click();
        Child<QCheckBox>(&dlg, "checkSportsmanship")->click();
        // Ticking the box fills in the minimum, and the saved row is expected to hold this 2.5
        // although nobody typed it.
        QCOMPARE(Child<QLineEdit>(&dlg, "editMinimumSportsmanship")->text(), QString("2.5"));
        Child<QCheckBox>(&dlg, "checkParticipants")->click();
        // The sport has no ID yet, so the tick gives a notice and leaves the launcher alone; the
        // call comes after OK has saved the sport.
        Child<QCheckBox>(&dlg, "checkStatistics")->click();
        QCOMPARE(m_notices.LastText(), CString("Statistics can be added only after saving the new sport."));
        QCOMPARE(launcher.calls, 0);
        Shot(&dlg, "SportDlg_headings");

        auto* hours = Child<QLineEdit>(&dlg, "editDefaultHour");
        // Selected first so that the typed digit replaces what the field holds instead of being
        // added to it.
        hours->selectAll();
        QTest::keyClicks(hours, "1");
        // Drops the statistics notice, so that the text checked after OK comes from the save
        // itself.
        m_notices.Clear();
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
        // If validation refuses the sport, the message carries the balloon's text, which says why.
        // The null check matters because the balloon may not exist.
        QVERIFY2(dlg.result() == QDialog::Accepted,
                 qPrintable(CBalloonTip::Current() ? CBalloonTip::Current()->Text() : QString()));
        // The dialog hands the new row's ID back in this member, and the reads below depend on it.
        QVERIFY(dlg.m_lSportID > 0);
        // Statistics on: their maintenance ran with the new sport, whose row
        // then names the table.
        QCOMPARE(launcher.calls, 1);
        QCOMPARE(launcher.lastSport, dlg.m_lSportID);
        QCOMPARE(launcher.lastModel, CString("Basketball"));
        // The generator is not in the test's folder: its failed start is
        // reported, the sport handed over all the same.
        QVERIFY(m_notices.LastText().Find("Error: ShellExecute Falied") == 0);
        QCOMPARE(CDailySection().GetSportID(), CString::Sprintf("%ld", dlg.m_lSportID));

        CQBSports sports(&m_db);
        QCOMPARE(sports.GetQBSportByID(dlg.m_lSportID, "", ""), 1);
        const CQBSport* row = sports.GetAt(0);
        QCOMPARE(row->GetSportName(), CString("Hoops"));
        QCOMPARE(row->GetSportModel(), CString("Basketball"));
        QCOMPARE(row->GetTermID(), m_lTermID);
        QCOMPARE(row->GetScoringModel(), 0);
        QCOMPARE(row->GetMinimumSportsmanship(), 2.5);
        QCOMPARE(row->GetSortHeading1(), CString("Wins"));
        // 1 is the stored form of the descending button clicked above.
        QCOMPARE(row->GetSorting1(), 1);
        // The other defaults kept their headings through the list's changes.
        QCOMPARE(row->GetSortHeading2(), CString(CSportHeadingLists::kDefaultSorts[1]));
        QCOMPARE(row->GetSorting2(), 1);
        QCOMPARE(row->GetSortHeading3(), CString(CSportHeadingLists::kDefaultSorts[2]));
        QVERIFY(row->GetStatistics());
        QCOMPARE(row->GetStatisticsTable(), StatisticsTableName(dlg.m_lSportID));
        QVERIFY(row->GetPrintRankings());
        QVERIFY(!row->GetShowRankings());
        CQBColumnHeaders headers(&m_db);
        CStringArray stored;
        for (int i = 0, n = headers.GetQBColumnHeadersByQBSportID(dlg.m_lSportID, "", ""); i < n; ++i)
            stored.Add(headers.GetAt(i)->GetHeaderName());
        // Compares the stored headings with the list still held by the closed dialog. This covers
        // the order after the move up and the "Blank" that was left.
        QCOMPARE(Texts(stored), Texts(selected));
    }

    // Opening a sport and pressing OK changes none of its columns and
    // headings: every sample sport, and one whose second sort heading is no
    // longer among its headings.
    void aSportSavedUntouchedStaysAsItWas() {
        // A stamp long past: a save's mark of the sport would show.
        m_db.ExecuteSQL("UPDATE qb_sports SET last_accessed = '2001-01-01 00:00:00'");
        m_db.ExecuteSQL(CString::Sprintf(
            "UPDATE qb_sports SET sort_heading_2 = 'Goals For', sorting_2 = 0 WHERE id = %ld", m_lSportID));
        // The same object is read again inside the loop below, which replaces its rows.
        CQBSports sports(&m_db);
        const int n = sports.Select("", "", "|s|id|e|");
        QVERIFY(n > 1);
        // Copies, because each GetQBSportByID below refills the recordset from which these rows
        // come.
        std::vector<CQBSport> before;
        for (int i = 0; i < n; ++i) before.push_back(*sports.GetAt(i));
        // The sport's heading rows, their ids included.
        const auto headingRows = [&](long sportID) {
            CQBColumnHeaders headers(&m_db);
            QStringList rows;
            for (int i = 0, n = headers.GetQBColumnHeadersByQBSportID(sportID, "", "|s|id|e|"); i < n; ++i)
                rows << QString("%1 %2 %3")
                            .arg(headers.GetAt(i)->GetID())
                            .arg(headers.GetAt(i)->GetIndex())
                            .arg(ToQ(headers.GetAt(i)->GetHeaderName()));
            return rows;
        };
        for (const CQBSport& sport : before) {
            const CStringArray headings = Headings(m_db, sport.GetID());
            const QStringList headingBytes = headingRows(sport.GetID());
            CSportDlg dlg;
            dlg.m_nEditMode = 1;
            dlg.m_lTermID = sport.GetTermID();
            dlg.m_lSportID = sport.GetID();
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            // Just this sport had its second sort changed above. Its box must show "Goals For"
            // though the heading is not in the list; otherwise OK would store an empty sort in its
            // place.
            if (sport.GetID() == m_lSportID) {
                QCOMPARE(Child<QComboBox>(&dlg, "comboSort1")->currentText(), QString("Points"));
                QCOMPARE(Child<QComboBox>(&dlg, "comboSort2")->currentText(), QString("Goals For"));
                Shot(&dlg, "SportDlg_untouched");
            }
            QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
            QVERIFY2(dlg.result() == QDialog::Accepted, qPrintable(ToQ(sport.GetSportName())));
            // No question or notice is due when nothing was edited, even for the sport whose
            // second sort lacks its heading.
            QCOMPARE(m_notices.Count(), size_t(0));
            QCOMPARE(sports.GetQBSportByID(sport.GetID(), "", ""), 1);
            QCOMPARE(Texts(Headings(m_db, sport.GetID())), Texts(headings));
            QCOMPARE(headingRows(sport.GetID()), headingBytes);
            // Covers last_accessed too, so an untouched OK may not even stamp the row.
            QCOMPARE(SportColumns(*sports.GetAt(0)), SportColumns(sport));
        }
        // Stored forms the controls do not write back: blanks after the
        // name, more digits than the box shows, numbers that an unchecked
        // switch hides, a sort direction of no sort.
        const char* const forms[] = {
            "sport_name = sport_name || '  ', minimum_sportsmanship = 2.123456789",
            "sportsmanship = 0, minimum_sportsmanship = 3.5, no_show_limit = 0, no_show_count = 4",
            "sort_heading_3 = '', sorting_3 = 5",
        };
        const std::string where = "id = " + std::to_string(m_lSportID);
        for (const char* form : forms) {
            // The forms build on one another, as the row is not reset between them: the blanks
            // added to the name by the first are still there in the second and third.
            m_db.ExecuteSQL(("UPDATE qb_sports SET " + std::string(form) + " WHERE " + where).c_str());
            // Compares the row as the database holds it rather than through CQBSport, so a
            // difference that reading into the class might hide still counts.
            const std::string stored = vktest::StoredRowBytes(m_db, "qb_sports", where);
            CSportDlg dlg;
            dlg.m_nEditMode = 1;
            dlg.m_lTermID = vktest::QueryLong(m_db, "SELECT term_id FROM qb_sports WHERE " + where);
            dlg.m_lSportID = m_lSportID;
            QVERIFY(dlg.OnInitDialog());
            dlg.show();
            QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
            QVERIFY2(dlg.result() == QDialog::Accepted, form);
            QVERIFY2(vktest::StoredRowBytes(m_db, "qb_sports", where) == stored, form);
        }
    }

    // The dialog, as the explorer opens it, reads the sport; another user
    // deletes it, or renames it, meanwhile, and OK is pressed untouched: a
    // delete is told and closes the dialog, which the explorer follows by
    // reading its list again; a rename is refused, the other user's name
    // kept, and the dialog stays.
    void aSportAnotherUserChangedIsToldAtAnUntouchedOK() {
        // The flag closes stands for two results at once: the dialog went away on OK, and
        // SportDialog returned true. "Renamed" has to come first, because "deleted" removes the
        // sport and nothing fills the campus again between the cases.
        const struct {
            const char* what;
            const char* statement;
            const char* box;
            bool closes;
        } cases[] = {
            {"renamed", "UPDATE qb_sports SET sport_name = 'Their Name' WHERE id = %ld",
             CQBSports::kChangedByAnotherUserText, false},
            {"deleted", "DELETE FROM qb_sports WHERE id = %ld", "The sport was deleted by another user.", true},
        };
        for (const auto& c : cases) {
            // Starts as true so that in the "deleted" case a callback that never ran fails the
            // check below.
            bool stayed = true;
            // Set up before SportDialog, which does not return while the dialog is open; the
            // callback runs inside that call, so capturing the locals by reference is sound.
            vktest::WhenShown<CSportDlg>([&](CSportDlg* dlg) {
                // Runs after the dialog has loaded the sport, so at OK the stored row no longer
                // matches what was read.
                m_db.ExecuteSQL(CString::Sprintf(c.statement, m_lSportID));
                m_notices.Clear();
                QTest::mouseClick(Child<QPushButton>(dlg, "buttonOK"), Qt::LeftButton);
                // Noted before reject, which hides the dialog in either case and would make the
                // answer useless.
                stayed = dlg->isVisible();
                // Ends a dialog that stayed open; without it SportDialog would not return in the
                // "renamed" case.
                dlg->reject();
            });
            CServerDialogLaunchers launchers;
            // The explorer reads its list again after a delete alone.
            QVERIFY2(launchers.SportDialog(1, m_lTermID, m_lSportID) == c.closes, c.what);
            // Renamed: stayed is true and closes false. Deleted: stayed is false and closes true.
            // Equal values mean that the dialog did the opposite of what was expected.
            QVERIFY2(stayed != c.closes, c.what);
            ExpectFailureBox(c.box);
            if (c.closes) continue;
            CQBSports sports(&m_db);
            QCOMPARE(sports.GetQBSportByID(m_lSportID, "", ""), 1);
            QCOMPARE(sports.GetAt(0)->GetSportName(), CString("Their Name"));
        }
    }

    // A heading list change keeps each sort's heading while it is still
    // selected; removing a sort's heading empties that sort and says so, and
    // OK then asks before it stores an empty first sort.
    void aHeadingChangeKeepsTheSortsThatStillHaveTheirHeading() {
        // Read once, before the loop: every case fills in the same sample again, so these headings
        // hold for all of them.
        const CStringArray headings = Headings(m_db, m_lSportID);
        QVERIFY(headings.GetSize() > 3);
        QVERIFY(Texts(headings).contains("Points"));
        QString second, other;
        for (const CString& h : headings) {
            // Takes the first two headings other than "Points". For "Wins, Points, Losses, Ties",
            // second becomes "Wins" and other "Losses". The size check above makes sure that there
            // are enough.
            if (h == "Points") continue;
            if (second.isEmpty()) second = ToQ(h);
            else if (other.isEmpty()) other = ToQ(h);
        }
        enum Change { RemoveOther, RemoveSort, Add };
        // The two RemoveSort cases make the same change and differ in the answer: yes stores an
        // empty first sort, no stores nothing. An empty list in stored means that no save
        // happened, unlike a list of three texts, some of which may be empty.
        const struct {
            Change change;
            int answer;                  // to the question on OK (0: none asked)
            QString cleared;             // the balloon after the change
            QStringList stored;          // the three sorts after OK ("" nothing saved)
        } cases[] = {
            {RemoveOther, 0, "", {"Points", second, ""}},
            {RemoveSort, IDYES, "The first sort heading 'Points' is no longer selected", {"", second, ""}},
            {RemoveSort, IDNO, "The first sort heading 'Points' is no longer selected", {}},
            {Add, 0, "", {"Points", second, ""}},
        };
        for (const auto& c : cases) {
            // The case before may have saved its change, so each one starts from a fresh sample.
            FillCampus();
            // Gives the sport a known second sort and no third, so that "Points", second and an
            // empty text are the sorts before the change.
            m_db.ExecuteSQL(CString::Sprintf("UPDATE qb_sports SET sort_heading_2 = '%s', sorting_2 = 1, "
                                             "sort_heading_3 = '' WHERE id = %ld",
                                             ToC(second), m_lSportID));
            m_notices.Clear();
            CSportDlg dlg;
            OpenSampleSport(dlg);
            // The clicks below go to positions inside the window, which needs to be on screen for
            // them to land.
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            auto* selected = Child<QListWidget>(&dlg, "listSelected");
            auto* available = Child<QListWidget>(&dlg, "listAvailable");
            // Uses a real click at the item's place, so that the list's own selection handling
            // runs. A QVERIFY that fails in here leaves the lambda, not the test.
            auto clickItem = [](QListWidget* list, const QString& text) {
                const auto found = list->findItems(text, Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), qPrintable(text));
                // visualItemRect is measured in the viewport, so an item scrolled out of sight
                // would have its centre outside the area being clicked.
                list->scrollToItem(found.first());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
                QVERIFY(found.first()->isSelected());
            };
            if (c.change == Add) {
                clickItem(available, "Blank");
                QTest::mouseClick(Child<QPushButton>(&dlg, "buttonChoose"), Qt::LeftButton);
                QVERIFY(!selected->findItems("Blank", Qt::MatchExactly).isEmpty());
            } else {
                // Removing other touches a heading that no sort uses, while removing "Points"
                // takes away the heading of the first sort.
                const QString removed = c.change == RemoveSort ? QString("Points") : other;
                clickItem(selected, removed);
                QTest::mouseClick(Child<QPushButton>(&dlg, "buttonRemove"), Qt::LeftButton);
                QVERIFY(selected->findItems(removed, Qt::MatchExactly).isEmpty());
            }
            CBalloonTip* tip = CBalloonTip::Current();
            if (c.cleared.isEmpty()) {
                // A balloon object may still exist after it has been hidden, so both its presence
                // and its visibility are looked at.
                QVERIFY2(!tip || !tip->isVisible(), qPrintable(tip ? tip->Text() : QString()));
            } else {
                QVERIFY(tip);
                QCOMPARE(tip->Title(), QString("Sort cleared"));
                QVERIFY2(tip->Text().contains(c.cleared), qPrintable(tip->Text()));
                Shot(&dlg, "SportDlg_sort_cleared");
                Shot(tip, "SportDlg_sort_cleared_balloon");
                tip->close();
            }
            // Holds in every case: the list changed around the second sort, but its own heading is
            // still selected.
            QCOMPARE(Child<QComboBox>(&dlg, "comboSort2")->currentText(), second);
            // Queued before the click, because the question is asked and answered while the click
            // is being handled.
            if (c.answer) m_notices.QueueAnswer(c.answer);
            QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
            // The notices were cleared before the dialog opened, so an empty last text proves that
            // nothing was asked, and any other text must be the question itself.
            QCOMPARE(ToQ(m_notices.LastText()), c.answer ? QString(CSportEditor::kNoFirstSortQuestion) : QString());
            CQBSports sports(&m_db);
            QCOMPARE(sports.GetQBSportByID(m_lSportID, "", ""), 1);
            const CQBSport* row = sports.GetAt(0);
            if (c.stored.isEmpty()) {
                // Declined: the dialog stays open and nothing is saved.
                QVERIFY(dlg.isVisible());
                // "Points" is gone from the list on screen, yet the stored headings still have it.
                QCOMPARE(Texts(Headings(m_db, m_lSportID)), Texts(headings));
                QCOMPARE(row->GetSortHeading1(), CString("Points"));
                continue;
            }
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // The extra parentheses are needed: the preprocessor would take the commas inside the
            // braces as separators between macro arguments.
            QCOMPARE((QStringList{ToQ(row->GetSortHeading1()), ToQ(row->GetSortHeading2()),
                                  ToQ(row->GetSortHeading3())}),
                     c.stored);
        }
    }

    void aRefusedSportShowsTheBalloonAndSavesNothing() {
        CSportDlg dlg;
        // The edit mode is left as the dialog sets it itself, and no sport ID is given.
        dlg.m_lTermID = m_lTermID;
        QVERIFY(dlg.OnInitDialog());
        dlg.show();
        // The name takes no more than its column holds.
        auto* sportName = Child<QLineEdit>(&dlg, "editSportName");
        // Types 101 characters and expects 100 to be kept, one past the limit, so a limit that is
        // off by one shows.
        QTest::keyClicks(sportName, QString(101, 'n'));
        QCOMPARE(sportName->text().size(), 100);
        sportName->clear();
        // No name and no model.
        const long before = vktest::QueryLong(m_db, "SELECT COUNT(*) FROM qb_sports");
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), QString("Validation Errors"));
        // Both messages stand in the same balloon, so validation must gather the errors and not
        // stop at the first.
        QVERIFY(tip->Text().contains("Enter a sport name."));
        QVERIFY(tip->Text().contains("Select a sport model."));
        auto* name = Child<QLineEdit>(&dlg, "editSportName");
        // The balloon points at the centre of the name field, the first of the two faulty ones.
        // The anchor is in screen coordinates, hence mapToGlobal.
        QCOMPARE(tip->Anchor(), name->mapToGlobal(name->rect().center()));
        tip->close();
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM qb_sports"), before);
    }

    // A save the database refuses (here a trigger that writes to a table
    // that does not exist) is no validation error: one message box with the
    // database's text, no balloon, the dialog open with what was entered,
    // nothing written. The sport and statistic dialogs, adding and editing.
    void aDatabaseFailureOfTheSaveShowsInAMessageBox() {
        // Any statistic of the sport would do; the smallest ID gives the same one on each run.
        const long statistic = vktest::QueryLong(
            m_db, "SELECT MIN(id) FROM qb_statistics WHERE qb_sport_id = " + std::to_string(m_lSportID));
        QVERIFY(statistic > 0);
        CQBStatistics statistics(&m_db);
        QCOMPARE(statistics.Select("", CString::Sprintf("|s|id|e| = %ld", statistic), ""), 1);
        // A copy, which provides the name and formula for the case that edits a statistic.
        const CQBStatistic stored = *statistics.GetAt(0);
        CQBSports sports(&m_db);
        QCOMPARE(sports.GetQBSportByID(m_lSportID, "", ""), 1);
        const CString statisticsTable = sports.GetAt(0)->GetStatisticsTable();
        // Table and event build the trigger, while the two flags choose the dialog and its mode.
        // The name is there to say which case failed.
        const struct {
            const char* name;
            const char* table;
            const char* event;
            bool statistic;
            bool edit;
            const char* written;  // counts what the save would have written
        } cases[] = {
            {"sport added", "qb_sports", "INSERT", false, false, "SELECT COUNT(*) FROM qb_sports WHERE sport_name = 'Hoops'"},
            {"sport edited", "qb_sports", "UPDATE", false, true, "SELECT COUNT(*) FROM qb_sports WHERE sport_name = 'Hoops'"},
            {"statistic added", "qb_statistics", "INSERT", true, false,
             "SELECT COUNT(*) FROM qb_statistics WHERE stat_name = 'Hoops'"},
            {"statistic edited", "qb_statistics", "UPDATE", true, true,
             "SELECT COUNT(*) FROM qb_statistics WHERE stat_name = 'Hoops'"},
        };
        for (const auto& c : cases) {
            // SQLite accepts a trigger whose body names a missing table and fails when the trigger
            // fires, so the error comes at the dialog's own INSERT or UPDATE. BEFORE makes it fail
            // ahead of the row being written.
            m_db.ExecuteSQL(CString::Sprintf("CREATE TRIGGER vk_fail_save BEFORE %s ON %s BEGIN "
                                             "INSERT INTO vk_no_such_table VALUES (1); END",
                                             c.event, c.table));
            m_notices.Clear();
            // Owns whichever dialog the case makes and deletes it at the end of the round. The
            // typed pointer d in each branch is used to reach that class's members.
            std::unique_ptr<QDialog> dlg;
            QLineEdit* name = nullptr;
            if (c.statistic) {
                auto* d = new CStatisticDlg;
                dlg.reset(d);
                d->m_lSportID = m_lSportID;
                d->m_strStatisticsTable = statisticsTable;
                // The dialog is handed the statistic's current name and formula together with its
                // ID.
                if (c.edit) {
                    d->m_nEditMode = VK_MODE_EDIT;
                    d->m_lStatisticID = statistic;
                    d->m_strStatName = stored.GetStatName();
                    d->m_strFormula = stored.GetFormula();
                }
                d->OnInitDialog();
                d->show();
                name = d->TitleEdit();
            } else {
                auto* d = new CSportDlg;
                dlg.reset(d);
                d->m_lTermID = m_lTermID;
                if (c.edit) {
                    OpenSampleSport(*d);
                } else {
                    QVERIFY(d->OnInitDialog());
                    d->show();
                    auto* model = Child<QComboBox>(d, "comboSportModel");
                    model->setCurrentIndex(model->findText("Basketball"));
                    // The model's sorts too: no question before the save.
                    QTest::mouseClick(Child<QPushButton>(d, "buttonRestoreDefaults"), Qt::LeftButton);
                    QTest::keyClicks(Child<QLineEdit>(d, "editDefaultHour"), "1");
                }
                name = Child<QLineEdit>(d, "editSportName");
            }
            // The sample's name may be in the field, so it is emptied first; every case then tries
            // to save "Hoops", the name its counting query looks for.
            name->clear();
            QTest::keyClicks(name, "Hoops");
            QTest::mouseClick(Child<QPushButton>(dlg.get(), "buttonOK"), Qt::LeftButton);
            // Dropped before the checks: a failing check leaves the test at once, and a trigger
            // left behind would make later saves fail as well.
            m_db.ExecuteSQL("DROP TRIGGER vk_fail_save");
            if (CBalloonTip* tip = CBalloonTip::Current()) QFAIL(qPrintable(QString(c.name) + ": " + tip->Text()));
            QVERIFY2(m_notices.Count() == 1, c.name);
            // The recorded notice keeps apart a balloon and a message box, and a database error
            // has to use the box.
            QVERIFY2(!m_notices.Notices()[0].balloon, c.name);
            QVERIFY2(ToQ(m_notices.LastText()).contains("vk_no_such_table"), qPrintable(ToQ(m_notices.LastText())));
            QVERIFY2(dlg->isVisible(), c.name);
            // A dialog that has not been finished also has the result Rejected, so the visibility
            // check above is what proves that it is still open.
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QCOMPARE(name->text(), QString("Hoops"));
            QCOMPARE(vktest::QueryLong(m_db, c.written), 0L);
        }
    }

    void anEditSwitchesStatisticsOffAfterTheQuestion() {
        CQBSports sports(&m_db);
        QCOMPARE(sports.GetQBSportByID(m_lSportID, "", ""), 1);
        // Kept as a copy, because the row is read again after the save and by then its table name
        // is empty.
        const CString table = sports.GetAt(0)->GetStatisticsTable();
        QVERIFY(!table.IsEmpty());

        CSportDlg dlg;
        OpenSampleSport(dlg);
        // The sample sport's model is offered: it cannot change.
        auto* model = Child<QComboBox>(&dlg, "comboSportModel");
        QCOMPARE(model->currentText(), ToQ(sports.GetAt(0)->GetSportModel()));
        QVERIFY(!model->isEnabled());
        QCOMPARE(Child<QLineEdit>(&dlg, "editSportName")->text(), ToQ(sports.GetAt(0)->GetSportName()));
        auto* statistics = Child<QCheckBox>(&dlg, "checkStatistics");
        QVERIFY(statistics->isChecked());
        QCOMPARE(dlg.m_strStatisticsTable, table);
        Shot(&dlg, "SportDlg_edit");

        // Unticking alone asks nothing; the question comes with OK, which is why its answer is
        // queued in between.
        statistics->click();
        m_notices.QueueAnswer(IDYES);
        QTest::mouseClick(Child<QPushButton>(&dlg, "buttonOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(m_notices.Count() >= 1);
        // Looks at the first notice rather than the last, since the save may report more after the
        // question.
        QVERIFY(m_notices.Notices().front().text.Find("Are you sure you want to remove these statistics?") >= 0);
        QCOMPARE(sports.GetQBSportByID(m_lSportID, "", ""), 1);
        // Switching statistics off has three effects, and each is checked: the flag is cleared,
        // the table's name is emptied and the table itself is gone.
        QVERIFY(!sports.GetAt(0)->GetStatistics());
        QVERIFY(sports.GetAt(0)->GetStatisticsTable().IsEmpty());
        QVERIFY(!CSportStatistics(table, &m_db).TableExists());

        // A sport that is gone does not open.
        CSportDlg gone;
        gone.m_nEditMode = 1;
        // An offset far beyond the few sports of the sample, so that no row has this ID.
        gone.m_lSportID = m_lSportID + 1000;
        QVERIFY(!gone.OnInitDialog());
        QCOMPARE(m_notices.LastText(), CString("The sport was deleted by another user."));
    }

    void theSubHeadingListSplitsItsChoices() {
        // "B,A,C" comes out sorted as A, B, C. A comma at the end adds no entry, so "A," gives A
        // alone, but a comma at the start does, so ",A" gives an empty entry and A. With another
        // prompt than the sub-heading one the list stays empty, whatever text it was given.
        const struct {
            const char* prompt;
            const char* list;
            QStringList shown;
        } cases[] = {
            {"Select a Sub-Heading -", "B,A,C", {"A", "B", "C"}},
            {"Select a Sub-Heading -", "A,", {"A"}},
            {"Select a Sub-Heading -", "", {}},
            {"Select a Sub-Heading -", ",A", {"", "A"}},
            {"Select a Heading -", "B,A", {}},
        };
        for (const auto& c : cases) {
            CListSelectDlg dlg;
            dlg.m_strPrompt = c.prompt;
            dlg.m_strList = c.list;
            dlg.OnInitDialog();
            QCOMPARE(Texts(dlg.List()), c.shown);
            QCOMPARE(dlg.windowTitle(), QString("Dialog"));
        }
        // A double click on a choice ends with it.
        CListSelectDlg dlg;
        dlg.m_strPrompt = CListSelectDlg::kSubHeadingPrompt;
        dlg.m_strList = "Runs For,Goals For,Points";
        dlg.OnInitDialog();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        Shot(&dlg, "ListSelectDlg");
        QListWidgetItem* item = dlg.List()->findItems("Points", Qt::MatchExactly).first();
        dlg.List()->setCurrentItem(item);
        const QRect rect = dlg.List()->visualItemRect(item);
        // A plain click comes before the double click, as with a real mouse, at the centre of the
        // item in viewport coordinates.
        QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dlg.List()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The choice is handed back in this member, which callers read once the dialog has been
        // accepted.
        QCOMPARE(dlg.m_strSelection, CString("Points"));
    }

    void theChooserOffersTheControlsAndNone() {
        CQBExcelControls controls(&m_db);
        QVERIFY(controls.GetGameSheets("id, control_name") > 0);
        // A copy of the first game sheet, whose ID and name the dialog is expected to match up.
        const CQBExcelControl sheet = *controls.GetAt(0);
        {
            CSelectControlsDlg dlg;
            dlg.m_nGameSheetID = sheet.GetID();
            dlg.m_nScoreCardID = 999999;
            dlg.OnInitDialog();
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QString("Select Games Sheet / Score Card"));
            QCOMPARE(dlg.GameSheetList()->currentText(), ToQ(sheet.GetControlName()));
            // An id that names no control shows "<none>".
            QCOMPARE(dlg.ScoreCardList()->currentText(), QString("<none>"));
            Shot(&dlg, "SelectControlsDlg");
            dlg.GameSheetList()->setCurrentIndex(dlg.GameSheetList()->findText("<none>"));
            QTest::mouseClick(dlg.findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QCOMPARE(dlg.m_nGameSheetID, 0L);
            QCOMPARE(dlg.m_nScoreCardID, 0L);
        }
        // Without controls both lists hold "<none>" alone.
        m_db.ExecuteSQL("DELETE FROM qb_excel_controls");
        CSelectControlsDlg dlg;
        dlg.OnInitDialog();
        QCOMPARE(dlg.GameSheetList()->count(), 1);
        QCOMPARE(dlg.ScoreCardList()->currentText(), QString("<none>"));
        dlg.accept();
        QCOMPARE(dlg.m_nGameSheetID, 0L);
        QCOMPARE(dlg.m_nScoreCardID, 0L);
    }

    // Controls that cannot be read (the database out of reach, their table
    // gone) are told with the database's own text, and the chooser ends at
    // once: the sport keeps the controls it has.
    void theChooserTellsOfControlsThatCannotBeRead() {
        // Puts the database back in its destructor, so it also happens when a failed check leaves
        // the test early. Without it the dropped table would be missing in the tests that follow.
        struct Restore {
            SportDlgTest* test;
            ~Restore() { vktest::ResetDatabase(test->m_db, test->m_engine.kind); }
        } restore{this};
        auto choose = [&](const std::string& text) {
            // Cleared for each call, so the second check cannot be met by the notice of the first.
            m_notices.Clear();
            CSelectControlsDlg dlg;
            dlg.m_nGameSheetID = 7;
            dlg.m_nScoreCardID = 8;
            // A chooser that opens all the same is cancelled.
            vktest::WhenShown<CSelectControlsDlg>([](CSelectControlsDlg* shown) { shown->reject(); });
            QCOMPARE(dlg.exec(), int(QDialog::Rejected));
            QCOMPARE(dlg.m_nGameSheetID, 7L);
            QCOMPARE(dlg.m_nScoreCardID, 8L);
            QVERIFY2(vktest::ReportedWith(m_notices, "The game sheets and score cards could not be read: ", text),
                     m_notices.LastText().GetString());
        };
        {
            const std::string unreachable = vktest::UnreachableDataSource::Text();
            // Lives until the end of this block, so the DROP TABLE below reaches the real database
            // again.
            vktest::UnreachableDataSource nowhere;
            choose(unreachable);
        }
        m_db.ExecuteSQL("DROP TABLE qb_excel_controls");
        // The expected text is taken from the database by running a query on the missing table, so
        // the engine's wording is not written into the test. It is evaluated before choose runs,
        // and the table must already be gone by then.
        choose(vktest::DatabaseText([&] { m_db.ExecuteSQL("SELECT * FROM qb_excel_controls"); }));
    }
};

// Enters the class in the shared test registry. The .moc file is included after it because a class
// with Q_OBJECT that is defined in a source file needs its generated code in the same file.
VK_QTEST_REGISTER(SportDlgTest);

#include "SportDlgTest.moc"
