/*
 * Lets the user pick a range of days, a facility and a playing area, and hands them to CGameReport
 * for printing. The area list depends on the facility: choosing one loads its areas, and the list
 * stays disabled while there is nothing to choose. A refill leaves a combo without a choice, so
 * showEvent puts the earlier one back afterwards, facility first. OnOK refuses at the control
 * whose choice is missing, else it gathers the area ids and prints.
 */
#include "server/ui/reports/GameReportDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QShowEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "server/core/reports/GameReport.h"
#include "platform/Notice.h"
#include "uikit/RangeCalendarCtrl.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_GameReportDlg.h"

namespace {


// Signals are blocked because the first item added to an empty combo becomes current and would run
// OnSelChangeFacility in the middle of the refill. A caller that refills the facilities therefore
// has to reset the areas itself, as LoadFacilities does.
void Fill(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    combo->setCurrentIndex(-1);
}

COleDateTime Day(const QDate& date) { return COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0); }

}  // namespace

CGameReportDlg::CGameReportDlg(QWidget* parent) : CReportPane(parent), m_ui(std::make_unique<Ui::CGameReportDlg>()) {
    m_ui->setupUi(this);
    m_ui->calendarDays->SetMaxSelectionCount(kMaxDays);
    connect(m_ui->comboFacility, &QComboBox::currentIndexChanged, this, &CGameReportDlg::OnSelChangeFacility);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CGameReportDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CGameReportDlg::OnCancel);
    LoadFacilities();
}

CGameReportDlg::~CGameReportDlg() = default;

CRangeCalendarCtrl* CGameReportDlg::Calendar() const { return m_ui->calendarDays; }
QComboBox* CGameReportDlg::FacilityCombo() const { return m_ui->comboFacility; }
QComboBox* CGameReportDlg::AreaCombo() const { return m_ui->comboArea; }
QPushButton* CGameReportDlg::PrintButton() const { return m_ui->buttonPrint; }
QPushButton* CGameReportDlg::ClearButton() const { return m_ui->buttonClear; }

void CGameReportDlg::LoadFacilities() {
    std::vector<CIdEntry> facilities;
    CString error;
    if (!CGameReport::ListFacilities(facilities, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    Fill(m_ui->comboFacility, facilities);
    Fill(m_ui->comboArea, {});
    m_ui->comboArea->setEnabled(false);
}

void CGameReportDlg::showEvent(QShowEvent* event) {
    CReportPane::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window; the lists stay
    // as they are.
    if (event->spontaneous()) return;
    const QVariant facility = m_ui->comboFacility->currentData();
    const QVariant area = m_ui->comboArea->currentData();
    LoadFacilities();
    if (!facility.isValid()) return;
    // Not blocked here: a found index runs OnSelChangeFacility at once, so the areas are there
    // before the next line looks for the old one. A facility deleted meanwhile gives -1 and leaves
    // both lists without a choice.
    m_ui->comboFacility->setCurrentIndex(m_ui->comboFacility->findData(facility));
    if (area.isValid()) m_ui->comboArea->setCurrentIndex(m_ui->comboArea->findData(area));
}

void CGameReportDlg::OnSelChangeFacility() {
    Fill(m_ui->comboArea, {});
    m_ui->comboArea->setEnabled(false);
    if (m_ui->comboFacility->currentIndex() < 0) return;
    std::vector<CIdEntry> areas;
    CString error;
    if (!CGameReport::ListAreas(long(m_ui->comboFacility->currentData().toLongLong()), areas, error))
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
    Fill(m_ui->comboArea, areas);
    m_ui->comboArea->setEnabled(!areas.empty());
}

void CGameReportDlg::OnOK() {
    QComboBox* facility = m_ui->comboFacility;
    QComboBox* area = m_ui->comboArea;
    if (facility->currentIndex() < 0) return ShowRefusal(facility, CGameReport::kNoFacility, kBalloonMs);
    if (area->isEnabled() && area->currentIndex() < 0) return ShowRefusal(area, CGameReport::kNoArea, kBalloonMs);

    // " <All>" (or no area to choose): every area of the list in order.
    std::vector<CIdEntry> areas;
    const long chosen = area->currentIndex() < 0 ? 0 : long(area->currentData().toLongLong());
    for (int i = 0; i < area->count(); ++i) {
        const long id = long(area->itemData(i).toLongLong());
        // With ids 0, 4 and 7 in the list, choosing 0 gives areas 4 and 7, choosing 7 gives 7
        // alone.
        if (id > 0 && (chosen == 0 || id == chosen)) areas.push_back({ToC(area->itemText(i)), id});
    }
    CReportRun run("Game Report");
    {
        // The block ends the wait cursor before ReportOutcome runs.
        WaitCursor wait;
        CGameReport report(ToC(facility->currentText()), areas, Day(m_ui->calendarDays->RangeFirst()),
                           Day(m_ui->calendarDays->RangeLast()));
        if (report.Print(run) == CGameReport::Result::NoGames) {
            ShowRefusal(m_ui->calendarDays, CGameReport::kNoGames, kBalloonMs);
            return;
        }
    }
    ReportOutcome(run, "");
}

void CGameReportDlg::OnCancel() {
    {
        // Without the signal the old areas stay in the disabled list. OnOK stops at the missing
        // facility before it reads them, and the next facility chosen replaces them.
        const QSignalBlocker blocker(m_ui->comboFacility);
        m_ui->comboFacility->setCurrentIndex(-1);
    }
    m_ui->comboArea->setCurrentIndex(-1);
    m_ui->comboArea->setEnabled(false);
}
