// A numeric edit: takes a whole number, or a decimal with a given number of
// places, between a minimum and a maximum. Numbers are typed and shown with
// a "." whatever the user's locale (the same text the data holds).
#pragma once

#include <QtWidgets/QLineEdit>

class CNumericEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumericEditCtrl(QWidget* parent = nullptr);

    // 0 places: whole numbers only (digits, and a sign when the minimum is
    // below 0).
    void SetDecimals(int places);
    int Decimals() const { return m_decimals; }
    void SetRange(double minimum, double maximum);

    double Value() const;
    long IntValue() const;
    void SetValue(double value);
    void SetIntValue(long value);
    // The box is empty (its value reads 0).
    bool IsEmpty() const { return text().trimmed().isEmpty(); }

signals:
    // The value changed (typed, or set by code).
    void valueChanged(double value);

private:
    void UpdateValidator();

    int m_decimals = 0;
    double m_minimum = 0;
    double m_maximum = 2147483647.0;
};
