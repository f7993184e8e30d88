// What the controls of an edit window showed when its row was loaded, by
// the column each control writes. A control that still shows the same on
// OK is no change of the user's: its column stays as stored, in whatever
// form it was stored (a time of day on a date, CR LF in a text, trailing
// blanks, a value the control offers no choice for), rather than written
// back in the control's own form.
//
// Use: Remember the window's controls once the loaded row shows in them
// (and again after each save the window stays open for); on OK write only
// the columns that Changed accepts, after checking all of them against
// the loaded row as before.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CShownAtLoad {
public:
    // A column and a control that shows it; a column may have several
    // controls (the radios of one choice).
    using Control = std::pair<const char*, QWidget*>;
    // A column and what shows it where no one control does (a cell of a
    // grid): the text it shows.
    using Shows = std::pair<const char*, std::function<QString()>>;

    // Forgets what was remembered, then remembers what each control (and
    // each of shows) shows now.
    void Remember(const std::vector<Control>& controls, const std::vector<Shows>& shows = {});
    // Nothing remembered: every column counts as changed (a new row).
    void Forget() { m_shown.clear(); }

    // True when every control of the column shows what it showed at load;
    // false for a column without a remembered control.
    bool AsLoaded(const char* pszColumn) const;
    // The columns include accepts (every column when it is empty) that the
    // user changed: those that are not AsLoaded.
    std::function<bool(const char*)> Changed(std::function<bool(const char*)> include = {}) const;

    // What a control shows, as compared here: a line's or a text box's
    // text, a combo box's choice and text, a check box's or radio's state,
    // a spin or date box's text.
    static QString ShownText(const QWidget* control);

private:
    struct Shown {
        CString column;
        QPointer<QWidget> control;
        std::function<QString()> shows;
        QString text;
    };
    std::vector<Shown> m_shown;
};
