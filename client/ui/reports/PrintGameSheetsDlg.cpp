/*
 * Turns the pane's scope, marked days and filters into a CGameSheetChoice, finds the games that
 * fit and prints them in one report run. The same class serves game sheets and score cards:
 * m_bScoreCards sets the title, the opening scope and the kind of report. FillLists loads the
 * lists some time after construction, and each fill stores its sorted entries in a member vector.
 * Choice later looks the combo texts up in those vectors, so the ids come from the last fill and
 * not from the selected row.
 */
#include "client/ui/reports/PrintGameSheetsDlg.h"

#include "ui_PrintGameSheetsDlg.h"

#include "client/core/shell/ClientState.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"

#include <QtGui/QGuiApplication>

#include <algorithm>

namespace {

// Seconds are dropped: 18:30:45 in the time edit becomes 18:30:00.
COleDateTime TimeOf(const QTime& time) {
    COleDateTime t;
    t.SetTime(time.hour(), time.minute(), 0);
    return t;
}

// A list that could not be read is said once per fill.
void ListFailed(const CString& strError) { AfxMessageBox(strError, MB_OK | MB_ICONERROR); }

}  // namespace

// The radio buttons and the check box are connected through clicked, which setChecked does not
// emit. The slots therefore run for the user's clicks only, and ResetChoices has to set the
// enabled state itself.
CPrintGameSheetsDlg::CPrintGameSheetsDlg(bool bScoreCards, QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CPrintGameSheetsDlg>()), m_bScoreCards(bScoreCards) {
    m_ui->setupUi(this);
    m_ui->calendarDates->SetMaxSelectionCount(356);
    m_ui->labelTitle->setText(m_bScoreCards ? "Score Cards" : "Game Sheets");
    // Score cards print the current sport's games.
    m_ui->radioAllSports->setEnabled(!m_bScoreCards);
    connect(m_ui->radioAllSports, &QRadioButton::clicked, this, &CPrintGameSheetsDlg::OnSportScope);
    connect(m_ui->radioSelectedSport, &QRadioButton::clicked, this, &CPrintGameSheetsDlg::OnSportScope);
    connect(m_ui->radioCreator, &QRadioButton::clicked, this, &CPrintGameSheetsDlg::OnGameSheetCreator);
    connect(m_ui->radioNew, &QRadioButton::clicked, this, &CPrintGameSheetsDlg::OnTime);
    connect(m_ui->radioSelectExisting, &QRadioButton::clicked, this, &CPrintGameSheetsDlg::OnTime);
    connect(m_ui->checkTime, &QCheckBox::clicked, this, &CPrintGameSheetsDlg::OnTime);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CPrintGameSheetsDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CPrintGameSheetsDlg::OnCancel);
    // The lists wait for the form view's FillLists (a term and sport chosen).
    ResetChoices();
}

CPrintGameSheetsDlg::~CPrintGameSheetsDlg() = default;

// FillLists alone would keep the old texts, because FillCombo carries the edit text over a refill;
// ResetChoices is what empties them.
void CPrintGameSheetsDlg::OnCancel() {
    ResetChoices();
    FillLists();
}

// Ticking the buttons here runs none of the slots, hence the explicit EnableCreator(false) at the
// end, which matches a scope other than the creator.
void CPrintGameSheetsDlg::ResetChoices() {
    (m_bScoreCards ? m_ui->radioSelectedSport : m_ui->radioAllSports)->setChecked(true);
    m_ui->radioNew->setChecked(true);
    m_ui->checkTime->setChecked(false);
    for (QComboBox* combo :
         {m_ui->comboArea, m_ui->comboLeague, m_ui->comboDivision, m_ui->comboHome, m_ui->comboAway})
        combo->setEditText(QString());
    EnableCreator(false);
}

// Passing true also enables both time edits, whatever the time check box says, so OnTime has to
// run afterwards to narrow them.
void CPrintGameSheetsDlg::EnableCreator(bool bEnable) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->radioNew, m_ui->radioSelectExisting, m_ui->checkTime, m_ui->timeStart, m_ui->timeEnd,
             m_ui->labelArea, m_ui->comboArea, m_ui->labelLeague, m_ui->comboLeague, m_ui->labelDivision,
             m_ui->comboDivision, m_ui->labelHome, m_ui->comboHome, m_ui->labelAway, m_ui->comboAway})
        w->setEnabled(bEnable);
}

// Disabling leaves the entered values in place, so they are back when the creator is picked again.
void CPrintGameSheetsDlg::OnSportScope() { EnableCreator(false); }

void CPrintGameSheetsDlg::OnGameSheetCreator() {
    EnableCreator(true);
    OnTime();
}

// Outside the creator the time edits must stay disabled, hence the early return. With the time
// ticked, a new game enables the start only, while existing games enable start and end; unticked,
// both are off.
void CPrintGameSheetsDlg::OnTime() {
    if (!m_ui->radioCreator->isChecked()) return;
    // The end of the window only when searching stored games.
    const bool bTime = m_ui->checkTime->isChecked();
    m_ui->timeStart->setEnabled(bTime);
    m_ui->timeEnd->setEnabled(bTime && m_ui->radioSelectExisting->isChecked());
}

