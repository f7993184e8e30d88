// The "Add/Edit Hold/Suspension" dialog of the member dialog's holds page:
// whether the hold is active, its duration (without end, or from a start
// day to an end day, both whole days) and the three options that narrow it
// ("All": every value). OK stores the hold in [Holds] of the member
// database (a refusal is told in a balloon and the dialog stays open);
// Cancel changes nothing.
//
// Use: construct on the caller's member database with its kind and the
// hold to edit (Hold_ID -1 adds one for its ID_Number and Added_By); exec().
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "part/data/VkPMemberHolds.h"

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

    void accept() override;

private:
    void OnDuration();

    std::unique_ptr<Ui::CVkPMemberHoldDlg> m_ui;
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CVkPMemberHold m_hold;
};
