/*
 * Narrows a roster print through three combo boxes: choosing a league loads its divisions, and
 * choosing a division loads its teams. An entry with id 0 stops the narrowing there, and the lists
 * below stay disabled. The enabled state of the two lower lists is thus shared state: the change
 * slots set it, and OnOK reads it to decide which levels must have a choice. The printing itself
 * is in the static PrintRosters, which takes plain ids and needs no pane.
 */
#include "client/ui/reports/PrintRostersDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "client/core/shell/ClientState.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "client/core/reports/RostersReport.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_PrintRostersDlg.h"

CPrintRostersDlg::CPrintRostersDlg(QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CPrintRostersDlg>()) {
    m_ui->setupUi(this);
    // These two signals also fire when code changes the index, so Fill blocks them and both slots
    // ignore an index of -1.
    connect(m_ui->comboLeague, &QComboBox::currentIndexChanged, this, &CPrintRostersDlg::OnSelChangeLeague);
    connect(m_ui->comboDivision, &QComboBox::currentIndexChanged, this, &CPrintRostersDlg::OnSelChangeDivision);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CPrintRostersDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CPrintRostersDlg::OnCancel);
    // The lists wait for the form view's FillLists (a term and sport chosen).
    m_ui->comboDivision->setEnabled(false);
    m_ui->comboTeam->setEnabled(false);
}

CPrintRostersDlg::~CPrintRostersDlg() = default;

QComboBox* CPrintRostersDlg::LeagueCombo() const { return m_ui->comboLeague; }
QComboBox* CPrintRostersDlg::DivisionCombo() const { return m_ui->comboDivision; }
QComboBox* CPrintRostersDlg::TeamCombo() const { return m_ui->comboTeam; }
QCheckBox* CPrintRostersDlg::ShowStatsCheck() const { return m_ui->checkShowStats; }
QPushButton* CPrintRostersDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CPrintRostersDlg::CancelButton() const { return m_ui->buttonCancel; }

// Without the blocker, clear() and the first addItem() would emit currentIndexChanged and run the
// change slots in the middle of a fill. The final -1 undoes the automatic selection of the first
// item.
void CPrintRostersDlg::Fill(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    // Filling is no choice of the user's.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    combo->setCurrentIndex(-1);
}

// With nothing selected the item data is invalid and gives 0, the same value as an entry with id
// 0. Callers that must tell the two apart test currentIndex first.
long CPrintRostersDlg::SelectedID(const QComboBox* combo) { return long(combo->currentData().toLongLong()); }

void CPrintRostersDlg::ShowBalloon(const CString& strTitle) { ShowRefusal(m_ui->buttonOK, strTitle, kBalloonMs); }

