/*
 * A line edit that limits typing with a regular expression built from the sign and decimal
 * settings, while the range is applied only when the number is read or set. SetDecimals and
 * SetRange both rebuild that pattern; Value and SetValue convert through the C locale.
 */
#include "uikit/NumericEditCtrl.h"

#include <QtCore/QLocale>
#include <QtGui/QDoubleValidator>
#include <QtGui/QRegularExpressionValidator>

#include <cmath>

CNumericEditCtrl::CNumericEditCtrl(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateValidator();
    // Fires on text changes, even one that keeps the number, such as "1" becoming "1.".
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(Value()); });
}

void CNumericEditCtrl::UpdateValidator() {
    // A pattern rather than QDoubleValidator: the latter follows the user's
    // locale and takes exponents.
    QString sign = m_minimum < 0 ? QStringLiteral("-?") : QString();
    // A negative minimum and 2 places give -?\d*(\.\d{0,2})?, which takes "-12.34".
    QString pattern = m_decimals > 0 ? QString("%1\\d*(\\.\\d{0,%2})?").arg(sign).arg(m_decimals)
                                     : QString("%1\\d*").arg(sign);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void CNumericEditCtrl::SetDecimals(int places) {
    m_decimals = std::max(0, places);
    UpdateValidator();
}

void CNumericEditCtrl::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    UpdateValidator();
}

double CNumericEditCtrl::Value() const {
    bool ok = false;
    double value = QLocale::c().toDouble(text().trimmed(), &ok);
    if (!ok) return 0;
    // With a maximum of 100, a typed 250 stays in the box but reads 100.
    return std::clamp(value, m_minimum, m_maximum);
}

long CNumericEditCtrl::IntValue() const { return long(std::llround(Value())); }

void CNumericEditCtrl::SetValue(double value) {
    value = std::clamp(value, m_minimum, m_maximum);
    setText(m_decimals > 0 ? QLocale::c().toString(value, 'f', m_decimals)
                           : QString::number(std::llround(value)));
}

void CNumericEditCtrl::SetIntValue(long value) { SetValue(double(value)); }
