/*
 * Lets the user pick a game sheet and a score card from the stored controls. exec() first loads
 * both drop-down lists through OnInitDialog, which marks the entries of the ids the caller set,
 * and opens the dialog only when both loads worked. Each entry carries its control's id as item
 * data, and accept() copies the two ids back.
 */
#include "server/ui/sports/SelectControlsDlg.h"

#include "server/core/reports/ExcelControlEditor.h"
#include "platform/Notice.h"
#include "server/ui/sports/SortedListBoxes.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_SelectControlsDlg.h"

namespace {

// Fills the list with the loaded controls and "<none>" (id 0) and selects
// the control of the id.
void FillControls(QComboBox* combo, const std::vector<CIdEntry>& controls, long lChosenID) {
    combo->clear();
    // An id that matches no control, such as -1 or that of a deleted one, falls back to this
    // entry.
    QString chosen = CSelectControlsDlg::kNone;
    for (const CIdEntry& control : controls) {
        VkInsertSorted(combo, ToQ(control.text), QVariant::fromValue<qlonglong>(control.id));
        if (control.id == lChosenID) chosen = ToQ(control.text);
    }
    VkInsertSorted(combo, CSelectControlsDlg::kNone, QVariant::fromValue<qlonglong>(0));
    // The entries are sorted, so "Soccer" stands before "Soccer 2" and the prefix search meets the
    // exact text first.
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
    std::vector<CIdEntry> controls;
    // The flag chains the steps: after a failed first read the second is not tried, so error still
    // holds the first failure's text.
    bool read = CExcelControlEditor::ListControls(CExcelControlEditor::kGameSheet, controls, error);
    if (read) FillControls(m_ui->comboGameSheet, controls, m_nGameSheetID);
    if (read) read = CExcelControlEditor::ListControls(CExcelControlEditor::kScoreCard, controls, error);
    if (read) FillControls(m_ui->comboScoreCard, controls, m_nScoreCardID);
    if (!read)
        AfxMessageBox("The game sheets and score cards could not be read: " + error, MB_OK | MB_ICONERROR);
    return read;
}

int CSelectControlsDlg::exec() {
    // Lists that could not be read offer no choice: the sport keeps its own.
    if (!OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

void CSelectControlsDlg::accept() {
    // The ids change on OK only; after Cancel the caller's values stand.
    m_nGameSheetID = ChosenID(m_ui->comboGameSheet);
    m_nScoreCardID = ChosenID(m_ui->comboScoreCard);
    QDialog::accept();
}
