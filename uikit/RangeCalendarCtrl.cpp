/*
 * Adds run selection to Qt's calendar by keeping three dates beside the widget's own single
 * selected date. A mouse event on the day grid first passes eventFilter, which notes the shift
 * key; the clicked signal then hands the date and that note to ClickDate. ClickDate and
 * SetSelectionRange both work out the run, have Mark repaint it and emit rangeChanged only if an
 * end moved.
 */
#include "uikit/RangeCalendarCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

CRangeCalendarCtrl::CRangeCalendarCtrl(QWidget* parent) : QCalendarWidget(parent) {
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_anchor = m_first = m_last = selectedDate();
    // The mouse events of the days arrive at the table's viewport, not at the calendar, so the
    // filter has to sit there.
    if (auto* view = findChild<QTableView*>()) view->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        bool extend = m_extendNext;
        m_extendNext = false;
        ClickDate(date, extend);
    });
    Mark();
}

void CRangeCalendarCtrl::SetMaxSelectionCount(int days) { m_maxDays = std::max(1, days); }

bool CRangeCalendarCtrl::SetSelectionRange(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid() || last < first || first.daysTo(last) + 1 > m_maxDays) return false;
    QDate oldFirst = m_first, oldLast = m_last;
    // The anchor moves to the first day, so a later shift-click extends from there.
    m_anchor = m_first = first;
    m_last = last;
    setSelectedDate(first);
    Mark();
    if (oldFirst != m_first || oldLast != m_last) emit rangeChanged(m_first, m_last);
    return true;
}

// With a maximum of 7 and the anchor on March 10, a shift-click on March 20 would span 11 days, so
// the end becomes March 16. One on March 1 gives March 4 to 10. The anchor stays put, so the next
// shift-click measures from the same day.
void CRangeCalendarCtrl::ClickDate(const QDate& date, bool extend) {
    if (!date.isValid()) return;
    QDate oldFirst = m_first, oldLast = m_last;
    if (!extend || !m_anchor.isValid()) {
        m_anchor = m_first = m_last = date;
    } else {
        QDate end = date;
        // A run longer than allowed stops at the longest run from the anchor.
        if (std::abs(m_anchor.daysTo(end)) + 1 > m_maxDays)
            end = m_anchor.addDays(end > m_anchor ? m_maxDays - 1 : -(m_maxDays - 1));
        m_first = std::min(m_anchor, end);
        m_last = std::max(m_anchor, end);
    }
    {
        QSignalBlocker block(this);
        setSelectedDate(date);
    }
    Mark();
    if (oldFirst != m_first || oldLast != m_last) emit rangeChanged(m_first, m_last);
}

void CRangeCalendarCtrl::Mark() {
    setDateTextFormat(QDate(), QTextCharFormat());  // clears every marked day
    QTextCharFormat marked;
    marked.setBackground(palette().color(QPalette::Highlight).lighter(160));
    marked.setFontWeight(QFont::Bold);
    if (m_first.isValid() && m_last.isValid() && RangeLength() <= m_maxDays)
        for (QDate d = m_first; d <= m_last; d = d.addDays(1)) setDateTextFormat(d, marked);
}

bool CRangeCalendarCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_extendNext = mouse->modifiers().testFlag(Qt::ShiftModifier);
    }
    return QCalendarWidget::eventFilter(watched, event);
}
