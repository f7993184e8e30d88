// A masked edit: the mask's placeholders take the typed characters, every
// other character of the mask is a literal shown in place.
//   #  a digit
//   @  a letter or a space (typed; the display form of a stored member id
//      that code sets may put "*" there, and it stays while the user types
//      elsewhere)
//   *  any character
// A backslash before #, @ or * makes that character a literal ("ID\#"
// shows "ID#"); any other character, a backslash too, is a literal.
// "###-##-####" takes nine digits and shows the two hyphens; an empty mask
// takes any text.
//
// The formatted text is what the box shows, literals included; the
// unformatted value is the typed characters alone. Both can be set.
// The display style is a number the window passes through: 0 shows empty
// places as blanks, any other value as "_".
#pragma once

#include <QtCore/QVector>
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

    // A stored value shown (as characters alone, or with the literals when
    // bFormatted), and read back: the stored value itself while the box
    // still shows it as set, so that a value stored in another form (a
    // phone "555-0100 x12" in a digits mask) is not rewritten by a save
    // that left it alone; else the unformatted value.
    void ShowStored(const QString& stored, bool bFormatted = false);
    QString StoredOrUnformattedValue() const;

    // Shows every typed character as "*".
    void SetPasswordMode(bool on);

    static bool IsPlaceholder(QChar c) { return c == '#' || c == '@' || c == '*'; }

    // One place of the mask as the box shows it: a placeholder (#, @, *)
    // or a literal (an escaped placeholder character among them).
    struct Place {
        QChar c;
        bool placeholder;
    };
    static QVector<Place> Places(const QString& mask);

signals:
    // The typed characters changed (by the user or by code).
    void valueChanged();

private:
    // Sets the mask and display style on the box and puts the characters back.
    void Apply(const QString& typed);
    QChar Blank() const { return m_displayStyle == 0 ? QChar(' ') : QChar('_'); }
    // Shows the text set by code (kept: its characters in @ places stand).
    void SetShown(const QString& shown);
    // True when the text's @ places hold letters, spaces, empty places or
    // what code put there.
    bool LettersInLetterPlaces(const QString& text) const;
    friend class CMaskLetterValidator;

    QString m_mask;
    QVector<Place> m_places;
    QString m_setByCode;
    QString m_stored, m_storedShown;
    bool m_bShowsStored = false;
    int m_displayStyle = 1;
};
