// A masked edit: the mask's placeholders take the typed characters, every
// other character of the mask is a literal shown in place.
//   #  a digit
//   @  any character (a letter in most masks; the display form of a stored
//      member id puts "*" there)
//   *  any character
// "###-##-####" takes nine digits and shows the two hyphens; an empty mask
// takes any text.
//
// The formatted text is what the box shows, literals included; the
// unformatted value is the typed characters alone. Both can be set.
// The display style is a number the window passes through: 0 shows empty
// places as blanks, any other value as "_".
#pragma once

#include <QtWidgets/QLineEdit>

class CMaskEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit CMaskEditCtrl(QWidget* parent = nullptr);

    // Changing the mask keeps the typed characters that still fit.
    void SetMask(const QString& mask);
    QString Mask() const { return m_mask; }
    void SetDisplayStyle(int style);
    int DisplayStyle() const { return m_displayStyle; }

    // The typed characters without the literals ("123456789").
    QString UnformattedValue() const;
    void SetUnformattedValue(const QString& value);
    // The text with the literals ("123-45-6789"), up to the last typed
    // character ("123-45" when five digits are typed); "" when nothing is.
    QString FormattedText() const;
    // Sets the box from a text with the literals in place, or from the
    // characters alone.
    void SetFormattedText(const QString& text);

    // Shows every typed character as "*".
    void SetPasswordMode(bool on);

    static bool IsPlaceholder(QChar c) { return c == '#' || c == '@' || c == '*'; }

signals:
    // The typed characters changed (by the user or by code).
    void valueChanged();

private:
    // Sets the mask and display style on the box and puts the characters back.
    void Apply(const QString& typed);
    QChar Blank() const { return m_displayStyle == 0 ? QChar(' ') : QChar('_'); }

    QString m_mask;
    int m_displayStyle = 1;
};
