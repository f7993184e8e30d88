/*
 * Prints or previews division schedules for all divisions, one day of play, one league or one
 * division. The radio buttons decide which list is open, and OnOK turns the button and its list
 * into a choice and an id for Run, which loads the divisions and prints them. Preview goes
 * straight to Run with a single division. The lists hold ids as item data, read through ChosenID,
 * where -1 means nothing picked. Code that sets the widgets itself must also set what depends on
 * them, since the handlers answer to user actions only.
 */
#include "client/ui/reports/PrintDivisionsDlg.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "client/core/reports/DivisionReport.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_PrintDivisionsDlg.h"

namespace {

constexpr const char* kReportName = "Division Schedules";

// The wait cursor while a report runs.
struct CWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its own restore; tying the pair to a
    // scope keeps them matched on every way out.
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Fills the list with the entries in the order of a sorted list.
void FillSorted(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    // Sorting the model moves whole items, so each id stays with its text.
    combo->model()->sort(0);
    // Filling an empty combo box makes an item current, which would pass for a choice the user
    // never made.
    combo->setCurrentIndex(-1);
}

} // namespace

CPrintDivisionsDlg::CPrintDivisionsDlg(QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CPrintDivisionsDlg>()) {
    m_ui->setupUi(this);
    // Makes the four buttons exclusive even if the form places them under different parents. The
    // dialog owns the group.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* radio : {m_ui->radioAllDivisions, m_ui->radioSpecificDay, m_ui->radioSpecificLeague,
                                m_ui->radioSpecificDivision}) {
        group->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, &CPrintDivisionsDlg::OnSelection);
    }
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CPrintDivisionsDlg::OnOK);
    connect(m_ui->buttonPrintPreview, &QPushButton::clicked, this, &CPrintDivisionsDlg::OnPrintPreview);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CPrintDivisionsDlg::OnCancel);
    connect(m_ui->checkPrintStandings, &QCheckBox::clicked, this, &CPrintDivisionsDlg::OnPrintStandings);
    // Sent for the user's pick only, so refilling or resetting the league list does not load
    // divisions.
    connect(m_ui->comboDivisionLeague, qOverload<int>(&QComboBox::activated), this,
            &CPrintDivisionsDlg::OnSelchangeDivisionLeague);
    // The lists wait for the form view's FillLists (a term and sport chosen).
    ResetChoices();
}

CPrintDivisionsDlg::~CPrintDivisionsDlg() = default;

void CPrintDivisionsDlg::FillLists() {
    FillLeagues();
    FillDaysOfPlay();
}

void CPrintDivisionsDlg::FillLeagues() {
    std::vector<CIdEntry> leagues;
    CString error;
    // A league list that cannot be read stays short.
    CChoiceLists::LoadLeagues(g_lSportID, leagues, error);
    // One read serves two lists: the league to print, and the league whose divisions are offered.
    FillSorted(m_ui->comboLeague, leagues);
    FillSorted(m_ui->comboDivisionLeague, leagues);
    // The divisions belonged to a league choice that the refill has just removed.
    m_ui->comboDivision->clear();
}

void CPrintDivisionsDlg::FillDaysOfPlay() {
    std::vector<CIdEntry> days;
    CString error;
    // A list that cannot be read stays empty.
    CChoiceLists::LoadDaysOfPlay(g_lSportID, days, error);
    FillSorted(m_ui->comboDayOfPlay, days);
}

void CPrintDivisionsDlg::ResetChoices() {
    for (QComboBox* combo : {m_ui->comboDayOfPlay, m_ui->comboLeague, m_ui->comboDivisionLeague, m_ui->comboDivision})
        combo->setCurrentIndex(-1);
    // Checked before OnSelection runs, because that reads the buttons to decide which lists are
    // open. The call is explicit since setChecked does not send clicked.
    m_ui->radioAllDivisions->setChecked(true);
    OnSelection();
    m_ui->checkPrintStandings->setChecked(true);
    // Gives the same state as OnPrintStandings does for a ticked standings box: long format off,
    // but free to be chosen.
    m_ui->checkLongFormat->setChecked(false);
    m_ui->checkLongFormat->setEnabled(true);
}

// The explicit -1 matters: an empty selection has no data, and converting that would give 0, which
// the callers' test for a negative id would let through.
long CPrintDivisionsDlg::ChosenID(QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : long(combo->currentData().toLongLong());
}