// Fills a combo from loaded and leaves the sorted copy in entries, where Choice finds the ids. The
// edit text is saved before clear() and put back last, because the first item added to an empty
// combo box becomes current and would show its own text. The current index can therefore disagree
// with the text, and the text is what counts.
void CPrintGameSheetsDlg::FillCombo(QComboBox* combo, std::vector<CIdEntry>& entries,
                                   const std::vector<CIdEntry>& loaded) {
    // The lists are sorted by their texts, as a sorted list box keeps them.
    entries = loaded;
    // The order ignores case, and the stable sort keeps entries whose texts differ only in case in
    // the order they were loaded.
    std::stable_sort(entries.begin(), entries.end(), [](const CIdEntry& a, const CIdEntry& b) {
        return QString::compare(ToQ(a.text), ToQ(b.text), Qt::CaseInsensitive) < 0;
    });
    const QString text = combo->currentText();
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    combo->setEditText(text);
}

// Each list loads on its own: when one fails, its error is shown and the next is still tried.
void CPrintGameSheetsDlg::FillLists() {
    FillPlayingAreas();
    FillLeagues();
    FillDivisions();
    FillTeams();
}

// Areas are loaded without a sport id, so this list is filled even when no sport is chosen.
void CPrintGameSheetsDlg::FillPlayingAreas() {
    std::vector<CIdEntry> loaded;
    CString error;
    if (!CGameSheetLists::LoadAreas(loaded, error)) ListFailed(error);
    FillCombo(m_ui->comboArea, m_areas, loaded);
}

// Without a sport (an id of 0 or less) the && skips the query, and the combo is emptied without a
// message. FillDivisions and FillTeams work the same way.
void CPrintGameSheetsDlg::FillLeagues() {
    std::vector<CIdEntry> loaded;
    CString error;
    if (g_lSportID > 0 && !CChoiceLists::LoadLeagues(g_lSportID, loaded, error)) ListFailed(error);
    FillCombo(m_ui->comboLeague, m_leagues, loaded);
}

void CPrintGameSheetsDlg::FillDivisions() {
    std::vector<CIdEntry> loaded;
    CString error;
    if (g_lSportID > 0 && !CGameSheetLists::LoadDivisions(g_lSportID, loaded, error)) ListFailed(error);
    FillCombo(m_ui->comboDivision, m_divisions, loaded);
}

// Both combos show the same teams in the same order, so m_teams serves Choice for home and away
// alike and the second sorted copy is thrown away.
void CPrintGameSheetsDlg::FillTeams() {
    std::vector<CIdEntry> loaded;
    CString error;
    if (g_lSportID > 0 && !CGameSheetLists::LoadTeams(g_lSportID, loaded, error)) ListFailed(error);
    std::vector<CIdEntry> away;
    FillCombo(m_ui->comboHome, m_teams, loaded);
    FillCombo(m_ui->comboAway, away, loaded);
}

// Reads each control whatever the scope, disabled ones included, so nScope has to tell the report
// which fields matter. The creator is tested first, then the current sport; all sports is what
// remains.
CGameSheetChoice CPrintGameSheetsDlg::Choice() const {
    CGameSheetChoice c;
    c.nScope = m_ui->radioCreator->isChecked()         ? CGameSheetChoice::Creator
               : m_ui->radioSelectedSport->isChecked() ? CGameSheetChoice::CurrentSport
                                                       : CGameSheetChoice::AllSports;
    c.bNewGame = !m_ui->radioSelectExisting->isChecked();
    c.bTime = m_ui->checkTime->isChecked();
    c.firstDate = vku::DayOf(m_ui->calendarDates->RangeFirst());
    c.lastDate = vku::DayOf(m_ui->calendarDates->RangeLast());
    c.startTime = TimeOf(m_ui->timeStart->time());
    c.endTime = TimeOf(m_ui->timeEnd->time());
    c.strArea = ToC(m_ui->comboArea->currentText());
    c.strLeague = ToC(m_ui->comboLeague->currentText());
    c.strDivision = ToC(m_ui->comboDivision->currentText());
    c.strHome = ToC(m_ui->comboHome->currentText());
    c.strAway = ToC(m_ui->comboAway->currentText());
    // The ids are looked up by text, each in the vector of its own list. The texts travel along in
    // the choice as well.
    c.lAreaID = CGameSheetLists::IDOfText(m_areas, c.strArea);
    c.lLeagueID = CGameSheetLists::IDOfText(m_leagues, c.strLeague);
    c.lDivisionID = CGameSheetLists::IDOfText(m_divisions, c.strDivision);
    c.lHomeTeamID = CGameSheetLists::IDOfText(m_teams, c.strHome);
    c.lAwayTeamID = CGameSheetLists::IDOfText(m_teams, c.strAway);
    return c;
}

// The choice is taken once, before the search. The local struct restores the cursor in its
// destructor, so each return path undoes the override set here.
void CPrintGameSheetsDlg::OnOK() {
    const CGameSheetChoice choice = Choice();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;

    std::vector<CGameSheetGame> games;
    CString error;
    if (!FindGameSheetGames(choice, g_lSportID, g_strSportName, g_strTermName, games, error)) {
        AfxMessageBox(error, MB_OK | MB_ICONERROR);
        return;
    }
    // Finding nothing is not an error: it gets a short notice at the Print button, and the method
    // returns before a report run is created.
    if (games.empty()) {
        ShowRefusal(m_ui->buttonPrint, "No games for selected date(s) and criteria.", 3000);
        return;
    }
    // One spreadsheet program for the whole print.
    CReportRun run(m_bScoreCards ? "Score Cards" : "Game Sheets");
    CGameSheetReport::Print(run, games, m_bScoreCards);
    run.Quit();
    ReportOutcome(run, "");
}
