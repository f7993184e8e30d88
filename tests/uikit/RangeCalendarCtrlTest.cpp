// The range calendar: one day or a run of days, at most a given length.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>

#include "uikit/RangeCalendarCtrl.h"
#include "tests/uikit/Screenshot.h"

// Checks how a calendar turns clicks and explicit ranges into a first and a last day. A plain
// click starts a one-day run and fixes the day that later extending clicks measure from, whichever
// direction they go. The first two slots call the methods directly; the last one sends mouse
// events to the month's table and expects the same result.
class CRangeCalendarCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void clicksMarkOneDayOrARun() {
        CRangeCalendarCtrl calendar;
        QSignalSpy ranges(&calendar, &CRangeCalendarCtrl::rangeChanged);
        calendar.ClickDate(QDate(2026, 3, 10));
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 3, 10));
        QCOMPARE(calendar.RangeLast(), QDate(2026, 3, 10));
        QCOMPARE(calendar.RangeLength(), 1);
        // With true as second argument the click extends the run: 10 March stays and 14 March
        // becomes the last day.
        calendar.ClickDate(QDate(2026, 3, 14), true);
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 3, 10));
        QCOMPARE(calendar.RangeLast(), QDate(2026, 3, 14));
        // Extending backwards from the same first day.
        calendar.ClickDate(QDate(2026, 3, 2), true);
        // 10 March is still the fixed day, so it is now the last day, and 14 March has left the
        // run.
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 3, 2));
        QCOMPARE(calendar.RangeLast(), QDate(2026, 3, 10));
        QCOMPARE(ranges.count(), 3);
        calendar.ClickDate(QDate(2026, 3, 2), true);  // the same run again
        // The signal reports changes, not clicks, so a repeated run leaves the count alone.
        QCOMPARE(ranges.count(), 3);
    }

    void runsAreAtMostTheMaximum() {
        CRangeCalendarCtrl calendar;
        calendar.SetMaxSelectionCount(356);
        // Both ends count: 355 days after the first day makes a run of 356.
        QVERIFY(calendar.SetSelectionRange(QDate(2026, 1, 1), QDate(2026, 1, 1).addDays(355)));
        QCOMPARE(calendar.RangeLength(), 356);
        // 357 days are refused and change nothing.
        QVERIFY(!calendar.SetSelectionRange(QDate(2026, 1, 1), QDate(2026, 1, 1).addDays(356)));
        QCOMPARE(calendar.RangeLength(), 356);
        // A range whose last day lies before its first is refused, not swapped.
        QVERIFY(!calendar.SetSelectionRange(QDate(2026, 2, 1), QDate(2026, 1, 1)));
        // A click beyond the maximum cuts the run at the maximum.
        calendar.ClickDate(QDate(2026, 1, 1));
        calendar.ClickDate(QDate(2027, 6, 1), true);
        // The fixed day is kept and the far end gives way: 356 days from 1 January 2026 end on 22
        // December 2026.
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 1, 1));
        QCOMPARE(calendar.RangeLength(), 356);
        calendar.ClickDate(QDate(2024, 6, 1), true);
        // Backwards the cut is at the early end: the run ends on 1 January 2026 and starts on 11
        // January 2025.
        QCOMPARE(calendar.RangeLast(), QDate(2026, 1, 1));
        QCOMPARE(calendar.RangeLength(), 356);
    }

    void realClicksOnTheMonth() {
        CRangeCalendarCtrl calendar;
        calendar.setCurrentPage(2026, 3);
        // Starts from another day, so that the range found after the first mouse click must come
        // from that click.
        calendar.SetSelectionRange(QDate(2026, 3, 1), QDate(2026, 3, 1));
        calendar.resize(320, 240);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        auto* view = calendar.findChild<QTableView*>();
        QVERIFY(view);
        // Find the cells of 11 and 13 March in the month's table.
        auto cellOf = [&](int day) {
            for (int r = 0; r < view->model()->rowCount(); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    QModelIndex index = view->model()->index(r, c);
                    // The first match in row order is taken. Row 0 is passed over, and in row 1 a
                    // number above 20 belongs to the end of the month before.
                    if (index.data().toInt() == day && r > 0 && !(r == 1 && day > 20))
                        return view->visualRect(index).center();
                }
            return QPoint();
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(11));
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 3, 11));
        QCOMPARE(calendar.RangeLast(), QDate(2026, 3, 11));
        // Shift on a mouse click does what true does in ClickDate.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellOf(13));
        QCOMPARE(calendar.RangeFirst(), QDate(2026, 3, 11));
        QCOMPARE(calendar.RangeLast(), QDate(2026, 3, 13));
        UIKIT_SCREENSHOT(&calendar, "rangecalendar");
    }
};
VK_QTEST_REGISTER(CRangeCalendarCtrlTest);

#include "RangeCalendarCtrlTest.moc"
