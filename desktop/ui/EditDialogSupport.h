// Small pieces the set-up dialogs share: an edit box (or a grid's column)
// that takes no more characters than its database column holds, and the
// notice of a refused save.
#pragma once

#include <QtWidgets/QLineEdit>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "platform/CString.h"
#include "platform/Notice.h"
#include "dbcore/VkTable.h"
#include "desktop/ui/VkUQtText.h"

// A size of 0 (a column without one) sets no limit.
inline void VkLimitToSize(QLineEdit* edit, int size) {
    if (size > 0) edit->setMaxLength(size);
}

inline void VkLimitToColumn(QLineEdit* edit, const char* table, const char* column) {
    VkLimitToSize(edit, VkTextColumnSize(table, column));
}

// The same for the cells of a grid's column.
inline void VkLimitToColumn(CDataGridCtrl* grid, int gridColumn, const char* table, const char* column) {
    const int size = VkTextColumnSize(table, column);
    if (size > 0) grid->SetColumnTextLimit(gridColumn, size);
}

// The lines of a refused save under the title ("Validation Errors." unless
// a dialog's own differs), at the centre of the field to correct, which
// then takes the focus.
inline void VkShowValidationErrors(CString lines, QWidget* field, const char* title = "Validation Errors.") {
    lines.TrimRight();
    CBalloonTip::Launch(title, ToQ(lines), field, CBalloonTip::Error, 3000);
    field->setFocus();
}

// The database's failure of a command in a message box that stays until
// the user closes it: the command's heading (when there is one), a blank
// line, and the database's text.
inline void VkShowDatabaseFailure(CString heading, CString text) {
    heading.Trim();
    text.TrimRight();
    AfxMessageBox(heading.IsEmpty() ? text : heading + "\r\n\r\n" + text, MB_OK | MB_ICONEXCLAMATION);
}

// A failed save: the database's failure in a message box that stays until
// the user closes it (the dialog keeps what was entered), a refusal of what
// was entered in the balloon at the field to correct.
inline void VkShowSaveRefusal(CString lines, bool bFromDatabase, QWidget* field,
                              const char* title = "Validation Errors.") {
    if (!bFromDatabase) {
        VkShowValidationErrors(lines, field, title);
        return;
    }
    VkShowDatabaseFailure(CString(), lines);
    field->setFocus();
}
