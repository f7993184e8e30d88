/*
 * Tells which columns the user changed by comparing what controls show now with what they showed
 * at Remember. Each entry keeps a column, the text shown then, and a control or function to read
 * it again. AsLoaded reads them afresh at each call, and Changed wraps it as a test for the code
 * that saves.
 */
#include "desktop/ui/ShownAtLoad.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

void CShownAtLoad::Remember(const std::vector<Control>& controls, const std::vector<Shows>& shows) {
    m_shown.clear();
    for (const auto& [column, control] : controls) m_shown.push_back({column, control, {}, ShownText(control)});
    for (const auto& [column, text] : shows) m_shown.push_back({column, nullptr, text, text()});
}

bool CShownAtLoad::AsLoaded(const char* pszColumn) const {
    bool found = false;
    for (const Shown& shown : m_shown) {
        if (shown.column != pszColumn) continue;
        // The QPointer becomes null when its widget is deleted, and the column then counts as
        // changed. One differing entry is enough: of two radios for a column, either can make it
        // changed.
        if (shown.shows ? shown.shows() != shown.text : !shown.control || ShownText(shown.control) != shown.text)
            return false;
        found = true;
    }
    return found;
}

std::function<bool(const char*)> CShownAtLoad::Changed(std::function<bool(const char*)> include) const {
    // Captures this and reads the controls when called, so the returned function must not outlive
    // this object.
    return [this, include = std::move(include)](const char* pszColumn) {
        return (!include || include(pszColumn)) && !AsLoaded(pszColumn);
    };
}

QString CShownAtLoad::ShownText(const QWidget* control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control)) return text->toPlainText();
    if (const auto* text = qobject_cast<const QTextEdit*>(control)) return text->toPlainText();
    // Choice and text are both compared: the index tells equal captions apart, the text catches
    // typing in an editable box. Choice 2 "North" gives "2", a line break and "North".
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex()) + '\n' + combo->currentText();
    // Must come before QAbstractButton, its base class, which would lose the partly checked state:
    // checkState gives 0, 1 or 2.
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) return QString::number(check->checkState());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->isChecked() ? "1" : "0";
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
    // A kind not handled above gives the same empty text each time, so a change in it would go
    // unseen.
    return QString();
}
