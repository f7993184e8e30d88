#include "uikit/MaskEditCtrl.h"

#include <QtGui/QValidator>

// Qt's masks have no place for letters and spaces alone: the @ places take
// any character in the input mask, and this refuses a typed one that is
// not a letter or a space.
class CMaskLetterValidator : public QValidator {
public:
    explicit CMaskLetterValidator(CMaskEditCtrl* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int& /*pos*/) const override {
        return m_edit->LettersInLetterPlaces(input) ? Acceptable : Invalid;
    }

private:
    const CMaskEditCtrl* m_edit;
};

CMaskEditCtrl::CMaskEditCtrl(QWidget* parent) : QLineEdit(parent) {
    setValidator(new CMaskLetterValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(); });
}

QVector<CMaskEditCtrl::Place> CMaskEditCtrl::Places(const QString& mask) {
    QVector<Place> places;
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\' && i + 1 < mask.size() && IsPlaceholder(mask[i + 1])) {
            places.push_back({mask[++i], false});
            continue;
        }
        places.push_back({mask[i], IsPlaceholder(mask[i])});
    }
    return places;
}

// The mask in the notation of QLineEdit::setInputMask: our placeholders
// become optional places, Qt's own mask characters among our literals are
// escaped.
static QString QtInputMask(const QVector<CMaskEditCtrl::Place>& places, QChar blank) {
    static const QString qtSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString result;
    for (const CMaskEditCtrl::Place& p : places) {
        if (p.placeholder)
            result += p.c == '#' ? '9' : 'x';
        else {
            if (qtSpecial.contains(p.c)) result += '\\';
            result += p.c;
        }
    }
    return result + ';' + blank;
}

bool CMaskEditCtrl::LettersInLetterPlaces(const QString& text) const {
    for (int i = 0; i < m_places.size() && i < text.size(); ++i) {
        const QChar c = text[i];
        if (!m_places[i].placeholder || m_places[i].c != '@' || c.isLetter() || c == ' ' || c == Blank()) continue;
        if (i < m_setByCode.size() && m_setByCode[i] == c) continue;
        return false;
    }
    return true;
}

void CMaskEditCtrl::SetShown(const QString& shown) {
    m_setByCode = shown;
    setText(shown);
}

void CMaskEditCtrl::Apply(const QString& typed) {
    m_places = Places(m_mask);
    setInputMask(m_mask.isEmpty() ? QString() : QtInputMask(m_places, Blank()));
    SetUnformattedValue(typed);
}

void CMaskEditCtrl::SetMask(const QString& mask) {
    QString typed = UnformattedValue();
    m_mask = mask;
    Apply(typed);
}

void CMaskEditCtrl::SetDisplayStyle(int style) {
    QString typed = UnformattedValue();  // read with the old blank
    m_displayStyle = style;
    Apply(typed);
}

QString CMaskEditCtrl::UnformattedValue() const {
    if (m_mask.isEmpty() || inputMask().isEmpty()) return text();
    QString shown = displayText();
    QString value;
    for (int i = 0; i < m_places.size() && i < shown.size(); ++i)
        if (m_places[i].placeholder && shown[i] != Blank()) value += shown[i];
    return value;
}

void CMaskEditCtrl::SetUnformattedValue(const QString& value) {
    if (m_mask.isEmpty()) {
        SetShown(value);
        return;
    }
    // Place the characters one by one; a character the place does not take
    // (a letter in a digit place) is dropped.
    QString shown;
    int next = 0;
    for (const Place& p : m_places) {
        if (!p.placeholder) {
            shown += p.c;
            continue;
        }
        while (next < value.size() && p.c == '#' && !value[next].isDigit()) ++next;
        shown += next < value.size() ? value[next++] : Blank();
    }
    SetShown(shown);
}

QString CMaskEditCtrl::FormattedText() const {
    if (m_mask.isEmpty()) return text();
    if (UnformattedValue().isEmpty()) return QString();
    // The literals up to the last typed character; empty places left out.
    QString shown = displayText();
    QString result;
    int end = 0;
    for (int i = 0; i < m_places.size() && i < shown.size(); ++i) {
        if (m_places[i].placeholder && shown[i] == Blank()) continue;
        result += shown[i];
        if (m_places[i].placeholder) end = int(result.size());
    }
    return result.left(end);
}

void CMaskEditCtrl::SetFormattedText(const QString& text) {
    if (m_mask.isEmpty()) {
        SetShown(text);
        return;
    }
    // With the literals in their places, take the characters at the
    // placeholders; otherwise take the text as the characters alone. The
    // literals may be written as the mask writes them ("\#" for "#").
    const auto inPlace = [&](const QString& candidate) {
        if (candidate.size() != m_places.size()) return false;
        for (int i = 0; i < m_places.size(); ++i)
            if (!m_places[i].placeholder && candidate[i] != m_places[i].c) return false;
        return true;
    };
    QString formatted = text;
    if (!inPlace(formatted)) {
        for (const char* escaped : {"\\#", "\\@", "\\*"}) formatted.replace(escaped, QString(QChar(escaped[1])));
        if (!inPlace(formatted)) {
            SetUnformattedValue(text);
            return;
        }
    }
    QString shown;
    for (int i = 0; i < m_places.size(); ++i)
        shown += m_places[i].placeholder && formatted[i] == ' ' ? Blank() : formatted[i];
    SetShown(shown);
}

void CMaskEditCtrl::ShowStored(const QString& stored, bool bFormatted) {
    if (bFormatted)
        SetFormattedText(stored);
    else
        SetUnformattedValue(stored);
    m_stored = stored;
    m_storedShown = text();
    m_bShowsStored = true;
}

QString CMaskEditCtrl::StoredOrUnformattedValue() const {
    return m_bShowsStored && text() == m_storedShown ? m_stored : UnformattedValue();
}

void CMaskEditCtrl::SetPasswordMode(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
