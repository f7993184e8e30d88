#include "SelectControlsDlg.h"

#include "QBExcelControls.h"
#include "SortedListBoxes.h"
#include "VkUQtText.h"
#include "ui_SelectControlsDlg.h"

namespace {

// Fills the list with the loaded controls and "<none>" (id 0) and selects
// the control of the id.
void FillControls(QComboBox* combo, const CQBExcelControls& controls, int count, long lChosenID) {
    combo->clear();
    QString chosen = CSelectControlsDlg::kNone;
    for (int i = 0; i < count; ++i) {
        const CQBExcelControl* control = controls.GetAt(i);
        VkInsertSorted(combo, ToQ(control->GetControlName()), QVariant::fromValue<qlonglong>(control->GetID()));
        if (control->GetID() == lChosenID) chosen = ToQ(control->GetControlName());
    }
    VkInsertSorted(combo, CSelectControlsDlg::kNone, QVariant::fromValue<qlonglong>(0));
    combo->setCurrentIndex(VkFindPrefix(combo, chosen));
}

long ChosenID(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : static_cast<long>(combo->currentData().toLongLong());
}

} // namespace

CSelectControlsDlg::CSelectControlsDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSelectControlsDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CSelectControlsDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CSelectControlsDlg::reject);
}

CSelectControlsDlg::~CSelectControlsDlg() = default;

QComboBox* CSelectControlsDlg::GameSheetList() const { return m_ui->comboGameSheet; }
QComboBox* CSelectControlsDlg::ScoreCardList() const { return m_ui->comboScoreCard; }

void CSelectControlsDlg::OnInitDialog() {
    try {
        CQBExcelControls controls;
        FillControls(m_ui->comboGameSheet, controls, controls.GetGameSheets("id, control_name", "control_name"),
                     m_nGameSheetID);
        FillControls(m_ui->comboScoreCard, controls, controls.GetScoreCards("id, control_name", "control_name"),
                     m_nScoreCardID);
    } catch (CDBException* e) {
        e->Delete();
    }
}

int CSelectControlsDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CSelectControlsDlg::accept() {
    m_nGameSheetID = ChosenID(m_ui->comboGameSheet);
    m_nScoreCardID = ChosenID(m_ui->comboScoreCard);
    QDialog::accept();
}
