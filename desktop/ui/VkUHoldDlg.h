// The "Add/Edit Hold/Suspension" dialog of the holds page: description,
// duration and the scope (everything, a term, a sport of a term or one of
// the participant's teams in it). OK saves; Cancel changes nothing.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "desktop/core/VkUHoldEditor.h"

class CDatabase;
class CMaskEditCtrl;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class CVkUHoldDlg;
}

class CVkUHoldDlg : public QDialog {
    Q_OBJECT
public:
    // nMode 0 adds (lHoldID -1), 1 edits the hold lHoldID.
    CVkUHoldDlg(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                const CString& strName, int nMode, long lHoldID, QWidget* parent = nullptr,
                CDatabase* pDatabase = nullptr);
    ~CVkUHoldDlg() override;

    // The hold edited; after a successful add, the new hold's id.
    long GetHoldID() const { return m_editor.GetHoldID(); }

    void accept() override;
    // Closed because another user deleted the edited hold: the page reads
    // its holds again.
    bool RowGone() const { return m_bRowGone; }

    // The controls (tests).
    CMaskEditCtrl* IDEdit() const;
    QLineEdit* NameEdit() const;
    QPlainTextEdit* DescriptionEdit() const;
    QRadioButton* IndefiniteRadio() const;
    QRadioButton* DateRangeRadio() const;
    QRadioButton* CountRadio() const;
    QDateEdit* StartDateEdit() const;
    QDateEdit* EndDateEdit() const;
    QLineEdit* CountEdit() const;
    QTreeWidget* ScopeTree() const;
    // The tree item of a term, sport or team id at that level (1 term,
    // 2 sport, 3 team; 0 the root), or nullptr.
    QTreeWidgetItem* ScopeItem(int nLevel, long lID) const;

private:
    void ShowValues();
    void OnDuration();
    VkUScopeNode CheckedTree() const;
    // After a save refused over another user's change: reads the hold
    // again and shows it, or closes when it is gone.
    void ReadAgain();

    std::unique_ptr<Ui::CVkUHoldDlg> m_ui;
    CVkUHoldEditor m_editor;
    // What the description box showed of the hold as read.
    CShownAtLoad m_shown;
    bool m_bRowGone = false;
};
