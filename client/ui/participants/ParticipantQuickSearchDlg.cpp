/*
 * Finds participants by ID or name and lets the user pick one by double-clicking. OnOK serves the
 * Search button: it keeps the people found in m_found and shows them in the grid, each row keyed
 * by the person's id, and the dialog stays open. OnDblClickResult goes from row key back to
 * m_found and closes the dialog only for an eligible person, whose id is then in
 * m_lSelectedParticipantID.
 */
#include "client/ui/participants/ParticipantQuickSearchDlg.h"

#include <algorithm>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_ParticipantQuickSearchDlg.h"

CParticipantQuickSearchDlg::CParticipantQuickSearchDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CParticipantQuickSearchDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridResults;
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"Member ID (last 4)", 130}, {"Player Name (Last, First)", 230}, {"Eligible", 60}, {"ID", 60}};
    for (const auto& c : columns) {
        const int column = grid->AddColumn(c.caption);
        grid->SetColumnWidth(column, c.width);
        grid->SetColumnLocked(column, true);
    }
    grid->SetColumnKind(2, CDataGridCtrl::ColumnKind::Tick);

    m_options = CMemberIDOptions::Load();
    m_ui->editMemberID->SetDisplayStyle(m_options.nDisplayStyle);
    m_ui->editMemberID->SetMask(ToQ(m_options.strMask));
    // Stays -1 unless an eligible person is picked, so a caller can tell that nothing was chosen.
    m_lSelectedParticipantID = -1;
    m_ui->editMemberID->setFocus();

    connect(m_ui->buttonSearch, &QPushButton::clicked, this, &CParticipantQuickSearchDlg::OnOK);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &CParticipantQuickSearchDlg::reject);
    connect(grid, &CDataGridCtrl::cellDoubleClicked, this, [this](int row, int) { OnDblClickResult(row); });
}

// Called in the destructor's body, while the dialog and its grid still exist; the grid's
// double-click handler holds a pointer to this dialog.
CParticipantQuickSearchDlg::~CParticipantQuickSearchDlg() { CDataGridCtrl::StopReportsWithin(this); }

CMaskEditCtrl* CParticipantQuickSearchDlg::MemberIDEdit() const { return m_ui->editMemberID; }
QLineEdit* CParticipantQuickSearchDlg::LastNameEdit() const { return m_ui->editLastName; }
QLineEdit* CParticipantQuickSearchDlg::FirstNameEdit() const { return m_ui->editFirstName; }
CDataGridCtrl* CParticipantQuickSearchDlg::ResultGrid() const { return m_ui->gridResults; }
QPushButton* CParticipantQuickSearchDlg::SearchButton() const { return m_ui->buttonSearch; }
QPushButton* CParticipantQuickSearchDlg::CloseButton() const { return m_ui->buttonClose; }

void CParticipantQuickSearchDlg::OnOK() {
    CMaskEditCtrl* id = m_ui->editMemberID;
    CParticipantSearchFields fields;
    // The ID goes through the same TakeID as in the participant dialog, so it is searched for in
    // the form the options prescribe for saving.
    fields.memberID = m_options.TakeID(ToC(id->FormattedText()), ToC(id->UnformattedValue()));
    fields.lastName = ToC(m_ui->editLastName->text());
    fields.firstName = ToC(m_ui->editFirstName->text());
    // Checked before anything is cleared, so pressing Search with empty boxes keeps the earlier
    // results on screen.
    if (!fields.HasCriteria()) {
        CBalloonTip::Launch(CParticipantSearch::kErrorTitle, CParticipantSearch::kNoCriteria, id, CBalloonTip::Error,
                            3000);
        id->setFocus();
        return;
    }
    CDataGridCtrl* grid = m_ui->gridResults;
    grid->RemoveAllRows();
    // Grid and list are emptied together, as each row's key is looked up in m_found.
    m_found.clear();
    CString error;
    // A refused search leaves the grid empty.
    if (!CParticipantSearch::Find(fields, m_found, error)) return;
    for (const CParticipantFound& p : m_found)
        grid->AppendRow({ToQ(p.memberID), ToQ(p.name), p.eligible ? 1 : 0, QString::number(p.id)}, p.id);
}

void CParticipantQuickSearchDlg::OnDblClickResult(int nRow) {
    // Rows outside the grid's range are ignored.
    if (nRow < 0 || nRow >= m_ui->gridResults->RowCount()) return;
    // The row's person by its key (the "ID" column only shows it); the
    // person's stored flag decides, not the text its cell shows.
    const long id = long(m_ui->gridResults->RowKey(nRow));
    // Searched by id rather than by row number, so the pick does not depend on the grid and
    // m_found being in the same order.
    const auto it = std::find_if(m_found.begin(), m_found.end(), [id](const CParticipantFound& f) { return f.id == id; });
    if (it == m_found.end()) return;
    const CParticipantFound& p = *it;
    if (p.eligible) {
        m_lSelectedParticipantID = p.id;
        accept();
        return;
    }
    // An ineligible person is refused with a message; the dialog stays open and the selected id is
    // unchanged, so another row can be tried.
    MessageBox(this, CParticipantSearch::IneligibleMessage(p.name), CParticipantSearch::kErrorTitle,
               MB_OK | MB_ICONSTOP);
}
