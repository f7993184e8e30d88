/*
 * Runs the captain list pane, in which each list decides what the next one offers. A choice
 * empties the lists below it, loads the next level and selects that list's first entry, whose
 * change signal carries the cascade on. Id 0 stands both for "<All>" and for no selection, and it
 * ends the cascade at the sport or league. Printing gathers the ids and names into one selection
 * for CCaptainListReport.
 */
#include "server/ui/reports/CaptainListDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_CaptainListDlg.h"

namespace {


}  // namespace

CCaptainListDlg::CCaptainListDlg(QWidget* parent) : CReportPane(parent), m_ui(std::make_unique<Ui::CCaptainListDlg>()) {
    m_ui->setupUi(this);
    for (const CString& order : CCaptainListReport::SortOrders()) m_ui->comboSortBy->addItem(ToQ(order));
    connect(m_ui->comboTerm, &QComboBox::currentIndexChanged, this, &CCaptainListDlg::OnSelChangeTerm);
    connect(m_ui->comboSport, &QComboBox::currentIndexChanged, this, &CCaptainListDlg::OnSelChangeSport);
    connect(m_ui->comboLeague, &QComboBox::currentIndexChanged, this, &CCaptainListDlg::OnSelChangeLeague);
    connect(m_ui->comboSubLeague, &QComboBox::currentIndexChanged, this, &CCaptainListDlg::OnSelChangeSubLeague);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CCaptainListDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CCaptainListDlg::OnCancel);
    // Runs after the sort orders are added, since it also selects the first of them.
    LoadTerms();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
CCaptainListDlg::~CCaptainListDlg() = default;

QComboBox* CCaptainListDlg::TermCombo() const { return m_ui->comboTerm; }
QComboBox* CCaptainListDlg::SportCombo() const { return m_ui->comboSport; }
QComboBox* CCaptainListDlg::LeagueCombo() const { return m_ui->comboLeague; }
QComboBox* CCaptainListDlg::SubLeagueCombo() const { return m_ui->comboSubLeague; }
QComboBox* CCaptainListDlg::DivisionCombo() const { return m_ui->comboDivision; }
QComboBox* CCaptainListDlg::SortByCombo() const { return m_ui->comboSortBy; }
QPushButton* CCaptainListDlg::PrintButton() const { return m_ui->buttonPrint; }
QPushButton* CCaptainListDlg::ClearButton() const { return m_ui->buttonClear; }

void CCaptainListDlg::Fill(QComboBox* combo, std::vector<CIdEntry> entries, bool bAll) {
    // Filling is no choice of the user's.
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (bAll) {
        entries.push_back({CIdEntry::kAll, 0});
        // The new entry was appended at the end, so the list is sorted again to bring it to its
        // place.
        CCaptainListReport::Sort(entries);
    }
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    // Qt selects the first item added to an empty combo box. Clearing that makes a later
    // setCurrentIndex(0) a real change, which emits the signal the cascade relies on.
    combo->setCurrentIndex(-1);
}

// Disabling matters beyond looks: Selection takes a disabled list as id 0.
void CCaptainListDlg::Empty(QComboBox* combo) {
    Fill(combo, {}, false);
    combo->setEnabled(false);
}

long CCaptainListDlg::SelectedID(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? 0 : long(combo->currentData().toLongLong());
}

