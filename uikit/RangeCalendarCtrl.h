// A month calendar on which the user marks one day or a run of days: a
// click marks one day, a shift-click (or a drag) extends the run from the
// day clicked first. A run is at most MaxSelectionCount days long; a longer
// one is cut at that length from the first day.
#pragma once

#include <QtCore/QDate>
#include <QtWidgets/QCalendarWidget>

class CRangeCalendarCtrl : public QCalendarWidget {
    Q_OBJECT
public:
    explicit CRangeCalendarCtrl(QWidget* parent = nullptr);

    void SetMaxSelectionCount(int days);
    int MaxSelectionCount() const { return m_maxDays; }

    // The first and the last marked day (equal when one day is marked).
    QDate RangeFirst() const { return m_first; }
    QDate RangeLast() const { return m_last; }
    int RangeLength() const { return int(m_first.daysTo(m_last)) + 1; }
    // Marks a run; refuses (false, nothing changes) a run longer than the
    // maximum or one whose last day is before its first.
    bool SetSelectionRange(const QDate& first, const QDate& last);
    // What a user's click does (extend: the shift key held).
    void ClickDate(const QDate& date, bool extend = false);

signals:
    void rangeChanged(const QDate& first, const QDate& last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Mark();

    QDate m_anchor, m_first, m_last;
    int m_maxDays = 356;
    bool m_extendNext = false;
};