void CPrintDivisionsDlg::OnSelection() {
    // Each choice enables the list it needs; the division list opens when
    // its league is chosen. Only a single division can be previewed.
    const bool day = m_ui->radioSpecificDay->isChecked();
    const bool league = m_ui->radioSpecificLeague->isChecked();
    const bool division = m_ui->radioSpecificDivision->isChecked();
    m_ui->buttonPrintPreview->setEnabled(division);
    m_ui->comboDayOfPlay->setEnabled(day);
    m_ui->comboLeague->setEnabled(league);
    m_ui->comboDivisionLeague->setEnabled(division);
    // Closed whichever button is chosen, the single division included; OnSelchangeDivisionLeague
    // opens it once a league is picked.
    m_ui->comboDivision->setEnabled(false);
}

void CPrintDivisionsDlg::OnSelchangeDivisionLeague() {
    const long league = ChosenID(m_ui->comboDivisionLeague);
    if (league < 0) return;
    QComboBox* combo = m_ui->comboDivision;
    combo->setEnabled(true);
    combo->clear();
    std::vector<CIdEntry> divisions;
    CString error;
    CChoiceLists::LoadDivisionsOfLeague(league, divisions, error);
    for (const CIdEntry& e : divisions) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    // A league that yields no entries closes the list again, and the refusal points at it.
    if (combo->count() == 0) {
        combo->setEnabled(false);
        ShowRefusal(combo, "No divisions found for selected league.", kBalloonMs);
        return;
    }
    combo->model()->sort(0);
    combo->setCurrentIndex(-1);
}

void CPrintDivisionsDlg::OnPrintStandings() {
    // Without standings the schedule is always printed in the long layout.
    const bool standings = m_ui->checkPrintStandings->isChecked();
    // Ticking standings clears the long format as well as unlocking it, so a long format set by
    // hand earlier does not come back.
    m_ui->checkLongFormat->setChecked(!standings);
    m_ui->checkLongFormat->setEnabled(standings);
}

void CPrintDivisionsDlg::OnOK() {
    // For all divisions the id stays 0; the other three choices replace it with the id from their
    // own list.
    CDivisionChoice choice = CDivisionChoice::AllDivisions;
    long id = 0;
    if (m_ui->radioSpecificDay->isChecked()) {
        choice = CDivisionChoice::SpecificDay;
        // Assigns and tests in one step: with no day picked ChosenID gives -1, the balloon appears
        // at that list and nothing is run.
        if ((id = ChosenID(m_ui->comboDayOfPlay)) < 0)
            return ShowRefusal(m_ui->comboDayOfPlay, "No Day of Play selected.", kBalloonMs);
    } else if (m_ui->radioSpecificLeague->isChecked()) {
        choice = CDivisionChoice::SpecificLeague;
        if ((id = ChosenID(m_ui->comboLeague)) < 0)
            return ShowRefusal(m_ui->comboLeague, "No League selected.", kBalloonMs);
    } else if (m_ui->radioSpecificDivision->isChecked()) {
        choice = CDivisionChoice::SpecificDivision;
        if ((id = ChosenID(m_ui->comboDivision)) < 0)
            return ShowRefusal(m_ui->comboDivision, "No division selected for printing.", kBalloonMs);
    } else if (!m_ui->radioAllDivisions->isChecked()) {
        // Reached only when none of the four buttons is checked.
        return ShowRefusal(m_ui->radioAllDivisions, "No divisions selected for printing.", kBalloonMs);
    }

    Run(choice, id, false);
}

void CPrintDivisionsDlg::OnPrintPreview() {
    // Needs no look at the buttons, because OnSelection enables Preview only while the single
    // division is chosen.
    const long id = ChosenID(m_ui->comboDivision);
    if (id < 0) return ShowRefusal(m_ui->comboDivision, "No division selected for printing.", kBalloonMs);
    Run(CDivisionChoice::SpecificDivision, id, true);
}

void CPrintDivisionsDlg::Run(CDivisionChoice choice, long lID, bool bPreview) {
    std::vector<CQBDivision> divisions;
    CString error;
    // The divisions are loaded before the report run is created, so a failed load or an empty
    // result ends without one.
    if (!LoadDivisionsToPrint(g_lSportID, choice, lID, divisions, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
        return;
    }
    // A choice without divisions prints nothing and says nothing.
    if (divisions.empty()) return;
    // The order counts: long format first, then standings.
    const CDivisionReportOptions options{m_ui->checkLongFormat->isChecked(), m_ui->checkPrintStandings->isChecked()};
    CReportRun run(kReportName);
    {
        // The run outlives this block because ReportOutcome still reads it, while the wait cursor
        // ends here, before any message is shown.
        CWaitCursor wait;
        PrintDivisions(run, g_lSportID, options, divisions, bPreview);
        run.Quit();
    }
    ReportOutcome(run, CString());
}

void CPrintDivisionsDlg::OnCancel() {
    // Clear also reads the leagues and days again. The fill comes first, so that the reset works
    // on the new lists.
    FillLists();
    ResetChoices();
}
