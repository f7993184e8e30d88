#include "part/ui/VkPMemberHoldDlg.h"

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "part/ui/VkPMemberEdits.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPMemberHoldDlg.h"

CVkPMemberHoldDlg::CVkPMemberHoldDlg(CDatabase* pMemberDatabase, int nDatabaseType, const CVkPMemberHold& hold,
                                     QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkPMemberHoldDlg>()), m_pDatabase(pMemberDatabase),
      m_nDatabaseType(nDatabaseType), m_hold(hold) {
    m_ui->setupUi(this);
    VkPLimitToMemberColumns({{m_ui->editOption1, "Holds", "Option1"},
                             {m_ui->editOption2, "Holds", "Option2"},
                             {m_ui->editOption3, "Holds", "Option3"}});
    m_ui->checkActive->setChecked(m_hold.GetHoldID() <= 0 || m_hold.GetActive());
    m_ui->radioIndefinite->setChecked(m_hold.GetDuration() == 0);
    m_ui->radioDateRange->setChecked(m_hold.GetDuration() != 0);
    m_ui->dateStart->setDate(vku::ToQDate(m_hold.GetStartDate()));
    m_ui->dateEnd->setDate(vku::ToQDate(m_hold.GetEndDate()));
    const auto option = [](const CString& value) { return ToQ(value.IsEmpty() ? CString("All") : value); };
    m_ui->editOption1->setText(option(m_hold.GetOption1()));
    m_ui->editOption2->setText(option(m_hold.GetOption2()));
    m_ui->editOption3->setText(option(m_hold.GetOption3()));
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

void CVkPMemberHoldDlg::accept() {
    CVkPMemberHold hold = m_hold;
    hold.SetActive(m_ui->checkActive->isChecked());
    const bool bRange = m_ui->radioDateRange->isChecked();
    hold.SetDuration(bRange ? 1 : 0);
    // A range holds from the start of its first day to the end of its last.
    const QDate start = m_ui->dateStart->date(), end = m_ui->dateEnd->date();
    hold.SetStartDate(bRange ? COleDateTime(start.year(), start.month(), start.day(), 0, 0, 0)
                             : COleDateTime::WithStatus(COleDateTime::null));
    hold.SetEndDate(bRange ? COleDateTime(end.year(), end.month(), end.day(), 23, 59, 59)
                           : COleDateTime::WithStatus(COleDateTime::null));
    const auto option = [](const QLineEdit* edit) {
        const CString value = ToC(edit->text().trimmed());
        return value.IsEmpty() ? CString("All") : value;
    };
    hold.SetOption1(option(m_ui->editOption1));
    hold.SetOption2(option(m_ui->editOption2));
    hold.SetOption3(option(m_ui->editOption3));

    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    if (!holds.StoreHold(hold)) {
        CString reason = holds.GetLastError();
        reason.TrimRight();
        if (holds.IsLastErrorFromDatabase()) {
            AfxMessageBox(reason, MB_OK | MB_ICONSTOP);
        } else {
            CBalloonTip::Launch(ToQ(reason), QString(), bRange ? static_cast<QWidget*>(m_ui->dateEnd) : m_ui->buttonOK,
                                CBalloonTip::Error, 4000);
        }
        return;
    }
    m_hold = hold;
    QDialog::accept();
}
