/*
 * Edits one hold and stores it when OK is pressed. The constructor fills the controls from the
 * fields that CVkPMemberHoldEditor makes of m_loaded; accept gathers them again and has the editor
 * merge them into m_loaded, which never changes and so stays the basis of every further try.
 * m_hold takes the new state only after a successful store.
 */
#include "part/ui/VkPMemberHoldDlg.h"

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberEdits.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberHoldDlg.h"

CVkPMemberHoldDlg::CVkPMemberHoldDlg(CDatabase* pMemberDatabase, int nDatabaseType, const CVkPMemberHold& hold,
                                     QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPMemberHoldDlg>()), m_editor(pMemberDatabase, nDatabaseType),
      m_loaded(hold), m_hold(hold) {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editOption1, "Holds", "Option1"},
                             {m_ui->editOption2, "Holds", "Option2"},
                             {m_ui->editOption3, "Holds", "Option3"}});
    const CVkPMemberHoldFields shown = CVkPMemberHoldEditor::Shown(m_loaded);
    m_ui->checkActive->setChecked(shown.active);
    m_ui->radioIndefinite->setChecked(!shown.dateRange);
    m_ui->radioDateRange->setChecked(shown.dateRange);
    m_ui->dateStart->setDate(vku::ToQDate(shown.startDay));
    m_ui->dateEnd->setDate(vku::ToQDate(shown.endDay));
    m_ui->editOption1->setText(ToQ(shown.option1));
    m_ui->editOption2->setText(ToQ(shown.option2));
    m_ui->editOption3->setText(ToQ(shown.option3));
    // The radios were set before the signal was connected, so the date boxes get their first state
    // by this call.
    OnDuration();
    connect(m_ui->radioIndefinite, &QRadioButton::toggled, this, &CVkPMemberHoldDlg::OnDuration);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPMemberHoldDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPMemberHoldDlg::reject);
}

CVkPMemberHoldDlg::~CVkPMemberHoldDlg() = default;

void CVkPMemberHoldDlg::OnDuration() {
    const bool bRange = m_ui->radioDateRange->isChecked();
    m_ui->dateStart->setEnabled(bRange);
    m_ui->dateEnd->setEnabled(bRange);
}

// Overrides the QDialog slot, so the base class closes the dialog only once the hold is stored.
void CVkPMemberHoldDlg::accept() {
    CVkPMemberHoldFields fields;
    fields.active = m_ui->checkActive->isChecked();
    fields.dateRange = m_ui->radioDateRange->isChecked();
    fields.startDay = vku::DayOf(m_ui->dateStart->date());
    fields.endDay = vku::DayOf(m_ui->dateEnd->date());
    fields.option1 = ToC(m_ui->editOption1->text());
    fields.option2 = ToC(m_ui->editOption2->text());
    fields.option3 = ToC(m_ui->editOption3->text());
    CVkPMemberHold hold = CVkPMemberHoldEditor::Edited(m_loaded, fields);
    // A database error gets a message box, a refused entry a balloon. Both leave the dialog open
    // for another try unless the row is gone.
    if (!m_editor.Store(hold, m_loaded)) {
        if (m_editor.IsLastErrorFromDatabase()) {
            AfxMessageBox(m_editor.GetLastError(), MB_OK | MB_ICONSTOP);
            // Nothing is left to edit.
            if (m_editor.IsLastErrorRowGone()) {
                m_bRowGone = true;
                // exec() then returns Rejected just as for Cancel; m_bRowGone, set before, is what
                // tells the caller the difference.
                reject();
            }
        } else {
            // Points at the end date for a date range and at the OK button otherwise, since the
            // date boxes are disabled then.
            CBalloonTip::Launch(ToQ(m_editor.GetLastError()), QString(),
                                fields.dateRange ? static_cast<QWidget*>(m_ui->dateEnd) : m_ui->buttonOK,
                                CBalloonTip::Error, 4000);
        }
        return;
    }
    m_hold = hold;
    QDialog::accept();
}
