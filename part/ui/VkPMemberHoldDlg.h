// The "Add/Edit Hold/Suspension" dialog of the member dialog's holds page:
// whether the hold is active, its duration (without end, or from a start
// day to an end day, both whole days) and the three options that narrow it
// ("All": every value), each shown as stored. OK stores the hold in [Holds]
// of the member database through CVkPMemberHoldEditor (a field left as
// shown keeps its stored value; a refusal is told in a balloon and the
// dialog stays open); Cancel changes nothing.
//
// Use: construct on the caller's member database with its kind and the
// hold to edit (Hold_ID -1 adds one for its ID_Number and Added_By); exec().
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "part/data/VkPMemberHoldEditor.h"

class CDatabase;

namespace Ui {
class CVkPMemberHoldDlg;
}

class CVkPMemberHoldDlg : public QDialog {
    Q_OBJECT
public:
    CVkPMemberHoldDlg(CDatabase* pMemberDatabase, int nDatabaseType, const CVkPMemberHold& hold,
                      QWidget* parent = nullptr);
    ~CVkPMemberHoldDlg() override;

    // The hold as stored (after an add, with its Hold_ID).
    const CVkPMemberHold& Hold() const { return m_hold; }
    // OK found the hold deleted by another user: the dialog closed, and
    // the list it came from is to be read again.
    bool RowGone() const { return m_bRowGone; }

    void accept() override;

private:
    void OnDuration();

    std::unique_ptr<Ui::CVkPMemberHoldDlg> m_ui;
    CVkPMemberHoldEditor m_editor;
    // The hold as read (what the fields show) and, after OK, as stored.
    const CVkPMemberHold m_loaded;
    CVkPMemberHold m_hold;
    bool m_bRowGone = false;
};
