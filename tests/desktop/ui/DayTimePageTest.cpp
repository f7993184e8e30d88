// The day/time access page, the time-frame dialog and the message dialog as
// a user drives them: frames shown and read back, clicks, a drag, the time
// range question, the time-frame dialog's refusals; screenshots of each.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "tests/desktop/ui/DesktopUiSupport.h"
#include "desktop/ui/VkUDayTimeAccessPage.h"
#include "desktop/ui/VkUMessageDlg.h"
#include "desktop/ui/VkUTimeFrameDlg.h"

using vktest::WhenShown;

namespace {

// Builds a time of day with zero seconds. The tests care only about hour and minute, which is what
// Text prints.
COleDateTime At(int hour, int minute) {
    COleDateTime t;
    t.SetTime(hour, minute, 0);
    return t;
}
// The # in the format drops the hour's leading zero, so 13:00 reads "1:00 PM" and 8:07 reads "8:07
// AM".
QString Text(const COleDateTime& t) { return QString::fromStdString(t.Format("%#I:%M %p").str()); }

// The centre of a day's cell in the grid's viewport, scrolled into view.
QPoint CellCentre(CVkUDayTimeAccessPage& page, int row, int day) {
    QTableWidget* table = page.DayTimeTable()->Table();
    // Column 0 holds the time labels, so day 0, Sunday, sits in column 1 and each day is one
    // column to the right of its number.
    const QModelIndex index = table->model()->index(row, day + 1);
    // Scrolling has to come first: visualRect gives viewport coordinates, which change with the
    // scroll position.
    table->scrollTo(index);
    return table->visualRect(index).center();
}

// Sends one hand-made mouse event straight to the viewport and returns when it has been handled.
// Unlike a QTest click, this lets a test keep the button down between events and use positions
// outside the viewport.
void Mouse(QWidget* viewport, QEvent::Type type, Qt::MouseButton button, const QPoint& pos) {
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

class CVkUDayTimePageTest : public QObject {
    Q_OBJECT

    CRecordingNoticeSink m_notices;
    // Declared after m_notices and therefore destroyed before it, even if cleanupTestCase did not
    // run.
    std::unique_ptr<CScopedNoticeSink> m_sink;

private slots:
    // One sink serves all the tests of the class; init empties its record so that every test
    // counts its notices from zero.
    void initTestCase() { m_sink = std::make_unique<CScopedNoticeSink>(m_notices); }
    void init() { m_notices.Clear(); }
    // Qt runs this after a failed test too, so a balloon left open is not taken by the next test
    // for its own.
    void cleanup() {
        if (CBalloonTip::Current()) CBalloonTip::Current()->close();
    }
    void cleanupTestCase() { m_sink.reset(); }

    void framesAreShownAndReadBack() {
        CVkUDayTimeAccessPage page;
        page.AddTimeFrame(3, At(13, 0), At(14, 30), false);
        page.AddTimeFrame(5, At(22, 0), At(23, 59), true);
        // Off the quarter hours: shown 8:15 to 9:00.
        page.AddTimeFrame(6, At(8, 7), At(8, 50), false);
        page.resize(720, 520);
        page.show();
        CDataGridCtrl* grid = page.DayTimeTable();
        // Quarter hours give 24 * 4 = 96 rows, and a time's row is hour * 4 + minute / 15: 1 PM is
        // 13 * 4 = 52.
        QCOMPARE(grid->RowCount(), 96);
        QCOMPARE(grid->ColumnCaption(0), QString("Time"));
        QCOMPARE(grid->ColumnCaption(1), QString("Sunday"));
        QCOMPARE(grid->CellText(52, 0), QString("1:00 PM"));
        // Only the row of a full hour names the hour; the rows between show just their minutes.
        QCOMPARE(grid->CellText(53, 0), QString("15"));
        for (int row = 50; row < 60; ++row) {
            // 1:00 PM to 2:30 PM fills rows 52 to 57. Row 58 starts at 2:30 PM and stays empty, as
            // the end is exclusive.
            const bool painted = row >= 52 && row <= 57;
            QCOMPARE(grid->CellText(row, 4), painted ? QString("1") : QString("0"));
            QCOMPARE(grid->CellBackColor(row, 4), painted ? QColor(0, 0, 255) : QColor(255, 255, 255));
            // Text and background share a colour, so the cell's "0" or "1" is there to read back
            // but not visible to the user.
            QCOMPARE(grid->CellTextColor(row, 4), grid->CellBackColor(row, 4));
        }
        // The end 11:59 PM stands for the end of the day, so the last row, 11:45 PM, is painted
        // too. Off-peak is green, and day 5 is column 6.
        QCOMPARE(grid->CellBackColor(95, 6), QColor(0, 255, 0));
        QApplication::processEvents();
        // Row 48 is noon; with it at the top, Wednesday's afternoon frame is in view for the
        // screenshot.
        grid->Table()->scrollTo(grid->Table()->model()->index(48, 1), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        QVERIFY(vktest::Screenshot(&page, "day_time_access_page"));

        // Days left as shown keep their frames as handed in; a day painted
        // on takes the frames its column shows.
        const auto frames = [&page] {
            // Puts all frames into one string, so a single comparison covers their number, order,
            // days, times and off-peak flags.
            QStringList list;
            for (int i = 0; i < page.GetTimeFrameCount(); ++i)
                list << QString("%1 %2-%3%4")
                            .arg(page.GetTimeFrameDay(i))
                            .arg(Text(page.GetTimeFrameStartTime(i)), Text(page.GetTimeFrameEndTime(i)),
                                 page.GetTimeFrameOffPeak(i) ? " off-peak" : "");
            return list.join(", ");
        };
        // Nothing was painted yet, so Saturday still gives back 8:07 to 8:50 and not the 8:15 to
        // 9:00 its column shows.
        page.OnOK();
        QCOMPARE(frames(), QString("3 1:00 PM-2:30 PM, 5 10:00 PM-11:59 PM off-peak, 6 8:07 AM-8:50 AM"));
        // Row 40 is 10 * 4, so this paints Saturday 10:00 to 10:15. That makes Saturday a painted
        // day, and its older frame now comes back on the quarter hours as well.
        QTest::mouseClick(grid->Table()->viewport(), Qt::LeftButton, {}, CellCentre(page, 40, 6));
        page.OnOK();
        QCOMPARE(frames(), QString("3 1:00 PM-2:30 PM, 5 10:00 PM-11:59 PM off-peak, 6 8:15 AM-9:00 AM, "
                                   "6 10:00 AM-10:15 AM"));
        page.ResetTimeFrameArray();
        QCOMPARE(page.GetTimeFrameCount(), 0);
    }

    void clicksAndADrag() {
        CVkUDayTimeAccessPage page(VKU_RANGE_HOURS);
        page.resize(720, 520);
        page.show();
        QWidget* viewport = page.DayTimeTable()->Table()->viewport();
        QCOMPARE(page.DayTimeTable()->RowCount(), 24);
        // The right button steps a cell from no access to access and then to off-peak.
        QTest::mouseClick(viewport, Qt::RightButton, {}, CellCentre(page, 8, 1));
        QCOMPARE(page.CellValue(8, 1), int(VKU_ACCESS));
        QTest::mouseClick(viewport, Qt::RightButton, {}, CellCentre(page, 8, 1));
        QCOMPARE(page.CellValue(8, 1), int(VKU_OFF_PEAK));
        // CellValue takes a day but the grid takes a column, hence 1 above and 2 here for the same
        // Monday cell.
        QCOMPARE(page.DayTimeTable()->CellBackColor(8, 2), QColor(0, 255, 0));
        // The left button clears a painted cell, off-peak included, and gives access to an empty
        // one.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(page, 8, 1));
        QCOMPARE(page.CellValue(8, 1), int(VKU_NO_ACCESS));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(page, 8, 1));
        QCOMPARE(page.CellValue(8, 1), int(VKU_ACCESS));
        // A click on the time labels paints nothing.
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          page.DayTimeTable()->Table()->visualRect(
                              page.DayTimeTable()->Table()->model()->index(8, 0)).center());

        // A drag down Tuesday from 9 AM to 11 AM paints access.
        Mouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, CellCentre(page, 9, 2));
        Mouse(viewport, QEvent::MouseMove, Qt::LeftButton, CellCentre(page, 10, 2));
        Mouse(viewport, QEvent::MouseMove, Qt::LeftButton, CellCentre(page, 11, 2));
        Mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, CellCentre(page, 11, 2));
        // Rows 8 and 12 are checked as well, to show that the drag stops exactly at its first and
        // last row.
        for (int row = 8; row <= 12; ++row)
            QCOMPARE(page.CellValue(row, 2), row >= 9 && row <= 11 ? int(VKU_ACCESS) : int(VKU_NO_ACCESS));
        // Dragging below the grid paints one row further down per move.
        Mouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, CellCentre(page, 20, 4));
        Mouse(viewport, QEvent::MouseMove, Qt::LeftButton, CellCentre(page, 21, 4));
        // The point lies 5 pixels below the viewport, over no row. From row 21 the two moves reach
        // rows 22 and 23, and the paint stays in the column where the drag began.
        Mouse(viewport, QEvent::MouseMove, Qt::LeftButton, QPoint(10, viewport->height() + 5));
        Mouse(viewport, QEvent::MouseMove, Qt::LeftButton, QPoint(10, viewport->height() + 5));
        Mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(10, viewport->height() + 5));
        QCOMPARE(page.CellValue(23, 4), int(VKU_ACCESS));
        QCOMPARE(page.CellValue(19, 4), int(VKU_NO_ACCESS));
        // After the release, moves paint nothing.
        Mouse(viewport, QEvent::MouseMove, Qt::NoButton, CellCentre(page, 3, 6));
        QCOMPARE(page.CellValue(3, 6), int(VKU_NO_ACCESS));

        page.OnOK();
        // The frames come in day order: Monday's click, Tuesday's drag, Thursday's drag. Index 1
        // is Tuesday, whose last row, 11 AM, ends at noon; index 2 ends with the day, given as
        // 11:59 PM.
        QCOMPARE(page.GetTimeFrameCount(), 3);
        QCOMPARE(Text(page.GetTimeFrameStartTime(1)), QString("9:00 AM"));
        QCOMPARE(Text(page.GetTimeFrameEndTime(1)), QString("12:00 PM"));
        QCOMPARE(Text(page.GetTimeFrameEndTime(2)), QString("11:59 PM"));
    }

    void changingTheTimeRangeAsksFirst() {
        CVkUDayTimeAccessPage page;
        page.AddTimeFrame(0, At(8, 0), At(9, 0), false);
        page.show();
        // The answer must be queued before the combo changes, because the question is asked inside
        // setCurrentIndex.
        m_notices.QueueAnswer(IDNO);
        page.TimeRangeCombo()->setCurrentIndex(VKU_RANGE_HOURS);
        // Exactly one: putting the combo back after a No must not ask a second time.
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.Notices()[0].text,
                 CString("Changing the time range will clear all existing time frames.\n\nAre you sure you want to "
                         "change the time range?"));
        QCOMPARE(m_notices.Notices()[0].type, MB_YESNO | MB_ICONQUESTION);
        QCOMPARE(page.TimeRangeCombo()->currentIndex(), int(VKU_RANGE_15_MINUTES));
        QCOMPARE(page.DayTimeTable()->RowCount(), 96);
        // Row 32 is 8 * 4, 8 AM on Sunday: the frame is still painted after the No.
        QCOMPARE(page.CellValue(32, 0), int(VKU_ACCESS));
        QCOMPARE(page.GetTimeFrameCount(), 1);

        m_notices.QueueAnswer(IDYES);
        page.TimeRangeCombo()->setCurrentIndex(VKU_RANGE_HOURS);
        QCOMPARE(page.GetTimeRange(), int(VKU_RANGE_HOURS));
        QCOMPARE(page.DayTimeTable()->RowCount(), 24);
        // With one row per hour, 8 AM is row 8, and the frame that was there is gone.
        QCOMPARE(page.CellValue(8, 0), int(VKU_NO_ACCESS));
        QCOMPARE(page.GetTimeFrameCount(), 0);
        // OK reads the grid back and must not revive the cleared frame.
        page.OnOK();
        QCOMPARE(page.GetTimeFrameCount(), 0);
    }

    void theTimeFrameDialog() {
        CVkUDayTimeAccessPage page(VKU_RANGE_30_MINUTES);
        page.show();
        // OK with nothing chosen, then with no day: closes, paints nothing.
        bool first = false;
        // Has to be set up before the click on Add below, which returns only after the dialog has
        // closed.
        WhenShown<CVkUTimeFrameDlg>([&](CVkUTimeFrameDlg* dlg) {
            // A 30 minute range offers just "00" and "30". Combos 0 to 2 are the start's hour,
            // minutes and AM/PM, combos 3 to 5 the same for the end.
            QCOMPARE(dlg->TimeCombo(1)->count(), 2);
            QCOMPARE(dlg->TimeCombo(1)->currentText(), QString("00"));
            QCOMPARE(dlg->TimeCombo(0)->currentIndex(), -1);
            QVERIFY(dlg->DayCheck(0)->isChecked() && dlg->DayCheck(6)->isChecked());
            QVERIFY(!dlg->OffPeakCheck()->isChecked());
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QVERIFY(CBalloonTip::Current());
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Select a start hour."));
            QCOMPARE(CBalloonTip::Current()->Timeout(), 4000);
            // The hour list begins with 1, so index 8 is 9 o'clock and index 11 is 12.
            dlg->TimeCombo(0)->setCurrentIndex(8);  // 9
            dlg->TimeCombo(2)->setCurrentIndex(0);  // AM
            dlg->TimeCombo(3)->setCurrentIndex(10); // 11
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
            QCOMPARE(CBalloonTip::Current()->Title(), QString("Select an end AM/PM."));
            dlg->TimeCombo(5)->setCurrentIndex(0);
            for (int d = 0; d < 7; ++d) dlg->DayCheck(d)->setChecked(false);
            // Set last: a failed check leaves only this lambda, and the flag then stays false for
            // the test to notice.
            first = true;
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page.AddTimeFrameButton(), Qt::LeftButton);
        QVERIFY(first);
        page.OnOK();
        QCOMPARE(page.GetTimeFrameCount(), 0);

        // 12 PM to 12 AM, Wednesday, off-peak: noon to the end of the day.
        bool second = false;
        WhenShown<CVkUTimeFrameDlg>([&](CVkUTimeFrameDlg* dlg) {
            dlg->TimeCombo(0)->setCurrentIndex(11);
            dlg->TimeCombo(1)->setCurrentIndex(1);  // 12:30
            dlg->TimeCombo(2)->setCurrentIndex(1);  // PM
            dlg->TimeCombo(3)->setCurrentIndex(11);
            dlg->TimeCombo(5)->setCurrentIndex(0);  // 12 AM
            // Every day starts out checked, so the others have to be unchecked to leave Wednesday
            // alone.
            for (int d = 0; d < 7; ++d) dlg->DayCheck(d)->setChecked(d == 3);
            dlg->OffPeakCheck()->setChecked(true);
            QVERIFY(vktest::Screenshot(dlg, "time_frame_dialog"));
            second = true;
            QTest::mouseClick(dlg->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
        });
        QTest::mouseClick(page.AddTimeFrameButton(), Qt::LeftButton);
        QVERIFY(second);
        page.OnOK();
        QCOMPARE(page.GetTimeFrameCount(), 1);
        QCOMPARE(page.GetTimeFrameDay(0), 3);
        // 12 PM counts as hour 12, giving 12:30 PM as the start. 12 AM as an end means the end of
        // the day, read back as 11:59 PM.
        QCOMPARE(Text(page.GetTimeFrameStartTime(0)), QString("12:30 PM"));
        QCOMPARE(Text(page.GetTimeFrameEndTime(0)), QString("11:59 PM"));
        QVERIFY(page.GetTimeFrameOffPeak(0));
    }

    void theMessageDialog() {
        CVkUMessageDlg dlg;
        dlg.m_strTitle = "Access <b>rules</b>";
        dlg.m_strMessage = "Replace the stored time frames?";
        dlg.m_strOKCaption = "Replace";
        dlg.m_strCancelCaption = "Keep";
        // Carries the m_str members over to the window, so they must be set before it.
        dlg.ShowMembers();
        // The title keeps its tags as plain characters.
        QCOMPARE(dlg.windowTitle(), QString("Access <b>rules</b>"));
        QCOMPARE(dlg.MessageLabel()->text(), QString("Replace the stored time frames?"));
        QCOMPARE(dlg.OKButton()->text(), QString("Replace"));
        QCOMPARE(dlg.CancelButton()->text(), QString("Keep"));
        dlg.show();
        QVERIFY(vktest::Screenshot(&dlg, "message_dialog"));
        dlg.hide();

        CVkUMessageDlg plain;
        // A dialog with no member set shows its defaults. The click is arranged beforehand because
        // exec blocks until the dialog closes.
        WhenShown<CVkUMessageDlg>([](CVkUMessageDlg* d) {
            QCOMPARE(d->windowTitle(), QString("Message"));
            QCOMPARE(d->OKButton()->text(), QString("OK"));
            QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
        });
        QCOMPARE(plain.exec(), int(QDialog::Rejected));
    }
};

VK_QTEST_REGISTER(CVkUDayTimePageTest);

#include "DayTimePageTest.moc"