// All three lists are emptied before the sport is checked, so no entries of an earlier sport
// remain when none is chosen.
void CPrintRostersDlg::FillLeagues() {
    Fill(m_ui->comboDivision, {});
    Fill(m_ui->comboTeam, {});
    m_ui->comboDivision->setEnabled(false);
    m_ui->comboTeam->setEnabled(false);
    Fill(m_ui->comboLeague, {});
    if (g_lSportID <= 0) return;
    std::vector<CIdEntry> leagues;
    CString error;
    if (!CRostersReport::ListLeagues(g_lSportID, leagues, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    Fill(m_ui->comboLeague, leagues);
}

// An index of -1 comes from OnCancel, which handles the lower lists itself. Otherwise both lower
// lists are emptied and disabled before anything is loaded, so a team of the previous league
// cannot stay selected. League id 7 then loads the divisions of 7; id 0 returns with both lists
// off.
void CPrintRostersDlg::OnSelChangeLeague() {
    if (m_ui->comboLeague->currentIndex() < 0) return;
    Fill(m_ui->comboDivision, {});
    Fill(m_ui->comboTeam, {});
    m_ui->comboDivision->setEnabled(false);
    m_ui->comboTeam->setEnabled(false);
    const long league = SelectedID(m_ui->comboLeague);
    if (league == 0) return;
    std::vector<CIdEntry> divisions;
    CString error;
    const bool ok = CRostersReport::ListDivisions(league, divisions, error);
    FillBelow(m_ui->comboDivision, ok, divisions, error, "No divisions exist for selected league.");
}

// The same step one level down: only the team list depends on the division, so the league and
// division lists are left alone.
void CPrintRostersDlg::OnSelChangeDivision() {
    if (m_ui->comboDivision->currentIndex() < 0) return;
    Fill(m_ui->comboTeam, {});
    m_ui->comboTeam->setEnabled(false);
    const long division = SelectedID(m_ui->comboDivision);
    if (division == 0) return;
    std::vector<CIdEntry> teams;
    CString error;
    const bool ok = CRostersReport::ListTeams(division, teams, error);
    FillBelow(m_ui->comboTeam, ok, teams, error, "No teams exist for selected division.");
}

// Expects the caller to have emptied and disabled the combo, since with no entries it returns
// without touching it. A list is enabled only after it got entries, which is why OnOK may demand a
// choice from an enabled list.
void CPrintRostersDlg::FillBelow(QComboBox* combo, bool bLoaded, const std::vector<CIdEntry>& entries,
                                 const CString& strError, const char* pszNone) {
    if (!bLoaded) AfxMessageBox(strError, MB_OK | MB_ICONERROR);
    else if (entries.empty()) ShowBalloon(pszNone);
    if (entries.empty()) return;
    Fill(combo, entries);
    combo->setEnabled(true);
}

// The levels are checked from the top, so the notice names the first missing choice. A disabled
// list is not asked for: a league without divisions, or the entry with id 0, prints with the
// league choice alone. Select receives the two flags next to the ids because a disabled list gives
// 0 as its id.
void CPrintRostersDlg::OnOK() {
    const bool divisionOn = m_ui->comboDivision->isEnabled();
    const bool teamOn = m_ui->comboTeam->isEnabled();
    if (m_ui->comboLeague->currentIndex() < 0) return ShowBalloon("No league selected.");
    if (divisionOn && m_ui->comboDivision->currentIndex() < 0) return ShowBalloon("No division selected.");
    if (teamOn && m_ui->comboTeam->currentIndex() < 0) return ShowBalloon("No team selected.");
    const CRostersSelection selection =
        CRostersReport::Select(SelectedID(m_ui->comboLeague), divisionOn, SelectedID(m_ui->comboDivision), teamOn,
                               SelectedID(m_ui->comboTeam));
    PrintRosters(m_ui->checkShowStats->isChecked(), g_lSportID, selection.leagueID, selection.divisionID,
                 selection.teamID);
}

// Setting the indexes to -1 fires the change slots, but they return at once, so the lower lists
// have to be disabled here. Their old entries stay until the next league choice empties them.
void CPrintRostersDlg::OnCancel() {
    m_ui->comboLeague->setCurrentIndex(-1);
    m_ui->comboDivision->setCurrentIndex(-1);
    m_ui->comboTeam->setCurrentIndex(-1);
    m_ui->comboDivision->setEnabled(false);
    m_ui->comboTeam->setEnabled(false);
}

// NoTeams is the one result answered here, with its own message; after any other result
// ReportOutcome tells the user how the run ended.
void CPrintRostersDlg::PrintRosters(bool bShowStatistics, long lSportID, long lLeagueID, long lDivisionID,
                                    long lTeamID) {
    CReportRun run("Rosters");
    {
        WaitCursor wait;
        CRostersReport report(lSportID, bShowStatistics);
        if (report.Print(run, CRostersSelection{lLeagueID, lDivisionID, lTeamID}) ==
            CRostersReport::Result::NoTeams) {
            AfxMessageBox(CRostersReport::kNoTeams, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    ReportOutcome(run, "");
}
