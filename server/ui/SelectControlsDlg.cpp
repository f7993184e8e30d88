/*
 * Lets the user pick a game sheet and a score card from two lists. The caller puts the present ids
 * into m_nGameSheetID and m_nScoreCardID and calls exec, which fills the lists before the dialog
 * is shown. Accepting writes the chosen ids back to the same members.
 */
#include "SelectControlsDlg.h"

#include "ClientTransaction.h"
#include "Notice.h"
#include "QBExcelControls.h"
#include "SortedListBoxes.h"
#include "VkUQtText.h"
#include "ui_SelectControlsDlg.h"

namespace {

// Fills the list with the loaded controls and "<none>" (id 0) and selects
// the control of the id.
void FillControls(QComboBox* combo, const CQBExcelControls& controls, int count, long lChosenID) {
    combo->clear();
    // Holds for id 0 and for an id that no loaded control has.
    QString chosen = CSelectControlsDlg::kNone;
    for (int i = 0; i < count; ++i) {
        const CQBExcelControl* control = controls.GetAt(i);
        VkInsertSorted(combo, ToQ(control->GetControlName()), QVariant::fromValue<qlonglong>(control->GetID()));
        if (control->GetID() == lChosenID) chosen = ToQ(control->GetControlName());
    }
    VkInsertSorted(combo, CSelectControlsDlg::kNone, QVariant::fromValue<qlonglong>(0));
    // Looked up by text once every entry is in, because a sorted insert can shift the positions of
    // earlier ones.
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

bool CSelectControlsDlg::OnInitDialog() {
    CString error;
    const bool read = VkRunGuarded(error, [&] {
        CQBExcelControls controls;
        int n = controls.GetGameSheets("id, control_name", "control_name");
        if (n >= 0) FillControls(m_ui->comboGameSheet, controls, n, m_nGameSheetID);
        // The same object runs both queries, so the game sheets go into their list first. A
        // negative count skips the remaining steps, which leaves GetLastError with the query that
        // failed.
        if (n >= 0) n = controls.GetScoreCards("id, control_name", "control_name");
        if (n >= 0) FillControls(m_ui->comboScoreCard, controls, n, m_nScoreCardID);
        if (n < 0) error = controls.GetLastError();
        return n >= 0;
    });
    if (!read)
        AfxMessageBox("The game sheets and score cards could not be read: " + error, MB_OK | MB_ICONERROR);
    return read;
}

int CSelectControlsDlg::exec() {
    // Lists that could not be read offer no choice: the sport keeps its own.
    if (!OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

// Only this path changes the ids; Cancel leaves them as the caller set them.
void CSelectControlsDlg::accept() {
    m_nGameSheetID = ChosenID(m_ui->comboGameSheet);
    m_nScoreCardID = ChosenID(m_ui->comboScoreCard);
    QDialog::accept();
}