void CCaptainListDlg::LoadTerms() {
    Empty(m_ui->comboSport);
    Empty(m_ui->comboLeague);
    Empty(m_ui->comboSubLeague);
    Empty(m_ui->comboDivision);
    std::vector<CIdEntry> terms;
    CString error;
    if (!CChoiceLists::LoadTerms(terms, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    // The terms get no "<All>" and no selection, so nothing below is loaded until the user picks
    // one.
    Fill(m_ui->comboTerm, terms, false);
    m_ui->comboSortBy->setCurrentIndex(0);
}

void CCaptainListDlg::OnSelChangeTerm() {
    // Without a selected term there is nothing to load sports for.
    if (m_ui->comboTerm->currentIndex() < 0) return;
    Empty(m_ui->comboSport);
    Empty(m_ui->comboLeague);
    Empty(m_ui->comboSubLeague);
    Empty(m_ui->comboDivision);
    std::vector<CIdEntry> sports;
    CString error;
    if (!CChoiceLists::LoadSports(SelectedID(m_ui->comboTerm), sports, error))
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
    if (sports.empty()) {
        ShowRefusal(m_ui->comboSport, "No sports for selected term.", kBalloonMs);
        m_ui->comboTerm->setFocus();
        return;
    }
    Fill(m_ui->comboSport, sports, true);
    m_ui->comboSport->setEnabled(true);
    // The signal is live here, so this runs OnSelChangeSport, which begins by emptying the lower
    // lists.
    m_ui->comboSport->setCurrentIndex(0);
}

void CCaptainListDlg::OnSelChangeSport() {
    Empty(m_ui->comboLeague);
    Empty(m_ui->comboSubLeague);
    Empty(m_ui->comboDivision);
    const long sport = SelectedID(m_ui->comboSport);
    // For "<All>" the leagues, sub-leagues and divisions stay empty and disabled, because they are
    // listed for a single sport.
    if (sport == 0) return;
    std::vector<CIdEntry> leagues;
    CString error;
    if (!CCaptainListReport::ListLeagues(sport, leagues, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    if (leagues.empty()) {
        ShowRefusal(m_ui->comboSport, "No leagues for selected sport.", kBalloonMs);
        return;
    }
    Fill(m_ui->comboLeague, leagues, true);
    m_ui->comboLeague->setEnabled(true);
    m_ui->comboLeague->setCurrentIndex(0);
}

void CCaptainListDlg::OnSelChangeLeague() {
    Empty(m_ui->comboSubLeague);
    Empty(m_ui->comboDivision);
    const long league = SelectedID(m_ui->comboLeague);
    if (league == 0) return;
    std::vector<CIdEntry> subLeagues;
    CString error;
    if (!CCaptainListReport::ListSubLeagues(league, subLeagues, error)) AfxMessageBox(error, MB_OK | MB_ICONERROR);
    // No sub-leagues is not refused, unlike an empty sport or league list: the list then holds
    // just "<All>" and the divisions are still read.
    Fill(m_ui->comboSubLeague, subLeagues, true);
    m_ui->comboSubLeague->setEnabled(true);
    {
        // Blocked so that OnSelChangeSubLeague does not run as well; the divisions are then read
        // once, by the call below.
        const QSignalBlocker blocker(m_ui->comboSubLeague);
        m_ui->comboSubLeague->setCurrentIndex(0);
    }
    FillDivisions();
}

void CCaptainListDlg::OnSelChangeSubLeague() {
    // Divisions are listed only for one particular league, so "<All>" or no league loads nothing.
    if (SelectedID(m_ui->comboLeague) > 0) FillDivisions();
}

void CCaptainListDlg::FillDivisions() {
    // Emptied first, so that when no divisions are found the list stays disabled and counts as id
    // 0.
    Empty(m_ui->comboDivision);
    std::vector<CIdEntry> divisions;
    CString error;
    if (!CCaptainListReport::ListDivisions(SelectedID(m_ui->comboLeague), SelectedID(m_ui->comboSubLeague), divisions,
                                           error))
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
    if (divisions.empty()) {
        ShowRefusal(m_ui->comboDivision, "No divisions for selected league(s).", kBalloonMs);
        m_ui->comboLeague->setFocus();
        return;
    }
    Fill(m_ui->comboDivision, divisions, true);
    m_ui->comboDivision->setEnabled(true);
    m_ui->comboDivision->setCurrentIndex(0);
}

CCaptainListSelection CCaptainListDlg::Selection() const {
    CCaptainListSelection s;
    // Copies the name only for an id above 0. With "<All>" chosen the id is 0 and the name keeps
    // its initial value, so the text "<All>" never reaches the report.
    auto take = [](const QComboBox* combo, long& id, CString& name) {
        id = combo->isEnabled() ? SelectedID(combo) : 0;
        if (id > 0) name = ToC(combo->currentText());
    };
    take(m_ui->comboTerm, s.termID, s.termName);
    take(m_ui->comboSport, s.sportID, s.sportName);
    take(m_ui->comboLeague, s.leagueID, s.leagueName);
    take(m_ui->comboSubLeague, s.subLeagueID, s.subLeagueName);
    take(m_ui->comboDivision, s.divisionID, s.divisionName);
    s.sortBy = ToC(m_ui->comboSortBy->currentText());
    return s;
}

void CCaptainListDlg::OnOK() {
    // The term is the one choice required; a lower list without a choice goes to the report as id
    // 0.
    if (m_ui->comboTerm->currentIndex() < 0) return ShowRefusal(m_ui->comboTerm, "No term selected.", kBalloonMs);
    CReportRun run("Captain List");
    {
        // The block ends the wait cursor before the outcome is reported.
        WaitCursor wait;
        if (CCaptainListReport::Print(run, Selection()) == CCaptainListReport::Result::NoTeams) {
            AfxMessageBox(CCaptainListReport::kNoTeams, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    ReportOutcome(run, "");
}

void CCaptainListDlg::OnCancel() {
    for (QComboBox* combo : {m_ui->comboTerm, m_ui->comboSport, m_ui->comboLeague, m_ui->comboSubLeague,
                             m_ui->comboDivision}) {
        // Clearing is done without signals, or each list would start its handler while the others
        // are still being reset.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
    }
    // The term list stays enabled, so a new choice can start the cascade. The lower lists keep
    // their old entries while disabled; OnSelChangeTerm empties them.
    for (QComboBox* combo : {m_ui->comboSport, m_ui->comboLeague, m_ui->comboSubLeague, m_ui->comboDivision})
        combo->setEnabled(false);
    m_ui->comboSortBy->setCurrentIndex(0);
}
