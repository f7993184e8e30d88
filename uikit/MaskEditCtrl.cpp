#include "uikit/MaskEditCtrl.h"

CMaskEditCtrl::CMaskEditCtrl(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(); });
}

// The mask in the notation of QLineEdit::setInputMask: our placeholders
// become optional places, Qt's own mask characters among our literals are
// escaped.
static QString QtInputMask(const QString& mask, QChar blank) {
    static const QString qtSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString result;
    for (QChar c : mask) {
        if (c == '#')
            result += '9';
        else if (c == '@' || c == '*')
            result += 'x';
        else {
            if (qtSpecial.contains(c)) result += '\\';
            result += c;
        }
    }
    return result + ';' + blank;
}

void CMaskEditCtrl::Apply(const QString& typed) {
    setInputMask(m_mask.isEmpty() ? QString() : QtInputMask(m_mask, Blank()));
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
    for (int i = 0; i < m_mask.size() && i < shown.size(); ++i)
        if (IsPlaceholder(m_mask[i]) && shown[i] != Blank()) value += shown[i];
    return value;
}

void CMaskEditCtrl::SetUnformattedValue(const QString& value) {
    if (m_mask.isEmpty()) {
        setText(value);
        return;
    }
    // Place the characters one by one; a character the place does not take
    // (a letter in a digit place) is dropped.
    QString shown;
    int next = 0;
    for (QChar m : m_mask) {
        if (!IsPlaceholder(m)) {
            shown += m;
            continue;
        }
        while (next < value.size() && m == '#' && !value[next].isDigit()) ++next;
        shown += next < value.size() ? value[next++] : Blank();
    }
    setText(shown);
}

QString CMaskEditCtrl::FormattedText() const {
    if (m_mask.isEmpty()) return text();
    if (UnformattedValue().isEmpty()) return QString();
    // The literals up to the last typed character; empty places left out.
    QString shown = displayText();
    QString result;
    int end = 0;
    for (int i = 0; i < m_mask.size() && i < shown.size(); ++i) {
        if (IsPlaceholder(m_mask[i]) && shown[i] == Blank()) continue;
        result += shown[i];
        if (IsPlaceholder(m_mask[i])) end = int(result.size());
    }
    return result.left(end);
}

void CMaskEditCtrl::SetFormattedText(const QString& text) {
    if (m_mask.isEmpty()) {
        setText(text);
        return;
    }
    // With the literals in their places, take the characters at the
    // placeholders; otherwise take the text as the characters alone.
    bool literalsInPlace = text.size() == m_mask.size();
    for (int i = 0; literalsInPlace && i < m_mask.size(); ++i)
        if (!IsPlaceholder(m_mask[i]) && text[i] != m_mask[i]) literalsInPlace = false;
    if (!literalsInPlace) {
        SetUnformattedValue(text);
        return;
    }
    QString value;
    for (int i = 0; i < m_mask.size(); ++i)
        if (IsPlaceholder(m_mask[i])) value += text[i] == ' ' ? Blank() : text[i];
    QString shown;
    int next = 0;
    for (QChar m : m_mask) shown += IsPlaceholder(m) ? value[next++] : m;
    setText(shown);
}

void CMaskEditCtrl::SetPasswordMode(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
